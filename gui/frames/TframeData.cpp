/*
 * Shows one date as an edit with a picture button and a calendar that drops down inside the same
 * widget. The edit's text is the only place the date is kept: typing passes through the event
 * filter to TrataEventoEditData, a pick passes through DataEscolhida to EscreveDataNoEdit, and
 * GetData reads the text back at each call. Code that shows or hides the calendar must call
 * Posiciona afterwards, because the frame's size follows the calendar's visibility.
 */
#include "TframeData.h"

#include "ChecagemData.h"
#include "gui/services/AberturaTelas.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Wide enough for "00/00/0000" and a caption such as "Data nascimento" in the program's font.
constexpr int LarguraFechado = 124;
// The edit ends at 18 + 22 = 40, so the closed height leaves 4 pixels under it.
constexpr int AlturaFechado = 44;
constexpr int LarguraAberto = 225;
constexpr int AlturaAberto = 227;
constexpr int IndiceImagemCalendario = 40;

QPixmap ImagemCalendario()
{
    const TListaImagens& imagens = ListaImagensSistema();
    return imagens.Bitmap(IndiceImagemCalendario, 20, 20);
}

} // namespace

TframeData::TframeData(QWidget* parent) : Frame(parent)
{
    setObjectName(QStringLiteral("frameData"));
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
    // close the calendar when the mouse merely passes.
    setMouseTracking(true);

    lblData = new QLabel(QStringLiteral("Data"), this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblData->setGeometry(3, 0, LarguraFechado - 3, 16);

    edtData = new QLineEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setGeometry(3, 18, 96, 22);
    DefineTag(edtData, teData);
    edtData->installEventFilter(this);

    Image1 = new TImagemBotao(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(101, 19, 20, 20);
    Image1->SetBitmap(ImagemCalendario());
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &TImagemBotao::clicked, this, &TframeData::AlternaCalendario);

    Calendario = CriaCalendarioFrame(this);
    connect(Calendario, &QCalendarWidget::clicked, this, &TframeData::DataEscolhida);
    // Adds the Enter key to the mouse click as a way to pick a date.
    connect(Calendario, &QCalendarWidget::activated, this, &TframeData::DataEscolhida);

    // leaving the frame closes its calendar
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // agora is null when the whole application loses the focus, so switching to another
        // program leaves the calendar open.
        if (CalendarioAberto() && agora && !isAncestorOf(agora))
            FechaCalendario();
    });

    Posiciona();
}

QString TframeData::NomeCampoFrame() const
{
    return QStringLiteral("edtData");
}

QDate TframeData::GetData() const
{
    return DataDoEdit(edtData);
}

void TframeData::HabilitaData(bool habilita)
{
    edtData->setEnabled(habilita);
    Image1->setEnabled(habilita);
    AlteraOpacidade(Image1, habilita ? 1.0 : 0.5);
    lblData->setEnabled(habilita);
    // A calendar left open could still write into the disabled edit.
    if (!habilita)
        FechaCalendario();
}

void TframeData::AlternaCalendario()
{
    // Visibility changes first because Posiciona reads it to choose the size.
    Calendario->setVisible(!Calendario->isVisible());
    Posiciona();
}

void TframeData::FechaCalendario()
{
    Calendario->hide();
    Posiciona();
}

bool TframeData::CalendarioAberto() const
{
    return !Calendario->isHidden();
}

void TframeData::Posiciona()
{
    if (CalendarioAberto()) {
        // A child is clipped to its parent's area, so the frame must grow for the calendar to be
        // seen; raise() then keeps the larger frame above its siblings.
        setFixedSize(LarguraAberto, AlturaAberto);
        const int x = AlinhamentoHoriz == TEnumAlinhamento::eaRight ? LarguraFechado - Calendario->width() : 3;
        const int y = AlinhamentoVert == TEnumAlinhamento::eaTop ? edtData->y() - Calendario->height() : 40;
        Calendario->move(x, y);
        Calendario->raise();
        raise();
    } else {
        setFixedSize(LarguraFechado, AlturaFechado);
    }
}

void TframeData::DataEscolhida(const QDate& data)
{
    EscreveDataNoEdit(edtData, data);
    FechaCalendario();
}

bool TframeData::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edtData)
        return TrataEventoEditData(edtData, evento);
    return Frame::eventFilter(objeto, evento);
}

void TframeData::mouseMoveEvent(QMouseEvent* evento)
{
    // the mouse over the frame itself, off its controls, closes the calendar
    if (CalendarioAberto() && !childAt(evento->position().toPoint()))
        FechaCalendario();
    Frame::mouseMoveEvent(evento);
}

void TframeData::showEvent(QShowEvent* evento)
{
    // Fetched again at each show, so the button does not stay with what the list gave at
    // construction.
    Image1->SetBitmap(ImagemCalendario());
    Frame::showEvent(evento);
}
