#pragma once

#include "TiposDominio.h"

#include <QDate>
#include <QString>

// One cow's pregnancy diagnosis in a round, as the diagnosis screen works on it.
class TDiagnostico {
public:
    TEnumOrdemDiagnostico OrdemDG = TEnumOrdemDiagnostico::DG1;
    int OrdemInclusao = 0;
    int OrdemAux = 0;
    int CdDiagnosticoAnimal = 0;
    int CdDiagnosticoAnimalAnterior = 0;
    int OrdemDGAnterior = 0;
    int CdReprodutor = 0;
    int CdRacaTouro = 0;
    int CdRacaMatriz = 0;
    int CdLoteItem = 0;
    int CdLoteItemOrigem = 0;
    int CdLoteItemOrigemDG = 0;
    int CdLoteAnimal = 0;
    int CdLoteItemDiagnosticoAnimal = 0;
    int CdLoteItemDiagnostico = 0;
    int CdAnimal = 0;
    int CdDiagnosticoAtual = 0;
    int CdDiagnosticoAnterior = 0;
    int CdReponsavelDiagnostico = 0;
    int LoteUltimoDiagnostico = 0;
    int DiasGestacao = 0;
    int DiasGestacaoAnterior = 0;
    QDate DataIATF;
    QDate DataLibTouro;
    QDate DataDiagnosticoAnterior;
    QDate DataDiagnosticoAtual;
    QDate DataUltimoServico;
    QDate DataNascimento;
    double EscoreAtual = 0;
    double EscoreAnterior = 0;
    QString NumeroMatriz;
    QString NumeroOrdenado;
    QString IdentificacaoEletronica;
    QString Observacao;
    TEnumTipoPrenhez OrigemPrenhez = TEnumTipoPrenhez::tpPrenhaDaIatf;
    bool AnimalSemOrigem = false;
    bool DgSemConfirmacao = false;
    QString Ciclicidade;
    QDate DataImplantePrecoce;
    int CdModeloImplantePrecoce = 0;
    int CdResponsavelImplantePrecoce = 0;
    QString UsoImplantePrecoce;
    QString ResponsavelImplantePrecoce;
    bool IncluindoComCodigo = false;

    // Whole days from the insemination to this diagnosis (negative when the diagnosis
    // lies before it); 0 without an insemination date.
    int DiasDiferencaEntreIATFXDG() const;
    // The gestation began on the insemination day: at least one day of gestation and
    // exactly as many as days since the insemination.
    bool PrenhaDaIatf() const;
};
