#pragma once

#include "reports/banda/RelatorioPreparado.h"

#include <QScrollArea>

class QLabel;

// The preview: one page of a laid-out report at a zoom, on grey, scrolled when larger
// than the view. Zoom 1 shows the paper at its size on a 96 dpi screen.
class VisaoPaginas : public QScrollArea {
    Q_OBJECT
public:
    explicit VisaoPaginas(QWidget* parent = nullptr);

    // The pages to show (not owned; kept alive by the caller); shows the first.
    void DefinePaginas(const RelatorioPreparado* paginas);
    int QuantidadePaginas() const;
    // The page shown, from 1.
    int Pagina() const { return m_pagina; }
    // Shows a page (clamped to the pages there are).
    void MostraPagina(int pagina);
    double Zoom() const { return m_zoom; }
    // From 0.1 to 5.
    void DefineZoom(double zoom);

signals:
    void PaginaAlterada(int pagina);

private:
    void Atualiza();

    const RelatorioPreparado* m_paginas = nullptr;
    QLabel* m_folha = nullptr;
    int m_pagina = 1;
    double m_zoom = 1.0;
};
