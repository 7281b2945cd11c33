#pragma once

#include "diagnosis/regras/CargaMatrizDG.h"
#include "diagnosis/regras/ContextoEntradaDG.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "diagnosis/regras/ListagemDG.h"
#include "diagnosis/regras/ProximaFaseDG.h"
#include "diagnosis/regras/RegrasLinhasDG.h"
#include "diagnosis/regras/TLinhasDG.h"
#include "core/dominio/TiposDominio.h"
#include "core/dataset/TCheckList.h"

#include <QDialog>
#include <array>
#include <exception>
#include <functional>

class Conexao;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TBarraGradeDG;
class TCabecalhoPadrao;
class TComunicaComPortaSerial;
class TContadorTrabalhos;
class TModeloGradeDG;
class TPainelEntradaDG;
class TSecaoExpansivel;
class TVisaoGradeDG;
class TfraAguarde;
class TframeData;

// "DGs": the pregnancy diagnoses of one round of one phase. Opened for the phase and the
// round (AbrePopup); the round is read behind the wait frame by a background job on a
// connection of its own (ListagemDG), and shown when it has been read whole: the phase
// and the round's date, one grid row per cow with her previous and current diagnosis and
// her status picture, the legend of the pictures and the round's totals. While the round
// is being read the screen refuses to close ("MSG205"); a read that fails is reported and
// the screen closes.
//
// The rows live in a widget-free store (TLinhasDG) shown by TModeloGradeDG; the diagnosis
// writer (GravacaoDiagnostico) takes the round's context from ContextoGravacao(). Cows are
// diagnosed one after another in the entry panel (TPainelEntradaDG), which writes each saved
// cow into the rows.
class TfrmCadastroDGs : public QDialog {
    Q_OBJECT
public:
    // Works on the farm connection `conexao` for its whole life.
    explicit TfrmCadastroDGs(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmCadastroDGs() override;

    // Shows the screen modally for the phase and round.
    void AbrePopup(int cdLoteItem, TEnumOrdemDiagnostico ordemDG);
    // The opening without the modal show (AbrePopup runs it first).
    void Prepara(int cdLoteItem, TEnumOrdemDiagnostico ordemDG);

    int CodigoLoteItem() const { return m_codigoLoteItem; }
    TEnumOrdemDiagnostico EnumOrdemDG() const { return m_enumOrdemDG; }
    // Set once the round has been read (or its reading failed).
    bool TelaTotalmenteIniciada() const { return m_telaTotalmenteIniciada; }
    const TDadosLoteDG& DadosLote() const { return m_dadosLote; }
    const TCabecalhoDG& CabecalhoDG() const { return m_cabecalho; }
    // What the diagnosis writer needs of the round: the round, the season, the header.
    TContextoGravacaoDG ContextoGravacao() const;
    // What the entry panel's rules need of the round: the above with the phase, its batch
    // and the round's date as typed on the screen.
    TContextoEntradaDG ContextoEntrada() const;
    // The farm connection of the screen.
    Conexao& Banco() const { return m_conexao; }
    // A job runs (the round is being read): the keys and the reader are ignored.
    bool Ocupado() const;
    // After a cow was saved into the row (store index; `linhaNova` when it was added): the
    // grid, the round's header, the date and the totals brought up to date, the row made
    // current unless `posiciona` is false (a cell saved in place keeps the cursor).
    void AposGravarLinha(int indiceLinha, bool linhaNova, bool posiciona = true);
    // After a collective change was saved: each record written into its cow's row, then
    // the header and the totals brought up to date.
    void AtualizaGridDG(const QList<TDiagnostico>& diagnosticos);
    // The round's header read again from the database.
    void RecarregaCabecalho();
    // The phases starting on the round's date, for the entry panel's next protocol.
    void CarregaProximasFases();
    // The row (store index) made current, on its number.
    void PosicionaNaLinha(int indiceLinha);

    TLinhasDG& Linhas() { return m_linhas; }
    TModeloGradeDG& Modelo() const { return *m_modelo; }
    TCheckList CheckList{QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL")};

    // The round's totals into the panel, from the rows.
    void AtualizaTotalizadores();
    // The round's date and its calendar enabled.
    void HabilitaDataDG();
    // A click on a column's header: the grid ordered by it ("Ordenação pela inclusão" off).
    void OrdenaPeloCabecalho(int coluna);
    // "Alterar linha(s)": the collective-change popup for the ticked rows with a diagnosis.
    void AbreAlteracaoColetiva();

    // Opens the detail of a cow diagnosed in, or coming from, another batch (a test
    // replaces it): cow, this phase, the round, and whether to look for the original.
    std::function<void(int cdAnimal, int cdLoteItemOrigemDG, TEnumOrdemDiagnostico numeroDGOriginal, bool buscaOriginal)>
        AbreDetalhamento;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    TPainelEntradaDG* PainelEntrada = nullptr;
    TSecaoExpansivel* expDadosGerais = nullptr;
    TSecaoExpansivel* expDados = nullptr;
    QLineEdit* edtLote = nullptr;
    QLineEdit* edtFase = nullptr;
    QLineEdit* edtDataIATF = nullptr;
    QLineEdit* edtLiberacaoTouro = nullptr;
    QLineEdit* edtRodada = nullptr;
    TframeData* frameDataDG = nullptr;
    // The bar above the grid and the work of its cells and of the round's date.
    TBarraGradeDG* BarraGrade = nullptr;
    TVisaoGradeDG* gridDados = nullptr;
    QRadioButton* rbOrdenacaoInclusaoDados = nullptr;
    // The mark "DG sem confirmações futuras" set on / cleared from the ticked rows.
    QPushButton* btnMarcarDGSemConf = nullptr;
    QPushButton* btnDesmarcarDGSemConf = nullptr;
    // "Alterar linha(s)": the collective change of the ticked rows' diagnoses.
    QPushButton* btnAlterarLinha = nullptr;
    // The legend's pictures and captions, in the order of RegrasLinhasDG::Legenda().
    std::array<QLabel*, 10> imgLegenda{};
    std::array<QLabel*, 10> lblLegenda{};
    QLabel* lblSemOrigem = nullptr;
    QLabel* lblOriginaisDeOutroLote = nullptr;
    QLabel* lblTotOriginaisDoLote = nullptr;
    QLabel* lblOriginaisDoLoteSemDG = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotMaisIA = nullptr;
    QLabel* lblTotMaisRep = nullptr;
    QLabel* lblTotMais = nullptr;
    QLabel* lblTotMenos = nullptr;
    QPushButton* btnVoltar = nullptr;
    TfraAguarde* fraAguarde = nullptr;
    TContadorTrabalhos* Trabalhos = nullptr;
    QTimer* Timer1 = nullptr;
    // The screen's own stick-reader port, opened when the screen is made, closed when it
    // is left.
    TComunicaComPortaSerial* ComPortaSerial = nullptr;

public slots:
    // Closing: refused while the round is being read; a pregnancy without days of
    // gestation asks "MSG161" first (No keeps the screen open on that row).
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int resultado) override;

private:
    void CriaComponentes();
    struct TCargaTelaDG {
        TListagemDG Listagem;
        TListasEntradaDG ListasEntrada;
        QList<TFaseProximaDG> ProximasFases;
    };
    void IniciaCarga();
    void FinalizaAberturaTela(TCargaTelaDG carga);
    void AlteraDGSemConfirmacaoSelecionados(bool valor);
    void FalhaAbertura(std::exception_ptr falha);
    void AbreDetalheDaLinha(const QModelIndex& indice);

    Conexao& m_conexao;
    int m_codigoLoteItem = 0;
    TEnumOrdemDiagnostico m_enumOrdemDG = TEnumOrdemDiagnostico::DG1;
    bool m_telaTotalmenteIniciada = false;
    bool m_cargaIniciada = false;
    bool m_mostrada = false;
    TDadosLoteDG m_dadosLote;
    TCabecalhoDG m_cabecalho;
    TLinhasDG m_linhas;
    TModeloGradeDG* m_modelo = nullptr;
};
