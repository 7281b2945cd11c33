/*
 * Shows a picture composed in code under a busy bar and closes itself by a timer. The constructor
 * builds and places everything, but the countdown starts only at the showing, and its end accepts
 * the dialog.
 */
#include "TfrmTelaInicial.h"

#include "gui/services/TListaImagens.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace {

QPixmap ImagemInicial()
{
    QPixmap p(480, 480);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degrade(0, 0, 0, 480);
    degrade.setColorAt(0, QColor(0x1A, 0x86, 0xA6));
    degrade.setColorAt(1, QColor(0x00, 0x3E, 0x53));
    // Painted first and over the whole area, because a new QPixmap starts with undefined contents;
    // the two pictures go on top.
    pintor.fillRect(p.rect(), degrade);
    pintor.drawPixmap(QRect(40, 120, 400, 87), ListaImagensSistema().Bitmap(105, 400, 87));
    pintor.drawPixmap(QRect(40, 260, 400, 200), TListaFundo().Bitmap(0, QSize(400, 200)));
    return p;
}

} // namespace

TfrmTelaInicial::TfrmTelaInicial(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTelaInicial"));
    setFixedSize(464, 441);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(ImagemInicial());

    AniIndicator1 = new QProgressBar(this);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    // Equal limits of 0 make QProgressBar a busy indicator with no percentage.
    AniIndicator1->setRange(0, 0);
    AniIndicator1->setTextVisible(false);
    AniIndicator1->setGeometry((width() - 160) / 2, (height() - 8) / 2, 160, 8);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmTelaInicial::Timer1Timer);

    // Without a primary screen the position is left alone. On a free area of 1920 by 1040 at the
    // origin, (959, 519) less (231, 220) puts the corner at (728, 299).
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmTelaInicial::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Timer1->start();
}

void TfrmTelaInicial::Timer1Timer()
{
    Timer1->stop();
    accept();
}
