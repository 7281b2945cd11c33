/*
 * Draws a pixmap as a button, with an optional caption label on top. Mouse events become the
 * clicked and doubleClicked signals, while entering and leaving change the opacity. The caption is
 * made by Legenda when first needed, and PosicionaLegenda places it from the widget's current
 * size, then again at each resize.
 */
#include "TImagemBotao.h"

#include "gui/services/AberturaTelas.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TImagemBotao::TImagemBotao(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TImagemBotao::SetBitmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

QLabel* TImagemBotao::Legenda(const QString& nome)
{
    // The name counts only on the call that creates the label; later calls return the same one.
    if (!m_legenda) {
        m_legenda = new QLabel(this);
        m_legenda->setObjectName(nome);
        m_legenda->setProperty("legendaMenu", true);
        m_legenda->setWordWrap(true);
        // Lets the mouse through to the picture, so that a click on the caption counts as a click
        // on the button.
        m_legenda->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_legenda->setFont(FonteVerdana(height() < 70 ? 9 : 13, true));
        DefineTag(m_legenda, -1);
        PosicionaLegenda();
    }
    return m_legenda;
}

void TImagemBotao::SetLegenda(const QString& texto, const QString& nome)
{
    Legenda(nome)->setText(texto);
}

void TImagemBotao::PosicionaLegenda()
{
    if (!m_legenda)
        return;
    const int l = width();
    const int a = height();
    // At 200 by 100 the limit is 160, so the caption stands beside the icon: x is 85, the width
    // 111 and the height 96. At 60 by 60 the limit is 96, so it goes below: y is 30, the width 56
    // and the height 29.
    if (l > a * 1.6) {
        // A wide picture carries its icon on the left and the caption beside it.
        const int x = int(a * 0.85);
        m_legenda->setGeometry(x, 2, l - x - 4, a - 4);
        m_legenda->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    } else {
        const int y = int(a * (a < 70 ? 0.50 : 0.62));
        m_legenda->setGeometry(2, y, l - 4, a - y - 1);
        m_legenda->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    // Set again because a resize may cross the 70 pixel height that separates the two font sizes.
    m_legenda->setFont(FonteVerdana(a < 70 ? 9 : 13, true));
}

void TImagemBotao::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawPixmap(rect(), m_pixmap);
}

void TImagemBotao::mouseReleaseEvent(QMouseEvent* evento)
{
    // The click counts on release, and only inside the picture: dragging out before letting go
    // cancels it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit clicked();
}

void TImagemBotao::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // Qt delivers a release before and after the double-click event, so clicked is emitted around
    // this signal too.
    if (evento->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TImagemBotao::enterEvent(QEnterEvent* evento)
{
    if (m_hover && isEnabled())
        ReduzOpacidadeControle(this);
    QWidget::enterEvent(evento);
}

void TImagemBotao::leaveEvent(QEvent* evento)
{
    // Same conditions as on entering: a picture disabled under the mouse keeps the look it was
    // given.
    if (m_hover && isEnabled())
        RestauraOpacidadeControle(this);
    QWidget::leaveEvent(evento);
}

void TImagemBotao::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    PosicionaLegenda();
}
