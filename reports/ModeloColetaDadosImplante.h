#pragma once

#include "reports/banda/Relatorio.h"

class ConjuntoDados;

// The blank implant sheet ("Coleta de dados - IMPLANTE"), A4 landscape: on every page the
// heading, three rows of boxes to fill in by hand and the two-level column header, then
// one framed line of 6 mm per row of `linhas` (24 lines fill the page), and the footer
// "N de M" / "HARVOLI IATF - <farm>". No title band.
Relatorio ModeloColetaDadosImplante(ConjuntoDados& linhas);

// The fields of the sheet's rows, in printed order, with their sizes.
struct CampoColetaImplante {
    const char* nome;
    int tamanho;
};
extern const CampoColetaImplante CamposColetaImplante[17];
