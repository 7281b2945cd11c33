#pragma once

#include "reports/banda/Relatorio.h"

class TDadosResumoAtividades;

// The activity summary, A4 portrait: the title and the period ("dataini", "datafim"); each
// selected list with rows, in type order, under its title and captions (repeated on the
// pages it goes on to) with its total below; then the table "Tipo" / "Total" of every list
// and "Total geral"; every page ends with "N de M" and "HARVOLI IATF - <farm>". Reads the
// data given; they must outlive the report.
Relatorio ModeloResumoAtividades(const TDadosResumoAtividades& dados);
