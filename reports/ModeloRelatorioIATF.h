#pragma once

#include "reports/banda/Relatorio.h"

class TDadosRelatorioIATF;

// The IATF report of a phase, A4 landscape: the title with the batch ("lote") and the
// season ("estacao"), one line per cow (red for a cull cow), the totals by final status,
// the six summary tables, the legend of the diagnosis texts and the page footer
// "N de M" / "HARVOLI IATF - <farm>". Reads the data given; they must outlive the report.
Relatorio ModeloRelatorioIATF(const TDadosRelatorioIATF& dados);
