#pragma once

#include "core/db/TConsulta.h"

#include <QString>
#include <QVariantMap>

class Conexao;

// The simplified batch listing's query: one row per batch of a season with the phase it
// reached (FASE: "PLS" no cow yet, "PLC" one phase and no insemination, else "IATF<n>" or
// "DG<n>" with "*" when cows came from another batch's phase). Every filter the user typed
// is a bound parameter.
struct TFiltroListagemLotes {
    int CdEstacao = 0;
    int CdSetor = 0;
    int CdLote = 0;
    QString NomeLote;
    QString Sigla;
    QString Matriz;
};

namespace ListagemLotes {

// The statement and its parameters for the filter. A name or acronym with characters the
// column cannot hold (outside Latin-1) matches no batch; '%' and '_' typed are literal.
QString Comando(const TFiltroListagemLotes& filtro, QVariantMap& parametros);

// Why the batches cannot be deleted: empty when they may; otherwise the message. A batch
// whose phases have diagnoses keeps them (their rows would be left pointing at nothing).
QString ImpedimentoExclusao(Conexao& conexao, const QList<qint64>& lotes);

// Deletes the batches with their phases and cow rows in one transaction; a failure is
// rolled back and raised.
void ExcluiLotes(Conexao& conexao, const QList<qint64>& lotes);

// The lists of the filter (key and NOME): the seasons and the active sectors, by their
// upper-cased names; the batches of a season, likewise.
TConsulta Estacoes();
TConsulta SetoresAtivos();
TConsulta LotesDaEstacao(int cdEstacao);
// The farm's default season (CDESTACAOPADRAO of its first PARAMETRO row), 0 when none.
int EstacaoPadrao(Conexao& conexao);
// How many phases a batch may have (MAXIMOIATFSPORLOTE of the first PARAMETRO row), 0 when unset.
int MaximoFasesPorLote(Conexao& conexao);

} // namespace ListagemLotes
