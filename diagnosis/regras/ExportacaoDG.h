#pragma once

#include "ColunasDG.h"
#include "TLinhasDG.h"

#include <memory>

class ConjuntoDados;

// The diagnosis grid as a data set for its CSV export: one field a shown column (the tick
// and the status picture left out), labelled with the column's caption and holding the text
// the cell shows, in the grid's order; DIAGNOSTICOSEMCONFIRMACAO holds 1 or 0 for the export
// to write its mark.
namespace ExportacaoDG {

std::unique_ptr<ConjuntoDados> ConjuntoDaGrade(const TLinhasDG& linhas, const TListasDG& listas);

} // namespace ExportacaoDG
