#pragma once

#include "RelatorioPreparado.h"

#include <QImage>
#include <QString>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Draws the pages of a laid-out report: on a painter (preview), on any paged device
// (printer) and into a PDF.
class PintorRelatorio {
public:
    explicit PintorRelatorio(const RelatorioPreparado& preparado) : m_preparado(preparado) {}

    // Page `pagina` (from 0) with the painter's origin on the paper's top left corner,
    // `pxPorMm` device pixels to the millimetre.
    void DesenhaPagina(QPainter& painter, int pagina, double pxPorMm) const;
    // The page as a picture at `dpi`, on white.
    QImage ImagemPagina(int pagina, double dpi) const;
    // Every page, one after the other, on a device already started (a printer: full page).
    void DesenhaEm(QPagedPaintDevice& dispositivo) const;
    // The PDF of every page into the device; false with `erro` when it cannot be written.
    bool GravaPdf(QIODevice& destino, const QString& titulo, QString* erro = nullptr) const;

private:
    const RelatorioPreparado& m_preparado;
};
