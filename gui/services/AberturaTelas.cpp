/*
 * Opens, prepares, shows and releases the program's screens, and gives their controls a common
 * look. Opening looks for a live window of the class first; failing that, it creates one and
 * passes it through translation and the preparation of its filterable grids before handing it
 * over. The modal route adds a blocking show at the context's screen position and deletes the
 * screen afterwards. Releasing a screen defers its deletion, so the searches flush pending
 * deletions first and do not mistake a closed screen for a live one. Tags and opacity are kept as
 * dynamic properties on the widgets themselves.
 */
#include "AberturaTelas.h"

#include "core/inicio/EstadoPrograma.h"
#include "ContextoPrograma.h"
#include "RegistroTelas.h"
#include "core/mensagens/Traducoes.h"
#include "TraducaoTelas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

namespace {

constexpr QRgb Preto = 0xFF000000;
constexpr QRgb Branco = 0xFFFFFFFF;
constexpr QRgb CinzaGrupo = 0xFF696969;
const char* const PropriedadeOpacidade = "opacidade";

void LiberaJanelasPendentes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void DefineCorTexto(QWidget* w, QRgb cor)
{
    QPalette paleta = w->palette();
    const QColor c = QColor::fromRgba(cor);
    paleta.setColor(QPalette::WindowText, c);
    paleta.setColor(QPalette::Text, c);
    paleta.setColor(QPalette::ButtonText, c);
    w->setPalette(paleta);
}

void Aplica(QWidget* w, int tamanho, QRgb cor, bool negrito = false)
{
    w->setFont(FonteVerdana(tamanho, negrito));
    DefineCorTexto(w, cor);
}

// Matches by meta-object class name, so descendants of the frame class count too and its header is
// not needed here.
bool EhFrame(const QObject* o) { return o->inherits("Frame"); }

// A control whose children are its own inner parts, not components of the screen.
bool EhControleFechado(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLabel*>(w);
}

void PadronizaWidget(QWidget* w);

void PadronizaFilhos(QObject* dono)
{
    for (QObject* filho : dono->children())
        if (filho->isWidgetType())
            PadronizaWidget(static_cast<QWidget*>(filho));
}

// What a group box's font does to the components inside it that no rule covers.
void DesfazNegritoHerdado(QWidget* w)
{
    QFont f = w->font();
    if (f.bold()) {
        f.setBold(false);
        w->setFont(f);
    }
}

// Applies the first rule that fits and returns, so the order of the tests matters. A widget that
// no rule covers is entered through PadronizaFilhos, which calls back here, unless it is a closed
// control such as a combo box, which then keeps its own font.
void PadronizaWidget(QWidget* w)
{
    // Names starting with "qt_" are the ones Qt gives to the inner parts of its own widgets; those
    // are left as Qt made them.
    if (TagDe(w) == -1 || w->objectName().startsWith(QLatin1String("qt_")))
        return;
    if (EhFrame(w)) {
        PadronizaFilhos(w);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        Aplica(edit, 11, Preto);
        // Indexed by the tag: tag 2 gives 105 pixels, tag 3 gives 130 and tag 8 gives 50. The two
        // zeros only fill the places of tags 0 and 1, which the range test keeps from being used,
        // so those edits keep their width.
        static const int larguras[] = {0, 0, 105, 130, 110, 80, 85, 45, 50};
        const int tag = TagDe(edit);
        if (tag >= 2 && tag <= 8)
            edit->setFixedWidth(larguras[tag]);
        return;
    }
    if (qobject_cast<QLabel*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
        || qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
        Aplica(w, 11, Preto);
        return;
    }
    if (auto* tabela = qobject_cast<QTableView*>(w)) {
        Aplica(tabela, 11, Preto);
        // The headers are child widgets of the table, and this branch returns without entering its
        // children, so they are set here.
        for (QHeaderView* cabecalho : {tabela->horizontalHeader(), tabela->verticalHeader()}) {
            Aplica(cabecalho, 11, Preto);
            cabecalho->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return;
    }
    if (auto* cabecalho = qobject_cast<QHeaderView*>(w)) {
        Aplica(cabecalho, 11, Preto);
        cabecalho->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    if (auto* abas = qobject_cast<QTabWidget*>(w)) {
        Aplica(abas->tabBar(), 17, Preto);
        for (int i = 0; i < abas->count(); ++i)
            PadronizaWidget(abas->widget(i));
        return;
    }
    if (auto* grupo = qobject_cast<QGroupBox*>(w)) {
        Aplica(grupo, 11, CinzaGrupo, true);
        // Screens are standardised whenever they show; the test keeps a second pass from adding
        // another space to the title.
        if (!grupo->title().startsWith(u' '))
            grupo->setTitle(u' ' + grupo->title());
        for (QObject* filho : grupo->children()) {
            if (!filho->isWidgetType())
                continue;
            auto* interno = static_cast<QWidget*>(filho);
            // The bold font just set on the group reaches its children by Qt's font inheritance.
            // It is undone before the rules run, so a child that no rule covers, or one with tag
            // -1, does not stay bold.
            DesfazNegritoHerdado(interno);
            PadronizaWidget(interno);
        }
        return;
    }
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
        Aplica(w, 17, Branco);
        return;
    }
    if (!EhControleFechado(w))
        PadronizaFilhos(w);
}

// Returns the control's opacity effect, or null when it has none and `cria` is false. The control
// owns the effect, and setting a new one replaces a graphics effect of another kind.
QGraphicsOpacityEffect* EfeitoOpacidade(QWidget* controle, bool cria)
{
    auto* efeito = qobject_cast<QGraphicsOpacityEffect*>(controle->graphicsEffect());
    if (!efeito && cria) {
        efeito = new QGraphicsOpacityEffect(controle);
        controle->setGraphicsEffect(efeito);
    }
    return efeito;
}

void MostraModal(QWidget* tela)
{
    PosicionaTela(tela);
    if (auto* dialogo = qobject_cast<QDialog*>(tela)) {
        dialogo->exec();
        return;
    }
    // A plain widget has no exec(), so a local event loop blocks here until the screen is closed,
    // hidden or destroyed. The guarded pointer tells afterwards whether the widget still exists.
    QPointer<QWidget> vigia(tela);
    QEventLoop laco;
    // Closing must not delete the screen, because AbreFormularioModal deletes it after the loop
    // returns.
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    tela->setWindowModality(Qt::ApplicationModal);
    QObject::connect(tela, &QObject::destroyed, &laco, &QEventLoop::quit);
    struct FiltroFechamento : QObject {
        QEventLoop* laco;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
                laco->quit();
            // The event is only watched: returning false lets the screen handle its own close or
            // hide.
            return false;
        }
    } filtro;
    filtro.laco = &laco;
    tela->installEventFilter(&filtro);
    tela->show();
    laco.exec();
    if (vigia)
        vigia->removeEventFilter(&filtro);
}

} // namespace

namespace {
bool g_cursorAlterado = false;  // AlteraCursor put a cursor over the application's
}

// Keeps at most one cursor of its own on Qt's override stack. Two calls with the wait cursor set
// it once and then change it in place, so a single call with the arrow restores what was there
// before.
void AlteraCursor(Qt::CursorShape cursor)
{
    if (cursor == Qt::ArrowCursor) {
        if (g_cursorAlterado)
            QApplication::restoreOverrideCursor();
        g_cursorAlterado = false;
    } else if (g_cursorAlterado) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        g_cursorAlterado = true;
    }
}

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

QWidget* FormularioCriado(const QMetaObject& classe)
{
    // Must come before the listing: a screen released with deleteLater is still a top-level widget
    // until its deletion runs.
    LiberaJanelasPendentes();
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela != frmPrincipal && janela->metaObject()->inherits(&classe))
            return janela;
    return nullptr;
}

bool FormularioJaCriado(const QMetaObject& classe) { return FormularioCriado(classe) != nullptr; }

bool FormularioJaCriado(const QString& nomeClasse)
{
    LiberaJanelasPendentes();
    const QByteArray nome = nomeClasse.toLatin1();
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela != frmPrincipal && janela->inherits(nome.constData()))
            return true;
    return false;
}

void PreparaFormulario(QWidget* formulario)
{
    if (!formulario)
        return;
    TraduzComponentes(formulario);
    // The frames are listed first: preparing one may replace controls inside it (a grid's
    // header), which a list of every child would still hold.
    QList<QPointer<QWidget>> filtraveis;
    for (QWidget* filho : formulario->findChildren<QWidget*>()) {
        // The method is looked up by its signature in the meta-object, so a frame offers the
        // contract by declaring it invokable, without a common base class.
        if (EhFrame(filho) && filho->metaObject()->indexOfMethod("PreparaGridFiltro()") >= 0)
            filtraveis << filho;
    }
    // A frame destroyed while an earlier one was being prepared reads as null here and is passed
    // over.
    for (const QPointer<QWidget>& frame : filtraveis)
        if (frame)
            QMetaObject::invokeMethod(frame, "PreparaGridFiltro", Qt::DirectConnection);
}

void RestauraFormulario(QWidget* formulario)
{
    // Clears just the minimised flag, so a window that was also maximised comes back maximised.
    if (formulario && formulario->isMinimized())
        formulario->setWindowState(formulario->windowState() & ~Qt::WindowMinimized);
}

QWidget* AbreFormulario(const QString& classe, QWidget*& referencia)
{
    CursorEspera cursor;
    if (FormularioJaCriado(classe)) {
        // A caller that already holds a reference keeps it; the search is for one that lost it or
        // never had it.
        if (!referencia) {
            const QByteArray nome = classe.toLatin1();
            for (QWidget* janela : QApplication::topLevelWidgets())
                if (janela != frmPrincipal && janela->inherits(nome.constData())) {
                    referencia = janela;
                    break;
                }
        }
        RestauraFormulario(referencia);
        return referencia;
    }
    referencia = CriaTelaPorNome(classe);
    try {
        PreparaFormulario(referencia);
    } catch (...) {
        // Left alive, the half-prepared window would be found by the next FormularioJaCriado and
        // returned as if it were ready.
        delete referencia;
        referencia = nullptr;
        throw;
    }
    return referencia;
}

void AbreFormularioModal(const std::function<QWidget*()>& fabrica, QWidget* atual)
{
    // The old screen goes first, so that when the factory looks for a live window of the same
    // class it has already been released.
    if (atual)
        FechaFormulario(atual);
    QPointer<QWidget> tela(fabrica ? fabrica() : nullptr);
    if (!tela)
        return;
    // Deletes the screen on return and also when an exception leaves MostraModal. If the screen
    // was destroyed meanwhile, the guarded pointer is null and the delete does nothing.
    struct Libera {
        QPointer<QWidget>& tela;
        ~Libera() { delete tela.data(); }
    } libera{tela};
    MostraModal(tela);
}

void AbreFormularioModal(const QString& classe, QWidget* atual)
{
    AbreFormularioModal(
        [&classe]() -> QWidget* {
            // Starts empty, so AbreFormulario fills it with the screen it creates or finds. Its
            // wait cursor ends when it returns, before the modal show begins.
            QWidget* tela = nullptr;
            return AbreFormulario(classe, tela);
        },
        atual);
}

void FechaFormulario(QWidget* formulario)
{
    if (!formulario)
        return;
    if (formulario->isActiveWindow() || formulario->isVisible())
        formulario->close();
    // Deferred, so a screen can be released from one of its own slots; the object lives until the
    // event loop or LiberaJanelasPendentes runs the deletion.
    formulario->deleteLater();
}

QWidget* RetornaFormularioDoComponente(QObject* componente)
{
    for (QObject* o = componente; o; o = o->parent())
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            return static_cast<QWidget*>(o);
    return nullptr;
}

void PosicionaTela(QWidget* tela)
{
    if (tela)
        tela->move(ContextoAtual().PosicaoTelas());
}

QFont FonteVerdana(int tamanho, bool negrito)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(tamanho);
    fonte.setBold(negrito);
    return fonte;
}

QFont FonteArial(int tamanho, bool negrito)
{
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPixelSize(tamanho);
    fonte.setBold(negrito);
    return fonte;
}

int TagDe(const QObject* componente)
{
    return componente ? componente->property("Tag").toInt() : 0;
}

void DefineTag(QObject* componente, int tag)
{
    if (componente)
        componente->setProperty("Tag", tag);
}

void PadronizaFontes(QWidget* formulario)
{
    // Starts at the children: the form's own font and tag are not looked at, whereas
    // PadronizaComponentes puts each given component itself through the rules.
    if (formulario)
        PadronizaFilhos(formulario);
}

void PadronizaComponentes(const QObjectList& componentes)
{
    for (QObject* o : componentes)
        if (o && o->isWidgetType())
            PadronizaWidget(static_cast<QWidget*>(o));
}

void PadronizaFonteControle(const QList<QWidget*>& controles)
{
    for (QWidget* w : controles)
        if (w)
            Aplica(w, 17, Preto);
}

void AjustaLarguraCombo(QComboBox* combo)
{
    if (!combo)
        return;
    qsizetype maior = 0;
    for (int i = 0; i < combo->count(); ++i)
        maior = qMax(maior, combo->itemText(i).size());
    // With a longest item of 20 characters the list needs 170 pixels: a combo 150 wide stores 170,
    // while one 200 wide stores 0 and sets no minimum on the list.
    const double largura = 8.5 * static_cast<double>(maior);
    const int itens = largura > combo->width() ? static_cast<int>(largura) : 0;
    combo->setProperty("larguraItens", itens);
    combo->view()->setMinimumWidth(itens);
}

void AjustaLarguraCombos(QObject* componente)
{
    if (!componente)
        return;
    for (QComboBox* combo : componente->findChildren<QComboBox*>())
        AjustaLarguraCombo(combo);
}

int LarguraItensCombo(const QComboBox* combo) { return combo ? combo->property("larguraItens").toInt() : 0; }

void AlteraOpacidade(QWidget* controle, qreal opacidade)
{
    if (!controle)
        return;
    controle->setProperty(PropriedadeOpacidade, opacidade);
    if (opacidade >= 1.0) {
        if (QGraphicsOpacityEffect* efeito = EfeitoOpacidade(controle, false)) {
            efeito->setOpacity(1.0);
            // The effect is switched off rather than removed, so a later fade reuses it.
            efeito->setEnabled(false);
        }
        return;
    }
    QGraphicsOpacityEffect* efeito = EfeitoOpacidade(controle, true);
    efeito->setOpacity(opacidade);
    efeito->setEnabled(true);
}

qreal OpacidadeDe(const QWidget* controle)
{
    if (!controle)
        return 1.0;
    // Read from the property, not from the effect, so a control whose opacity was never changed
    // answers 1.
    const QVariant valor = controle->property(PropriedadeOpacidade);
    return valor.isValid() ? valor.toReal() : 1.0;
}

void ReduzOpacidadeControle(QWidget* controle) { AlteraOpacidade(controle, 0.7); }
void RestauraOpacidadeControle(QWidget* controle) { AlteraOpacidade(controle, 1.0); }
