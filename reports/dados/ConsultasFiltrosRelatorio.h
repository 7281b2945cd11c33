#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QString>

// The statements of the report filters (the diagnosis summary, the activity summary), on the
// farm connection: the batches they list and the season and sector lists they choose from.
namespace ConsultasFiltrosRelatorio {

// One row per batch (alias X), by batch name, with CDLOTE, NOMELOTE, NOMESETOR, NOMEESTACAO
// and FASE:
//   "PLS"          no phase row holds a cow;
//   "PLC"          a single phase and no row with a semen batch;
//   "IATF<n>"      n phases, fewer diagnosis headers with a date than phases;
//   "DG<n>"        n phases and at least as many diagnosis headers with a date.
// The filter fields go on X.CDESTACAO and X.CDSETOR, and on the cow (MolduraMatriz).
TListagem ListagemLotes();
// A filter on a cow of the batch (alias AN, column AN.NUMERO): its condition goes in place
// of %1.
QString MolduraMatriz();
// The seasons (CDESTACAO, NOME) by name, and the active sectors (CDSETOR, NOME) by name.
TConsulta Estacoes();
TConsulta Setores();

} // namespace ConsultasFiltrosRelatorio
