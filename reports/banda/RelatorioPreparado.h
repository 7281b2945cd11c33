#pragma once

#include "ExpressoesRelatorio.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// A laid-out report: every page with the boxes at their places on the paper, in
// millimetres from the paper's top left corner. Texts are already broken into lines; only
// the page number and the page count are filled in when a page is drawn.
struct LinhaPreparada {
    QPointF origem;  // start of the baseline
    QString texto;
};

struct ItemPagina {
    enum class Tipo { Retangulo, Texto, TextoPaginado, Linha, Imagem };
    Tipo tipo = Tipo::Texto;
    QRectF retangulo;         // the box (the text's inner box for TextoPaginado)
    int fonte = -1;           // into RelatorioPreparado::fontes
    QColor cor = Qt::black;
    QColor fundo;             // Retangulo: fill, when valid
    double espessura = 0;     // Retangulo: frame (0: none); Linha: pen
    std::vector<LinhaPreparada> linhas;  // Texto
    std::vector<PecaModelo> pecas;       // TextoPaginado: literals, page number and count
    Qt::Alignment alinhamento;           // TextoPaginado
    double ascendente = 0;               // TextoPaginado: baseline below the box's top
    QImage imagem;                       // Imagem, drawn into retangulo
};

struct PaginaPreparada {
    std::vector<ItemPagina> itens;
    // The paper of the page: that of the report it belongs to (a report and its
    // continuations may differ).
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QSizeF tamanhoMm;
};

struct RelatorioPreparado {
    // The paper of the first page.
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QSizeF tamanhoMm;
    QPageLayout layout;
    std::vector<QFont> fontes;
    std::vector<PaginaPreparada> paginas;

    int QuantidadePaginas() const { return static_cast<int>(paginas.size()); }
    // The paper of page `pagina` (from 0), in millimetres, and its layout for a device.
    QSizeF TamanhoPaginaMm(int pagina) const;
    QPageLayout LayoutPagina(int pagina) const;
    // The pages of `outro` after these, its fonts taken over.
    void Acrescenta(RelatorioPreparado outro);
    // The text of a TextoPaginado item on page `pagina` (from 0).
    static QString TextoPaginado(const ItemPagina& item, int pagina, int total);
};
