/*
 * Draws one page at a time as an image on a label inside a scroll area. Page and zoom requests are
 * limited to their range, and a change redraws through Atualiza. Only MostraPagina emits
 * PaginaAlterada, so after DefinePaginas the caller refreshes its own page display.
 */
#include "VisaoPaginas.h"

#include "reports/banda/PintorRelatorio.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cmath>

VisaoPaginas::VisaoPaginas(QWidget* parent)
    : QScrollArea(parent)
{
    m_folha = new QLabel(this);
    m_folha->setObjectName(QStringLiteral("Folha"));
    m_folha->setAlignment(Qt::AlignCenter);
    setWidget(m_folha);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidgetResizable(false);
}

void VisaoPaginas::DefinePaginas(const RelatorioPreparado* paginas)
{
    m_paginas = paginas;
    m_pagina = 1;
    Atualiza();
}

int VisaoPaginas::QuantidadePaginas() const
{
    return m_paginas ? m_paginas->QuantidadePaginas() : 0;
}

void VisaoPaginas::MostraPagina(int pagina)
{
    const int limitada = std::clamp(pagina, 1, std::max(1, QuantidadePaginas()));
    if (limitada == m_pagina)
        return;
    m_pagina = limitada;
    Atualiza();
    emit PaginaAlterada(m_pagina);
}

void VisaoPaginas::DefineZoom(double zoom)
{
    // Rounding to hundredths stops repeated 0.1 steps from drifting and lets the equality test
    // below work.
    zoom = std::clamp(std::round(zoom * 100.0) / 100.0, 0.1, 5.0);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Atualiza();
}

void VisaoPaginas::Atualiza()
{
    if (!m_paginas || m_paginas->QuantidadePaginas() == 0) {
        m_folha->clear();
        return;
    }
    // At zoom 1.5 and pixel ratio 2 this gives 288 dpi; the ratio set on the pixmap brings it back
    // to 144 logical dots per inch.
    const double dpi = 96.0 * m_zoom * devicePixelRatioF();
    QImage imagem = PintorRelatorio(*m_paginas).ImagemPagina(m_pagina - 1, dpi);
    QPixmap folha = QPixmap::fromImage(imagem);
    folha.setDevicePixelRatio(devicePixelRatioF());
    m_folha->setPixmap(folha);
    m_folha->resize(folha.deviceIndependentSize().toSize());
}
