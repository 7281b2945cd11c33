/*
 * Lets the user type or pick the two dates of a period, with one calendar serving both edits.
 * UltimoEditAtivo ties them together: AbreCalendario sets it, Posiciona reads it to choose side,
 * alignment and width, and DataEscolhida writes the picked date into it. The edits are children of
 * an inner panel while the calendar is a child of the frame, so positions taken from an edit need
 * the panel's offset added. The dates themselves live only in the texts of the edits.
 */
#include "TframePeriodo.h"

#include "ChecagemData.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int AlturaFechado = 47;
constexpr int AlturaAberto = 227;
constexpr int LarguraCriacao = 550;
// The panel ends at 5 + 240 = 245, so both edits still fit in the narrower of the two open widths.
constexpr int LarguraDataInicial = 249;
constexpr int LarguraDataFinal = 370;
const QPoint PosicaoPainel(5, 2);

QPixmap ImagemCalendario()
{
    const TListaImagens& imagens = ListaImagensSistema();
    return imagens.Bitmap(40, 20, 20);
}

} // namespace

TframePeriodo::TframePeriodo(QWidget* parent) : Frame(parent)
{
    setObjectName(QStringLiteral("framePeriodo"));
    setMouseTracking(true);

    panControleVisualizacaoCalendario = new QWidget(this);
    panControleVisualizacaoCalendario->setObjectName(QStringLiteral("panControleVisualizacaoCalendario"));
    panControleVisualizacaoCalendario->setGeometry(PosicaoPainel.x(), PosicaoPainel.y(), 240, 42);
    QWidget* painel = panControleVisualizacaoCalendario;

    lblPeriodo = new QLabel(QStringLiteral("Período"), painel);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    lblPeriodo->setGeometry(0, 0, 230, 16);

    edtDataIni = new QLineEdit(painel);
    edtDataIni->setObjectName(QStringLiteral("edtDataIni"));
    edtDataIni->setGeometry(0, 18, 85, 22);
    imgDataIni = new TImagemBotao(painel);
    imgDataIni->setObjectName(QStringLiteral("imgDataIni"));
    imgDataIni->setGeometry(88, 19, 20, 20);

    a = new QLabel(QStringLiteral("a"), painel);
    a->setObjectName(QStringLiteral("a"));
    a->setGeometry(112, 21, 10, 16);

    edtDataFim = new QLineEdit(painel);
    edtDataFim->setObjectName(QStringLiteral("edtDataFim"));
    edtDataFim->setGeometry(125, 18, 85, 22);
    imgDataFim = new TImagemBotao(painel);
    imgDataFim->setObjectName(QStringLiteral("imgDataFim"));
    imgDataFim->setGeometry(213, 19, 20, 20);

    for (QLineEdit* edit : {edtDataIni, edtDataFim}) {
        DefineTag(edit, teData);
        edit->installEventFilter(this);
    }
    for (TImagemBotao* imagem : {imgDataIni, imgDataFim}) {
        imagem->SetBitmap(ImagemCalendario());
        imagem->setCursor(Qt::PointingHandCursor);
    }
    connect(imgDataIni, &TImagemBotao::clicked, this, [this] { AbreCalendario(edtDataIni); });
    connect(imgDataFim, &TImagemBotao::clicked, this, [this] { AbreCalendario(edtDataFim); });

    Calendario = CriaCalendarioFrame(this);
    connect(Calendario, &QCalendarWidget::clicked, this, &TframePeriodo::DataEscolhida);
    connect(Calendario, &QCalendarWidget::activated, this, &TframePeriodo::DataEscolhida);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // Going from one edit to the other stays inside the frame, so the calendar remains open
        // and still writes to UltimoEditAtivo, not to the edit that now has the focus.
        if (CalendarioAberto() && agora && !isAncestorOf(agora))
            FechaCalendario();
    });

    // m_largura starts with the same 550, so closing before the first opening does not change the
    // width.
    setFixedSize(LarguraCriacao, AlturaFechado);
}

QDate TframePeriodo::DataInicial() const
{
    return DataDoEdit(edtDataIni);
}

QDate TframePeriodo::DataFinal() const
{
    return DataDoEdit(edtDataFim);
}

QString TframePeriodo::RotuloPeriodo() const
{
    // Read from the label at each call, so a caption changed by the screen is the one reported.
    return lblPeriodo->text();
}

void TframePeriodo::AbreCalendario(QLineEdit* edit)
{
    // A null or foreign edit is refused, since Posiciona would treat it as the start date and
    // DataEscolhida would write into it.
    if (edit != edtDataIni && edit != edtDataFim)
        return;
    Calendario->move(edit->x() + PosicaoPainel.x(), Calendario->y());
    // The same picture toggles, the other one only moves the calendar. Start picture: opens at
    // width 249; end picture: stays open, moves to x = 130, width 370; end picture again: closes,
    // and the width stays 370.
    if (edit == UltimoEditAtivo)
        Calendario->setVisible(Calendario->isHidden());
    else
        Calendario->show();
    // Set after the comparison above, which needs the previous edit, and before Posiciona, which
    // needs the new one.
    UltimoEditAtivo = edit;
    Posiciona();
}

void TframePeriodo::FechaCalendario()
{
    Calendario->hide();
    Posiciona();
}

bool TframePeriodo::CalendarioAberto() const
{
    return !Calendario->isHidden();
}

void TframePeriodo::Posiciona()
{
    if (!CalendarioAberto()) {
        // closed, the frame keeps the width of its last layout
        setFixedSize(m_largura, AlturaFechado);
        panControleVisualizacaoCalendario->move(PosicaoPainel);
        return;
    }
    const bool final_ = UltimoEditAtivo == edtDataFim;
    const TEnumAlinhamento horizontal = final_ ? AlignHorizontalCalendarioDtFinal : AlignHorizontalCalendarioDtInicial;
    const TEnumAlinhamento vertical = final_ ? AlignVerticalCalendarioDtFinal : AlignVerticalCalendarioDtInicial;
    m_largura = final_ ? LarguraDataFinal : LarguraDataInicial;
    setFixedSize(m_largura, AlturaAberto);
    const int direita = panControleVisualizacaoCalendario->width() - Calendario->width();
    // 130 is the left edge of the end edit in frame coordinates, 5 + 125. Right alignment ends the
    // calendar at x = 240, the panel's width, for both dates.
    int x = horizontal == TEnumAlinhamento::eaRight ? direita : (final_ ? 130 : 2);
    const QLineEdit* edit = final_ ? edtDataFim : edtDataIni;
    const int topoEdit = edit->y() + PosicaoPainel.y();
    // Below, the calendar starts 2 pixels under the edits, whose bottom is at 2 + 18 + 22 = 42.
    const int y = vertical == TEnumAlinhamento::eaTop ? topoEdit - Calendario->height() - 2 : 44;
    Calendario->move(x, y);
    Calendario->raise();
    panControleVisualizacaoCalendario->move(PosicaoPainel);
    raise();
}

void TframePeriodo::DataEscolhida(const QDate& data)
{
    // Null until a calendar has been opened for one of the edits.
    if (UltimoEditAtivo)
        EscreveDataNoEdit(UltimoEditAtivo, data);
    FechaCalendario();
}

bool TframePeriodo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edtDataIni || objeto == edtDataFim)
        return TrataEventoEditData(static_cast<QLineEdit*>(objeto), evento);
    return Frame::eventFilter(objeto, evento);
}

void TframePeriodo::mouseMoveEvent(QMouseEvent* evento)
{
    // The panel itself counts as a child, so the gaps between its controls keep the calendar open.
    // With the calendar below, (100, 10) lies on the panel and changes nothing, while (247, 10) is
    // bare frame and closes it.
    if (CalendarioAberto() && !childAt(evento->position().toPoint()))
        FechaCalendario();
    Frame::mouseMoveEvent(evento);
}

void TframePeriodo::showEvent(QShowEvent* evento)
{
    imgDataIni->SetBitmap(ImagemCalendario());
    imgDataFim->SetBitmap(ImagemCalendario());
    Frame::showEvent(evento);
}
