/*
 * Covers its parent with a dark veil, a turning cube and a progress label. Two animations feed the
 * painting: one moves the angle, the other fades the colour as the pointer enters and leaves, and
 * each step asks for a repaint, so the event loop must run. The turning starts with PlayAnimacao,
 * not with construction. An event filter on the parent keeps the cover at its size.
 */
#include "TfraAguarde.h"

#include "gui/services/AberturaTelas.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRadialGradient>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QtMath>

namespace {
const QColor CorCubo(0x00, 0x56, 0x73);
const QColor CorCuboRealce(0x1A, 0x86, 0xA6);
} // namespace

TfraAguarde::TfraAguarde(QWidget* parent) : Frame(parent), m_cor(CorCubo)
{
    setObjectName(QStringLiteral("fraAguarde"));
    setAttribute(Qt::WA_StyledBackground);
    lblProgresso = new QLabel(this);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    lblProgresso->setAlignment(Qt::AlignCenter);
    lblProgresso->setFont(FonteVerdana(15, true));
    DefineTag(lblProgresso, -1);

    // One turn forward and one back take 8 seconds and repeat without end. InOutBack overshoots,
    // so the angle briefly passes below 0 and above 360, which the sines and cosines in paintEvent
    // accept.
    m_giro = new QSequentialAnimationGroup(this);
    auto* ida = new QPropertyAnimation(this, "angulo", m_giro);
    ida->setStartValue(0.0);
    ida->setEndValue(360.0);
    ida->setDuration(4000);
    ida->setEasingCurve(QEasingCurve::InOutBack);
    auto* volta = new QPropertyAnimation(this, "angulo", m_giro);
    volta->setStartValue(360.0);
    volta->setEndValue(0.0);
    volta->setDuration(4000);
    volta->setEasingCurve(QEasingCurve::InOutBack);
    m_giro->addAnimation(ida);
    m_giro->addAnimation(volta);
    m_giro->setLoopCount(-1);

    m_animacaoCor = new QVariantAnimation(this);
    m_animacaoCor->setDuration(400);
    m_animacaoCor->setStartValue(CorCubo);
    m_animacaoCor->setEndValue(CorCuboRealce);
    connect(m_animacaoCor, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_cor = v.value<QColor>();
        update();
    });

    if (parent) {
        // A child is not resized with its parent by itself, so the parent's events are watched;
        // the call below sets the first size.
        parent->installEventFilter(this);
        AcompanhaPai();
    }
}

void TfraAguarde::PlayAnimacao()
{
    if (m_giro->state() == QAbstractAnimation::Paused)
        m_giro->resume();
    else if (m_giro->state() == QAbstractAnimation::Stopped)
        m_giro->start();
    if (m_animacaoCor->state() == QAbstractAnimation::Paused)
        m_animacaoCor->resume();
}

void TfraAguarde::PausaAnimacao()
{
    if (m_giro->state() == QAbstractAnimation::Running)
        m_giro->pause();
    if (m_animacaoCor->state() == QAbstractAnimation::Running)
        m_animacaoCor->pause();
}

bool TfraAguarde::Animando() const { return m_giro->state() == QAbstractAnimation::Running; }

void TfraAguarde::SetAngulo(qreal graus)
{
    m_angulo = graus;
    update();
}

void TfraAguarde::AcompanhaPai()
{
    if (QWidget* pai = parentWidget()) {
        setGeometry(pai->rect());
        // Uses the size set just above: in a parent of 800 by 600 the label lies at y 540, 800
        // wide.
        lblProgresso->setGeometry(0, height() - 60, width(), 30);
        raise();
    }
}

bool TfraAguarde::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == parentWidget() && evento->type() == QEvent::Resize)
        AcompanhaPai();
    return Frame::eventFilter(objeto, evento);
}

void TfraAguarde::enterEvent(QEnterEvent* evento)
{
    m_animacaoCor->setDirection(QAbstractAnimation::Forward);
    m_animacaoCor->start();
    Frame::enterEvent(evento);
}

void TfraAguarde::leaveEvent(QEvent* evento)
{
    // Plays the same fade in reverse. When the pointer leaves 100 ms into the 400, the colour goes
    // back from where it is, since a change of direction keeps the current time and start does
    // nothing on a running animation.
    m_animacaoCor->setDirection(QAbstractAnimation::Backward);
    m_animacaoCor->start();
    Frame::leaveEvent(evento);
}

void TfraAguarde::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.fillRect(rect(), QColor(0, 0, 0, 110));

    const QPointF centro = rect().center();
    const qreal h = qMin(width(), height()) * 0.09 + 20; // half the cube's edge
    QRadialGradient brilho(centro, h * 2.6);
    brilho.setColorAt(0, QColor(0x9F, 0xE3, 0xF5, 150));
    brilho.setColorAt(1, QColor(0x9F, 0xE3, 0xF5, 0));
    pintor.fillRect(QRectF(centro.x() - h * 3, centro.y() - h * 3, h * 6, h * 6), brilho);

    // The four side faces about the vertical axis, with a little perspective; a face is
    // drawn when it looks towards the viewer.
    const qreal d = h * 5;
    struct Face { QPolygonF quad; qreal luz; qreal profundidade; };
    QList<Face> faces;
    for (int k = 0; k < 4; ++k) {
        // At 30 degrees the normals are 30, 120, 210 and 300, with cosines 0.87, -0.5, -0.87 and
        // 0.5: the first and last faces are drawn.
        const qreal normal = qDegreesToRadians(m_angulo + k * 90.0);
        if (qCos(normal) <= 0.01)
            continue;
        const qreal a1 = normal - M_PI / 4;
        const qreal a2 = normal + M_PI / 4;
        const qreal r = h * M_SQRT2;
        auto ponto = [&](qreal ang, qreal y) {
            const qreal z = r * qCos(ang);
            // A corner at z = h keeps its size (5h / 5h), one at z = -h shrinks to 5/7. As z never
            // exceeds r, about 1.41 h, the divisor stays positive.
            const qreal escala = d / (d - z + h);
            return QPointF(centro.x() + r * qSin(ang) * escala, centro.y() + y * escala);
        };
        Face face;
        face.quad << ponto(a1, -h) << ponto(a2, -h) << ponto(a2, h) << ponto(a1, h);
        face.luz = qCos(normal);
        face.profundidade = qCos(normal);
        faces << face;
    }
    // The face turned most towards the viewer is painted last, over its neighbour's edge.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.profundidade < b.profundidade; });
    const QFont fonte = FonteVerdana(34, true);
    for (const Face& face : faces) {
        // The factor runs from 80 to 120: below 100 lighter() darkens, so a face turned aside is
        // darker and one at cosine 0.5 keeps the colour.
        QColor cor = m_cor.lighter(int(80 + 40 * face.luz));
        pintor.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        pintor.setBrush(cor);
        pintor.drawPolygon(face.quad);
        QTransform mapa;
        const QRectF base(0, 0, 200, 200);
        const QPolygonF quadBase{base.topLeft(), base.topRight(), base.bottomRight(), base.bottomLeft()};
        // Maps a 200 by 200 square onto the face, its corners in the same order as the quad's, so
        // the word follows the perspective. Without a valid mapping the face stays blank.
        if (QTransform::quadToQuad(quadBase, face.quad, mapa)) {
            pintor.save();
            pintor.setTransform(mapa, true);
            QFont f = fonte;
            f.setPixelSize(34);
            pintor.setFont(f);
            pintor.setPen(Qt::white);
            pintor.drawText(base, Qt::AlignCenter, QStringLiteral("Aguarde"));
            pintor.restore();
        }
    }
}
