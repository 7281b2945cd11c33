#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class Conexao;

// Saving one cow row of a phase edited in full (the single cow-row editor). A row is a
// plain map of its columns with typed values (keys and flags as integers, doses as
// numbers, dates as QDate, texts), NUMEROMATRIZ holding the cow's number and CDLOTEANIMAL
// the row's key (negative for a row that was never saved).

struct TColunaLinhaLote {
    QString Coluna;
    QString Tabela;   // "ANIMAL" or "LOTEANIMAL"
    QMetaType::Type Tipo;
};
// The columns the editor writes, besides the number.
const QList<TColunaLinhaLote>& ColunasLinhaLote();

// The season of the phase's batch, read by the phase's key. A phase that does not exist
// throws ErroParaUsuario: the checks that need the season never pass without it.
int EstacaoDaFase(Conexao& conexao, int cdLoteItem);

// True when another cow of the phase has the number (any case).
bool ExisteNumeroNoLoteItem(Conexao& conexao, int cdLoteItem, int cdAnimal, const QString& numero);

// The bull that owns the semen batch; 0 when there is no such batch.
qint64 ReprodutorDaPartida(Conexao& conexao, qint64 cdPartidaSemen);

// True when the number or a column the editor writes differs (compared as written).
bool LinhaAlterada(const QVariantMap& inicial, const QVariantMap& atual);

// Saves the row in one transaction: when no live animal of the season has the row's new
// number, the row's animal is renamed to it first; then the row goes through the cow-row
// writer (TdmLoteAnimal) with the columns that changed since `inicial` (all of them for a
// row never saved, which is inserted under a new key, never updated). Returns the row's
// key. A failure rolls the rename back with the rest.
int GravaLinhaEditada(Conexao& conexao, int cdLoteItem, const QVariantMap& inicial, const QVariantMap& atual);
