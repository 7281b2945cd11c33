#pragma once

#include "reports/banda/Relatorio.h"

#include <QDate>

class TDadosColetaDadosIATF;

// The IATF data-collection sheet of a phase, A4 portrait: the title with today's date,
// the farm, the batch, the phase, the number of cows ("qtdeMatrizes"), the technician and
// the protocol block; the column header on every page with one column per dated step (the
// days of steps on one day share a cell); one line per cow with the steps already done
// marked, joined where a day's steps carry the same mark; the page footer. Reads the data
// given; they must outlive the report.
Relatorio ModeloColetaDadosIATF(const TDadosColetaDadosIATF& dados, const QDate& hoje = QDate::currentDate());
