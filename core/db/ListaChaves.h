#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class Conexao;
class QSqlQuery;

// Lists of integer keys that enter the text of a statement (an IN list). They are built
// from integers only, never from text that a user typed.

using TListaChaves = QList<qint64>;

// Firebird accepts at most this many values in one IN list.
inline constexpr int MaximoChavesPorComando = 1500;

// "1,2,3": the keys in decimal, joined with "," (no spaces, no comma at the end).
QString TextoListaChaves(const TListaChaves& chaves);

// Reads "1,2,3" (blanks around each key are allowed) into keys; no value when any entry
// is not a whole number. An empty or blank text gives an empty list.
std::optional<TListaChaves> LeListaChaves(const QString& texto);
// Same, but an entry that is not a whole number is a fault of the caller: throws
// ExcecaoSistema.
TListaChaves ExigeListaChaves(const QString& texto);

// The keys in groups of at most `tamanho`, in order; no group for an empty list.
QList<TListaChaves> DivideListaChaves(const TListaChaves& chaves, int tamanho = MaximoChavesPorComando);

// A condition of one statement that `coluna` holds one of the keys, for a statement whose
// rows must come in one order: "(COL IN (1,2) OR COL IN (1501,...))", a list of at most
// 1,500 keys each. An empty list gives a condition no row meets ("1 = 0"). `coluna` is an
// identifier of the program's own, never a user's text.
QString CondicaoListaChaves(const QString& coluna, const TListaChaves& chaves);

// Runs `comando` once per group of keys, with the placeholder "%CHAVES%" replaced by the
// group's list, and hands each open query to `porGrupo`; stops early when it answers
// false. An empty list runs nothing.
void ExecutaPorGrupoDeChaves(Conexao& conexao, const QString& comando, const TListaChaves& chaves,
                             const std::function<bool(QSqlQuery&)>& porGrupo,
                             const QVariantMap& parametros = {});

// True when `comando` (a SELECT with "%CHAVES%" in its IN list) returns a row for any
// group of keys; false without a query for an empty list.
bool ExisteLinhaParaChaves(Conexao& conexao, const QString& comando, const TListaChaves& chaves,
                           const QVariantMap& parametros = {});
