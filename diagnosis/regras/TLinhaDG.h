#pragma once

#include <QDate>
#include <QString>
#include <optional>

// One cow of a diagnosis round as the diagnosis screen lists her: the row of the listing
// procedure SP_LISTAGEM_DG with the values the screen keeps beside it. Plain values, no
// widget: a code of 0 and a key of 0 mean "none"; a value the listing may leave empty is
// optional.
struct TLinhaDG {
    // Keys. The link (LOTEITEMDIAGNOSTICOANIMAL) of a row without one is a negative
    // temporary key.
    int CdLoteItemDiagnosticoAnimal = 0;
    int CdLoteItemDiagnostico = 0;
    int CdDiagnosticoAnimal = 0;
    int CdDiagnosticoAnimalAnterior = 0;
    int CdLoteAnimal = 0;
    int CdAnimal = 0;
    int CdReprodutor = 0;
    int CdRacaMatriz = 0;
    int CdRacaReprodutor = 0;
    int CdLoteItemOrigem = 0;
    // The phase the round's diagnosis answers for, when it is another one.
    int CdLoteItemOrigemDG = 0;
    int CdLoteItemUltimoDiagnostico = 0;
    // The batch the diagnosis belongs to.
    int CdUltimoLote = 0;

    // The cow.
    QString Numero;
    QString IdentificacaoEletronica;
    QString NumeroOrdenado;
    QDate DtNascimento;

    // Her insemination and service.
    QDate DtIatfAnimal;
    QDate DtLibTouro;
    QDate DtUltimoServico;
    std::optional<int> OrdemMatrizNaEm;

    // The previous diagnosis.
    int CdDiagnosticoAnterior = 0;
    QDate DtDiagnosticoAnterior;
    std::optional<int> DiasGestacaoAnterior;
    std::optional<double> EscoreAnterior;
    int NumeroDGAnterior = 0;

    // The diagnosis of the round.
    int CdDiagnostico = 0;
    QDate DtDiagnostico;
    std::optional<int> DiasGestacao;
    std::optional<double> EscoreDG;
    std::optional<int> OrigemPrenhez;  // 0 IATF, 1 repasse, 2 conventional insemination
    int CdResponsavel = 0;
    QString Observacao;
    bool DiagnosticoSemConfirmacao = false;
    int Ciclicidade = 2;         // 0 "S", 1 "N", 2 "NI"
    QString CiclicidadeBanco;    // the text stored
    bool AnimalSemOrigem = false;
    // The row is this phase's cow diagnosed for this round in another batch.
    bool VacaDoLoteDiagEmOutroLote = false;
    int OrdAux = 0;              // 0 diagnosed in the round, 1 not yet
    int OrdemInclusao = 0;

    // Her latest protocol row before the diagnosis marks her as a cull cow.
    bool EhRefugo = false;

    // A line added blank ("Adicionar linha"): its cow is typed into its number cell.
    bool AdicionadaEmBranco = false;

    // The values as last saved, against which an edited cell is compared.
    int DiagnosticoAtualOld = 0;
    std::optional<int> DiasGestacaoOld;
    std::optional<double> EscoreDGAtualOld;
    QString ObservacaoOld;
    int CdResponsavelOld = 0;
    int CiclicidadeOld = 0;
    // The row's values become the ones last saved.
    void GuardaLinhaOriginal()
    {
        DiagnosticoAtualOld = CdDiagnostico;
        DiasGestacaoOld = DiasGestacao;
        EscoreDGAtualOld = EscoreDG;
        ObservacaoOld = Observacao;
        CdResponsavelOld = CdResponsavel;
        CiclicidadeOld = Ciclicidade;
    }

    // A value typed into a cell of the row that its check or its save refused: the cell
    // (a TEnumColunaDG, -1 for none) shows it, marked, with why; the row's own field keeps
    // the value last saved, so that the save of another cell never writes it.
    int ColunaRecusada = -1;
    QString ValorRecusado;
    QString MotivoRecusa;
    void Recusa(int coluna, const QString& valor, const QString& motivo)
    {
        ColunaRecusada = coluna;
        ValorRecusado = valor;
        MotivoRecusa = motivo;
    }
    void LimpaRecusa()
    {
        ColunaRecusada = -1;
        ValorRecusado.clear();
        MotivoRecusa.clear();
    }

    // Whole days between the insemination and this diagnosis, when both are known.
    std::optional<int> DifDiasDGxIATF() const;
};

// The cyclicity code of a stored text: "S" 0, "N" 1, anything else (empty too) 2.
int CodigoCiclicidade(const QString& textoBanco);
