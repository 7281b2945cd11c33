/*
 * Draws the program's icons, menu tiles, backgrounds, flags and animal scenes at the size asked
 * for, the images of TListaImagens from the Itens table. Its Bitmap takes in what was prepared in
 * the background, looks in the cache and otherwise draws on the spot through Constroi. Background
 * work produces only QImage; the conversion to QPixmap and the cache stay with the calling thread.
 * TListaFundo instead keeps at most one prepared scene and no cache. Each list has one
 * std::future, which its destructor waits for.
 */
#include "TListaImagens.h"

#include "ContextoPrograma.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// Q_INIT_RESOURCE must be used outside any namespace: the resource of a static library
// is otherwise dropped by the linker.
void InicializaRecursosInterface()
{
    // Both the TListaImagens constructor and CarregaEstiloTelas call this, in either order; the
    // flag makes the later call do nothing.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    Q_INIT_RESOURCE(interface);
}


namespace {

// The colours are written AARRGGBB with full alpha, since QColor::fromRgba reads the alpha too:
// 0x00005673 would be invisible.
constexpr QRgb Branco = 0xFFFFFFFF;
constexpr QRgb Escuro = 0xFF2E3436;
constexpr QRgb Teal = 0xFF005673;
constexpr QRgb Vermelho = 0xFFD32F2F;
constexpr QRgb Amarelo = 0xFFF2B600;
constexpr QRgb Verde = 0xFF2E8B3A;
constexpr QRgb Azul = 0xFF1F6FB2;

enum class Tipo {
    Icone,    // a tinted icon of the resource
    Mosaico,  // a menu picture: a rounded tile with a white icon
    Vaca,     // a cow's head, tinted
    Fundo,    // the main window's background
    Logo,     // the program's title
    Bandeira, // a language flag (parametro: 0 pt, 1 en, 2 es)
    Numero,   // a round badge with a digit (parametro)
    Aguarde,  // the wait picture
};

struct Item {
    // Not a key: "Item 33" stands twice in the table, so pictures are asked for by index.
    const char* nome;
    Tipo tipo;
    const char* icone; // file of the resource, without folder and extension
    // Used by icons, cow's heads, logos and number badges; the other kinds paint in fixed colours
    // and ignore it.
    QRgb cor;
    // Its meaning depends on tipo: the language of a flag, the digit of a badge, 1 for the
    // see-through background, 2 for horns on a tile without an icon. The other kinds ignore it.
    int parametro;
};

// Index -> item: the order is the original image list's and must not change.
const Item Itens[TListaImagens::Quantidade] = {
    {"Item 22", Tipo::Icone, "emblem-default", Teal, 0},                 // 0
    {"Item 23", Tipo::Icone, "emblem-documents", Teal, 0},               // 1
    {"Busca_claro_64", Tipo::Icone, "edit-find", Branco, 0},             // 2
    {"Sair_claro_64", Tipo::Icone, "application-exit", Branco, 0},       // 3
    {"Busca_claro", Tipo::Icone, "edit-find", Branco, 0},                // 4
    {"Voltar_claro", Tipo::Icone, "go-previous", Branco, 0},             // 5
    {"Incluir_claro", Tipo::Icone, "list-add", Branco, 0},               // 6
    {"Gravar_claro", Tipo::Icone, "document-save", Branco, 0},           // 7
    {"Excluir_claro", Tipo::Icone, "edit-delete", Branco, 0},            // 8
    {"Anterior_claro", Tipo::Icone, "go-previous", Branco, 0},           // 9
    {"Proximo_claro", Tipo::Icone, "go-next", Branco, 0},                // 10
    {"Menor_claro", Tipo::Icone, "list-remove", Branco, 0},              // 11
    {"aguarde5_200_200", Tipo::Aguarde, nullptr, Teal, 0},               // 12
    {"Imprimir_claro", Tipo::Icone, "document-print", Branco, 0},        // 13
    {"Exportar_claro", Tipo::Icone, "document-send", Branco, 0},         // 14
    {"pdf_16x16", Tipo::Icone, "x-office-document", Vermelho, 0},        // 15
    {"Csv_16x16", Tipo::Icone, "x-office-spreadsheet", Verde, 0},        // 16
    {"fundo", Tipo::Fundo, nullptr, Teal, 0},                            // 17
    {"Item 39", Tipo::Icone, "window-close", Branco, 0},                 // 18
    {"ImagemConfiguracoes", Tipo::Mosaico, "preferences-system", Teal, 0}, // 19
    {"Item 8", Tipo::Mosaico, "emblem-synchronizing", Teal, 0},          // 20
    {"ImagemBAckup", Tipo::Mosaico, "drive-harddisk", Teal, 0},          // 21
    {"Restaurar_backup", Tipo::Mosaico, "document-revert", Teal, 0},     // 22
    {"Item 11", Tipo::Mosaico, nullptr, Teal, 1},                        // 23 cows
    {"Item 12", Tipo::Mosaico, "system-users", Teal, 0},                 // 24
    {"Item 13", Tipo::Mosaico, "emblem-documents", Teal, 0},             // 25
    {"Item 14", Tipo::Mosaico, "preferences-color", Teal, 0},            // 26
    {"Item 15", Tipo::Mosaico, "applications-science", Teal, 0},         // 27
    {"Item 16", Tipo::Mosaico, "mark-location", Teal, 0},                // 28
    {"Item 17", Tipo::Mosaico, "x-office-calendar", Teal, 0},            // 29
    {"Item 18", Tipo::Mosaico, "emblem-documents", Teal, 0},             // 30
    {"Ok_resumo_de_atividades", Tipo::Mosaico, "x-office-presentation", Teal, 0}, // 31
    {"ok_resumos_de_dgs", Tipo::Mosaico, "x-office-spreadsheet", Teal, 0}, // 32
    {"Item 21", Tipo::Icone, "emblem-ok", Teal, 0},                      // 33
    {"Item 4", Tipo::Bandeira, nullptr, 0, 0},                           // 34 Portuguese
    {"Item 5", Tipo::Bandeira, nullptr, 0, 1},                           // 35 English
    {"Item 6", Tipo::Bandeira, nullptr, 0, 2},                           // 36 Spanish
    {"Logo_com_fundo_transparente", Tipo::Logo, nullptr, Teal, 0},       // 37
    {"Busca", Tipo::Icone, "edit-find", Escuro, 0},                      // 38
    {"sair", Tipo::Icone, "system-log-out", Branco, 0},                  // 39
    {"calendar_opcao5", Tipo::Icone, "x-office-calendar", Teal, 0},      // 40
    {"Item 24", Tipo::Icone, "emblem-default", Teal, 0},                 // 41
    {"Item 25", Tipo::Icone, "emblem-default", Teal, 0},                 // 42
    {"Item 26", Tipo::Icone, "emblem-default", Teal, 0},                 // 43
    {"Item 27", Tipo::Icone, "emblem-default", Teal, 0},                 // 44
    {"Item 28", Tipo::Icone, "emblem-default", Teal, 0},                 // 45
    {"Item 29", Tipo::Icone, "emblem-default", Teal, 0},                 // 46
    {"Item 30", Tipo::Icone, "x-office-calendar", Branco, 0},            // 47
    {"Item 31", Tipo::Icone, "emblem-documents", Branco, 0},             // 48
    {"Item 32", Tipo::Icone, "emblem-default", Teal, 0},                 // 49
    {"Item 33", Tipo::Icone, "emblem-default", Teal, 0},                 // 50
    {"Item 33", Tipo::Icone, "emblem-default", Teal, 0},                 // 51
    {"lapis_claro_16x16", Tipo::Icone, "document-edit", Branco, 0},      // 52
    {"Seta_Baixo_16x16", Tipo::Icone, "pan-down", Escuro, 0},            // 53
    {"Item 34", Tipo::Icone, "list-remove", Teal, 0},                    // 54
    {"Item 37", Tipo::Icone, "list-add", Teal, 0},                       // 55
    {"Executar16X16", Tipo::Icone, "media-playback-start", Branco, 0},   // 56
    {"Configuracoes16x16", Tipo::Icone, "preferences-system", Branco, 0}, // 57
    {"Relatorio16X16", Tipo::Icone, "x-office-document", Branco, 0},     // 58
    {"Relatorio16x16_Escuro", Tipo::Icone, "x-office-document", Teal, 0}, // 59
    {"Executar16x16_Escuro", Tipo::Icone, "media-playback-start", Teal, 0}, // 60
    {"AlertaVermelho16x16", Tipo::Icone, "dialog-error", Vermelho, 0},   // 61
    {"AlertaAmarelo16x16", Tipo::Icone, "dialog-warning", Amarelo, 0},   // 62
    {"ImagemOk16x16", Tipo::Icone, "emblem-ok", Verde, 0},               // 63
    {"Matriz16x16", Tipo::Vaca, nullptr, Teal, 0},                       // 64
    {"Semen16x16", Tipo::Icone, "applications-science", Teal, 0},        // 65
    {"Interrogacao16x16", Tipo::Icone, "dialog-question", Azul, 0},      // 66
    {"Cadeado16x16", Tipo::Icone, "changes-prevent", Escuro, 0},         // 67
    {"Entrar", Tipo::Icone, "go-next", Branco, 0},                       // 68
    {"Sincronizar16x16", Tipo::Icone, "emblem-synchronizing", Branco, 0}, // 69
    {"fundo_menor_transparente2", Tipo::Fundo, nullptr, Teal, 1},        // 70
    {"1", Tipo::Numero, nullptr, Teal, 1},                               // 71
    {"Icone2DG", Tipo::Numero, nullptr, Teal, 2},                        // 72
    {"Icone3DG", Tipo::Numero, nullptr, Teal, 3},                        // 73
    {"Icone4DG", Tipo::Numero, nullptr, Teal, 4},                        // 74
    {"Icone5DG", Tipo::Numero, nullptr, Teal, 5},                        // 75
    {"Icone6DG", Tipo::Numero, nullptr, Teal, 6},                        // 76
    {"Icone7DG", Tipo::Numero, nullptr, Teal, 7},                        // 77
    {"Icone8DG", Tipo::Numero, nullptr, Teal, 8},                        // 78
    {"Icone9DG", Tipo::Numero, nullptr, Teal, 9},                        // 79
    {"ImagemBluetooth", Tipo::Icone, "bluetooth", Azul, 0},              // 80
    {"ImagemConfig2", Tipo::Icone, "preferences-other", Teal, 0},        // 81
    {"ImagemLupa", Tipo::Icone, "edit-find", Teal, 0},                   // 82
    {"Config2_32x32", Tipo::Icone, "preferences-system", Branco, 0},     // 83
    {"ResumoIATF16X16", Tipo::Icone, "x-office-presentation", Teal, 0},  // 84
    {"ResumoDG16X16", Tipo::Icone, "x-office-spreadsheet", Teal, 0},     // 85
    {"IAs_convencionais", Tipo::Mosaico, "applications-science", Teal, 0}, // 86
    {"IaConvencional16x16", Tipo::Icone, "applications-science", Branco, 0}, // 87
    {"IATFsPorMatriz", Tipo::Mosaico, "x-office-calendar", Teal, 0},     // 88
    {"IATFsPorMatriz16x16", Tipo::Icone, "x-office-calendar", Branco, 0}, // 89
    {"Backup16x16", Tipo::Icone, "drive-harddisk", Branco, 0},           // 90
    {"Restore16x16", Tipo::Icone, "document-revert", Branco, 0},         // 91
    {"ModeloManejo16x16", Tipo::Icone, "x-office-calendar", Branco, 0},  // 92
    {"ResumoAnimalAzul16x16", Tipo::Vaca, nullptr, Azul, 0},             // 93
    {"ResumoAnimalBranco16x16", Tipo::Vaca, nullptr, Branco, 0},         // 94
    {"ResumoAnimalAzul32x32", Tipo::Vaca, nullptr, Azul, 0},             // 95
    {"ResumoAnimalBranco32x32", Tipo::Vaca, nullptr, Branco, 0},         // 96
    {"SelecionarPasta32x32", Tipo::Icone, "folder-open", Branco, 0},     // 97
    {"xls_16x16", Tipo::Icone, "x-office-spreadsheet", Verde, 0},        // 98
    {"ImagemBovitrakWeb", Tipo::Mosaico, "web-browser", Teal, 0},        // 99
    {"ImagemDgComConfirmacoes", Tipo::Icone, "emblem-ok", Verde, 0},     // 100
    {"ImagemDgSemConfirmacoes", Tipo::Icone, "dialog-question", Amarelo, 0}, // 101
    {"ImagemDgSemConfirmacoesAzul", Tipo::Icone, "dialog-question", Azul, 0}, // 102
    {"ImagemVacaRefugo16x16", Tipo::Vaca, nullptr, Vermelho, 0},         // 103
    {"Ok_coleta_de_dados", Tipo::Mosaico, "document-edit", Teal, 0},     // 104
    {"logoDesktop", Tipo::Logo, nullptr, Branco, 1},                     // 105
    {"Reprodutores_menor", Tipo::Mosaico, nullptr, Teal, 2},             // 106 bulls
    {"Estoque", Tipo::Mosaico, "package-x-generic", Teal, 0},            // 107
};

// The pictures are drawn on images, which any thread may paint (pixmaps belong to the
// user-interface thread).
QImage ImagemVazia(const QSize& tamanho)
{
    QImage p(tamanho, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill they would show wherever nothing
    // is drawn.
    p.fill(Qt::transparent);
    return p;
}

// An icon of the resource painted in one colour, scaled into `area`.
void DesenhaIcone(QPainter& pintor, const QString& arquivo, const QRectF& area, QRgb cor)
{
    QImage origem(QStringLiteral(":/interface/imagens/%1.png").arg(arquivo));
    // A missing file draws nothing, so an icon comes out transparent and a menu tile without its
    // picture.
    if (origem.isNull())
        return;
    // QPainter cannot paint on an indexed image, which a PNG may load as, and the tint below needs
    // an alpha channel.
    origem = origem.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // This painter ends with its block, so the tint is finished before origem is drawn onto
        // the target.
        QPainter tinta(&origem);
        // SourceIn keeps the alpha of the icon and replaces its colour: a half-transparent edge
        // pixel stays half transparent, now in `cor`.
        tinta.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinta.fillRect(origem.rect(), QColor::fromRgba(cor));
    }
    // The icon goes into a centred square: in an area of 100 x 40 the side is 40 and the square
    // starts 30 from the left.
    const qreal lado = qMin(area.width(), area.height());
    const QRectF alvo(area.center().x() - lado / 2, area.center().y() - lado / 2, lado, lado);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawImage(alvo, origem);
}

// A cow's head seen from the front, filling `area`; `touro` gives it horns.
void DesenhaCabecaBovino(QPainter& pintor, const QRectF& area, QColor cor, bool touro)
{
    // Points are given in units of the shorter side, measured from the centre, and stay between
    // -0.5 and 0.5. In an area of 200 x 100, P(0.5, -0.5) lies 50 to the right of the middle and
    // 50 above it.
    const qreal l = qMin(area.width(), area.height());
    const QPointF c = area.center();
    auto P = [&](qreal x, qreal y) { return QPointF(c.x() + x * l, c.y() + y * l); };
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);

    QPainterPath chifres;
    if (touro) {
        chifres.moveTo(P(-0.18, -0.22));
        chifres.cubicTo(P(-0.40, -0.26), P(-0.48, -0.40), P(-0.44, -0.50));
        chifres.cubicTo(P(-0.36, -0.38), P(-0.26, -0.34), P(-0.14, -0.32));
        chifres.closeSubpath();
        chifres.moveTo(P(0.18, -0.22));
        chifres.cubicTo(P(0.40, -0.26), P(0.48, -0.40), P(0.44, -0.50));
        chifres.cubicTo(P(0.36, -0.38), P(0.26, -0.34), P(0.14, -0.32));
        chifres.closeSubpath();
    } else {
        chifres.addEllipse(QRectF(P(-0.24, -0.40), P(-0.16, -0.26)));
        chifres.addEllipse(QRectF(P(0.16, -0.40), P(0.24, -0.26)));
    }
    pintor.drawPath(chifres);

    QPainterPath orelhas;
    orelhas.addEllipse(QRectF(P(-0.48, -0.24), P(-0.18, -0.10)));
    orelhas.addEllipse(QRectF(P(0.18, -0.24), P(0.48, -0.10)));
    pintor.drawPath(orelhas);

    QPainterPath cabeca;
    cabeca.moveTo(P(-0.22, -0.30));
    cabeca.cubicTo(P(-0.05, -0.36), P(0.05, -0.36), P(0.22, -0.30));
    cabeca.cubicTo(P(0.24, -0.05), P(0.20, 0.15), P(0.18, 0.25));
    cabeca.lineTo(P(-0.18, 0.25));
    cabeca.cubicTo(P(-0.20, 0.15), P(-0.24, -0.05), P(-0.22, -0.30));
    pintor.drawPath(cabeca);
    pintor.drawEllipse(QRectF(P(-0.22, 0.12), P(0.22, 0.44)));

    // Eyes and nostrils cut out of the shape.
    pintor.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // With DestinationOut only the alpha of the brush counts, so it must be opaque; the black
    // itself is never seen.
    pintor.setBrush(Qt::black);
    pintor.drawEllipse(QRectF(P(-0.13, -0.12), P(-0.06, -0.05)));
    pintor.drawEllipse(QRectF(P(0.06, -0.12), P(0.13, -0.05)));
    pintor.drawEllipse(QRectF(P(-0.12, 0.26), P(-0.05, 0.34)));
    pintor.drawEllipse(QRectF(P(0.05, 0.26), P(0.12, 0.34)));
    // The painter belongs to the caller, so the normal mode is put back. Otherwise the title that
    // Logo draws after the head would erase pixels instead of painting them.
    pintor.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage Mosaico(const Item& item, const QSize& tamanho)
{
    QImage p = ImagemVazia(tamanho);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The outline is 1 wide and lies half outside the rectangle's edge; the inset of one pixel
    // keeps it from being cut off.
    const QRectF r = QRectF(p.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient degrade(r.topLeft(), r.bottomLeft());
    degrade.setColorAt(0, QColor(0x1A, 0x86, 0xA6));
    degrade.setColorAt(1, QColor(0x00, 0x46, 0x5D));
    pintor.setBrush(degrade);
    pintor.setPen(QPen(QColor(255, 255, 255, 90), 1));
    const qreal raio = qMin(r.width(), r.height()) * 0.10;
    pintor.drawRoundedRect(r, raio, raio);

    // The icon sits in the upper part (the caption is laid over the lower part); on a
    // wide tile it sits on the left.
    QRectF areaIcone;
    // The tests use the inner rectangle. A tile of 200 x 100 gives 198 x 98, wider than 98 * 1.6 =
    // 156.8, so the icon takes a square of about 61 on the left. 80 x 60 gives 78 x 58, not wide
    // but under 70 high, so the icon gets 42% of the height. 150 x 150 gets 55%.
    if (r.width() > r.height() * 1.6)
        areaIcone = QRectF(r.left() + r.height() * 0.15, r.top() + r.height() * 0.12, r.height() * 0.62,
                           r.height() * 0.62);
    else if (r.height() < 70)
        areaIcone = QRectF(r.left(), r.top() + r.height() * 0.06, r.width(), r.height() * 0.42);
    else
        areaIcone = QRectF(r.left(), r.top() + r.height() * 0.10, r.width(), r.height() * 0.55);
    // In the table only the tiles 23 and 106 have no icon: parametro 1 draws a head without horns,
    // 2 one with them.
    if (item.icone)
        DesenhaIcone(pintor, QString::fromLatin1(item.icone), areaIcone, Branco);
    else
        DesenhaCabecaBovino(pintor, areaIcone, Qt::white, item.parametro == 2);
    return p;
}

QImage Fundo(const QSize& tamanho, bool menor)
{
    // The full background covers each pixel and needs no alpha channel. The `menor` form starts
    // transparent and lays thin tints over it, so what lies behind shows through.
    QImage p(tamanho, menor ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    p.fill(menor ? QColor(Qt::transparent) : QColor(0x00, 0x56, 0x73));
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF r(p.rect());
    // The light is centred across, 35% down, with a radius of 65% of the width: for 1000 x 600 the
    // centre is (500, 210) and the radius 650. Beyond the radius the last colour continues.
    QRadialGradient luz(r.center().x(), r.height() * 0.35, r.width() * 0.65);
    luz.setColorAt(0, QColor(0x1F, 0x8C, 0xAB, menor ? 90 : 255));
    luz.setColorAt(1, QColor(0x00, 0x3E, 0x53, menor ? 0 : 255));
    pintor.fillRect(r, luz);
    // A rolling horizon of pasture at the foot.
    QPainterPath pasto;
    pasto.moveTo(0, r.height() * 0.80);
    pasto.cubicTo(r.width() * 0.30, r.height() * 0.72, r.width() * 0.60, r.height() * 0.86, r.width(),
                  r.height() * 0.76);
    pasto.lineTo(r.width(), r.height());
    pasto.lineTo(0, r.height());
    pasto.closeSubpath();
    pintor.fillPath(pasto, QColor(0x00, 0x33, 0x45, menor ? 60 : 200));
    return p;
}

QImage Logo(const QSize& tamanho, QRgb cor)
{
    QImage p = ImagemVazia(tamanho);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(p.rect());
    // The head takes a square as high as the logo and the title begins 1.1 heights from the left:
    // 300 x 60 leaves 300 - 66 = 234 for the text.
    const qreal lado = r.height();
    DesenhaCabecaBovino(pintor, QRectF(r.left(), r.top(), lado, lado), QColor::fromRgba(cor), true);
    const QString titulo = QStringLiteral("Harvoli IATF");
    const QRectF areaTexto = r.adjusted(lado * 1.1, 0, 0, 0);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setBold(true);
    // The title starts at 55% of the height, 33 pixels for a logo 60 high, and shrinks one pixel
    // at a time until it fits. It stops at 8 even if still too wide, so the loop ends on the
    // narrowest logo.
    int pixels = qMax(8, int(lado * 0.55));
    fonte.setPixelSize(pixels);
    while (pixels > 8 && QFontMetricsF(fonte).horizontalAdvance(titulo) > areaTexto.width())
        fonte.setPixelSize(--pixels);
    pintor.setFont(fonte);
    pintor.setPen(QColor::fromRgba(cor));
    pintor.drawText(areaTexto, Qt::AlignVCenter | Qt::AlignLeft, titulo);
    return p;
}

QImage Bandeira(const QSize& tamanho, int idioma)
{
    QImage p = ImagemVazia(tamanho);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const qreal l = tamanho.width();
    // The flag is 70% as high as the picture and centred in it: at 32 x 32 it is 22.4 high and
    // starts at 4.8.
    const qreal a = tamanho.height() * 0.7;
    const QRectF r(0, (tamanho.height() - a) / 2, l, a);
    QPainterPath moldura;
    moldura.addRoundedRect(r, l * 0.08, l * 0.08);
    // Set before the colours are laid on: they fill the whole rectangle, and the clip gives them
    // rounded corners.
    pintor.setClipPath(moldura);
    switch (idioma) {
    case 0: { // Brazil
        pintor.fillRect(r, QColor(0x00, 0x9B, 0x3A));
        QPolygonF losango{{r.left() + l * 0.08, r.center().y()},
                          {r.center().x(), r.top() + a * 0.10},
                          {r.right() - l * 0.08, r.center().y()},
                          {r.center().x(), r.bottom() - a * 0.10}};
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0xFE, 0xDF, 0x00));
        pintor.drawPolygon(losango);
        pintor.setBrush(QColor(0x00, 0x27, 0x76));
        pintor.drawEllipse(r.center(), a * 0.26, a * 0.26);
        break;
    }
    case 1: { // United Kingdom
        pintor.fillRect(r, QColor(0x01, 0x21, 0x69));
        // The order matters, as each narrower red lies over a wider white. For a flag 100 high the
        // diagonals are 22 and 8 wide and the upright cross 34 and 20, which leaves 7 of white on
        // each side of both.
        pintor.setPen(QPen(Qt::white, a * 0.22));
        pintor.drawLine(r.topLeft(), r.bottomRight());
        pintor.drawLine(r.bottomLeft(), r.topRight());
        pintor.setPen(QPen(QColor(0xC8, 0x10, 0x2E), a * 0.08));
        pintor.drawLine(r.topLeft(), r.bottomRight());
        pintor.drawLine(r.bottomLeft(), r.topRight());
        pintor.fillRect(QRectF(r.center().x() - a * 0.17, r.top(), a * 0.34, a), Qt::white);
        pintor.fillRect(QRectF(r.left(), r.center().y() - a * 0.17, l, a * 0.34), Qt::white);
        pintor.fillRect(QRectF(r.center().x() - a * 0.10, r.top(), a * 0.20, a), QColor(0xC8, 0x10, 0x2E));
        pintor.fillRect(QRectF(r.left(), r.center().y() - a * 0.10, l, a * 0.20), QColor(0xC8, 0x10, 0x2E));
        break;
    }
    // Takes 2 and any other value; the yellow band is the middle half of the height.
    default: // Spain
        pintor.fillRect(r, QColor(0xAA, 0x15, 0x1B));
        pintor.fillRect(QRectF(r.left(), r.top() + a * 0.25, l, a * 0.5), QColor(0xF1, 0xBF, 0x00));
        break;
    }
    // The clip is lifted before the outline is drawn, because half of the line's width lies
    // outside the clip path and would be lost.
    pintor.setClipping(false);
    pintor.setPen(QPen(QColor(255, 255, 255, 160), 1));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawPath(moldura);
    return p;
}

QImage Numero(const QSize& tamanho, int numero, QRgb cor)
{
    QImage p = ImagemVazia(tamanho);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(p.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor::fromRgba(cor));
    pintor.drawEllipse(r);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setBold(true);
    // The digit takes 70% of the badge's height, but at least 6 pixels: a picture 16 high leaves
    // 15 after the inset, and int(10.5) gives 10.
    fonte.setPixelSize(qMax(6, int(r.height() * 0.7)));
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(r, Qt::AlignCenter, QString::number(numero));
    return p;
}

QImage Aguarde(const QSize& tamanho)
{
    QImage p = ImagemVazia(tamanho);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(p.rect()).adjusted(4, 4, -4, -4);
    // Twelve bars 30 degrees apart go once round the circle, clockwise from the top. Their alpha
    // climbs from 40 to 40 + 11 * 18 = 238; more bars or a bigger step must keep it within 255.
    for (int i = 0; i < 12; ++i) {
        // Each bar starts again from the unmoved painter; without save and restore the shifts and
        // angles would add up.
        pintor.save();
        pintor.translate(r.center());
        pintor.rotate(i * 30.0);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0x00, 0x56, 0x73, 40 + i * 18));
        const qreal raio = qMin(r.width(), r.height()) / 2;
        // The bar reaches from the full radius down to 0.64 of it, which leaves the middle of the
        // wheel open.
        pintor.drawRoundedRect(QRectF(-raio * 0.08, -raio, raio * 0.16, raio * 0.36), raio * 0.06, raio * 0.06);
        pintor.restore();
    }
    return p;
}

// Turns a table row into a picture by its kind. It runs on the calling thread from Bitmap and on a
// worker from PreparaEmSegundoPlano, so neither it nor what it calls may touch a QPixmap, the
// cache or other shared state that changes.
QImage Constroi(const Item& item, const QSize& tamanho)
{
    switch (item.tipo) {
    case Tipo::Icone: {
        QImage p = ImagemVazia(tamanho);
        QPainter pintor(&p);
        DesenhaIcone(pintor, QString::fromLatin1(item.icone), QRectF(p.rect()), item.cor);
        return p;
    }
    case Tipo::Mosaico: return Mosaico(item, tamanho);
    case Tipo::Vaca: {
        QImage p = ImagemVazia(tamanho);
        QPainter pintor(&p);
        DesenhaCabecaBovino(pintor, QRectF(p.rect()), QColor::fromRgba(item.cor), false);
        return p;
    }
    case Tipo::Fundo: return Fundo(tamanho, item.parametro == 1);
    case Tipo::Logo: return Logo(tamanho, item.cor);
    case Tipo::Bandeira: return Bandeira(tamanho, item.parametro);
    case Tipo::Numero: return Numero(tamanho, item.parametro, item.cor);
    case Tipo::Aguarde: return Aguarde(tamanho);
    }
    // Reached only by a value outside the enum. As the switch has no default, a compiler can warn
    // about a kind left out of it.
    return {};
}

// A zebu seen from the side (hump and dewlap), facing right unless `espelhado`, filling
// the width of `area`; a bull is heavier and carries horns.
void DesenhaBovinoPerfil(QPainter& pintor, const QRectF& area, QColor cor, bool touro, bool espelhado)
{
    // A scene draws several animals with one painter; save and restore keep one animal's shift and
    // mirroring from reaching the next.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(area.topLeft());
    if (espelhado) {
        // The origin moves to the right edge before x is reversed: with a width of 100, x = 90
        // lands on 100 - 90 = 10, still inside the area. In the other order the animal would fall
        // outside, on the left.
        pintor.translate(area.width(), 0);
        pintor.scale(-1, 1);
    }
    const qreal l = area.width();
    // Here points start at the top left corner, not at the centre as in DesenhaCabecaBovino. Both
    // axes use the width, which keeps the proportions whatever the height of the area: with a
    // width of 200 the hooves end at 0.82 * 200 = 164.
    auto P = [l](qreal x, qreal y) { return QPointF(x * l, y * l); };
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);

    QPainterPath corpo;
    // A bull's belly hangs to 0.60 instead of 0.56, and its hump below rises to 0.10 instead of
    // 0.13.
    corpo.addEllipse(QRectF(P(0.16, 0.20), P(0.80, touro ? 0.60 : 0.56)));
    corpo.addEllipse(QRectF(P(0.56, touro ? 0.10 : 0.13), P(0.72, 0.34))); // hump
    // neck and head
    QPainterPath cabeca;
    cabeca.moveTo(P(0.70, 0.22));
    cabeca.cubicTo(P(0.80, 0.18), P(0.86, 0.20), P(0.90, 0.24));
    cabeca.lineTo(P(0.99, 0.40));
    cabeca.cubicTo(P(1.00, 0.45), P(0.96, 0.47), P(0.93, 0.45));
    cabeca.lineTo(P(0.84, 0.40));
    cabeca.cubicTo(P(0.82, 0.50), P(0.78, 0.56), P(0.72, 0.54)); // dewlap
    cabeca.closeSubpath();
    corpo.addPath(cabeca);
    corpo.addEllipse(QRectF(P(0.84, 0.20), P(0.93, 0.25))); // ear
    // legs with hooves
    for (qreal x : {0.24, 0.33, 0.62, 0.71})
        corpo.addRoundedRect(QRectF(P(x, 0.46), P(x + 0.055, 0.82)), l * 0.012, l * 0.012);
    // tail
    QPainterPath cauda;
    cauda.moveTo(P(0.17, 0.28));
    cauda.cubicTo(P(0.11, 0.36), P(0.12, 0.52), P(0.13, 0.64));
    cauda.lineTo(P(0.145, 0.64));
    cauda.cubicTo(P(0.14, 0.50), P(0.14, 0.38), P(0.19, 0.31));
    cauda.closeSubpath();
    cauda.addEllipse(QRectF(P(0.115, 0.62), P(0.16, 0.70)));
    corpo.addPath(cauda);
    if (touro) {
        QPainterPath chifre;
        chifre.moveTo(P(0.86, 0.21));
        chifre.cubicTo(P(0.86, 0.14), P(0.90, 0.11), P(0.94, 0.12));
        chifre.cubicTo(P(0.91, 0.14), P(0.89, 0.17), P(0.89, 0.22));
        chifre.closeSubpath();
        corpo.addPath(chifre);
    }
    // The parts overlap, and the default odd-even rule would leave holes where two of them cross,
    // as the hump and the back do.
    corpo.setFillRule(Qt::WindingFill);
    pintor.drawPath(corpo);
    // a lighter back and a shadow on the ground
    pintor.setBrush(QColor(0, 0, 0, 40));
    // Drawn after the body, so it also darkens the feet: the legs end at 0.82 and the ellipse
    // begins at 0.80.
    pintor.drawEllipse(QRectF(P(0.16, 0.80), P(0.84, 0.86)));
    pintor.restore();
}

// Cattle grazing on a hill, one scene per item of the animal list.
QImage CenaAnimais(int indice, const QSize& tamanho)
{
    QImage p = ImagemVazia(tamanho);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const qreal l = tamanho.width();
    const qreal a = tamanho.height();
    QPainterPath colina;
    colina.moveTo(0, a * 0.80);
    colina.cubicTo(l * 0.30, a * 0.66, l * 0.70, a * 0.70, l, a * 0.78);
    colina.lineTo(l, a);
    colina.lineTo(0, a);
    colina.closeSubpath();
    QLinearGradient pasto(0, a * 0.66, 0, a);
    pasto.setColorAt(0, QColor(0x5E, 0x9E, 0x3C, 200));
    pasto.setColorAt(1, QColor(0x2F, 0x6B, 0x2A, 120));
    pintor.fillPath(colina, pasto);

    const QColor branco(0xF2, 0xF0, 0xEA), cinza(0xB9, 0xB6, 0xAE), escuro(0x4A, 0x45, 0x40);
    // x and largura are shares of the picture's width, y of its height. In a picture of 400 x 200
    // the first animal below has its area at (8, 80) and is 184 wide.
    struct Animal { qreal x, y, largura; bool touro, espelhado; QColor cor; };
    // The order in a scene is the drawing order. In the first one the second animal begins at
    // 0.40, before the first one's area ends at 0.48, so it covers the first where they meet.
    const QList<Animal> cenas[TListaFundo::Quantidade] = {
        {{0.02, 0.40, 0.46, false, false, cinza}, {0.40, 0.30, 0.58, true, true, branco}},
        {{0.05, 0.36, 0.52, false, false, branco}, {0.50, 0.44, 0.40, false, true, escuro},
         {0.62, 0.30, 0.36, false, false, cinza}},
        {{0.04, 0.28, 0.62, true, false, branco}, {0.58, 0.46, 0.38, false, true, cinza}},
    };
    // The callers here check the index already; the clamp keeps the array access in range for a
    // new caller too, so -1 would give scene 0.
    const int cena = qBound(0, indice, TListaFundo::Quantidade - 1);
    for (const Animal& animal : cenas[cena])
        DesenhaBovinoPerfil(pintor, QRectF(l * animal.x, a * animal.y, l * animal.largura, l * animal.largura),
                            animal.cor, animal.touro, animal.espelhado);
    return p;
}

} // namespace

TListaImagens::TListaImagens() { InicializaRecursosInterface(); }

TListaImagens::~TListaImagens()
{
    // No drawing may go on once the list is gone. valid() is asked first because a future without
    // a job must not be waited on.
    if (m_preparo.valid())
        m_preparo.wait();
}

QString TListaImagens::Nome(int indice)
{
    // An index outside the table gives an empty name instead of a read beyond the array.
    if (indice < 0 || indice >= Quantidade)
        return {};
    return QString::fromLatin1(Itens[indice].nome);
}

namespace {
quint64 ChaveImagem(int indice, const QSize& tamanho)
{
    // The index sits above bit 32, the width in bits 16 to 31 and the height in bits 0 to 15:
    // index 2 at 64 x 32 gives 0x200400020. Only the low 16 bits of a side are kept, so sides must
    // stay below 65536 for keys to differ.
    return (quint64(indice) << 32) | (quint64(tamanho.width() & 0xFFFF) << 16) | quint64(tamanho.height() & 0xFFFF);
}
} // namespace

QPixmap TListaImagens::Bitmap(int indice, const QSize& tamanho) const
{
    if (indice < 0 || indice >= Quantidade || tamanho.isEmpty())
        return {};
    // Comes before the look-up, or a picture already prepared would be drawn a second time. If the
    // worker is still busy this waits for its whole batch, even when the picture asked for is not
    // in it.
    RecebePreparadas();
    const quint64 chave = ChaveImagem(indice, tamanho);
    auto it = m_cache.constFind(chave);
    if (it != m_cache.constEnd())
        return it.value();
    const QPixmap p = QPixmap::fromImage(Constroi(Itens[indice], tamanho));
    // Each size is an entry of its own, so repainting at the same size costs one look-up, while
    // resizing adds a new entry for each size.
    m_cache.insert(chave, p);
    return p;
}

void TListaImagens::PreparaEmSegundoPlano(const QList<std::pair<int, QSize>>& itens)
{
    // Takes in the earlier batch first: a new future assigned over it would lose its pictures. The
    // filter below can then also skip what that batch made.
    RecebePreparadas();
    QList<std::pair<int, QSize>> pedidos;
    // The cache is consulted here because the worker must not touch it. A request given twice in
    // `itens` is drawn twice, and RecebePreparadas keeps the first.
    for (const auto& [indice, tamanho] : itens)
        if (indice >= 0 && indice < Quantidade && !tamanho.isEmpty()
            && !m_cache.contains(ChaveImagem(indice, tamanho)))
            pedidos.append({indice, tamanho});
    if (pedidos.isEmpty())
        return;
    // The requests are copied into the lambda, since this function returns while the worker still
    // runs. With std::launch::async the drawing starts on its own thread; the default policy could
    // put it off until get().
    m_preparo = std::async(std::launch::async, [pedidos] {
        QList<std::pair<quint64, QImage>> feitas;
        for (const auto& [indice, tamanho] : pedidos)
            feitas.append({ChaveImagem(indice, tamanho), Constroi(Itens[indice], tamanho)});
        return feitas;
    });
}

void TListaImagens::RecebePreparadas() const
{
    if (!m_preparo.valid())
        return;
    // get() waits for the worker and leaves the future invalid, so a batch is taken in once. The
    // pixmaps are made here, which is why this must run on the user-interface thread.
    for (const auto& [chave, imagem] : m_preparo.get())
        if (!m_cache.contains(chave))
            m_cache.insert(chave, QPixmap::fromImage(imagem));
}

TListaFundo::~TListaFundo()
{
    if (m_preparo.valid())
        m_preparo.wait();
}

QPixmap TListaFundo::Bitmap(int indice, const QSize& tamanho) const
{
    if (indice < 0 || indice >= Quantidade || tamanho.isEmpty())
        return {};
    // A prepared scene serves a single call: get() empties the future, and a scene of another
    // index or size is dropped. After a prepared 400 x 200, a request for 401 x 200 is drawn
    // afresh.
    if (m_preparo.valid()) {
        const QImage preparada = m_preparo.get();
        if (indice == m_indicePreparado && tamanho == m_tamanhoPreparado)
            return QPixmap::fromImage(preparada);
    }
    return QPixmap::fromImage(CenaAnimais(indice, tamanho));
}

void TListaFundo::PreparaEmSegundoPlano(int indice, const QSize& tamanho)
{
    // The earlier job is waited out and its picture given up, as only one scene can be kept ready.
    if (m_preparo.valid())
        m_preparo.wait();
    if (indice < 0 || indice >= Quantidade || tamanho.isEmpty()) {
        // An invalid request also clears the earlier one, so the next Bitmap call draws directly.
        m_preparo = {};
        return;
    }
    // Bitmap compares these two with its own request; they mean something only while m_preparo is
    // valid. The worker uses its own copies.
    m_indicePreparado = indice;
    m_tamanhoPreparado = tamanho;
    m_preparo = std::async(std::launch::async, [indice, tamanho] { return CenaAnimais(indice, tamanho); });
}

// Screens that ask here share the list of the program context, and with it one cache.
TListaImagens& ListaImagensSistema() { return ContextoAtual().Imagens(); }

QString CarregaEstiloTelas()
{
    // The style may be loaded before a TListaImagens exists, so the resource is initialised here
    // as well.
    InicializaRecursosInterface();
    QFile arquivo(QStringLiteral(":/interface/estilo/bovitrak.qss"));
    // A style sheet that cannot be opened shows up only as an empty text; no error is raised.
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(arquivo.readAll());
}
