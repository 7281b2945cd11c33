#pragma once

#include <QString>

class TQueryDataSet;

// The batches the report filters list (the diagnosis summary, the activity summary), with
// the season and sector lists they choose from.

// What the user chose: a season and a sector (0 for any), a cow's number (blank for any).
struct TFiltroLotesRelatorio {
    int cdEstacao = 0;
    int cdSetor = 0;
    QString numero;
};

// The seasons (CDESTACAO, NOME) by name, and the active sectors (CDSETOR, NOME) by name.
QString ComandoEstacoesRelatorio();
QString ComandoSetoresRelatorio();

// Sets the data set's statement and parameters for the choices: one row per batch of the
// chosen season and sector holding the cow (ANIMAL.NUMERO equal to the number, trimmed),
// by batch name, with CDLOTE, NOMELOTE, NOMESETOR, NOMEESTACAO and FASE:
//   "PLS"          no phase row holds a cow;
//   "PLC"          a single phase and no row with a semen batch;
//   "IATF<n>"      n phases, fewer diagnosis headers with a date than phases;
//   "DG<n>"        n phases and at least as many diagnosis headers with a date.
// The data set is closed first; its parameters are replaced.
void MontaListagemLotesRelatorio(TQueryDataSet& dataSet, const TFiltroLotesRelatorio& filtro);
