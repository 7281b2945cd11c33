#pragma once

#include "reports/banda/Relatorio.h"

class TDadosResumoDGs;

// The diagnosis summary of a batch. Page 1, A4 landscape: the title with the batch ("lote")
// and the season ("estacao"); "Análise dos diagnósticos", per IATF phase and round the
// lines "IATF", "Rep/IAc", "Sem IA" and "Total", and "Total da IATF", each with the count
// and share of every diagnosis code and the line's totals; the cows' final status with
// "% + origem" and "% + geral"; the calving forecast by month. Then, A4 portrait, "Relação
// de matrizes do lote", a line per cow. Every page ends with "N de M" and "HARVOLI IATF -
// <farm>". Reads the data given; they must outlive the report.
Relatorio ModeloResumoDGs(const TDadosResumoDGs& dados);

// A percentage as the report prints it: two decimals, decimal comma ("33,33").
QString TextoPercentualDG(double valor);
