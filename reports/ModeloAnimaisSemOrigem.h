#pragma once

#include "reports/banda/Relatorio.h"

class ConjuntoDados;

// The animals without origin of a batch, A4 portrait: the title with the logo, the bold
// column header on every page, one line per animal, a framed block with the number of
// animals and the technician's signature line, and the footer "N de M" / the farm's name.
Relatorio ModeloAnimaisSemOrigem(ConjuntoDados& animais);
