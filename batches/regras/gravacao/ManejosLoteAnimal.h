#pragma once

#include "core/db/ListaChaves.h"
#include "core/dominio/TiposDominio.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Conexao;

// Recording and erasing one protocol step on many cow rows of a phase. The values come
// from a copy of the phase row (LOTEITEM columns, as a plain map) that the step screen
// lets the user adjust; the step dates stay the phase's and are never written to the
// cows. Rows without an animal are never touched. Every write runs in one transaction:
// all rows or none.

// The step's text in the step lists ("Implante" ... "Implante precoce").
QString NomeManejo(TEnumTipoManejo manejo);
// The phase column that holds the step's date (DTIMPLANTE ... DTIMPLANTEPRECOCE); empty
// for tmNenhum.
QString ColunaDataManejo(TEnumTipoManejo manejo);

// The LOTEANIMAL columns that the step's write sets, in statement order; per cow the
// score and cyclicity join steps 0 to 6.
QStringList ColunasExecucaoManejo(TEnumTipoManejo manejo, bool porMatriz);

// The values per cow, given only in the per-cow mode.
struct TDadosPorMatriz {
    QString Escore;       // as typed (decimal comma); blank writes NULL
    QString Ciclicidade;  // "S", "N", "NI" or empty (writes NULL)
};

// The value of every column of the step's write, taken from the phase copy: doses and
// temperature as numbers (blank: NULL), product, person, bull and semen-batch keys when
// above zero (else NULL), yes/no flags as 0 or 1, hours and codes as text (NULL when
// blank or an hour edit left at its mask), the bull release date when set. With `porMatriz` also ESCORE and CICLICIDADE.
QVariantMap ValoresExecucaoManejo(TEnumTipoManejo manejo, const QVariantMap& fase,
                                  const TDadosPorMatriz* porMatriz = nullptr);
// The cleared value of every column of the step: NULL, and 0 for the yes/no flags.
QVariantMap ValoresLimpezaManejo(TEnumTipoManejo manejo);

// "UPDATE LOTEANIMAL SET LOTEANIMAL.X = :X, ... WHERE CDLOTEANIMAL IN (%CHAVES%) AND
// COALESCE(CDANIMAL, 0) > 0" for the columns given.
QString ComandoAtualizacaoManejo(const QStringList& colunas);

// Writes the values to the listed rows (split in groups of at most 1,500 keys) in one
// transaction and returns how many rows changed. An empty list runs nothing. When the
// database refuses a row, everything is rolled back and ErroParaUsuario names the cow
// ("Número do animal:") and gives the database's text.
int GravaManejo(Conexao& conexao, const QVariantMap& valores, const TListaChaves& cdLoteAnimais);

// Records the step with the phase copy's values on the rows.
int ExecutaManejo(Conexao& conexao, TEnumTipoManejo manejo, const QVariantMap& fase,
                  const TListaChaves& cdLoteAnimais, const TDadosPorMatriz* porMatriz = nullptr);
// Erases every step of the set (implant to early implant) from the rows: all of them in
// one transaction.
void LimpaManejos(Conexao& conexao, TTipoManejoSet manejos, const TListaChaves& cdLoteAnimais);

// The phase row (every LOTEITEM column, upper-case names); empty when there is none.
QVariantMap CarregaDadosFase(Conexao& conexao, int cdLoteItem);
