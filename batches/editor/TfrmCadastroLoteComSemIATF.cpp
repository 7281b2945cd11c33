/*
 * Edits one batch and one of its phases in a dialog of four collapsible sections. The widgets hold
 * what is typed; the controller reads it through TVisao, checks and stores it, and owns the row
 * engine shared by the grid and the entry line. Prepara sets the opening order: lists, controller,
 * controls, dates, then the grid and the entry line that depend on them. The "carregando" property
 * tells handlers that a change is the program's own. The m_trabalhos count makes the entry line,
 * the section keys and closing wait for background jobs.
 */
#include "TfrmCadastroLoteComSemIATF.h"

#include "CatalogoCamposLote.h"
#include "ControlesCabecalhoLote.h"
#include "OrdemTabulacaoLote.h"
#include "PainelNomeCurto.h"
#include "TInclusaoIndividual.h"
#include "TSecaoDadosGeraisLote.h"
#include "TSecaoDadosLote.h"
#include "TSecaoInclusaoLote.h"
#include "TSecaoLoteEtapas.h"
#include "TfraInclusaoMatriz.h"
#include "TfraPesqAnimais.h"
#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "batches/popups/AcoesManejoSelecionadas.h"
#include "batches/popups/TfrmPopupAlteracaoColetivaLote.h"
#include "batches/popups/TfrmPopupLoteAnimal.h"
#include "batches/popups/TfrmPopupSelecaoLotes.h"
#include "batches/popups/TfrmSelecaoFasesLote.h"
#include "batches/regras/consultas/ConsultasCadastroLote.h"
#include "batches/regras/LinhaInclusao.h"
#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "batches/regras/grade/TAjusteQuantidadeLinhas.h"
#include "batches/regras/TrabalhosFase.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/TrabalhoSegundoPlano.h"
#include "core/dominio/ConsultasFase.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/mensagens/TrataExcecao.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/frames/TframeData.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/FormDefault.h"
#include "gui/services/RegistroTelas.h"
#include "gui/services/TTabOrderCustomizado.h"
#include "gui/services/TValidaCampoObrigatorio.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using M = TEnumTipoManejo;
using namespace ControlesCabecalhoLote;

// Decodes the literal as UTF-8, which the accented messages written directly in this code need.
QString S(const char* t) { return QString::fromUtf8(t); }

// A background job's failure, shown on the user-interface thread.
void RelataFalha(std::exception_ptr falha)
{
    // TrataExcecaoAtual takes no argument: rethrowing makes the stored failure the current
    // exception, so it has to be called inside the catch block.
    try {
        std::rethrow_exception(falha);
    } catch (...) {
        TrataExcecaoAtual();
    }
}

} // namespace

// The screen as the controller sees it.
class TfrmCadastroLoteComSemIATF::TVisao : public IVisaoCadastroLote {
public:
    explicit TVisao(TfrmCadastroLoteComSemIATF& tela) : m_tela(tela) {}
    // These calls read the controls at the moment of the call, so the controller sees what is
    // typed, stored or not.
    TCabecalhoLote ValoresDoCabecalho() const override { return m_tela.LeValoresCabecalho(); }
    QVariantMap ColunasDoLote() const override { return m_tela.LeColunasLote(); }
    QVariantMap ColunasDaFase() const override { return m_tela.LeColunasFase(); }
    QHash<QString, QString> PadroesDoCabecalho() const override { return m_tela.LePadroesCabecalho(); }
    std::optional<TTipoManejoSet> PerguntaEtapasDaMatriz(TTipoManejoSet oferecidas) override
    {
        return m_tela.PerguntaEtapas(oferecidas);
    }
    bool CamposDasEtapasPreenchidos(TTipoManejoSet manejos, bool inclusaoIndividual) override
    {
        return m_tela.EtapasComCamposPreenchidos(manejos, inclusaoIndividual);
    }
    // Written with setText, which does not fire textEdited: the stored name is not taken for one
    // typed by hand, and PodeMontarDescAutomatica stays as it was.
    void MostraNomeGravado(const QString& nome) override { m_tela.expDLA->edtNomeLoteDLA->setText(nome); }
    void BloqueiaModelo() override { m_tela.expDG->frameModeloDG->setEnabled(false); }

private:
    TfrmCadastroLoteComSemIATF& m_tela;
};

// m_controlador is built from *m_visao, so the class has to declare m_visao first: members are
// initialised in the order of declaration, whatever the order written here.
TfrmCadastroLoteComSemIATF::TfrmCadastroLoteComSemIATF(Conexao& conexao, QWidget* parent)
    : QDialog(parent), m_conexao(conexao), m_visao(std::make_unique<TVisao>(*this)),
      m_controlador(conexao, *m_visao)
{
    // The sections must exist before the rest of the constructor, which takes the entry line and
    // the quantity field from them.
    CriaComponentes();
    fraAguarde = new TfraAguarde(this);
    fraAguarde->setObjectName(QStringLiteral("fraAguarde"));
    Trabalhos = new TContadorTrabalhos(this, fraAguarde);
    // The screen's own stick-reader port, with the farm's settings (closed when none is set).
    TComunicaComPortaSerial* porta = nullptr;
    // porta goes in null and is used right after, so this call is what supplies the port object.
    // btnConfigClick later passes the existing port to give it new settings. The parent set below
    // makes the screen its owner.
    CopiaConfiguracaoPortaSerial(porta);
    porta->setParent(this);
    porta->Open();
    LinhaEntrada()->DefinePorta(porta);
    tmrIniciaThreadChangeQtde = new QTimer(this);
    tmrIniciaThreadChangeQtde->setObjectName(QStringLiteral("tmrIniciaThreadChangeQtde"));
    // Restarted by each keystroke, so the work runs one second after the last one: typing 1, 2, 0
    // quickly gives a single request for 120. Leaving the field runs it at once.
    tmrIniciaThreadChangeQtde->setSingleShot(true);
    tmrIniciaThreadChangeQtde->setInterval(1000);
    connect(tmrIniciaThreadChangeQtde, &QTimer::timeout, this, &TfrmCadastroLoteComSemIATF::QtdeAnimaisAlterada);
    // textEdited comes from the user's typing alone; a quantity written by the program, such as
    // after a replication, does not start the timer.
    connect(expDLA->edtQtdeAnimaisDLA, &QLineEdit::textEdited, this, [this] {
        if (!Carregando())
            tmrIniciaThreadChangeQtde->start();
    });
    m_portaSerial = porta;
    connect(expDLA->edtQtdeAnimaisDLA, &QLineEdit::editingFinished, this, &TfrmCadastroLoteComSemIATF::QtdeAnimaisAlterada);
    expDados->CriaBotoesAcoes();
    connect(expDados->btnExecutaManejoSelec, &QPushButton::clicked, this,
            &TfrmCadastroLoteComSemIATF::btnExecutaManejoSelecClick);
    connect(expDados->btnLimparManejoSelec, &QPushButton::clicked, this,
            &TfrmCadastroLoteComSemIATF::btnLimparManejoSelecClick);
    ObjTabOrder = CriaOrdemTabulacaoLote(*this, *expDG, *expDLA, LinhaEntrada());
    expInclusao->Liga();
    // The panels receive the addresses of the description maps, which CarregaMapasDescricao fills
    // only later, so the maps have to remain members of the screen. No pointer to the panels is
    // kept: AtualizaPaineisCombos finds them again as children and refreshes them once the maps
    // are read.
    new TPainelNomeCurto(expDLA->cbCategoriaDLA, &MapaCategoria);
    new TPainelNomeCurto(expDLA->cbSituacaoDLA, &MapaSituacao);
    for (QComboBox* p : {expDLA->cbProdutoImplante, expDLA->cbEstrogenioImplante, expDLA->cbProdutoLuteolise1,
                         expDLA->cbProdutoLuteolise2, expDLA->cbProdutoEstimuloDes, expDLA->cbProdutoEstimuloOvu})
        new TPainelNomeCurto(p, &MapaProduto);
    connect(expDLA->cbCategoriaDLA, &QComboBox::currentIndexChanged, this,
            &TfrmCadastroLoteComSemIATF::CategoriaCabecalhoAlterada);
    connect(expDLA->cbSituacaoDLA, &QComboBox::currentIndexChanged, this,
            &TfrmCadastroLoteComSemIATF::SituacaoCabecalhoAlterada);
    // activated fires for a choice of the user only, so a situation the program sets in the line
    // raises no message. The header's combos use currentIndexChanged, which also fires for program
    // changes, hence the signal blocker and the Carregando tests in their handlers.
    connect(LinhaEntrada()->cbSituacaoInclusao, &QComboBox::activated, this,
            &TfrmCadastroLoteComSemIATF::SituacaoInclusaoAlterada);
}

TfrmCadastroLoteComSemIATF::~TfrmCadastroLoteComSemIATF()
{
    // The grid goes before the engine its controller owns.
    expDados->RemoveGrade();
}

// An unset property reads as false, so the screen counts as not loading until Prepara first sets
// it.
bool TfrmCadastroLoteComSemIATF::Carregando() const { return property("carregando").toBool(); }

// Can be null, as there is no grid until CriaGradeLoteAnimal shows one; handlers that may run
// earlier test it.
TGradeLoteAnimal* TfrmCadastroLoteComSemIATF::Grade() const { return expDados ? expDados->Grade() : nullptr; }

TfraInclusaoMatriz* TfrmCadastroLoteComSemIATF::LinhaEntrada() const
{
    return expInclusao ? expInclusao->Linha() : nullptr;
}

// Reached from the timer and from leaving the field. Whichever comes first stops the timer and
// clears the modified mark, so the other finds nothing to do and one typed change gives one
// request.
void TfrmCadastroLoteComSemIATF::QtdeAnimaisAlterada()
{
    tmrIniciaThreadChangeQtde->stop();
    // Only a quantity the user changed, once the phase is loaded.
    if (!AjusteQuantidade || Carregando() || !expDLA->edtQtdeAnimaisDLA->isModified())
        return;
    // Cleared before the checks: the message and the focus changes below can fire editingFinished
    // again, and the same refused text would be reported twice.
    expDLA->edtQtdeAnimaisDLA->setModified(false);
    const QString texto = expDLA->edtQtdeAnimaisDLA->text().trimmed();
    if (texto.isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG42")), {RetornaMensagem(S("Qtde. animais"))}));
        expDLA->edtQtdeAnimaisDLA->setFocus();
        return;
    }
    bool ok = false;
    const int quantidade = texto.toInt(&ok);
    if (!ok || quantidade < 0) {
        ExibeMensagem(RetornaMensagem(S("MSG59")));
        expDLA->edtQtdeAnimaisDLA->setFocus();
        return;
    }
    // The changed header is pointed out when rows are added (or the quantity kept), not
    // when blank rows are taken out.
    const int linhas = Grade() ? Grade()->Motor().TotalLinhas() : 0;
    // With 30 rows in the grid, a quantity of 30 or 40 gives the warning and 25 does not; an empty
    // grid gives it for any accepted quantity.
    if (linhas == 0 || quantidade >= linhas)
        m_controlador.AvisaCabecalhoAlterado();
    AjusteQuantidade->Pede(quantidade);
}

void TfrmCadastroLoteComSemIATF::IniciaResetOrdemInclusao()
{
    // The header is checked and saved first: nothing is changed when it is refused.
    TValidaCampoObrigatorio obrigatorios(this);
    if (!obrigatorios.Validar(7) || !obrigatorios.Validar(6) || !ValidaCabecalhoLote() || !m_controlador.GravaLote(false, false))
        return;
    // Read after GravaLote, since a phase not stored before gets its key there. The job takes it
    // by value and works on the connection it is handed, so it touches nothing of the screen.
    const int fase = m_controlador.CdLoteItem();
    IniciaTrabalho();
    ExecutaEmSegundoPlano<int>(
        this, m_conexao, [fase](Conexao& c) { return TrabalhosFase::ZeraOrdemInclusao(c, fase); },
        [this](int) {
            Grade()->AplicaOrdemZerada();
            // Ended before the message, which waits for the user: the screen would otherwise stay
            // busy behind it.
            TerminaTrabalho();
            ExibeMensagem(RetornaMensagem(S("MSG189")));
        },
        [this](std::exception_ptr falha) {
            TerminaTrabalho();
            RelataFalha(falha);
        });
}

void TfrmCadastroLoteComSemIATF::CategoriaCabecalhoAlterada()
{
    // Categories 1 and 8 force situation 1 and lock the combo; any other category turns a leftover
    // 1 into 4 and unlocks it. Going from category 8 to 3 changes the situation from 1 to 4, while
    // a situation 2 is left alone when the category goes from 3 to 5.
    const int categoria = Chave(expDLA->cbCategoriaDLA);
    const bool nulipara = categoria == 1 || categoria == 8;
    // Keeps SituacaoCabecalhoAlterada from answering a change made here, which is the program's
    // and not a choice to be refused.
    const QSignalBlocker bloqueio(expDLA->cbSituacaoDLA);
    if (nulipara)
        SelecionaChaveCombo(*expDLA->cbSituacaoDLA, QStringLiteral("1"));
    else if (Chave(expDLA->cbSituacaoDLA) == 1)
        SelecionaChaveCombo(*expDLA->cbSituacaoDLA, QStringLiteral("4"));
    expDLA->cbSituacaoDLA->setEnabled(!nulipara);
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("lblSituacaoDLA")))
        rotulo->setEnabled(!nulipara);
    // The situation may have changed with its signals blocked, so the panels are refreshed
    // explicitly.
    AtualizaPaineisCombos();
}

void TfrmCadastroLoteComSemIATF::SituacaoCabecalhoAlterada() { RecusaSituacaoNuliparas(expDLA->cbSituacaoDLA, expDLA->cbCategoriaDLA); }

void TfrmCadastroLoteComSemIATF::SituacaoInclusaoAlterada()
{
    RecusaSituacaoNuliparas(LinhaEntrada()->cbSituacaoInclusao, LinhaEntrada()->cbCategoriaInclusao);
}

// Situation 1 is accepted with categories 1 and 8 only; with another category the user is told and
// the combo goes back to 4 after 50 ms. The combo is also the timer's context object, so the
// pending reset is dropped if the combo is destroyed first.
void TfrmCadastroLoteComSemIATF::RecusaSituacaoNuliparas(QComboBox* situacao, const QComboBox* categoria)
{
    // Loading a phase never tells: only a choice of the user.
    if (Carregando() || Chave(situacao) != 1)
        return;
    const int codigoCategoria = Chave(categoria);
    if (codigoCategoria == 1 || codigoCategoria == 8)
        return;
    ExibeMensagem(RetornaMensagem(S("MSG117")));
    // Back to "Não informada" once the change has returned (the lists differ in order).
    QTimer::singleShot(50, situacao, [situacao] { SelecionaChaveCombo(*situacao, QStringLiteral("4")); });
}

void TfrmCadastroLoteComSemIATF::CarregaMapasDescricao()
{
    MapaCategoria = ConsultasCadastroLote::NomesCategorias(m_conexao);
    MapaSituacao = ConsultasCadastroLote::NomesSituacoes(m_conexao);
    MapaProduto = ConsultasCadastroLote::NomesProdutos(m_conexao);
}

void TfrmCadastroLoteComSemIATF::AtualizaPaineisCombos()
{
    for (TPainelNomeCurto* painel : findChildren<TPainelNomeCurto*>())
        painel->Atualiza();
}

// Every call needs one TerminaTrabalho, in the success path and in the failure path alike. A job
// that ends without it leaves m_trabalhos above zero, and the screen then refuses to close.
void TfrmCadastroLoteComSemIATF::IniciaTrabalho()
{
    ++m_trabalhos;
    Trabalhos->Inicia();
}

void TfrmCadastroLoteComSemIATF::TerminaTrabalho()
{
    // An end without a start is ignored, so the count never goes below zero and Trabalhos is not
    // ended once too often.
    if (m_trabalhos == 0)
        return;
    --m_trabalhos;
    Trabalhos->Termina();
}

// Brings the cows of the previous phase into this one in the background. It needs the grid,
// because the numbers already present are sent along and the result is shown there.
void TfrmCadastroLoteComSemIATF::IniciaReplicacaoFaseAnterior()
{
    if (!Grade() || m_controlador.Estado().CdLoteItemAnterior <= 0)
        return;
    TMotorGradeLoteAnimal& motor = Grade()->Motor();
    // Copied before the job starts: the engine belongs to the screen and may not be read from the
    // job's thread.
    QStringList numeros;
    for (int i = 0; i < motor.TotalLinhas(); ++i)
        numeros << motor.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal);
    const int anterior = m_controlador.Estado().CdLoteItemAnterior;
    const QString tipoNascimento = m_controlador.ValorFase(S("TIPONASCIMENTO")).toString();
    IniciaTrabalho();
    // Read on the job's own connection; the cows are stored with the phase (GravaLote).
    ExecutaEmSegundoPlano<TrabalhosFase::TResultadoReplicacao>(
        this, m_conexao,
        [anterior, numeros, tipoNascimento](Conexao& c) {
            return TrabalhosFase::ReplicaAnimaisFaseAnterior(c, anterior, 0, numeros, tipoNascimento);
        },
        [this](TrabalhosFase::TResultadoReplicacao resultado) {
            // When no cow was brought the quantity stays as it is. setText does not count as
            // typing, so the new quantity asks for no blank rows.
            if (const int trazidas = m_controlador.AplicaReplicacao(resultado); trazidas > 0) {
                // The cows carried, not those already in the phase.
                expDLA->edtQtdeAnimaisDLA->setText(QString::number(trazidas));
                m_controlador.EscreveNoRegistro();
            }
            Grade()->Modelo().Recarrega();
            Grade()->AtualizaTotalizadores();
            TerminaTrabalho();
        },
        [this](std::exception_ptr falha) {
            TerminaTrabalho();
            RelataFalha(falha);
        });
}

void TfrmCadastroLoteComSemIATF::CriaComponentes()
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmCadastroLoteComSemIATF"), S("Lotes e IATF"));
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::close);
    QVBoxLayout* coluna = ColunaDaTela(*this);

    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("scrPrincipal"));
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget(rolagem);
    auto* secoes = new QVBoxLayout(conteudo);
    secoes->setSpacing(4);
    // Keeps the content at least as tall as its open sections, so the area scrolls instead of
    // squeezing them.
    secoes->setSizeConstraint(QLayout::SetMinimumSize);
    rolagem->setWidget(conteudo);
    coluna->addWidget(rolagem, 1);

    // The sections, each building its own controls.
    expDG = new TSecaoDadosGeraisLote(conteudo);
    secoes->addWidget(expDG);
    expDLA = new TSecaoLoteEtapas(conteudo);
    secoes->addWidget(expDLA);
    // Takes references to expDLA and to the controller, so the steps section has to be created
    // first.
    expInclusao = new TSecaoInclusaoLote(m_conexao, *expDLA, m_controlador, *this, conteudo);
    secoes->addWidget(expInclusao);
    // Evaluated at each call, so the line sees the number of running jobs at that moment.
    LinhaEntrada()->Ocupado = [this] { return m_trabalhos > 0; };
    expDados = new TSecaoDadosLote(conteudo);
    secoes->addWidget(expDados);
    secoes->addStretch();

    auto* barra = new QHBoxLayout;
    btnVoltar = new QPushButton(RetornaMensagem(S("Voltar")), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnGravar = new QPushButton(RetornaMensagem(S("Gravar")), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    // Without this, QDialog would let Enter in a field press one of the buttons, saving or closing
    // in the middle of the typing. The same is set for the other two.
    btnGravar->setAutoDefault(false);
    btnVoltar->setAutoDefault(false);
    btnConfig = new QPushButton(RetornaMensagem(S("Config.")), this);
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    btnConfig->setAutoDefault(false);
    barra->addWidget(btnVoltar);
    barra->addWidget(btnConfig);
    barra->addStretch();
    barra->addWidget(btnGravar);
    coluna->addLayout(barra);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmCadastroLoteComSemIATF::btnGravarClick);
    connect(btnConfig, &QPushButton::clicked, this, &TfrmCadastroLoteComSemIATF::btnConfigClick);

    // Dates: the implant and insemination dates drive the others; the middle dates only
    // recount their own day counts.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i) {
        // The step's enum value is also its index in framesData; the two orders have to stay
        // equal.
        const M etapa = M(i);
        // The early implant's date matches neither branch: leaving that field checks and moves
        // nothing here.
        connect(expDLA->framesData[size_t(i)]->edtData, &QLineEdit::editingFinished, this, [this, etapa] {
            if (etapa == M::tmImplante || etapa == M::tmIatf)
                ValidaDataProtocolo(etapa);
            else if (etapa != M::tmImplantePrecoce)
                ValidaDataEtapa(etapa);
        });
    }
    // A new number of days is handled as an edit of the implant date, from which the early
    // implant's date is counted.
    connect(expDLA->edtDiasRessicronizacaoPrecoce, &QLineEdit::editingFinished, this,
            [this] { RecalculaDatasProtocolo(M::tmImplante); });
    // Silent while loading, or the model's doses and products would overwrite those stored with
    // the phase. Prepara applies the model itself when a phase is being added.
    connect(expDG->frameModeloDG->ComboEditavel, &QComboBox::currentIndexChanged, this, [this] {
        if (!Carregando())
            AplicaModeloManejo();
    });
    connect(expDLA->frameReprodutorIATF->ComboEditavel, &QComboBox::currentIndexChanged, this, [this] {
        if (!Carregando())
            CarregaPartidas();
    });
    // "+" of the registers: the bull's register opens for bulls, the semen batch's knows the
    // bull; a person added appears in every person list of the header.
    disconnect(expDLA->frameReprodutorIATF->btnIncluirCombo, nullptr, expDLA->frameReprodutorIATF, nullptr);
    // Takes the place of the frame's own click handler, disconnected just above; with both
    // connected one click would be answered twice.
    connect(expDLA->frameReprodutorIATF->btnIncluirCombo, &QToolButton::clicked, this, [this] {
        struct Modo {
            // The shared mode is 2 while modo lives, that is until the handler ends, and its
            // destructor puts back -1 on any way out, an exception included.
            Modo() { TipoCadastroAnimal = 2; }
            ~Modo() { TipoCadastroAnimal = -1; }
        } modo;
        // With the steps section closed and the inclusion section open the request belongs to the
        // entry line, so the focus goes back to its bull. Read before the register opens, as the
        // sections stood at the click.
        const bool naLinha = !expDLA->Aberta() && expInclusao->Aberta();
        const bool incluiu = !expDLA->frameReprodutorIATF->Incluir().ChaveValor.Chave.isEmpty();
        // An empty key means nothing was added, and the header's and the entry line's lists stay
        // as they are; the grid's list is read again either way.
        if (incluiu)
            AtualizaReprodutoresDoLote();
        if (Grade())
            Grade()->AtualizaReprodutoresGrid();
        if (naLinha && LinhaEntrada()->cbReprodutorInclusao->isEnabled())
            LinhaEntrada()->cbReprodutorInclusao->setFocus();
    });
    disconnect(expDLA->framePartidaIATF->btnIncluirCombo, nullptr, expDLA->framePartidaIATF, nullptr);
    connect(expDLA->framePartidaIATF->btnIncluirCombo, &QToolButton::clicked, this, [this] {
        IncluiPartidaSemen();
        if (Grade())
            Grade()->AtualizaPartidasNoGrid();
    });
    const std::array<TFrameComboboxPopup*, 5> pessoas{expDLA->FrameResponsavelImplante, expDLA->frameResponsavelRetirada,
                                                       expDLA->frameInseminadorIATF, expDLA->frameTecnicoIATF,
                                                       expDLA->FrameResponsavelImplantePrecoce};
    // Here the frame's own click handler stays connected and, connected earlier, runs first, as Qt
    // calls slots in order of connection. The frame clicked is therefore skipped, and the other
    // four are read again keeping their choices.
    for (TFrameComboboxPopup* origem : pessoas)
        connect(origem->btnIncluirCombo, &QToolButton::clicked, this, [this, origem, pessoas] {
            for (TFrameComboboxPopup* outro : pessoas) {
                if (outro == origem)
                    continue;
                TListasCabecalhoLote::RecarregaMantendo(outro, m_conexao);
            }
            if (Grade())
                Grade()->AtualizaPessoasGrid();
            // The entry line's inseminator and technician lists too.
            LinhaEntrada()->AtualizaPessoasInclusao();
            QComboBox* inseminador = LinhaEntrada()->cbInseminadorInclusao;
            if (origem == expDLA->frameInseminadorIATF && !expDLA->Aberta() && expInclusao->Aberta() && inseminador->isEnabled())
                inseminador->setFocus();
        });
    // A composition added appears in the entry line's list as well.
    connect(expDLA->frameComposicaoDLA->btnIncluirCombo, &QToolButton::clicked, this,
            [this] { LinhaEntrada()->AtualizaComposicoesInclusao(); });
    connect(expDLA->edtSigla, &QLineEdit::textEdited, this, [this] { MontaNomeLote(); });
    connect(expDLA->framesData[size_t(M::tmImplante)]->edtData, &QLineEdit::editingFinished, this, [this] { MontaNomeLote(); });
    // Any change of the header's fields after the phase had cows.
    QWidget* dla = expDLA->AreaCorpo();
    // The controls are looked up once, so a field has to exist and be enabled by now to be
    // watched. Line edits report typing only, but combos and ticks also report program changes,
    // which is why MarcaCabecalhoAlterado tests Carregando.
    for (QLineEdit* e : dla->findChildren<QLineEdit*>())
        if (e->isEnabled())
            connect(e, &QLineEdit::textEdited, this, [this] { MarcaCabecalhoAlterado(); });
    for (QComboBox* c : dla->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, [this] { MarcaCabecalhoAlterado(); });
    for (QAbstractButton* b : dla->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            connect(b, &QAbstractButton::toggled, this, [this] { MarcaCabecalhoAlterado(); });
    connect(expDLA->cbCategoriaDLA, &QComboBox::currentIndexChanged, this, [this] { MontaNomeLote(); });
    // A name typed by hand ends the automatic one. MontaNomeLote writes with setText, which does
    // not fire textEdited, so it does not switch itself off.
    connect(expDLA->edtNomeLoteDLA, &QLineEdit::textEdited, this, [this] { PodeMontarDescAutomatica = false; });
}

void TfrmCadastroLoteComSemIATF::btnConfigClick()
{
    {
        std::unique_ptr<QWidget> configuracoes(CriaTelaPorNome(QStringLiteral("TfrmConfiguracoes")));
        // A null screen or one that is not a dialog ends the action here, before anything is read
        // again. The enclosing block destroys the settings screen before the lines after it run.
        auto* dialogo = qobject_cast<QDialog*>(configuracoes.get());
        if (!dialogo)
            return;
        PreparaFormulario(dialogo);
        dialogo->exec();
    }
    // What the settings screen saved: the day limits between the steps, and the reader's
    // port (the settings screen has given the program's port the farm's new settings).
    m_controlador.RecarregaLimites();
    if (m_portaSerial) {
        CopiaConfiguracaoPortaSerial(m_portaSerial);
        // A port that could not open before (no device, or another one) is tried with the
        // new settings too.
        if (!m_portaSerial->Active())
            m_portaSerial->Open();
    }
}

void TfrmCadastroLoteComSemIATF::AtualizaListasCabecalho()
{
    // Read again as they are, each keeping its choice: this is no change of the header.
    const bool carregando = Carregando();
    // Put back at the end to the value it had, not to false, so that a call made during a load
    // does not end that load early.
    setProperty("carregando", true);
    for (TFrameComboboxPopup* frame : {expDLA->FrameResponsavelImplante, expDLA->frameResponsavelRetirada, expDLA->frameInseminadorIATF,
                                       expDLA->frameTecnicoIATF, expDLA->FrameResponsavelImplantePrecoce, expDLA->frameReprodutorIATF}) {
        const QString chave = RetornaChaveCombo(*frame->ComboEditavel);
        TListasCabecalhoLote::Recarrega(frame, m_conexao);
        SelecionaChaveCombo(*frame->ComboEditavel, chave);
    }
    // The bull's handler is silent while "carregando" is set, so the semen batches have to be read
    // explicitly. The chosen one is noted first, because reading the list again loses it.
    const QString partida = RetornaChaveCombo(*expDLA->framePartidaIATF->ComboEditavel);
    CarregaPartidas();
    SelecionaChaveCombo(*expDLA->framePartidaIATF->ComboEditavel, partida);
    setProperty("carregando", carregando);
}

void TfrmCadastroLoteComSemIATF::CarregaPartidas() { expDLA->CarregaPartidas(m_conexao); }

void TfrmCadastroLoteComSemIATF::AtualizaReprodutoresDoLote()
{
    // The header's bull list keeps its bull (and his batches), the entry line's its own.
    const QString touro = RetornaChaveCombo(*expDLA->frameReprodutorIATF->ComboEditavel);
    const QString partida = RetornaChaveCombo(*expDLA->framePartidaIATF->ComboEditavel);
    {
        // With its signals on, refilling the combo would look like a change of bull and make its
        // handler read the semen batches again. They are read once below, when a bull is chosen.
        const QSignalBlocker bloqueio(expDLA->frameReprodutorIATF->ComboEditavel);
        TListasCabecalhoLote::Recarrega(expDLA->frameReprodutorIATF, m_conexao);
        SelecionaChaveCombo(*expDLA->frameReprodutorIATF->ComboEditavel, touro);
    }
    if (Chave(expDLA->frameReprodutorIATF) > 0) {
        CarregaPartidas();
        SelecionaChaveCombo(*expDLA->framePartidaIATF->ComboEditavel, partida);
    }
    LinhaEntrada()->AtualizaReprodutoresInclusao();
}

// Registers a semen batch and updates the header's and the entry line's lists separately, since
// each may have a different bull. An empty key means nothing was registered, and both lists stay
// as they are.
void TfrmCadastroLoteComSemIATF::IncluiPartidaSemen()
{
    // For the entry line's bull while the line is open and the batch section closed, else
    // for the header's.
    TfraInclusaoMatriz& l = *LinhaEntrada();
    const bool naLinha = !expDLA->Aberta() && expInclusao->Aberta();
    const int touroLinha = Chave(l.cbReprodutorInclusao);
    const int touroCabecalho = Chave(expDLA->frameReprodutorIATF);
    const int touro = naLinha ? touroLinha : touroCabecalho;
    const QString partidaCabecalho = RetornaChaveCombo(*expDLA->framePartidaIATF->ComboEditavel);
    // The plain word is passed in any case, and the pair is added when a bull is chosen: for bull
    // 12 the list is "REPRODUTOR" and "REPRODUTOR=12".
    QStringList parametros{S("REPRODUTOR")};
    if (touro > 0)
        parametros.append(S("REPRODUTOR=") + QString::number(touro));
    const QString nova = expDLA->framePartidaIATF->Incluir(&parametros).ChaveValor.Chave;
    if (!nova.isEmpty()) {
        // The bull the batch was registered for (the register may have changed it).
        const int touroNova = ConsultasCadastroLote::ReprodutorDaPartida(m_conexao, nova.toInt());
        // The header lists its own bull's batches only.
        if (touroCabecalho <= 0) {
            expDLA->framePartidaIATF->ComboEditavel->clear();
        } else {
            // With bull 5 in the header and bull 9 in the line, a batch registered for bull 9
            // leaves the header on bull 5's batches with its earlier choice, and the line, further
            // down, selects the new one. For bull 5 it is the header that takes it and the line
            // that stays.
            CarregaPartidas();
            SelecionaChaveCombo(*expDLA->framePartidaIATF->ComboEditavel,
                                touroNova == touroCabecalho ? nova : partidaCabecalho);
        }
        if (touroLinha <= 0) {
            l.cbPartidaInclusao->clear();
        } else if (touroNova == touroLinha) {
            l.CarregaPartidasInclusao();
            SelecionaChaveCombo(*l.cbPartidaInclusao, nova);
        }
    }
    if (naLinha && l.cbPartidaInclusao->isEnabled())
        l.cbPartidaInclusao->setFocus();
}

// Prepara has to run before exec. The result is a default one however the dialog was closed, so a
// caller learns nothing from it about a save.
TPopupLoteComSemIATFRetorno TfrmCadastroLoteComSemIATF::AbrePopup(const TPopupLoteComSemIATFParametros& parametros)
{
    Prepara(parametros);
    exec();
    return {};
}

void TfrmCadastroLoteComSemIATF::Prepara(const TPopupLoteComSemIATFParametros& parametros)
{
    Conexao& c = m_conexao;
    StatusBar1->ConfiguraStatusBar(windowTitle());

    // Filling the controls fires the same signals as the user's edits. Until this is cleared, the
    // handlers for the model, the bull, the name and the header's change mark do nothing.
    setProperty("carregando", true);
    // The lists come before CarregaControles, which selects stored keys in them: a key can be
    // selected only once its item is there.
    expDG->CarregaListas(c);
    CarregaMapasDescricao();
    expDLA->CarregaListas(c);
    m_controlador.Abre(parametros);
    if (parametros.Novo)
        PodeMontarDescAutomatica = true;
    if (parametros.InclusaoLoteItem && m_controlador.FaseNova())
        boCalculaDatasConformeModelo = true;
    CarregaControles();
    AtualizaPaineisCombos();
    setProperty("carregando", false);
    // The model combo's handler was silent during the load, so a phase being added gets its model
    // applied here, after the loading mark is cleared.
    if (parametros.InclusaoLoteItem && Chave(expDG->frameModeloDG) > 0)
        AplicaModeloManejo();
    RecalculaDatasProtocolo(M::tmImplante);
    // The recalculation above may have used the flag up. For a phase being added it is set again,
    // so that the next date the user leaves moves the others by the model; in other openings the
    // dates wait for a changed date or model.
    boCalculaDatasConformeModelo = parametros.InclusaoLoteItem;

    expDados->lblGradeVazia->setText(RetornaMensagem(S("Nenhuma matriz informada nesta fase.")));
    // Queued for the event loop, so it runs after CriaGradeLoteAnimal below. Called directly it
    // would find no grid and return without bringing any cow.
    if (parametros.InclusaoLoteItem && m_controlador.Estado().BoExisteAnimalDoLoteAnterior)
        QTimer::singleShot(0, this, &TfrmCadastroLoteComSemIATF::IniciaReplicacaoFaseAnterior);
    // Also fills the entry line's lists, so it has to come before the line takes its starting
    // choices from the header.
    CriaGradeLoteAnimal();
    // The entry line starts from the header: its lists, the predominant composition,
    // category and situation, the rectal temperature, the remembered tag switch, and the
    // steps ticked from the phase's dates.
    expInclusao->IniciaPeloCabecalho();
    expInclusao->CarregaPadraoIdEletronica();
    LinhaEntrada()->HabilitaCamposIATFInclusao();
    LinhaEntrada()->HabilitaImplantePrecoceInclusao();
    expInclusao->MarcaEtapasInclusao();
    if (parametros.Edicao)
        HabilitaGruposPelasLinhas();
    // Novo is tested first and wins if both flags are set. With neither, a phase is being added,
    // and the user starts at its quantity of animals.
    if (parametros.Novo)
        AjustaSecoes(expDG, nullptr, expDG->cbEstacaoDG);
    else if (parametros.Edicao)
        AjustaSecoes(expInclusao, expDados, nullptr);
    else
        AjustaSecoes(expDLA, expDados, expDLA->edtQtdeAnimaisDLA);
    // Done last, when the opening has finished writing dates, days and model values into the
    // header by itself.
    m_controlador.GuardaCabecalhoExibido();
}

void TfrmCadastroLoteComSemIATF::CriaGradeLoteAnimal()
{
    // The grid works on the phase as the header shows it, saved or not: its dates, its batch
    // and season. A cell save first saves the header when it holds changes (the controller
    // owns the engine and answers it).
    expDados->RemoveGrade();
    // The controller owns the engine, while the grid, the inclusion object and the entry line only
    // refer to it. Each of them is therefore made again or pointed to the new engine below.
    TMotorGradeLoteAnimal& motor = m_controlador.CriaMotor();
    expDados->MostraGrade(motor);
    LigaInclusaoIndividual(motor);
    LigaAjusteQuantidade();
    LinhaEntrada()->DefineGrade(&motor);
    // A function and not a copy, so the line gets the phase with the header's values at the time
    // of asking.
    LinhaEntrada()->FaseAtual = [this] { return m_controlador.FaseAtual(); };
    LinhaEntrada()->DefineEstacao(LeValoresCabecalho().CdEstacao);
    LinhaEntrada()->DefineIndDesconsiderar(LinhaInclusao::IndDesconsiderar(m_conexao));
    LinhaEntrada()->CarregaListas();
    {
        const TMapaCamposObrigatoriosPorFase mapa = CriaMapaCamposObrigatoriosPorFase();
        motor.CamposObrigatoriosPorFase.clear();
        // The engine receives the mandatory columns of these two entries only, as "COLUMN=title"
        // texts: the part before the sign names the column, the rest is its caption.
        for (M manejo : {M::tmNenhum, M::tmIatf}) {
            QStringList campos;
            for (const auto& [coluna, titulo] : mapa.value(manejo).Obrigatorios)
                campos << coluna + QLatin1Char('=') + titulo;
            motor.CamposObrigatoriosPorFase.insert(manejo, campos);
        }
    }
    motor.CamposCabecalhoObrigatorios = RelacaoCabecalhoItem();
    ConectaAcoesGrade();
}

void TfrmCadastroLoteComSemIATF::LigaInclusaoIndividual(TMotorGradeLoteAnimal& motor)
{
    // The inclusion line writes its cows through the same engine, with the header's defaults
    // of the steps ticked for each cow.
    delete m_inclusao;
    // The previous object was bound to the engine just replaced, so it was deleted first.
    m_inclusao = new TInclusaoIndividual(*LinhaEntrada(), motor, this);
    m_inclusao->ValoresCabecalho = [this] { return LePadroesCabecalho(); };
    m_inclusao->ValidaCabecalho = [this] { return ValidaCabecalhoLote(); };
    m_inclusao->ValidaCamposObrigatorios = [this](int grupo) {
        // The catalogue lists the line's fields under the editor's name, as fields of its own.
        if (grupo == 8) {
            TValidaCampoObrigatorio& linha = expInclusao->ValidaCampoObrigatorioInclusao();
            linha.SetNomeForm(objectName());
            return linha.Validar(grupo);
        }
        return TValidaCampoObrigatorio(this).Validar(grupo);
    };
    m_inclusao->CampoObrigatorio = [this](const QString& campo, int grupo) {
        return TValidaCampoObrigatorio(this).CampoObrigatorio(campo, grupo);
    };
    m_inclusao->AvisaCabecalhoAlterado = [this] { m_controlador.AvisaCabecalhoAlterado(); };
    // A blank or non-numeric quantity counts as 0.
    m_inclusao->QtdeReferencia = [this] { return expDLA->edtQtdeAnimaisDLA->text().trimmed().toInt(); };
    m_inclusao->AumentaQtdeReferencia = [this] {
        // Set as the program's own change: the quantity's blank-row job follows typing only.
        // Rolled back (this save or the cow's), the quantity shows what is stored again.
        const QString antes = expDLA->edtQtdeAnimaisDLA->text();
        // The old text is captured and the hook registered before the field changes, so a rollback
        // at any later point can restore it.
        m_conexao.AoTerminarTransacao([this, antes](bool confirmada) {
            if (!confirmada)
                expDLA->edtQtdeAnimaisDLA->setText(antes);
        });
        // "29" becomes 30 and a blank field becomes 1. If the transaction fails the field shows
        // the old text again.
        const int quantidade = antes.trimmed().toInt() + 1;
        expDLA->edtQtdeAnimaisDLA->setText(QString::number(quantidade));
        return m_controlador.GravaQtdeReferencia(quantidade);
    };
    m_inclusao->RecarregaGrade = [this] { Grade()->RecarregaMantendoMarcas(); };
    m_inclusao->AposTentativa = [this] { HabilitaGruposPelasLinhas(); };
    m_inclusao->AtualizaPadraoInclusao = [this] { expInclusao->AtualizaPadraoInclusao(); };
    m_inclusao->ValidaEtapasObrigatorias = [this](TTipoManejoSet manejos, int cdLoteAnimal) {
        return m_controlador.EtapasDaLinhaAceitas(manejos, true, cdLoteAnimal);
    };
    m_inclusao->AbreSelecaoLote = [this](TTipoManejoSet manejos) {
        TfrmPopupSelecaoLotes popup(m_conexao, this);
        return popup.SelecionaLote(manejos, m_controlador.ValorLote(S("CDESTACAO")).toInt(),
                                   m_controlador.CdLoteItem(),
                                   m_controlador.CdLote());
    };
    // The model is reloaded before the row is looked for, so the grid already shows the new cow
    // when it is asked to move to her.
    m_inclusao->AposIncluir = [this](int cdLoteAnimal) {
        Grade()->Modelo().Recarrega();
        Grade()->AtualizaTotalizadores();
        Grade()->PosicionaNaLinha(Grade()->Motor().IndiceLinhaPorChave(QString::number(cdLoteAnimal)));
    };
}

void TfrmCadastroLoteComSemIATF::LigaAjusteQuantidade()
{
    Grade()->ResetOrdemEmSegundoPlano = [this] { IniciaResetOrdemInclusao(); };
    delete AjusteQuantidade;
    // QtdeAnimaisAlterada tests this pointer, so typed quantities do nothing until it is set here.
    AjusteQuantidade = new TAjusteQuantidadeLinhas(m_conexao, this);
    // Gives each row's key and whether it has a cow's number. Rows without one are the blank rows
    // the adjustment may take out, so a number of spaces only counts as blank.
    AjusteQuantidade->LeLinhas = [this] {
        QList<TrabalhosFase::TLinhaQuantidade> linhas;
        const TMotorGradeLoteAnimal& m = Grade()->Motor();
        for (int i = 0; i < m.TotalLinhas(); ++i)
            linhas.append({m.Linha(i).CodigoLoteAnimal.toInt(),
                           !m.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal).trimmed().isEmpty()});
        return linhas;
    };
    // The rows are added first and the model reloaded once, rather than after each row.
    AjusteQuantidade->AcrescentaEmBranco = [this](int quantidade) {
        for (int i = 0; i < quantidade; ++i)
            Grade()->Motor().AcrescentarLinhaEmBranco();
        Grade()->Modelo().Recarrega();
        Grade()->AtualizaTotalizadores();
    };
    AjusteQuantidade->RemoveLinhas = [this](const QList<int>& chaves) {
        // Stored ones were deleted by the job: here they only leave the grid.
        QStringList temporarias, gravadas;
        // Positive keys are stored rows, the others exist in the grid only: from 15 and -2, 15
        // goes to gravadas and -2 to temporarias.
        for (int chave : chaves)
            (chave > 0 ? gravadas : temporarias) << QString::number(chave);
        TMotorGradeLoteAnimal& m = Grade()->Motor();
        m.ExcluiLinhasGrid(temporarias + gravadas);
        Grade()->Modelo().Recarrega();
        Grade()->AtualizaTotalizadores();
    };
    AjusteQuantidade->FaltamLinhasEmBranco = [] {
        ExibeMensagem(S("A quantidade de linhas para excluir é maior que a quantidade de linhas em branco."));
    };
    // Counted with the screen's other jobs, so closing, the section keys and the reader wait for
    // this one too.
    AjusteQuantidade->AoIniciarTrabalho = [this] { IniciaTrabalho(); };
    AjusteQuantidade->AoTerminarTrabalho = [this] { TerminaTrabalho(); };
    AjusteQuantidade->AoFalhar = [](std::exception_ptr falha) { RelataFalha(falha); };
    AjusteQuantidade->AoConcluir = [this] { Grade()->PosicionaNaLinha(Grade()->Modelo().IndiceLinha(0)); };
}

// Gives the defaults for a new cow as text by column name, read from the controls as they stand
// now. An empty text means there is no default, and ticks become "1" or "0". The grid's engine
// does not get them here: they feed the inclusion object and, through TVisao, the controller.
QHash<QString, QString> TfrmCadastroLoteComSemIATF::LePadroesCabecalho() const
{
    QHash<QString, QString> v;
    // Only a positive key is a choice; no selection becomes an empty text and not "0".
    const auto chave = [](int k) { return k > 0 ? QString::number(k) : QString(); };
    const auto hora = [](const QLineEdit* e) {
        // An hour not fully typed counts as none: "1_:__" and a bare ":" give an empty text,
        // "07:30" passes.
        const QString t = e->text().trimmed();
        return t.contains(QLatin1Char('_')) || t == S(":") ? QString() : t;
    };
    // Columns taken from the phase's record instead of a control; a null there becomes an empty
    // text.
    const auto fase = [this](const char* coluna) {
        const QVariant valor = m_controlador.ValorFase(QLatin1String(coluna));
        return valor.isNull() ? QString() : valor.toString();
    };
    v.insert(S("CDREPRODUTOR"), chave(Chave(expDLA->frameReprodutorIATF)));
    v.insert(S("CDPARTIDASEMEN"), chave(Chave(expDLA->framePartidaIATF)));
    v.insert(S("CDTECNICO"), chave(Chave(expDLA->frameTecnicoIATF)));
    v.insert(S("CDINSEMINADOR"), chave(Chave(expDLA->frameInseminadorIATF)));
    const auto tick = [](const QCheckBox* c) { return c->isChecked() ? S("1") : S("0"); };
    v.insert(S("DESCONGELADORIATF"), tick(expDLA->checkDescongeladorIATF));
    v.insert(S("SUPLEMENTOGORDURAIATF"), tick(expDLA->checkSuplementoIATF));
    v.insert(S("VACINAREPRODUTIVAIATF"), tick(expDLA->checkVacinaIATF));
    v.insert(S("CIO36H"), tick(expDLA->chkCio36));
    v.insert(S("CIO48H"), tick(expDLA->chkCio48));
    v.insert(S("USOUGNRH"), tick(expDLA->chkGnRH));
    // The header shows no rectal temperature: the phase's own.
    v.insert(S("TEMPERATURARETALIATF"), fase("TEMPERATURARETALIATF"));
    v.insert(S("SUPLEMENTOVITAMINICO"), expDLA->chkSupVitaminico->isChecked() ? S("1") : S("0"));
    v.insert(S("SUPLEMENTOP4"), expDLA->chkSupP4->isChecked() ? S("1") : S("0"));
    v.insert(S("CDCOMPOSICAORACIAL"), chave(Chave(expDLA->frameComposicaoDLA)));
    v.insert(S("CDSITUACAOANIMAL"), chave(Chave(expDLA->cbSituacaoDLA)));
    v.insert(S("CDTIPOANIMAL"), chave(Chave(expDLA->cbCategoriaDLA)));
    v.insert(S("DTULTIMOPARTO"), expDLA->frameUltimoPartoDLA->edtData->text().trimmed());
    v.insert(S("STATUSIMPLANTERETIRADA"), fase("STATUSIMPLANTERETIRADA"));
    // No header control feeds this column: the default is 0 whatever the phase holds.
    v.insert(S("VACAREFUGO"), S("0"));
    // Gives "E" whenever rbInformadoDLA is not ticked, including when neither radio is.
    v.insert(S("TIPONASCIMENTO"), expDLA->rbInformadoDLA->isChecked() ? S("I") : S("E"));
    v.insert(S("DTNASCIMENTO"), expDLA->frameNascimentoDLA->edtData->text().trimmed());
    v.insert(S("CICLICIDADE"), expDLA->cbbCiclicidade->currentIndex() >= 0 ? RetornaChaveCombo(*expDLA->cbbCiclicidade) : QString());
    v.insert(S("CDPRODUTOIMPLANTE"), chave(Chave(expDLA->cbProdutoImplante)));
    v.insert(S("HRIMPLANTE"), hora(expDLA->edtHoraImplante));
    v.insert(S("RESPONSAVELIMPLANTE"), chave(Chave(expDLA->FrameResponsavelImplante)));
    v.insert(S("USOIMPLANTE"), fase("USOIMPLANTE"));
    v.insert(S("CDESTROGENIOIMPLANTE"), chave(Chave(expDLA->cbEstrogenioImplante)));
    v.insert(S("DOSEESTROGENIO"), expDLA->edtDoseEstrogenio->text());
    v.insert(S("CDPRODUTOLUTEOLISE1"), chave(Chave(expDLA->cbProdutoLuteolise1)));
    v.insert(S("DOSELUTEOLISE1"), expDLA->edtDoseLuteolise1->text());
    v.insert(S("CDPRODUTOLUTEOLISE2"), chave(Chave(expDLA->cbProdutoLuteolise2)));
    v.insert(S("DOSELUTEOLISE2"), expDLA->edtDoseLuteolise2->text());
    v.insert(S("CDPRODUTOESTIMULOOVULATORIO"), chave(Chave(expDLA->cbProdutoEstimuloOvu)));
    v.insert(S("DOSEESTIMULOOVULATORIO"), expDLA->edtDoseEstimuloOvu->text());
    v.insert(S("CDPRODUTOESTIMULODES"), chave(Chave(expDLA->cbProdutoEstimuloDes)));
    v.insert(S("DOSEESTIMULODESENVOLVIMENTO"), expDLA->edtDoseEstimuloDes->text());
    v.insert(S("ECGESTIMULODESENVOLVIMENTO"), expDLA->checkECGEstimuloDes->isChecked() ? S("1") : S("0"));
    v.insert(S("RBESTIMULODESENVOLVIMENTO"), expDLA->checkRBEstimuloDes->isChecked() ? S("1") : S("0"));
    v.insert(S("HRRETIRADA"), hora(expDLA->edtHoraRetirada));
    v.insert(S("RESPONSAVELRETIRADA"), chave(Chave(expDLA->frameResponsavelRetirada)));
    // Read by the entry line only: a row typed in the grid takes no insemination hour.
    v.insert(S("HRIATF"), hora(expDLA->edtHoraIATF));
    // The score and the observation of a new row come from the entry line.
    v.insert(S("ESCORE"), LinhaEntrada()->edtEscoreInclusao->text().trimmed());
    v.insert(S("OBSERVACAO"), LinhaEntrada()->edtObservacaoInclusao->text().trimmed());
    v.insert(S("DTIMPLANTEPRECOCE"), expDLA->framesData[std::size_t(M::tmImplantePrecoce)]->edtData->text().trimmed());
    // The text shown is passed, not the item's key.
    v.insert(S("USOIMPLANTEPRECOCE"),
             expDLA->cbbUsoImplanteImplantePrecoce->currentIndex() >= 0 ? expDLA->cbbUsoImplanteImplantePrecoce->currentText().trimmed() : QString());
    return v;
}

void TfrmCadastroLoteComSemIATF::CarregaControles()
{
    const auto lote = [this](const char* c) { return m_controlador.ValorLote(QLatin1String(c)); };
    Seleciona(expDG->cbEstacaoDG, lote("CDESTACAO"));
    Seleciona(expDG->frameSetorDG->ComboEditavel, lote("CDSETOR"));
    Seleciona(expDG->cbFomentoDG, lote("CDFOMENTO"));
    Seleciona(expDG->frameModeloDG->ComboEditavel, m_controlador.ValorFase(S("CDMODELO")));
    expDLA->Mostra(m_controlador);
}

TCabecalhoLote TfrmCadastroLoteComSemIATF::LeValoresCabecalho() const
{
    TCabecalhoLote c;
    c.CdEstacao = Chave(expDG->cbEstacaoDG);
    c.CdSetor = Chave(expDG->frameSetorDG);
    expDLA->LeCabecalho(c);
    // The validator wants a screen it may change, but this const method only asks it whether
    // fields are mandatory.
    const TValidaCampoObrigatorio catalogo(const_cast<TfrmCadastroLoteComSemIATF*>(this));
    const char* const doses[] = {"edtDoseLuteolise1", "edtDoseLuteolise2", "edtDoseEstimuloDes", "edtDoseEstimuloOvu"};
    // The names stand in the order of the catalogue groups: luteolysis 1 is group 11, luteolysis 2
    // is 12, edtDoseEstimuloDes 13 and edtDoseEstimuloOvu 14. Reordering the array would ask about
    // a field in the wrong group and fill the wrong DoseObrigatoria entry.
    for (int i = 0; i < 4; ++i)
        c.DoseObrigatoria[size_t(i)] = catalogo.CampoObrigatorio(QLatin1String(doses[i]), 11 + i);
    return c;
}

QVariantMap TfrmCadastroLoteComSemIATF::LeColunasLote() const
{
    QVariantMap colunas{{S("CDESTACAO"), CodigoDe(Chave(expDG->cbEstacaoDG))},
                        {S("CDSETOR"), CodigoDe(Chave(expDG->frameSetorDG))},
                        {S("CDFOMENTO"), CodigoDe(Chave(expDG->cbFomentoDG))}};
    expDLA->LeColunasLote(colunas);
    return colunas;
}

QVariantMap TfrmCadastroLoteComSemIATF::LeColunasFase() const
{
    QVariantMap colunas{{S("CDMODELO"), CodigoDe(Chave(expDG->frameModeloDG))}};
    expDLA->LeColunasFase(colunas);
    return colunas;
}

std::optional<TTipoManejoSet> TfrmCadastroLoteComSemIATF::PerguntaEtapas(TTipoManejoSet oferecidas)
{
    // Asked over the grid, as the grid on its own asks.
    return Grade()->DonoDaGrade().EtapasDaNovaMatriz(oferecidas);
}

bool TfrmCadastroLoteComSemIATF::ValidaCabecalhoLote()
{
    const TFalhaCabecalho falha = m_controlador.ValidaCabecalho();
    if (!falha.Falhou())
        return true;
    ExibeMensagem(falha.Mensagem);
    // The failure names its control by object name. A date or combo frame is not what the user
    // types in, so the focus goes to the editor inside it. If no such control is found, the
    // message alone is shown and the header is still refused.
    if (QWidget* campo = findChild<QWidget*>(falha.Campo)) {
        if (auto* frame = qobject_cast<TframeData*>(campo))
            campo = frame->edtData;
        else if (auto* combo = qobject_cast<TFrameComboboxPopup*>(campo))
            campo = combo->ComboEditavel;
        campo->setFocus();
    }
    return false;
}

void TfrmCadastroLoteComSemIATF::btnGravarClick()
{
    // The screen's mandatory fields (groups 7 and 6 of the field catalogue), then the header.
    TValidaCampoObrigatorio obrigatorios(this);
    if (!obrigatorios.Validar(7) || !obrigatorios.Validar(6))
        return;
    if (!ValidaCabecalhoLote())
        return;
    m_controlador.AvisaCabecalhoAlterado();
    // Only a successful save closes the dialog; a refusal at this or an earlier step leaves it
    // open with the typed values.
    if (m_controlador.GravaLote(true, true))
        accept();
}

void TfrmCadastroLoteComSemIATF::MarcaCabecalhoAlterado()
{
    if (!Carregando())
        m_controlador.MarcaCabecalhoAlterado();
}

// Opens the one or two sections given and closes the rest; a null second section simply matches
// none.
void TfrmCadastroLoteComSemIATF::AjustaSecoes(TSecaoExpansivel* primeira, TSecaoExpansivel* segunda, QWidget* foco)
{
    for (TSecaoExpansivel* s : std::initializer_list<TSecaoExpansivel*>{expDG, expDLA, expInclusao, expDados})
        s->Abre(s == primeira || s == segunda);
    // Comes after the sections have opened, since a field inside a closed one is hidden and cannot
    // take the focus.
    if (foco)
        foco->setFocus();
}

void TfrmCadastroLoteComSemIATF::keyPressEvent(QKeyEvent* evento)
{
    // The section keys are swallowed while a job runs. Escape is let through, because closeEvent
    // refuses the closing itself and tells the user.
    if (m_trabalhos > 0 && (evento->key() == Qt::Key_F9 || evento->key() == Qt::Key_F10 || evento->key() == Qt::Key_F11))
        return;
    switch (evento->key()) {
    case Qt::Key_F9:
        AjustaSecoes(expDG, nullptr, expDG->cbEstacaoDG);
        return;
    case Qt::Key_F10:
        AjustaSecoes(expDLA, nullptr, expDLA->edtQtdeAnimaisDLA);
        return;
    case Qt::Key_F11:
        AjustaSecoes(expInclusao, expDados, nullptr);
        return;
    case Qt::Key_Escape:
        // close() goes through closeEvent and its questions. QDialog's own answer to Escape is
        // reject(), which would skip them.
        close();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TfrmCadastroLoteComSemIATF::closeEvent(QCloseEvent* evento)
{
    // A running job comes back to this screen through its callbacks, so the screen has to stay
    // until the count is zero.
    if (m_trabalhos > 0) {
        ExibeMensagem(RetornaMensagem(S("MSG205")));
        evento->ignore();
        return;
    }
    // What was typed into the header and not stored is not dropped without asking.
    if (m_controlador.CabecalhoDigitadoNaoGravado()) {
        const TBotaoMensagem resposta =
            ExibeMensagem(S("Os dados do lote não foram gravados.\rDeseja gravá-los antes de sair?"),
                          TBotaoMensagem::Sim | TBotaoMensagem::Nao | TBotaoMensagem::Cancelar, TBotaoMensagem::Sim);
        // Cancel stays, No leaves without saving, and Yes leaves only if the header was accepted
        // and stored: after a refusal the user is back in the dialog to correct it.
        if (resposta == TBotaoMensagem::Cancelar || (resposta == TBotaoMensagem::Sim && !ValidaEGravaCabecalho())) {
            evento->ignore();
            return;
        }
    }
    QDialog::closeEvent(evento);
}

// --- dates ------------------------------------------------------------------------------

void TfrmCadastroLoteComSemIATF::ValidaDataProtocolo(TEnumTipoManejo etapa)
{
    QLineEdit* edit = expDLA->framesData[size_t(etapa)]->edtData;
    // An empty field and an unreadable one both give no date, and the text tells them apart: an
    // unreadable one is left as typed with nothing moved, an empty one goes on to the
    // recalculation.
    const auto data = FormatoBR::LeData(edit->text());
    if (!edit->text().trimmed().isEmpty() && !data)
        return;
    if (data) {
        // A date outside the limits gives way to the stored one, or to a blank when none is
        // stored, and the other dates stay as they are.
        const QString erro = ValidacaoCabecalhoLote::ValidaLimitesData(m_controlador.Cabecalho(), edit->text());
        if (!erro.isEmpty()) {
            ExibeMensagem(erro);
            const QDate gravada = m_controlador.DataGravada(etapa);
            edit->setText(gravada.isValid() ? FormatoBR::Data(gravada) : QString());
            edit->setFocus();
            return;
        }
        const QDate gravada = m_controlador.DataGravada(etapa);
        // Only an accepted date that differs from the stored one sets the flag. Passing through a
        // field that still shows its stored date asks nothing and does not set the dates in
        // motion.
        if (*data != gravada) {
            if (!m_controlador.DataProtocoloAceita(etapa, *data, expDLA->edtDiaMais[size_t(M::tmIatf)]->text())) {
                edit->setText(gravada.isValid() ? FormatoBR::Data(gravada) : QString());
                edit->setFocus();
                return;
            }
            boCalculaDatasConformeModelo = true;
        }
    }
    RecalculaDatasProtocolo(etapa);
}

// Works out the dates that follow from the edited one and writes them back with their day counts.
// The model's offsets are applied only when boCalculaDatasConformeModelo is set and a model is
// chosen; otherwise the typed dates stand and the days are recounted.
void TfrmCadastroLoteComSemIATF::RecalculaDatasProtocolo(TEnumTipoManejo editada)
{
    const QString& implante = expDLA->framesData[size_t(M::tmImplante)]->edtData->text();
    // The early implant's date comes from the implant date and this number of days, not from the
    // model. It is held in a member and laid over the other dates near the end, after the model's
    // calculation.
    if (!expDLA->edtDiasRessicronizacaoPrecoce->text().trimmed().isEmpty())
        m_dataImplantePrecoce = DatasProtocolo::DataImplantePrecoce(implante, expDLA->edtDiasRessicronizacaoPrecoce->text());
    // An empty date goes on, so clearing a field still recounts the days.
    const QString texto = expDLA->framesData[size_t(editada)]->edtData->text().trimmed();
    if (!texto.isEmpty() && texto.size() != 10)
        return;  // a date still being typed
    TDatasProtocolo datas = expDLA->LeDatas();
    // The dates move by the offsets only under a model: without one, a typed date never
    // empties the dates typed before it.
    if (boCalculaDatasConformeModelo && Chave(expDG->frameModeloDG) > 0) {
        const auto modelo = DatasProtocolo::CarregaModelo(m_conexao, Chave(expDG->frameModeloDG));
        // Passed by pointer: it goes in with the date shown, and the calculation may give back
        // another, which is written to the field.
        QString liberacao = expDLA->frameDataLibTouroIATF->edtData->text();
        datas = DatasProtocolo::CalculaDatasPeloModelo(datas, expDLA->LeDias(), editada, modelo ? &*modelo : nullptr, &liberacao);
        expDLA->frameDataLibTouroIATF->edtData->setText(liberacao);
        // The flag serves one calculation. A later recount then leaves hand-typed dates in place,
        // until ValidaDataProtocolo or AplicaModeloManejo sets it again.
        boCalculaDatasConformeModelo = false;
    }
    if (!m_dataImplantePrecoce.isEmpty())
        datas[M::tmImplantePrecoce] = m_dataImplantePrecoce;
    expDLA->EscreveDatas(datas);
    // Counted last, from the dates as the model and the early implant left them.
    expDLA->EscreveDias(DatasProtocolo::CalculaDias(datas, expDLA->LeDias()));
}

void TfrmCadastroLoteComSemIATF::ValidaDataEtapa(TEnumTipoManejo etapa)
{
    // For the middle steps. Unlike the implant and IATF dates, a refused date stays in the field
    // for the user to correct, and an accepted one moves no other date.
    QLineEdit* edit = expDLA->framesData[size_t(etapa)]->edtData;
    if (!edit->text().trimmed().isEmpty()) {
        const QString erro = ValidacaoCabecalhoLote::ValidaLimitesData(m_controlador.Cabecalho(), edit->text());
        if (!erro.isEmpty()) {
            ExibeMensagem(erro);
            edit->setFocus();
            return;
        }
    }
    expDLA->EscreveDias(DatasProtocolo::CalculaDias(expDLA->LeDatas(), expDLA->LeDias()));
}

void TfrmCadastroLoteComSemIATF::AplicaModeloManejo()
{
    // Matched by position with the model's Produtos, and doses below with its Doses: the estrogen
    // product comes last here while its dose comes first there. A change of order has to be made
    // on both sides.
    const std::array<QComboBox*, 6> produtos{expDLA->cbProdutoImplante,    expDLA->cbProdutoLuteolise1,  expDLA->cbProdutoLuteolise2,
                                             expDLA->cbProdutoEstimuloDes, expDLA->cbProdutoEstimuloOvu, expDLA->cbEstrogenioImplante};
    const std::array<QLineEdit*, 5> doses{expDLA->edtDoseEstrogenio, expDLA->edtDoseLuteolise1, expDLA->edtDoseLuteolise2, expDLA->edtDoseEstimuloDes,
                                          expDLA->edtDoseEstimuloOvu};
    const int cdModelo = Chave(expDG->frameModeloDG);
    const auto modelo = cdModelo > 0 ? DatasProtocolo::CarregaModelo(m_conexao, cdModelo) : std::nullopt;
    // With no model chosen, or none found for the key, the days, doses and products are emptied
    // instead of keeping those of the model before.
    if (!modelo) {
        expDLA->EscreveDias({});
        for (QLineEdit* d : doses)
            d->clear();
        for (QComboBox* p : produtos)
            p->setCurrentIndex(-1);
    } else {
        expDLA->EscreveDias(DatasProtocolo::DiasDoModelo(*modelo));
        // A dose the model leaves empty keeps what the field shows, whereas each product combo is
        // set from the model in any case.
        for (size_t i = 0; i < doses.size(); ++i)
            if (!modelo->Doses[i].isEmpty())
                doses[i]->setText(modelo->Doses[i]);
        for (size_t i = 0; i < produtos.size(); ++i)
            Seleciona(produtos[i], modelo->Produtos[i]);
    }
    // A model changed on a phase that had one moves the dates at once.
    if (m_controlador.ModeloGravado() > 0 && cdModelo != m_controlador.ModeloGravado()) {
        // The implant date is the base when there is one, and the IATF date serves only when it is
        // empty. The date goes through the same checks as one just typed.
        boCalculaDatasConformeModelo = true;
        if (!expDLA->framesData[size_t(M::tmImplante)]->edtData->text().trimmed().isEmpty())
            ValidaDataProtocolo(M::tmImplante);
        else if (!expDLA->framesData[size_t(M::tmIatf)]->edtData->text().trimmed().isEmpty())
            ValidaDataProtocolo(M::tmIatf);
    }
    // The recalculation above uses the flag up, so it is set again for the next date the user
    // leaves.
    boCalculaDatasConformeModelo = true;
}

void TfrmCadastroLoteComSemIATF::MontaNomeLote()
{
    if (!PodeMontarDescAutomatica || Carregando())
        return;
    // Joins the parts that are filled in. Sigla "A1", a category shown as "Vaca" and an implant on
    // 5 March 2024 give "Lote: A1, Vaca, 05/03/24" when Ordem() is 1; with any other order the
    // date is left out.
    QStringList partes;
    if (!expDLA->edtSigla->text().trimmed().isEmpty())
        partes.append(expDLA->edtSigla->text().trimmed());
    if (expDLA->cbCategoriaDLA->currentIndex() >= 0)
        partes.append(expDLA->cbCategoriaDLA->currentText());
    const auto implante = FormatoBR::LeData(expDLA->framesData[size_t(M::tmImplante)]->edtData->text());
    if (implante && m_controlador.Ordem() == 1)
        partes.append(implante->toString(S("dd/MM/yy")));
    expDLA->edtNomeLoteDLA->setText(PreencheArgumentos(RetornaMensagem(S("Lote")) + S(": %s"), {partes.join(S(", "))}));
}

// --- actions on the ticked cow rows and on one row --------------------------------------

void TfrmCadastroLoteComSemIATF::ConectaAcoesGrade()
{
    // These connections end with the grid they are made on, so CriaGradeLoteAnimal calls this
    // method for each new one.
    connect(Grade()->btnAlterarLinha, &QPushButton::clicked, this,
            &TfrmCadastroLoteComSemIATF::btnAlteracoesColetivasClick);
    connect(Grade()->btnResumoAnimal, &QPushButton::clicked, this,
            &TfrmCadastroLoteComSemIATF::btnResumoAnimalClick);
    connect(Grade(), &TGradeLoteAnimal::DetalheLinhaSolicitado, this, &TfrmCadastroLoteComSemIATF::AbreDetalheLinha);
    connect(Grade(), &TGradeLoteAnimal::LinhasExcluidas, this, [this](const QStringList& chaves) {
        // The controller is told first, because HabilitaGruposPelasLinhas then asks it what the
        // remaining rows hold.
        m_controlador.LinhasExcluidas(chaves);
        HabilitaGruposPelasLinhas();
    });
}

// Checks the mandatory fields of the given steps only and stops at the first group that fails.
// With inclusaoIndividual set, the entry line's own insemination fields are checked too.
bool TfrmCadastroLoteComSemIATF::EtapasComCamposPreenchidos(TTipoManejoSet manejos, bool inclusaoIndividual)
{
    TValidaCampoObrigatorio obrigatorios(this);
    // Groups 10 to 15: implant .. removal, in that order.
    for (M etapa : {M::tmImplante, M::tmLuteolise1, M::tmLuteolise2, M::tmEDFF, M::tmEOV, M::tmRetirada})
        if (manejos.Contem(etapa) && !obrigatorios.Validar(10 + int(etapa)))
            return false;
    if (manejos.Contem(M::tmIatf)) {
        if (!obrigatorios.Validar(16))
            return false;
        if (inclusaoIndividual) {
            // The labels give the order of the check, and the rule comes from the header's
            // counterpart in group 16. The first empty field found supplies the caption for the
            // message.
            const QString falta = LinhaEntrada()->PrimeiroIatfFaltante(
                {"lblCiclicidadeInclusao", "lblTempRetalInclusao", "lblTecnicoInclusao"},
                [&obrigatorios](const QString& campo) { return obrigatorios.CampoObrigatorio(campo, 16); });
            if (!falta.isEmpty()) {
                ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {falta}));
                return false;
            }
        }
    }
    // Without an early implant among the steps, group 17 is not looked at and the check passes.
    return !manejos.Contem(M::tmImplantePrecoce) || obrigatorios.Validar(17);
}

// The gate for actions that work on the stored phase: mandatory fields, then the header's rules,
// then the save. False means the header was not stored, and callers give up their action.
bool TfrmCadastroLoteComSemIATF::ValidaEGravaCabecalho()
{
    TValidaCampoObrigatorio obrigatorios(this);
    if (!obrigatorios.Validar(7) || !obrigatorios.Validar(6))
        return false;
    if (!ValidaCabecalhoLote())
        return false;
    return m_controlador.GravaLote(true, false);
}

// Locks the model once the phase has inseminated cows, and the early implant group once some cow
// has one. Both are worked out afresh at each call, so deleting the last such row opens them
// again.
void TfrmCadastroLoteComSemIATF::HabilitaGruposPelasLinhas()
{
    expDG->frameModeloDG->setEnabled(!m_controlador.PossuiInseminados());
    expDG->lblModelo->setEnabled(expDG->frameModeloDG->isEnabled());
    if (auto* precoce = findChild<QGroupBox*>(S("grbImplantePrecoce")))
        precoce->setEnabled(!m_controlador.PossuiImplantePrecoce());
}

void TfrmCadastroLoteComSemIATF::btnExecutaManejoSelecClick()
{
    const TListaChaves marcadas = Grade()->ChavesMarcadas();
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return;
    }
    // The popup works on the phase as stored: the header is checked and saved first.
    if (ValidaEGravaCabecalho()) {
        const bool executou =
            ExecutaManejoSelecionadas(m_conexao, CarregaDadosFase(m_conexao, m_controlador.CdLoteItem()), marcadas, {}, this);
        // Its "+" may have added persons, bulls or semen batches, perhaps given to the rows:
        // the header's and the grid's lists first, then the rows.
        AtualizaListasCabecalho();
        Grade()->AtualizaListasGrid();
        // The lists are read again even when the popup was cancelled, but the rows only when
        // something was carried out. The ticks survive the reload.
        if (executou)
            Grade()->RecarregaMantendoMarcas();
    }
    HabilitaGruposPelasLinhas();
}

void TfrmCadastroLoteComSemIATF::btnLimparManejoSelecClick()
{
    const TListaChaves marcadas = Grade()->ChavesMarcadas();
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return;
    }
    if (ValidaEGravaCabecalho()) {
        // Handed over as a function, so that LimpaManejoSelecionadas decides which steps to offer
        // and the user then picks among them.
        const auto escolhe = [this](TTipoManejoSet oferecidos) { return TfrmSelecaoFasesLote::EscolheFases(this, oferecidos); };
        if (LimpaManejoSelecionadas(m_conexao, CarregaDadosFase(m_conexao, m_controlador.CdLoteItem()), marcadas, {}, escolhe))
            Grade()->RecarregaMantendoMarcas();
    }
    HabilitaGruposPelasLinhas();
}

void TfrmCadastroLoteComSemIATF::btnAlteracoesColetivasClick()
{
    const TListaChaves marcadas = Grade()->ChavesMarcadas();
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return;
    }
    // The rule below keeps this reference, which is valid for the popup's whole life: the
    // controller is a member of the screen, and the popup ends inside this method.
    IDonoGradeLoteAnimal& dono = m_controlador;
    const TMetodoValidaProd regraProdutoDose = [&dono](TEnumTipoManejo etapa, const QString& produto,
                                                       const QString& dose, const QString& labelDose,
                                                       const QString& labelCombo, const QString& titulo) {
        return dono.RegraProdutoDose(etapa, produto, dose, labelDose, labelCombo, titulo);
    };
    TfrmPopupAlteracaoColetivaLote popup(m_conexao, m_controlador.CdLoteItem(), marcadas, CriaMapaCamposObrigatoriosPorFase(),
                                         regraProdutoDose, this);
    if (popup.AbrePopup() == QDialog::Accepted)
        Grade()->RecarregaMantendoMarcas();
    HabilitaGruposPelasLinhas();
}

void TfrmCadastroLoteComSemIATF::btnResumoAnimalClick()
{
    const TMotorGradeLoteAnimal& motor = Grade()->Motor();
    // Number and animal code of each row, in engine order, so linhaAtual below has to be an engine
    // index as well.
    QList<QPair<QString, int>> linhas;
    for (int i = 0; i < motor.TotalLinhas(); ++i)
        linhas.append({motor.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal).trimmed(), motor.Linha(i).CodigoAnimal});
    const QModelIndex atual = Grade()->VisaoEsquerda()->currentIndex();
    // The model translates the row on view into the engine's index, as the two orders can differ;
    // -1 stands for no current row.
    const int linhaAtual = atual.isValid() ? Grade()->Modelo().IndiceLinha(atual.row()) : -1;
    const auto alvo = AlvoResumoAnimal(m_conexao, Grade()->edtBuscaDados->text(), linhas, linhaAtual,
                                       m_controlador.Cabecalho().CdEstacao);
    // With no animal to show, the user is sent to the search field.
    if (!alvo) {
        Grade()->edtBuscaDados->setFocus();
        return;
    }
    // The summary belongs to the registers: it is opened by its class name.
    std::unique_ptr<QWidget> resumo(CriaTelaPorNome(S("TfrmResumoAnimal")));
    // The call goes by name, so the compiler does not check it: the screen has to keep an
    // invokable MostraResumo taking two ints, the season first and then the animal. A mismatch
    // shows only at run time, as a call that does nothing.
    if (resumo)
        QMetaObject::invokeMethod(resumo.get(), "MostraResumo", Q_ARG(int, alvo->CdEstacao), Q_ARG(int, alvo->CdAnimal));
}

void TfrmCadastroLoteComSemIATF::AbreDetalheLinha(int indiceLinha)
{
    TMotorGradeLoteAnimal& motor = Grade()->Motor();
    // The index comes with the grid's signal and is checked before it is used to reach a row.
    if (indiceLinha < 0 || indiceLinha >= motor.TotalLinhas())
        return;
    // A row of a phase not yet stored needs the phase first, as a cell save does.
    if (motor.Dono().LoteNaoGravado() && !ValidaEGravaCabecalho())
        return;
    const QString chaveGrade = motor.Linha(indiceLinha).CodigoLoteAnimal;
    // Rows not stored have keys of zero or less. If the row with key -3 is saved by the popup as
    // 812, -3 is taken out of the grid afterwards and the reload brings 812; without that the cow
    // would stand there twice.
    const bool novo = chaveGrade.toLongLong() <= 0;
    const int fase = m_controlador.CdLoteItem();
    const auto linha = m_controlador.LinhaParaDetalhe(indiceLinha);
    if (!linha)
        return;
    // The date as the header shows it now; an empty or unreadable one becomes an invalid QDate.
    const QDate dataIatf = FormatoBR::LeData(expDLA->framesData[std::size_t(M::tmIatf)]->edtData->text()).value_or(QDate());
    TfrmPopupLoteAnimal popup(m_conexao, fase, *linha, dataIatf, this);
    const int resultado = popup.AbrePopup();
    // Its "+" may have added persons, bulls or semen batches.
    AtualizaListasCabecalho();
    Grade()->AtualizaListasGrid();
    if (resultado != QDialog::Accepted)
        return;
    // The row saved takes the place of the unsaved one.
    if (novo && chaveGrade.toLongLong() < 0)
        motor.ExcluiLinhasGrid({chaveGrade});
    Grade()->RecarregaMantendoMarcas();
}

QHash<QString, bool> TfrmCadastroLoteComSemIATF::RelacaoCabecalhoItem() const
{
    // The catalogue takes a screen it may change, hence the cast in this const method; the next
    // method does the same.
    return CatalogoCamposLote::RelacaoCabecalhoItem(*const_cast<TfrmCadastroLoteComSemIATF*>(this));
}

TMapaCamposObrigatoriosPorFase TfrmCadastroLoteComSemIATF::CriaMapaCamposObrigatoriosPorFase() const
{
    return CatalogoCamposLote::CamposObrigatoriosPorFase(*const_cast<TfrmCadastroLoteComSemIATF*>(this));
}

