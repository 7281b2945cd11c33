#pragma once

#include "diagnosis/regras/CargaMatrizDG.h"
#include "diagnosis/regras/ColunasDG.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "diagnosis/regras/IdentificacaoMatrizDG.h"
#include "diagnosis/regras/ValidacaoDiagnosticoDG.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TComunicaComPortaSerial;
class TExpansoresVaziaDG;
class TFrameEditPopup;
class TSecaoExpansivel;
class TTabOrderCustomizado;
class TfraPesqAnimais;
class TframeData;
class TfrmCadastroDGs;

// The entry panel of the diagnosis screen, "Diagnóstico individual de matrizes": the cow's
// number (or electronic tag, typed or read by the stick) with the animal search list under
// it, what is known of her, the diagnosis, days of gestation, score, responsible person,
// cyclicity and note, and "Próxima", which checks the diagnosis, saves it (with an empty
// cow's next protocol from the two expanders below) and writes it into the grid. The
// panel reads and writes its widgets only: the checks, the records and the save are the
// widget-free rules of diagnosis/regras.
class TPainelEntradaDG : public QWidget {
    Q_OBJECT
public:
    TPainelEntradaDG(TfrmCadastroDGs& tela, QWidget* parent = nullptr);
    ~TPainelEntradaDG() override;

    // The look-up lists, once the round has been read.
    void DefineListas(const TListasDG& listas, const TListasEntradaDG& listasEntrada);
    // The stick reader's port of the screen (not owned; null detaches it).
    void DefinePorta(TComunicaComPortaSerial* porta);
    // The reader's handler: each tag read goes into the tag edit (replacing what it held)
    // and the cow is taken by it; ignored while the screen is busy or the tag edit is
    // disabled.
    void LeituraBastao();
    void RecebeIdentificacao(const QString& linha);

    // The cow of the number (or tag) edit identified, checked and shown.
    void ValidaMatrizDG(QLineEdit* edit, bool porIdentificacao);
    // "Próxima".
    void Proxima();
    void LimpaCamposDiagnostico();
    void PreencheCamposDiagnostico(const TDiagnostico& diagnostico);
    // What the panel holds.
    TPainelDG Painel() const;
    // The round's date must be filled and valid (else its message and the focus on it).
    bool ValidaDataCabecalhoDG();
    bool ValidaDiagnosticoAtual();
    // The code chosen in the diagnosis combo; 0 when none.
    int CodigoDiagnosticoAtual() const;
    // The check box of the tag mode from the farm's form defaults.
    void CarregaPadroesTela();
    // The focus where a cow is entered: the number edit, or the tag edit in tag mode.
    void FocaEntrada();
    // Escape on the screen: the search list hidden when shown (true), else nothing done.
    bool EscondePesquisa();

    // The cow on the panel.
    int CdAnimalAtual = 0;
    int CodigoLoteItemOrigemIncIndividual = 0;
    int CodigoLoteItemOrigemDGIncIndividual = 0;
    QDate DataIATFIncIndividual;
    QDate DataNascimentoAtual;
    QString UltimoAnimalCadastrado;
    std::optional<TDiagnostico> ObjDiagnosticoCache;
    bool BoFlagExitNumero = false;
    TPedidosDiagnosticoAnterior Pedidos;
    // Opens the animal register for a new cow (number and tag as its first values); the
    // number registered, empty when none. Set to the register of the program.
    IdentificacaoMatrizDG::TCadastraMatriz CadastraMatriz;
    // The animal register opened for a new cow with the number and tag as its first values,
    // the screen's reader port closed meanwhile; the number registered, empty when none.
    // The panel's edits are left as they are (the grid's blank lines use it too).
    QString AbreCadastroMatriz(const QString& numero, const QString& identificacao);

    TSecaoExpansivel* expDiagnosticoIndividual = nullptr;
    TExpansoresVaziaDG* Expansores = nullptr;
    TFrameEditPopup* FrameNumeroMatriz = nullptr;
    QLabel* lblNumeroMatriz = nullptr;
    QCheckBox* chkIdEletronica = nullptr;
    QLineEdit* edtIdEletronica = nullptr;
    QLineEdit* edtEscoreAtual = nullptr;
    QLabel* lblDiagnosticoAtual = nullptr;
    QComboBox* cbbDiagAtual = nullptr;
    QLineEdit* edtDiasGestacao = nullptr;
    QComboBox* cbbResponsavel = nullptr;
    QComboBox* cbbCiclicidade = nullptr;
    QLineEdit* edtObservacoes = nullptr;
    QCheckBox* chkSemConfirmacoes = nullptr;
    QPushButton* btnProxima = nullptr;
    TframeData* frameDataUltServico = nullptr;
    TframeData* frameDataDGAtual = nullptr;
    TframeData* frameDataDGAnterior = nullptr;
    TframeData* frameDataLibTouro = nullptr;
    QComboBox* cbbDiagAnterior = nullptr;
    QLineEdit* edtEscoreAnterior = nullptr;
    QLineEdit* edtDifDGXIATF = nullptr;
    QLineEdit* edtOrigem = nullptr;
    QComboBox* cbbRacaMatriz = nullptr;
    QComboBox* cbbRacaTouro = nullptr;
    QComboBox* cbbReprodutor = nullptr;
    TfraPesqAnimais* fraPesqAnimais1 = nullptr;
    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriaComponentes();
    void MontaOrdemTabulacao();
    bool CampoKeyDown(QWidget* controle, QKeyEvent* evento);
    bool CampoKeyUp(QWidget* controle, QKeyEvent* evento);
    void MostraPesquisa(QLineEdit* edit);
    void EscolheDaPesquisa();
    void DiagAtualChange();
    void DiasGestacaoChange();
    bool FormataEscore();
    void AtualizaOrigemPrenhez();
    void IncluiPeloMais();
    QString CadastraMatrizPopup(const QString& numero, const QString& identificacao);
    void AplicaIdentificacao(const TResultadoIdentificacao& resultado, QLineEdit* edit);
    bool Ocupado() const;
    TContextoEntradaDG Contexto() const;

    TfrmCadastroDGs& m_tela;
    // The previous diagnosis read when the cow was identified, for the cow, date and phase
    // it was read for.
    std::optional<TRecDiagnostico> m_anteriorLido;
    int m_vacaAnterior = 0;
    int m_faseAnterior = 0;
    QDate m_dataAnterior;
    QPointer<TComunicaComPortaSerial> m_porta;
    TListasDG m_listas;
    bool m_preenchendo = false;
    bool m_indoParaLista = false;
    bool m_gravando = false;
};
