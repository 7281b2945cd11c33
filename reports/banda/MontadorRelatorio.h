#pragma once

#include "RelatorioPreparado.h"

class Relatorio;

// Lays a report out into pages. The rows are read once; a band that does not fit above
// the page footer goes to a new page, which repeats the page header, the column header
// and the headers of the groups that ask for it. The page number and the page count are
// left to the drawing, so that "page X of Y" is right once every page exists. Texts are
// measured on one fixed high-resolution device, so the preview, the printer and the PDF
// get the same pages.
class MontadorRelatorio {
public:
    static RelatorioPreparado Monta(const Relatorio& relatorio);
};
