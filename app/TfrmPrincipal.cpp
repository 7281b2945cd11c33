/*
 * Builds and runs the program's frameless main window: a fixed 1024 x 768 panel of pictures,
 * centred on the screen, whose buttons open the other screens. The constructor creates the widgets
 * and then loads the system behind a small wait window; a load that fails leaves the menu disabled
 * and the reason on a label. The first show places the panel, fills in pictures and language,
 * starts the opening animation and then the background checks the load asked for. A farm change,
 * the web login and a restore go through the same load again, which refreshes the farm label, the
 * menu and the translated captions.
 */
#include "TfrmPrincipal.h"

#include "MenuPrincipal.h"

#include "gui/services/AberturaTelas.h"
#include "gui/services/ContextoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/controls/AparenciaPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/mensagens/Traducoes.h"
#include "gui/services/TraducaoTelas.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/inicio/UrlsServico.h"
#include "core/inicio/CargaSistema.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/ManutencaoBanco.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "gui/services/RegistroTelas.h"
#include "gui/services/TAberturaBrowse.h"
#include "gui/controls/TImagemBotao.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/frames/TfraAguarde.h"
#include "TfrmSelecaoFazenda.h"
#include "TfrmTelaInicial.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/versoes/TextosPrograma.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Design size in pixels. Widgets are placed at absolute positions within it, and it also serves to
// centre the panel and to request the background picture.
constexpr int LarguraPainel = 1024;
constexpr int AlturaPainel = 768;

// Reads and writes the caption of a component ("text", or "title" of a group box).
const char* PropriedadeCaption(const QObject* o)
{
    // Asks the meta-object, so inherited properties count too. A class with both properties is
    // handled through "text"; one with neither gives null, and the callers skip it.
    const QMetaObject* meta = o->metaObject();
    if (meta->indexOfProperty("text") >= 0)
        return "text";
    if (meta->indexOfProperty("title") >= 0)
        return "title";
    return nullptr;
}

// Clears the register kind also when opening the register fails.
struct TipoCadastroGuard {
    // The destructor puts back -1 and not the previous value, so two of these guards must not be
    // nested.
    explicit TipoCadastroGuard(int tipo) { TipoCadastroAnimal = tipo; }
    ~TipoCadastroGuard() { TipoCadastroAnimal = -1; }
};

} // namespace

namespace {
// Hands out the menu table as pointer and count. The caller does not own the items and must stay
// below *quantidade.
const TfrmPrincipal::ItemMenu* ItensMenu(int* quantidade)
{
    *quantidade = int(ItensMenuPrincipal().size());
    return ItensMenuPrincipal().data();
}
} // namespace

// The order of the steps matters: CriaComponentes must come before the load, which uses fraAguarde
// and the labels. A failed load is reported here and does not leave the constructor.
TfrmPrincipal::TfrmPrincipal(int intervaloTelaInicial, QWidget* parent)
    : QMainWindow(parent, Qt::FramelessWindowHint | Qt::Window)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Harvoli IATF"));
    frmPrincipal = this;
    // On a completed change the whole system is loaded again; otherwise just the label and menu
    // are brought back in line. The lambda holds `this`, so the destructor has to withdraw it.
    DefineRecargaTrocaFazenda([this](bool trocou) {
        if (trocou)
            CriaDependenciasDoSistema(false);
        else
            CarregaListaFazendas();
    });
    resize(LarguraPainel, AlturaPainel);
    PreparaImagens();
    CriaComponentes();
    // Hidden explicitly, since a child widget would otherwise appear together with its window on
    // the first show.
    fraAguarde->hide();

    {
        // The window shows only after the start screen: until then the wait frame stands
        // on a small window of its own, so that the first start is never a blank screen.
        QWidget aguardeInicio(nullptr, Qt::FramelessWindowHint | Qt::Window);
        aguardeInicio.setObjectName(QStringLiteral("frmAguardeInicio"));
        aguardeInicio.setWindowTitle(windowTitle());
        aguardeInicio.resize(360, 240);
        // Moves the window's centre onto the screen's: rect().center() of 360 x 240 is (179, 119),
        // the distance from the top-left corner to the centre. With no screen the platform's own
        // placement stays.
        if (QScreen* tela = QGuiApplication::primaryScreen())
            aguardeInicio.move(tela->availableGeometry().center() - aguardeInicio.rect().center());
        auto* aguarde = new TfraAguarde(&aguardeInicio);
        aguarde->setObjectName(QStringLiteral("fraAguardeInicio"));
        aguarde->PausaAnimacao();
        aguardeInicio.show();
        // Gets the wait window painted before the load occupies this thread. User input stays
        // queued, so no click is handled while the main window is half built.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        try {
            CriaDependenciasDoSistema(true);
            // Reached only when the load did not throw.
            m_carregouSemFalha = true;
        } catch (...) {
            // The window opens all the same, with the menu disabled: restore, synchronisation
            // and exit stay usable; it says what failed.
            TrataExcecaoAtual();
            CarregaListaFazendas();
            // Must follow CarregaListaFazendas, which may enable the menu when the farm's
            // connection is open.
            HabilitaMenu(false);
        }
    }

    // exec() holds the constructor until the start screen closes, so the caller cannot show the
    // main window earlier. An interval of zero or less, or an exit already requested during the
    // load, skips it.
    if (intervaloTelaInicial > 0 && !EncerramentoSolicitado()) {
        auto tela = std::make_unique<TfrmTelaInicial>();
        tela->Timer1->setInterval(intervaloTelaInicial);
        tela->exec();
    }
}

TfrmPrincipal::~TfrmPrincipal()
{
    m_mostraVerificacoes = nullptr; // waits for checks still under way
    FormDestroy();
    // If another window has since registered itself as frmPrincipal, both the pointer and the
    // callback are its own and stay.
    if (frmPrincipal == this) {
        frmPrincipal = nullptr;
        DefineRecargaTrocaFazenda(nullptr);
    }
}

// Builds the widgets without their pictures, which CarregaImagensMenu sets at the first show. The
// design hangs on Panel2, so moving that one widget centres it all; fraAguarde belongs to the
// window itself and does not move with it.
void TfrmPrincipal::CriaComponentes()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAttribute(Qt::WA_StyledBackground);
    setCentralWidget(Panel1);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(LarguraPainel, AlturaPainel);
    // Created first within Panel2: later siblings are stacked above earlier ones, so the
    // background stays behind everything else.
    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, LarguraPainel, AlturaPainel);
    Image2->setProperty("AutoTranslate", false);

    imgAnimais = new TImagemBotao(Panel2);
    imgAnimais->setObjectName(QStringLiteral("imgAnimais"));
    imgAnimais->setGeometry(10, 264, 576, 486);
    imgAnimais->SetEfeitoHover(false);
    imgAnimais->setCursor(Qt::ArrowCursor);

    imgNomeBovitrak = new TImagemBotao(Panel2);
    imgNomeBovitrak->setObjectName(QStringLiteral("imgNomeBovitrak"));
    imgNomeBovitrak->setGeometry(40, 42, 300, 65);
    imgNomeBovitrak->SetEfeitoHover(false);
    imgNomeBovitrak->setCursor(Qt::ArrowCursor);
    connect(imgNomeBovitrak, &TImagemBotao::doubleClicked, this, &TfrmPrincipal::imgNomeBovitrakDblClick);

    lblFazenda = new QLabel(Panel2);
    lblFazenda->setObjectName(QStringLiteral("lblFazenda"));
    lblFazenda->setProperty("AutoTranslate", false);
    lblFazenda->setFont(FonteVerdana(17, true));
    // A starting size; CarregaListaFazendas fits the label to its text and places
    // imgSelecaoFazenda beside it.
    lblFazenda->setGeometry(40, 125, 500, 28);
    imgSelecaoFazenda = new TImagemBotao(Panel2);
    imgSelecaoFazenda->setObjectName(QStringLiteral("imgSelecaoFazenda"));
    imgSelecaoFazenda->setFixedSize(16, 16);
    imgSelecaoFazenda->SetEfeitoHover(false);
    imgSelecaoFazenda->setToolTip(QStringLiteral("Selecione uma fazenda"));
    connect(imgSelecaoFazenda, &TImagemBotao::clicked, this, &TfrmPrincipal::imgSelecaoFazendaClick);

    // Makes one language picture. Its callers step x by 46 (820, 866, 912), which leaves 6 pixels
    // between pictures 40 wide.
    auto idioma = [this](const char* nome, int x) {
        auto* img = new TImagemBotao(Panel2);
        img->setObjectName(QLatin1String(nome));
        img->setGeometry(x, 20, 40, 40);
        img->SetEfeitoHover(false); // their opacity shows the chosen language
        return img;
    };
    Image20 = idioma("Image20", 820);
    Image21 = idioma("Image21", 866);
    Image22 = idioma("Image22", 912);
    // These two have no click handler, and SelecionaIdioma re-enables Image20 alone.
    Image21->setEnabled(false);
    Image22->setEnabled(false);
    connect(Image20, &TImagemBotao::clicked, this, [this] { SelecionaIdioma(TEnumLinguagem::Portugues); });

    lblFalhaCarga = new QLabel(Panel2);
    lblFalhaCarga->setObjectName(QStringLiteral("lblFalhaCarga"));
    lblFalhaCarga->setProperty("AutoTranslate", false);
    lblFalhaCarga->setFont(FonteVerdana(12));
    lblFalhaCarga->setWordWrap(true);
    // Lets the user select the failure text and copy it.
    lblFalhaCarga->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFalhaCarga->setStyleSheet(QStringLiteral("color: #8B0000; background: rgba(255, 255, 255, 225); "
                                                "border-radius: 4px; padding: 6px;"));
    lblFalhaCarga->setGeometry(40, 158, 520, 96);
    lblFalhaCarga->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFalhaCarga->hide();

    lblVersaoBanco = new QLabel(Panel2);
    lblVersaoBanco->setObjectName(QStringLiteral("lblVersaoBanco"));
    lblVersaoBanco->setProperty("AutoTranslate", false);
    lblVersaoBanco->setFont(FonteVerdana(13));
    lblVersaoBanco->setGeometry(40, 190, 540, 28);
    lblVersaoBanco->hide();
    tmrEsconderVersao = new QTimer(this);
    tmrEsconderVersao->setObjectName(QStringLiteral("tmrEsconderVersao"));
    tmrEsconderVersao->setInterval(3000);
    connect(tmrEsconderVersao, &QTimer::timeout, this, &TfrmPrincipal::tmrEsconderVersaoTimer);

    lblRodape = new TImagemBotao(Panel2);
    lblRodape->setObjectName(QStringLiteral("lblRodape"));
    lblRodape->setGeometry(0, 738, LarguraPainel, 24);
    lblRodape->SetEfeitoHover(false);
    lblRodape->setCursor(Qt::ArrowCursor);
    {
        auto* texto = new QLabel(QString::fromUtf8(TextoRodapePrincipal), lblRodape);
        texto->setObjectName(QStringLiteral("lblTextoRodape"));
        texto->setGeometry(lblRodape->rect());
        texto->setAlignment(Qt::AlignCenter);
        texto->setStyleSheet(QStringLiteral("color: rgba(255,255,255,170); background: transparent;"));
        // The label covers the whole of lblRodape; without this attribute it would take the double
        // click meant for the picture below.
        texto->setAttribute(Qt::WA_TransparentForMouseEvents);
        DefineTag(texto, -1);
    }
    connect(lblRodape, &TImagemBotao::doubleClicked, this, &TfrmPrincipal::lblRodapeDblClick);
    edtHost = new QLineEdit(Panel2);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    edtHost->setGeometry(262, 700, 500, 30);
    edtHost->hide();
    connect(edtHost, &QLineEdit::editingFinished, this, &TfrmPrincipal::edtHostExit);

    CriaMenu();

    animacaoTituloBovitak = new QPropertyAnimation(imgNomeBovitrak, "pos", this);
    animacaoTituloBovitak->setObjectName(QStringLiteral("animacaoTituloBovitak"));
    animacaoTituloBovitak->setDuration(1000);
    animacaoAnimais = new QPropertyAnimation(imgAnimais, "pos", this);
    animacaoAnimais->setObjectName(QStringLiteral("animacaoAnimais"));
    animacaoAnimais->setDuration(1000);
    // FormShow starts the title's animation alone and its end starts this one, so the opening
    // takes two seconds in all, one for each.
    connect(animacaoTituloBovitak, &QPropertyAnimation::finished, animacaoAnimais,
            [this] { animacaoAnimais->start(); });

    fraAguarde = new TfraAguarde(this);
}

void TfrmPrincipal::CriaMenu()
{
    // Creates one picture button per row of the table, at the row's own coordinates. m_menu keeps
    // them in table order without owning them; Panel2 is their parent and deletes them.
    int quantidade = 0;
    const ItemMenu* itens = ItensMenu(&quantidade);
    for (int i = 0; i < quantidade; ++i) {
        const ItemMenu& item = itens[i];
        auto* img = new TImagemBotao(Panel2);
        const QString nome = QLatin1String(item.nome);
        img->setObjectName(nome);
        img->setGeometry(item.x, item.y, item.largura, item.altura);
        if (item.legenda)
            img->SetLegenda(QString::fromUtf8(item.legenda), QStringLiteral("lbl") + nome);
        // The name is captured by value because the lambda outlives the loop; ExecutaItemMenu
        // finds the row again from it.
        connect(img, &TImagemBotao::clicked, this, [this, nome] { ExecutaItemMenu(nome); });
        m_menu << img;
    }
}

TImagemBotao* TfrmPrincipal::ImagemMenu(const QString& nome) const
{
    // Matches the exact object name set in CriaMenu; an unknown name gives null, which the caller
    // has to expect.
    for (TImagemBotao* img : m_menu)
        if (img->objectName() == nome)
            return img;
    return nullptr;
}

QList<QWidget*> TfrmPrincipal::ImagensMenuDesligaveis() const
{
    // Each name here must exist in the menu table: for a missing one ImagemMenu adds a null entry,
    // and HabilitaMenu uses the entries without testing them.
    QList<QWidget*> lista;
    for (const char* nome : {"Image10", "Image17", "Image6", "Image8", "Image7", "Image5", "Image15", "Image14",
                             "Image16", "Image12", "Image4", "Image9"})
        lista << ImagemMenu(QLatin1String(nome));
    lista << imgAnimais;
    for (const char* nome : {"imgIaConvencional", "imgIATFsPorMatriz", "imgColetaDeDados", "Image24"})
        lista << ImagemMenu(QLatin1String(nome));
    return lista;
}

// An item with a class depends on that screen being available. imgColetaDeDados stands for two
// actions and needs both, because AbreColetaDados lets the user pick either. Anything else counts
// as available.
bool TfrmPrincipal::ItemDisponivel(const ItemMenu& item) const
{
    if (item.classe)
        return TelaMenuDisponivel(QLatin1String(item.classe));
    if (qstrcmp(item.nome, "imgColetaDeDados") == 0)
        return AcaoMenuDisponivel(QStringLiteral("ColetaDadosImplante"))
               && AcaoMenuDisponivel(QStringLiteral("ColetaDadosIATF"));
    return true;
}

// `habilitado` is a ceiling: a picture is lit only if its screen or action is available as well.
// Opacity follows the enabled state, 1.0 or 0.2, so a disabled picture also looks disabled.
void TfrmPrincipal::HabilitaMenu(bool habilitado)
{
    m_menuHabilitado = habilitado;
    int quantidade = 0;
    const ItemMenu* itens = ItensMenu(&quantidade);
    for (QWidget* w : ImagensMenuDesligaveis()) {
        // Stays true for a picture without a row in the table, which then follows `habilitado`
        // alone.
        bool disponivel = true;
        for (int i = 0; i < quantidade; ++i)
            if (w->objectName() == QLatin1String(itens[i].nome))
                disponivel = ItemDisponivel(itens[i]);
        const bool ligado = habilitado && disponivel;
        w->setEnabled(ligado);
        AlteraOpacidade(w, ligado ? 1.0 : 0.2);
    }
    AtualizaDisponibilidade();
}

// The pictures that HabilitaMenu leaves alone are usable whenever their screen exists.
void TfrmPrincipal::AtualizaDisponibilidade()
{
    int quantidade = 0;
    const ItemMenu* itens = ItensMenu(&quantidade);
    for (int i = 0; i < quantidade; ++i) {
        // The flag has to agree with the names in ImagensMenuDesligaveis. An unflagged item listed
        // there would be enabled again here, just after HabilitaMenu disabled it; a flagged item
        // missing there would be updated by neither method.
        if (itens[i].desligavel)
            continue;
        if (TImagemBotao* img = ImagemMenu(QLatin1String(itens[i].nome))) {
            const bool disponivel = ItemDisponivel(itens[i]);
            img->setEnabled(disponivel);
            AlteraOpacidade(img, disponivel ? 1.0 : 0.2);
        }
    }
}

// Brings label and menu in line with the program's state. With an active farm and an open
// connection the label describes the farm, and the menu is enabled unless the last synchronisation
// is marked as failed. In all other cases the menu is disabled and the label tells an empty list
// from a farm not yet selected.
void TfrmPrincipal::CarregaListaFazendas()
{
    const TFazenda* ativa = ListaFazendas ? ListaFazendas->FazendaAtiva() : nullptr;
    const ContextoPrograma& contexto = ContextoAtual();
    // The order of the tests matters: Fazenda() is asked for only after FazendaAberta() has said
    // there is one.
    if (ativa && contexto.FazendaAberta() && contexto.Fazenda().Conectado()) {
        lblFazenda->setText(DescricaoFazendaAtiva());
        HabilitaMenu(ativa->UltimaSincronizacaoMalSucedida() == 0);
    } else {
        const bool vazia = !ListaFazendas || ListaFazendas->Vazia();
        lblFazenda->setText(RetornaMensagem(QString::fromUtf8(vazia ? TextoSemFazendas : TextoSelecioneFazenda)));
        HabilitaMenu(false);
    }
    lblFazenda->adjustSize();
    // adjustSize() has just given the text's natural width; the cap of 520 keeps the selection
    // picture at x = 568 or less (40 + 520 + 8), however long the farm's description is.
    lblFazenda->resize(qMin(lblFazenda->width(), 520), 28);
    imgSelecaoFazenda->move(lblFazenda->x() + lblFazenda->width() + 8, lblFazenda->y() + 6);
}

void TfrmPrincipal::CarregaMapaDescricoes()
{
    // The captions are read once, as designed, so that every later translation starts
    // from the original texts.
    if (!MapaDescricoesTelaPrincipal.isEmpty())
        return;
    // Goes through all descendants, but components created after the first filling of the map are
    // not recorded.
    for (QObject* componente : findChildren<QObject*>()) {
        if (!PodeTraduzirCaption(componente))
            continue;
        if (const char* propriedade = PropriedadeCaption(componente))
            MapaDescricoesTelaPrincipal.append({QPointer<QObject>(componente),
                                                componente->property(propriedade).toString()});
    }
}

void TfrmPrincipal::AplicaMapaDescricoes()
{
    // The map holds QPointers, so an entry whose component has been destroyed reads as null and is
    // skipped.
    for (const auto& [componente, texto] : MapaDescricoesTelaPrincipal)
        if (componente)
            if (const char* propriedade = PropriedadeCaption(componente))
                componente->setProperty(propriedade, texto);
}

// Loads, or reloads, everything that depends on the active farm. On failure it records the step in
// m_falhaCarga, puts the window in a consistent state and throws again, so callers must be ready
// for an exception.
void TfrmPrincipal::CriaDependenciasDoSistema(bool AbrirSincronizacao)
{
    Q_UNUSED(AbrirSincronizacao);
    AplicaAparenciaPrograma();
    fraAguarde->PausaAnimacao();
    fraAguarde->show();
    fraAguarde->raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Hides the wait frame on every way out, the rethrows below included.
    struct EscondeAguarde {
        TfraAguarde* frame;
        ~EscondeAguarde() { frame->hide(); }
    } esconde{fraAguarde};

    // A job still at work on the farm being left is done with before the load.
    TerminaVerificacoes();
    // What is being done, so that a failure says which step and which file failed.
    QString etapa;
    try {
        // CarregaSistema decides when the callbacks run. In the first, the original captions must
        // be recorded before they are put back and translated. `etapa` is declared outside the try
        // so that the handlers can still read the step reached.
        CarregaSistema(m_verificouTouros, [this] {
            CarregaMapaDescricoes();
            AplicaMapaDescricoes();
            TraduzComponentes(this);
            ContextoAtual().DefineImagens(&m_listaImagens);
            CarregaListaFazendas();
            // Read ahead for the first show only; FormShow uses this value once and then drops it.
            if (!m_mostrada)
                m_hostLido = LeHostServico();
        }, etapa, [this](const TVerificacoesDeFundo& devidas) {
            // Requests accumulate: a second load before the checks start must not lose what the
            // first one asked for.
            m_verificacoesAgendadas.modeloETouros |= devidas.modeloETouros;
            m_verificacoesAgendadas.centraisTouros |= devidas.centraisTouros;
            // Before the first show nothing is started here, as FormShow does it. Later loads
            // queue the start on the event loop instead of running it inside the load.
            if (m_mostrada)
                QTimer::singleShot(0, this, [this] { IniciaVerificacoes(); });
        });
        m_falhaCarga.clear();
    } catch (const std::exception& falha) {
        // The step must read on from "Não foi possível". The two-argument arg() fills both places
        // in one pass, so a "%1" inside the error text is left as it is.
        m_falhaCarga = QStringLiteral("Não foi possível %1: %2").arg(etapa, QString::fromUtf8(falha.what()));
        TerminaCargaComFalha();
        throw;
    } catch (...) {
        m_falhaCarga = QStringLiteral("Não foi possível %1.").arg(etapa);
        TerminaCargaComFalha();
        throw;
    }
    MostraFalhaCarga();
}

void TfrmPrincipal::TerminaCargaComFalha()
{
    // Never an enabled menu behind a farm connection that is not open, nor without an
    // active farm (a reload that failed half-way); label and menu follow the list.
    EsqueceConexaoFazendaFechada();
    // Comes after the closed connection has been forgotten, because the menu is decided by what
    // the context says about the farm's connection.
    CarregaListaFazendas();
    MostraFalhaCarga();
}

void TfrmPrincipal::MostraFalhaCarga()
{
    // An empty text hides the label, so a successful reload also removes the message of an earlier
    // failure.
    lblFalhaCarga->setText(m_falhaCarga);
    lblFalhaCarga->setVisible(!m_falhaCarga.isEmpty());
}

// Centres the panel in the work area: 1920 x 1040 gives x = 896 / 2 = 448 and y = 272 / 2 = 136.
// On a narrower screen x turns negative and both sides are cut alike (800 gives -112), while y
// never goes below 0, so the top of the panel stays visible.
QPoint TfrmPrincipal::CalculaPosicaoTela(const QSize& areaTrabalho)
{
    auto metade = [](int area, int painel) {
        const double diferenca = std::trunc(double(area - painel));
        // In the default rounding mode a difference of 1 gives 0 (from 0.5) and one of 3 gives 2
        // (from 1.5).
        return int(std::nearbyint(diferenca / 2.0)); // ties to even
    };
    const int x = metade(areaTrabalho.width(), LarguraPainel);
    const int y = areaTrabalho.height() > AlturaPainel ? metade(areaTrabalho.height(), AlturaPainel) : 0;
    return {x, y};
}

void TfrmPrincipal::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    // Show events come again each time the window reappears, but the set-up and the animation
    // belong to the first. The flag is set before FormShow, so a reload started from then on
    // already counts the window as shown.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmPrincipal::FormShow()
{
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen the panel's own size is used, which gives position (0, 0).
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, LarguraPainel, AlturaPainel);
    const QPoint posicao = CalculaPosicaoTela(area.size());
    ContextoAtual().DefinePosicaoTelas(posicao);
    Panel2->move(posicao);

    CarregaImagensMenu();
    SelecionaIdioma(IdiomaAtual());

    setWindowState(Qt::WindowNoState);
    setGeometry(area);
    Panel2->move(posicao);
    Image2->move(0, 0);

    // Puts the animals below the 768-pixel panel at once. Their animation starts a second later,
    // after the title's; without this move they would stand in their final place and then jump
    // down.
    imgAnimais->move(imgAnimais->x(), 800);
    animacaoTituloBovitak->setStartValue(QPoint(imgNomeBovitrak->x(), 800));
    animacaoTituloBovitak->setEndValue(QPoint(imgNomeBovitrak->x(), 42));
    animacaoAnimais->setStartValue(QPoint(imgAnimais->x(), 800));
    animacaoAnimais->setEndValue(QPoint(imgAnimais->x(), 264));
    animacaoTituloBovitak->start();

    // Uses the address read during the first load if that load got so far, and otherwise reads it
    // now.
    MontaUrls(m_hostLido ? *m_hostLido : LeHostServico());
    m_hostLido.reset();

    // Queued, so that this show event is finished before the modal login opens.
    if ((!ListaFazendas || ListaFazendas->Vazia()) && TelaMenuDisponivel(QStringLiteral("TfrmLoginSincronizacaoWeb")))
        QTimer::singleShot(0, this, [this] { AbreLoginWeb(); });
    MostrouMensagemEstacaoObrigatoriaTelaLote = false;
    emit TelaPronta();
    IniciaVerificacoes();
}

void TfrmPrincipal::IniciaVerificacoes()
{
    // With nothing scheduled the end is announced at once, unless an earlier batch still waits to
    // be told; TerminaVerificacoes then makes the announcement.
    if (!m_verificacoesAgendadas.Alguma()) {
        if (!m_mostraVerificacoes)
            emit VerificacoesConcluidas();
        return;
    }
    // The earlier batch is finished first, since the next line replaces the function that tells
    // its results.
    TerminaVerificacoes();
    // exchange() takes the requests and clears them in one step, so the same checks are not
    // started twice.
    m_mostraVerificacoes = IniciaVerificacoesDeFundo(std::exchange(m_verificacoesAgendadas, {}));
    // Told from the user-interface thread, as soon as the window's first events are done.
    QTimer::singleShot(0, this, [this] { TerminaVerificacoes(); });
}

void TfrmPrincipal::TerminaVerificacoes()
{
    // Taken out of the member before it is called: if telling the results runs an event loop that
    // leads back here, nothing is found and they are told once. The explicit null is needed
    // because a moved-from std::function has no defined content.
    const std::function<void()> mostra = std::move(m_mostraVerificacoes);
    m_mostraVerificacoes = nullptr;
    if (mostra) {
        mostra();
        emit VerificacoesConcluidas();
    }
}

QString TfrmPrincipal::LeHostServico()
{
    // An empty result stands for a missing or disconnected general database as well as a failed
    // read, and MontaUrls turns it into the default address. Exceptions other than ExcecaoSistema
    // pass through.
    Conexao* geral = ContextoAtual().GeralSeDefinida();
    if (!geral || !geral->Conectado())
        return {};
    try {
        return LeHostServicoGravado(*geral);
    } catch (const ExcecaoSistema&) {
        return {};
    }
}

void TfrmPrincipal::MontaUrls(const QString& host)
{
    // Blank text, spaces included, selects the default; any other text is used untrimmed.
    // m_hostServico is also what AbreEnderecoWeb opens and what edtHost shows.
    m_hostServico = host.trimmed().isEmpty() ? HostServicoPadrao() : host;
    MontaUrlsServico(m_hostServico);
}

namespace {
// The pictures of the window, by image-list index and size.
constexpr QSize TamanhoAnimais(576, 486);
// Index and size must match what CarregaImagensMenu asks for later; a picture missing here, or
// listed in another size, would not have been prepared ahead.
QList<std::pair<int, QSize>> ImagensDaJanela()
{
    QList<std::pair<int, QSize>> lista{{17, QSize(LarguraPainel, AlturaPainel)}, {105, QSize(300, 65)}};
    int quantidade = 0;
    const TfrmPrincipal::ItemMenu* itens = ItensMenu(&quantidade);
    for (int i = 0; i < quantidade; ++i)
        lista.append({itens[i].indice, QSize(itens[i].largura, itens[i].altura)});
    lista << std::pair{4, QSize(16, 16)} << std::pair{34, QSize(40, 40)} << std::pair{35, QSize(40, 40)}
          << std::pair{36, QSize(40, 40)};
    return lista;
}
} // namespace

void TfrmPrincipal::PreparaImagens()
{
    // Drawn beside the loading sequence, which mostly waits for the databases.
    m_listaImagens.PreparaEmSegundoPlano(ImagensDaJanela());
    // bounded(n) gives 0 to n - 1, so the list must not be empty. The draw is kept because
    // CarregaImagensMenu has to ask for the same picture that is prepared here.
    m_sorteioFundo = int(QRandomGenerator::global()->bounded(m_listaFundo.Count()));
    m_listaFundo.PreparaEmSegundoPlano(m_sorteioFundo, TamanhoAnimais);
}

void TfrmPrincipal::CarregaImagensMenu()
{
    const TListaImagens& imagens = m_listaImagens;
    Image2->setPixmap(imagens.Bitmap(17, LarguraPainel, AlturaPainel));
    imgNomeBovitrak->SetBitmap(imagens.Bitmap(105, 300, 65));
    int quantidade = 0;
    const ItemMenu* itens = ItensMenu(&quantidade);
    for (int i = 0; i < quantidade; ++i)
        if (TImagemBotao* img = ImagemMenu(QLatin1String(itens[i].nome)))
            img->SetBitmap(imagens.Bitmap(itens[i].indice, itens[i].largura, itens[i].altura));
    imgSelecaoFazenda->SetBitmap(imagens.Bitmap(4, 16, 16));
    Image20->SetBitmap(imagens.Bitmap(34, 40, 40));
    Image21->SetBitmap(imagens.Bitmap(35, 40, 40));
    Image22->SetBitmap(imagens.Bitmap(36, 40, 40));
    imgAnimais->SetBitmap(m_listaFundo.Bitmap(m_sorteioFundo, TamanhoAnimais));
}

void TfrmPrincipal::SelecionaIdioma(TEnumLinguagem idioma)
{
    // The array must follow the values of TEnumLinguagem, since the chosen language is used as its
    // index: that picture gets opacity 1.0 and the others 0.2.
    TImagemBotao* imagens[] = {Image20, Image21, Image22};
    // Without a farm no language is set: the pictures are all dimmed and disabled and the captions
    // stay as they are.
    if (ListaFazendas && !ListaFazendas->Vazia()) {
        DefineIdiomaAtual(idioma);
        Image20->setEnabled(true);
        for (int i = 0; i < 3; ++i)
            AlteraOpacidade(imagens[i], i == static_cast<int>(idioma) ? 1.0 : 0.2);
        AplicaMapaDescricoes();
        TraduzComponentes(this);
        AlteraIdiomaAtual(idioma);
    } else {
        for (TImagemBotao* img : imagens) {
            img->setEnabled(false);
            AlteraOpacidade(img, 0.2);
        }
    }
}

void TfrmPrincipal::AbreTelaMenu(const QString& classe)
{
    // `classe` is captured by reference, so the callback has to run before AbreFormularioModal
    // returns. The cursor object lives just for building and preparing the screen, not for the
    // time it is open.
    AbreFormularioModal([&classe]() -> QWidget* {
        CursorEspera cursor;
        QWidget* tela = CriaTelaMenu(classe);
        PreparaFormulario(tela);
        return tela;
    });
}

void TfrmPrincipal::AbreLoginWeb()
{
    AbreTelaMenu(QStringLiteral("TfrmLoginSincronizacaoWeb"));
    // Runs however the login screen was closed, as its result is not asked for; a failing load
    // throws on to the caller.
    CriaDependenciasDoSistema(false);
}

void TfrmPrincipal::AbreRestauracao()
{
    AbreTelaMenu(QStringLiteral("TfrmRestaureFazenda"));
    CriaDependenciasDoSistema(false);
}

void TfrmPrincipal::AbreCadastroAnimal(int tipo)
{
    // The guard holds the kind for as long as the modal screen is open, and clears it afterwards.
    TipoCadastroGuard guarda(tipo);
    AbreTelaMenu(QStringLiteral("TfrmCadastroAnimal"));
}

// Names that need more than opening a screen are dealt with first and return. The rest are looked
// up in the table and open the screen of their class; an unknown name or a row without a class
// does nothing.
void TfrmPrincipal::ExecutaItemMenu(const QString& nome)
{
    if (nome == QLatin1String("Image3")) {
        close();
        return;
    }
    if (nome == QLatin1String("Image19")) {
        AbreEnderecoWeb();
        return;
    }
    if (nome == QLatin1String("imgColetaDeDados")) {
        AbreColetaDados();
        return;
    }
    if (nome == QLatin1String("Image11")) {
        AbreLoginWeb();
        return;
    }
    if (nome == QLatin1String("Image18")) {
        AbreRestauracao();
        return;
    }
    // This item and Image7 open the same screen and differ in the kind passed, which the table's
    // class alone could not express.
    if (nome == QLatin1String("Image6")) {
        AbreCadastroAnimal(1);
        return;
    }
    if (nome == QLatin1String("Image7")) {
        AbreCadastroAnimal(2);
        return;
    }
    int quantidade = 0;
    const ItemMenu* itens = ItensMenu(&quantidade);
    for (int i = 0; i < quantidade; ++i)
        if (nome == QLatin1String(itens[i].nome) && itens[i].classe)
            AbreTelaMenu(QLatin1String(itens[i].classe));
}

void TfrmPrincipal::AbreEnderecoWeb()
{
    // The address may have been typed in edtHost, so it is checked before being handed to the
    // browser.
    if (!TAberturaBrowse::EnderecoPermitido(m_hostServico)) {
        ExibeMensagem(PreencheArgumentos(
            RetornaMensagem(QStringLiteral("O endereço do serviço web (%s) não é um endereço http ou https e não foi "
                                           "aberto.")),
            {m_hostServico}));
        return;
    }
    // Without a browser the address is still told, so that it can be typed elsewhere.
    if (!TAberturaBrowse::Open(m_hostServico))
        ExibeMensagem(PreencheArgumentos(
            RetornaMensagem(QStringLiteral("Não foi possível abrir o navegador. Acesse o endereço %s em um navegador.")),
            {m_hostServico}));
}

void TfrmPrincipal::AbreColetaDados()
{
    const TEnumOpcoesBotaoCustomizado opcao = ExibeMensagemBotoes(
        RetornaMensagem(
            QStringLiteral("Selecione entre as opções abaixo qual modelo de coleta de dados deseja emitir:")),
        {obcOpcao1, obcOpcao2},
        {RetornaMensagem(QStringLiteral("Coleta de dados - IMPLANTE")),
         RetornaMensagem(QStringLiteral("Coleta de dados - IATF    "))});
    // Any answer other than these two runs nothing.
    if (opcao == obcOpcao1)
        ExecutaAcaoMenu(QStringLiteral("ColetaDadosImplante"));
    else if (opcao == obcOpcao2)
        ExecutaAcaoMenu(QStringLiteral("ColetaDadosIATF"));
}

void TfrmPrincipal::imgSelecaoFazendaClick()
{
    if (!ListaFazendas || ListaFazendas->Vazia()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG229")));
        return;
    }
    // Stays at -1 if no selection is made; only a positive code leads to a change of farm.
    int codigo = -1;
    {
        TfrmSelecaoFazenda* selecao = nullptr;
        AbreFormulario(selecao);
        // Takes ownership of the form that AbreFormulario put in `selecao`. The inner block
        // destroys it before TrocaFazenda begins.
        std::unique_ptr<TfrmSelecaoFazenda> dono(selecao);
        codigo = selecao->AbreSelecao();
    }
    if (codigo > 0)
        TrocaFazenda(codigo);
}

void TfrmPrincipal::imgNomeBovitrakDblClick()
{
    QString texto = QStringLiteral("Versão do banco: %1 / Data do executável: 22/01/2023")
                        .arg(VersaoAtualBanco);
    const ContextoPrograma& contexto = ContextoAtual();
    if (contexto.FazendaAberta() && contexto.Fazenda().Conectado()) {
        // An invalid QVariant means there is no code to show, and the text then ends at the date.
        if (const QVariant codigo = CodigoFazendaGravado(contexto.Fazenda()); codigo.isValid())
            texto += QStringLiteral(" / CdFazenda: ") + codigo.toString();
    }
    lblVersaoBanco->setText(texto);
    lblVersaoBanco->adjustSize();
    lblVersaoBanco->show();
    lblVersaoBanco->raise();
    // Restarts a timer already running, so another double click shows the text for a further full
    // 3 seconds.
    tmrEsconderVersao->start();
}

void TfrmPrincipal::tmrEsconderVersaoTimer()
{
    lblVersaoBanco->hide();
    // QTimer repeats by default, so it is stopped after its first timeout.
    tmrEsconderVersao->stop();
}

void TfrmPrincipal::lblRodapeDblClick()
{
    // Starts from the address in use, which may be the default and not a recorded one.
    edtHost->setText(m_hostServico);
    edtHost->show();
    edtHost->raise();
    edtHost->setFocus();
}

void TfrmPrincipal::edtHostExit()
{
    // editingFinished comes on Enter and also on loss of focus, which hiding the field can cause.
    // These two tests keep one edit from being saved twice.
    if (!edtHost->isVisible() || m_gravandoHost)
        return;
    m_gravandoHost = true;
    // Hides the field while m_gravandoHost is still true, so a signal raised by the hiding is
    // ignored. As a destructor it also runs when saving throws, and the field never stays open.
    struct Fim {
        TfrmPrincipal* tela;
        ~Fim()
        {
            tela->edtHost->hide();
            tela->m_gravandoHost = false;
        }
    } fim{this};
    const QString texto = edtHost->text();
    GravaHostServico(ContextoAtual().Geral(), texto);
    // Reached only after the address has been saved, so a failed save leaves the program on the
    // previous one.
    MontaUrls(texto);
}

void TfrmPrincipal::FormDestroy()
{
    DescartaListaFazendas();
    LiberaTraducoes();
    MapaDescricoesTelaPrincipal.clear();
    LiberaMapaCamposObrigatorios();
    // m_listaImagens is destroyed with the window, so the context must not go on referring to it.
    // The comparison leaves a list set by someone else in place.
    if (&ContextoAtual().Imagens() == &m_listaImagens)
        ContextoAtual().DefineImagens(nullptr);
}
