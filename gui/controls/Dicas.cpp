/*
 * Shows a callout with a hint beside the control under the mouse. AtribuiHint stores the text as a
 * property and installs one shared event filter; entering the control calls Prepara, which places
 * the hidden callout and starts a timer. Passo then shows it at the first timeout and hides it at
 * the second. One callout serves all controls and becomes a child of the window of the control in
 * use.
 */
#include "Dicas.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace {

const char* const PropriedadeHint = "Hint";
constexpr int AlturaPonteiro = 8;

// Shows and hides the callout for the controls that were given a hint.
class EventosDica : public QObject {
public:
    static EventosDica& Instancia()
    {
        static EventosDica* instancia = new EventosDica();
        return *instancia;
    }
    // A leave or hide counts only if it comes from the control the callout belongs to. False is
    // returned in all cases, so the control still gets its events.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (auto* controle = qobject_cast<QWidget*>(objeto)) {
            if (evento->type() == QEvent::Enter)
                TBalaoDica::Instancia().Prepara(controle);
            else if (evento->type() == QEvent::Leave || evento->type() == QEvent::Hide)
                if (TBalaoDica::Instancia().Controle() == controle)
                    TBalaoDica::Instancia().Esconde();
        }
        return false;
    }
};

} // namespace

void AtribuiHint(QWidget* controle, const QString& texto)
{
    if (!controle)
        return;
    controle->setProperty(PropriedadeHint, texto);
    controle->removeEventFilter(&EventosDica::Instancia());
    controle->installEventFilter(&EventosDica::Instancia());
}

QString HintDe(const QWidget* controle)
{
    return controle ? controle->property(PropriedadeHint).toString() : QString();
}

TBalaoDica& TBalaoDica::Instancia()
{
    // A window deletes its children: the callout shown on a window that is destroyed goes
    // with it, and the next hint makes a new one.
    static QPointer<TBalaoDica> instancia;
    if (!instancia)
        instancia = new TBalaoDica();
    return *instancia;
}

TBalaoDica::TBalaoDica() : QWidget(nullptr), m_rotulo(new QLabel(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("BalaoDica"));
    // The callout takes no mouse events, so appearing near the pointer does not itself make the
    // control lose the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(LarguraPadrao, AlturaPadrao);
    m_rotulo->setAlignment(Qt::AlignCenter);
    m_rotulo->setWordWrap(true);
    auto* sombra = new QGraphicsDropShadowEffect(this);
    sombra->setBlurRadius(8);
    sombra->setOffset(1, 2);
    sombra->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(sombra);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TBalaoDica::Passo);
    hide();
}

QString TBalaoDica::Texto() const
{
    return m_rotulo->text();
}

bool TBalaoDica::Aguardando() const
{
    return m_timer->isActive() && !isVisible();
}

// Restarting the timer here drops the wait of an earlier control. Positions are relative to the
// window, hence the change of parent before they are used.
void TBalaoDica::Prepara(QWidget* controle)
{
    QWidget* janela = controle->window();
    hide();
    m_controle = controle;
    if (parentWidget() != janela)
        setParent(janela);
    m_rotulo->setText(HintDe(controle));

    const QPoint origem = controle->mapTo(janela, QPoint(0, 0));
    int esquerda = origem.x();
    int topo = origem.y() + controle->height() + 2;

    const int medida = QFontMetrics(m_rotulo->font()).horizontalAdvance(m_rotulo->text());
    int largura = std::max(medida + 20, LarguraMinima);
    int altura = AlturaPadrao;
    if (largura > LarguraMaxima) {
        largura = LarguraMaxima;
        // halves away from zero: 1.5 lines make 2, 2.5 make 3
        altura = (static_cast<int>(std::round(medida / static_cast<double>(LarguraPadrao))) + 1) * AlturaLinha;
    }

    const int larguraJanela = janela->contentsRect().width();
    const int alturaJanela = janela->contentsRect().height();
    // Too far right, the callout is moved back and its pointer goes to its right part. In a window
    // 800 wide, a left of 700 and a width of 200 give a left of 595 and a pointer offset of 160,
    // which is 755 in the window.
    if (esquerda + largura > larguraJanela) {
        esquerda = larguraJanela - largura - 5;
        m_deslocamento = largura - 40;
    } else {
        m_deslocamento = 8;
    }
    // With no room below, the callout goes above. A control at 560, 24 high, gives a top of 586; a
    // height of 40 passes a window of 600, so the top becomes 521. The larger margin follows the
    // pointer's side and keeps the text off it.
    if (topo + altura > alturaJanela) {
        topo = topo - altura - 25;
        m_ponteiroEmBaixo = true;
        m_rotulo->setContentsMargins(5, 0, 5, 10);
    } else {
        m_ponteiroEmBaixo = false;
        m_rotulo->setContentsMargins(5, 10, 5, 0);
    }
    setGeometry(esquerda, topo, largura, altura);
    m_rotulo->setGeometry(rect());
    m_timer->start(AtrasoExibicao);
}

void TBalaoDica::Esconde()
{
    m_timer->stop();
    hide();
    // Without a parent the callout is no longer destroyed with that window, and a late Passo finds
    // nothing to show.
    setParent(nullptr);
    m_controle = nullptr;
}

// The timer is single-shot, so visibility tells which of the two waits has ended.
void TBalaoDica::Passo()
{
    m_timer->stop();
    if (isVisible()) {
        Esconde();
        return;
    }
    if (!parentWidget())
        return;
    show();
    raise();
    m_timer->start(TempoExibicao);
}

void TBalaoDica::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF corpo = m_ponteiroEmBaixo ? area.adjusted(0, 0, 0, -AlturaPonteiro)
                                           : area.adjusted(0, AlturaPonteiro, 0, 0);
    QPainterPath caminho;
    caminho.addRoundedRect(corpo, 5, 5);
    // The pointer is 12 wide, so these limits leave 6 free at either end, clear of the rounded
    // corners.
    const qreal x = std::clamp<qreal>(m_deslocamento, 6, area.width() - 18);
    QPainterPath ponteiro;
    if (m_ponteiroEmBaixo) {
        // The base reaches one pixel into the body so that united() joins both into one outline.
        ponteiro.moveTo(x, corpo.bottom() - 1);
        ponteiro.lineTo(x + 6, area.bottom());
        ponteiro.lineTo(x + 12, corpo.bottom() - 1);
    } else {
        ponteiro.moveTo(x, corpo.top() + 1);
        ponteiro.lineTo(x + 6, area.top());
        ponteiro.lineTo(x + 12, corpo.top() + 1);
    }
    ponteiro.closeSubpath();
    caminho = caminho.united(ponteiro);
    pintor.setPen(QPen(QColor(0xB0, 0xA8, 0x80), 1));
    pintor.setBrush(QColor::fromRgba(CorFundo));
    pintor.drawPath(caminho);
}
