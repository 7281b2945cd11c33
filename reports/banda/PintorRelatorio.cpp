/*
 * Turns the prepared pages into painter calls. Positions stay in millimetres until an item is
 * drawn and are multiplied there by the target's pixels per millimetre. DesenhaPagina does the
 * drawing, while ImagemPagina, DesenhaEm and GravaPdf set up a device, work out the scale from its
 * resolution and hand their pages to it. The prepared report is held by reference, so it must
 * outlive the object that draws it.
 */
#include "PintorRelatorio.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

void PintorRelatorio::DesenhaPagina(QPainter& painter, int pagina, double s) const
{
    if (pagina < 0 || pagina >= m_preparado.QuantidadePaginas())
        return;
    const int total = m_preparado.QuantidadePaginas();
    auto px = [s](const QRectF& r) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); };
    // No font has index -1, so the first text of a page sets its font whatever the previous page
    // left in the painter.
    int fonteAtual = -1;
    // Pen and brush are set only when they change: every change is written to a PDF.
    QColor corAtual = Qt::black;
    double espessuraAtual = 0;
    // While this is true, corAtual and espessuraAtual describe a pen that is no longer set, so the
    // next line or text must set it again even when both values match.
    bool semCaneta = false;
    // An invalid colour stands for no fill, which agrees with the NoBrush set below. The first
    // rectangle without a background therefore changes nothing.
    QColor fundoAtual;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    auto caneta = [&](const QColor& cor, double espessura) {
        if (semCaneta || cor != corAtual || espessura != espessuraAtual) {
            painter.setPen(espessura > 0 ? QPen(cor, espessura * s) : QPen(cor));
            corAtual = cor;
            espessuraAtual = espessura;
            semCaneta = false;
        }
    };
    for (const ItemPagina& item : m_preparado.paginas[static_cast<size_t>(pagina)].itens) {
        switch (item.tipo) {
        case ItemPagina::Tipo::Retangulo:
            if (item.espessura > 0) {
                caneta(item.cor, item.espessura);
            } else if (!semCaneta) {
                painter.setPen(Qt::NoPen);
                semCaneta = true;
            }
            if (item.fundo != fundoAtual) {
                painter.setBrush(item.fundo.isValid() ? QBrush(item.fundo) : QBrush(Qt::NoBrush));
                fundoAtual = item.fundo;
            }
            painter.drawRect(px(item.retangulo));
            break;
        case ItemPagina::Tipo::Linha:
            caneta(item.cor, item.espessura);
            // The rectangle only carries the two ends of the line. Its width or height may be
            // negative, and the corners still give the right points.
            painter.drawLine(item.retangulo.topLeft() * s, item.retangulo.bottomRight() * s);
            break;
        case ItemPagina::Tipo::Imagem:
            // The picture is stretched to fill the rectangle; its own proportions are not kept
            // here.
            painter.drawImage(px(item.retangulo), item.imagem);
            break;
        case ItemPagina::Tipo::Texto:
        case ItemPagina::Tipo::TextoPaginado: {
            if (item.fonte != fonteAtual) {
                painter.setFont(m_preparado.fontes[static_cast<size_t>(item.fonte)]);
                fonteAtual = item.fonte;
            }
            // Text takes the pen's colour only; its width does not matter.
            if (semCaneta || item.cor != corAtual) {
                // The current width goes into the new pen so that espessuraAtual stays true. A
                // later line of the same colour and width can then skip setPen.
                painter.setPen(QPen(item.cor, espessuraAtual > 0 ? espessuraAtual * s : 0));
                corAtual = item.cor;
                semCaneta = false;
            }
            if (item.tipo == ItemPagina::Tipo::Texto) {
                // The origins are baseline points on the page, already broken into lines and
                // aligned, so they only need scaling.
                for (const LinhaPreparada& linha : item.linhas)
                    painter.drawText(linha.origem * s, linha.texto);
                break;
            }
            // Page number and count: measured on this device, one line.
            const QString texto = RelatorioPreparado::TextoPaginado(item, pagina, total);
            const QFontMetricsF fm(painter.font(), painter.device());
            const QRectF r = px(item.retangulo);
            const double w = fm.horizontalAdvance(texto);
            // With left 100, width 200 and a text 50 wide, x is 250 for right, 175 for centre and
            // 100 otherwise. A right-aligned text wider than its box runs out on the left.
            double x = r.left();
            if (item.alinhamento & Qt::AlignRight)
                x = r.right() - w;
            else if (item.alinhamento & Qt::AlignHCenter)
                x = r.left() + (r.width() - w) / 2;
            // drawText takes the baseline, not the top. With top 100, height 40, ascent 15 and
            // descent 5 (font height 20), y is 115 at the top, 125 centred and 135 at the bottom.
            double y = r.top() + fm.ascent();
            if (item.alinhamento & Qt::AlignVCenter)
                y = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
            else if (item.alinhamento & Qt::AlignBottom)
                y = r.bottom() - fm.descent();
            painter.drawText(QPointF(x, y), texto);
            break;
        }
        }
    }
}

QImage PintorRelatorio::ImagemPagina(int pagina, double dpi) const
{
    // At 96 dpi this is about 3.78 pixels per millimetre, so an A4 page of 210 x 297 mm becomes
    // 794 x 1123 pixels.
    const double s = dpi / 25.4;
    const QSizeF mm = m_preparado.TamanhoPaginaMm(pagina);
    const QSize tamanho(qRound(mm.width() * s), qRound(mm.height() * s));
    QImage imagem(tamanho, QImage::Format_RGB32);
    // Fonts sized in points follow the resolution of the image, so it must be set before the
    // painter starts. Otherwise the texts would not match the scaled positions.
    const int dpm = qRound(dpi / 0.0254);
    imagem.setDotsPerMeterX(dpm);
    imagem.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels, and the page items need not cover the whole paper.
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DesenhaPagina(painter, pagina, s);
    return imagem;
}

// The painter's begin opens the first page, so newPage is called from the second on. The layout of
// page 0 is not set here: the caller must have given it to the device.
void PintorRelatorio::DesenhaEm(QPagedPaintDevice& dispositivo) const
{
    QPainter painter;
    if (!painter.begin(&dispositivo))
        return;
    const double s = dispositivo.logicalDpiX() / 25.4;
    for (int i = 0; i < m_preparado.QuantidadePaginas(); ++i) {
        // The layout is changed before newPage because it applies to the page that newPage opens,
        // not to the one already drawn.
        if (i > 0) {
            // A page of a continuation may turn the paper.
            if (m_preparado.paginas[static_cast<size_t>(i)].orientacao
                != m_preparado.paginas[static_cast<size_t>(i - 1)].orientacao)
                dispositivo.setPageLayout(m_preparado.LayoutPagina(i));
            dispositivo.newPage();
        }
        DesenhaPagina(painter, i, s);
    }
    painter.end();
}

bool PintorRelatorio::GravaPdf(QIODevice& destino, const QString& titulo, QString* erro) const
{
    QPdfWriter pdf(&destino);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Bovitrak"));
    // Resolution and first layout must be in place before the painter begins, since begin opens
    // page 0 with them. At 600 dpi the scale is about 23.6 units per millimetre.
    pdf.setResolution(600);
    pdf.setPageLayout(m_preparado.LayoutPagina(0));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (erro)
            *erro = destino.errorString();
        return false;
    }
    const double s = pdf.resolution() / 25.4;
    for (int i = 0; i < m_preparado.QuantidadePaginas(); ++i) {
        if (i > 0) {
            if (m_preparado.paginas[static_cast<size_t>(i)].orientacao
                != m_preparado.paginas[static_cast<size_t>(i - 1)].orientacao)
                pdf.setPageLayout(m_preparado.LayoutPagina(i));
            pdf.newPage();
        }
        DesenhaPagina(painter, i, s);
    }
    // Ending the painter explicitly gives a result to check; left to the destructor, a failure to
    // finish the document would go unnoticed.
    if (!painter.end()) {
        if (erro)
            *erro = destino.errorString();
        return false;
    }
    return true;
}
