#pragma once

#include "reports/banda/Relatorio.h"

// The template every report of the program starts from: A4 with 10 mm margins; a
// title band with the box "titulo" ("[tituloRel]", Arial bold) and the picture "logo"
// at the right; a page footer with the page number over the page count and the line of
// the farm ("DBDataSetFazenda", filled by the report viewer), both framed.
// Reports add their own bands to it.
Relatorio ModeloBaseRelatorio(QPageLayout::Orientation orientacao = QPageLayout::Portrait);

// Height of the base template's title band and page footer, in millimetres.
constexpr double AlturaTituloBase = 16;
constexpr double AlturaRodapeBase = 11;
