#pragma once

#include <QString>
#include <QVariantMap>

// The case-insensitive match of an animal's number in a statement, written so that the
// index on the column can serve it. "UPPER(NUMERO) = UPPER(:N)" alone reads every animal
// of the herd; the condition built here means exactly the same, but narrows the rows first
// by what the case cannot change:
// - a number without letters, all of it ASCII, is matched by plain equality;
// - one whose first letters come after such a part (" 12A") starts with that part;
// - one that begins with an ASCII letter starts with that letter in either case (and the
//   caseless characters after it);
// - anything else (a first character outside ASCII) keeps the plain UPPER comparison.
// The engine's UPPER changes only letters, and no character outside ASCII becomes an ASCII
// one, so the narrowing never drops an animal the UPPER comparison would find.
//
// `coluna` is a fixed column name of the caller's statement (never a typed text); the
// values are bound as `parametro`, `parametro`_P1 and `parametro`_P2 into `parametros`.
QString CondicaoNumeroIgual(const QString& coluna, const QString& parametro, const QString& valor,
                            QVariantMap& parametros);
