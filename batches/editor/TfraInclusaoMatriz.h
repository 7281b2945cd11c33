#pragma once

#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "core/dominio/TiposDominio.h"
#include "gui/services/Frame.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class Conexao;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TComunicaComPortaSerial;
class TDadoIatf;
class TTabOrderCustomizado;
class TQueryDataSet;
class TfraPesqAnimais;
class TframeData;

// The cow inclusion line of the batch editor ("Inclusão individual de matrizes (F11)"):
// a cow's number or electronic tag (typed, or read from the stick reader), what is known
// of her, the protocol steps recorded for her, and "Próxima", which asks the host to add
// her. The animal search list drops down under the number or tag field as the user types.
class TfraInclusaoMatriz : public Frame {
    Q_OBJECT
public:
    explicit TfraInclusaoMatriz(Conexao& conexao, QWidget* parent = nullptr);
    ~TfraInclusaoMatriz() override;

    // The season whose categories the look-ups give, and the farm's INDESCONSIDERAR.
    void DefineEstacao(int cdEstacao) { m_cdEstacao = cdEstacao; }
    void DefineIndDesconsiderar(bool valor) { m_indDesconsiderar = valor; }
    // Fills the composition, category and situation lists from the farm database, and the
    // insemination lists (CarregaListasIATF).
    void CarregaListas();

    // The insemination lists of the line, each combo filled from its data set: the bulls
    // (animals of kind 6) by number, the inseminators (role 4) and technicians (role 5) by
    // name, and the semen batches of the bull chosen in the line. While the semen-batch
    // combo has the focus only the active batches (ATIVA = 1) are offered; outside it the
    // list keeps every batch of the bull, so that a value taken from the header or the
    // cow's row still shows. Read again keeping the chosen items.
    void CarregaListasIATF();
    // The line's semen batches of its bull, nothing selected; none without a bull. Runs
    // whenever the line's bull changes.
    void CarregaPartidasInclusao();
    // The bull list read again keeping the bull chosen (and so his batches).
    void AtualizaReprodutoresInclusao();
    // The inseminator and technician lists read again keeping their choices.
    void AtualizaPessoasInclusao();
    // The composition list read again keeping its choice.
    void AtualizaComposicoesInclusao();
    std::unique_ptr<TQueryDataSet> cdsReprodutorInclusao;
    std::unique_ptr<TQueryDataSet> cdsPartidaInclusao;
    std::unique_ptr<TQueryDataSet> cdsInseminadorInclusao;
    std::unique_ptr<TQueryDataSet> cdsTecnicoInclusao;

    // The stick reader's port (not owned); null detaches it.
    void DefinePorta(TComunicaComPortaSerial* porta);
    // The reader's line handler: a tag read goes into the identification field and the cow
    // is taken by it. Ignored while the host is busy and while the identification field is
    // disabled.
    void LeituraBastao();
    // The same for one line already read (tests and the handler above).
    void RecebeIdentificacao(const QString& linha);

    // The removal status radios (0 normal, 1 loss, 2 not removed, 3 unknown; -1 none) and
    // the birth-date kind (0 informed, 1 estimated; -1 none).
    void SelecionaStatusRetirada(int indice);
    int StatusRetiradaSelecionado() const;
    void SelecionaTipoNascimento(int indice);
    // The situation that goes with the category: a nulliparous one (categories 1 and 8)
    // takes "not applicable" (1) and shows the situation inactive; any other category
    // turns a "not applicable" into "not informed" (4) and shows it active.
    void AjustaSituacaoPelaCategoria();

    // The line's own field order, added to the editor's: number, tag while it is enabled,
    // score, bull, semen batch, inseminator, "Próxima", then the other fields in a loop.
    void RegistraOrdemTabulacao(TTabOrderCustomizado& ordem);
    // The tag field enabled with its tick, and the number's successor (the tag or the score).
    void AplicaEstadoIdEletronica();
    // Enter in these controls is the line's own (the choice in the search list, the button).
    bool EnterProprio(const QWidget* controle) const;

    // The phase's cow rows: the cow grid's row engine (not owned; null: no cow is taken as
    // being in the phase). FaseAtual gives the phase as the header shows it now (its IATF
    // date bounds a cow's last movement); unset, the engine's own.
    void DefineGrade(TMotorGradeLoteAnimal* motor) { m_motor = motor; }
    std::function<TMotorGradeLoteAnimal::TFase()> FaseAtual;
    // The cow's row in the phase, by number in any case; null when she has none (a row
    // without a stored cow does not count).
    const TDadoIatf* LocalizaMatrizNaFase(const QString& numero) const;

    // Fills the line with the known data of the cow of that number (or tag): her register,
    // then her row in the phase, or else her last movement of the season up to the phase's
    // IATF date.
    void CarregaMatrizInclusao(const QString& texto, bool porIdentificacao);
    // The steps ticked.
    TTipoManejoSet ManejosMarcados() const;
    // The caption of the first of the line's insemination fields named by their labels
    // (`rotulos`, in the order to check) that is empty while its header counterpart is
    // mandatory (`obrigatorioNoCabecalho` of the header control's name); empty when none.
    QString PrimeiroIatfFaltante(std::initializer_list<const char*> rotulos,
                                 const std::function<bool(const QString&)>& obrigatorioNoCabecalho) const;
    // Enables the insemination details exactly while "IATF" is ticked, and the early
    // implant's date and use while "Imp. prec." is.
    void HabilitaCamposIATFInclusao();
    void HabilitaImplantePrecoceInclusao();
    // Empties the number, the tag and the observation and gives the number the focus.
    void LimpaParaProxima();

    // The user asked (MSG222) that the line start every cow from the header's values; set
    // by the inclusion after the first cow of an opening.
    bool BoAtualizaPadraoInclusao = false;

    // The host: true while a background job runs (the reader and the keys are ignored).
    std::function<bool()> Ocupado;
    // The host's work after a cow was loaded (her row in the phase, her last movement).
    std::function<void(const TDadoIatf* linhaNaFase)> AposCarregarMatriz;
    // (`linhaNaFase`: her row in the phase, null when she has none.)
    // While BoAtualizaPadraoInclusao holds, a cow registered without a category takes the
    // header's (its key).
    std::function<QString()> CategoriaCabecalho;

    QLineEdit* edtNumeroInclusao = nullptr;
    QCheckBox* chkHabilitaIdEletronica = nullptr;
    QLineEdit* edtIdEletronicoInclusao = nullptr;
    QLineEdit* edtEscoreInclusao = nullptr;
    QComboBox* cbComposicaoInclusao = nullptr;
    QComboBox* cbCategoriaInclusao = nullptr;
    QComboBox* cbSituacaoInclusao = nullptr;
    TframeData* frameDtNascInclusao = nullptr;
    QRadioButton* rbInformadoInclusao = nullptr;
    QRadioButton* rbEstimadoInclusao = nullptr;
    TframeData* frameDtUltPartoInclusao = nullptr;
    QComboBox* cbbCiclicidadeInclusao = nullptr;
    QCheckBox* chkRefugo = nullptr;
    // Which step's hour a cow takes from the clock ("Implante", "Retirada", "IATF"; none:
    // the header's hours), and her implant use (none: the phase's).
    QComboBox* cbbHoraAuto = nullptr;
    QComboBox* cbbUsoImplante = nullptr;
    // Implant, luteolysis 1 and 2, EDFF, ovulation stimulus, removal, IATF, early implant.
    std::array<QCheckBox*, 8> chkEtapas{};
    QCheckBox*& chkComIA = chkEtapas[6];
    QRadioButton* rbNormalInclusao = nullptr;
    QRadioButton* rbPerdaInclusao = nullptr;
    QRadioButton* rbNaoRetiradaInclusao = nullptr;
    QRadioButton* rbDesconhecidoInclusao = nullptr;
    QComboBox* cbReprodutorInclusao = nullptr;
    QComboBox* cbPartidaInclusao = nullptr;
    QComboBox* cbInseminadorInclusao = nullptr;
    QComboBox* cbTecnicoInclusao = nullptr;
    QLineEdit* edtTemperaturaInclusao = nullptr;
    // Thawer, reproductive vaccine, fat, P4 and vitamin supplements, heat 36 h and 48 h, GnRH.
    std::array<QCheckBox*, 8> chkDetalhesIatf{};
    // The box around the insemination's detail boxes (styled as the IATF step while "IATF" is ticked).
    QGroupBox* grbIATFInclusaoDetalhe = nullptr;
    TframeData* frameDtImplantePrecoceInclusao = nullptr;
    QComboBox* cbbUsoImplanteImplantePrecoceInclusao = nullptr;
    QLineEdit* edtObservacaoInclusao = nullptr;
    QPushButton* CornerButton1 = nullptr;
    QPushButton* btnProxima = nullptr;
    TfraPesqAnimais* fraPesqAnimais1 = nullptr;
    QLabel* lblReprodutorInclusao = nullptr;
    QLabel* lblPartidaInclusao = nullptr;
    QLabel* lblInseminadorInclusao = nullptr;
    QLabel* lblTecnicoInclusao = nullptr;
    QLabel* lblCiclicidadeInclusao = nullptr;
    QLabel* lblTempRetalInclusao = nullptr;
    QLabel* lblStatusRetiradaImp = nullptr;
    QLabel* lblDtImplantePrecoceInclusao = nullptr;
    QLabel* lblUsoImplantePrecoceInclusao = nullptr;

signals:
    // "Próxima" was pressed.
    void ProximaSolicitada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Conexao& C() const;
    bool EstaOcupado() const { return Ocupado && Ocupado(); }
    void MostraPesquisa(QLineEdit* edit);
    void EscolheDaPesquisa();
    void SaiIdentificacao();
    void CompletaNumeroPelaIdentificacao();
    void CarregaDaFaseOuUltimoMovimento(const TAnimal& animal);
    void CriaListasIATF();

    Conexao& m_conexao;
    int m_cdEstacao = 0;
    bool m_indDesconsiderar = false;
    bool m_indoParaLista = false;
    QPointer<TComunicaComPortaSerial> m_porta;
    TMotorGradeLoteAnimal* m_motor = nullptr;
    QPointer<TTabOrderCustomizado> m_ordem;
};
