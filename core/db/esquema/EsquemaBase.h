#pragma once

#include "core/db/IdentificadorBanco.h"

#include <QString>
#include <QStringList>

class Conexao;

// The base schema (version 0) of each kind of database: checked-in DDL and base rows,
// the state before version 1. Farm databases and the template share one schema.

// The script of a kind, as lines for ExecutaScript.
QStringList ScriptEsquemaBase(TEnumIdentificadorBanco tipo);

// Runs the base script of `tipo` on the open connection to an empty database, in one
// transaction.
void CriaEsquemaBase(Conexao& conexao, TEnumIdentificadorBanco tipo);

// Creates the database file `caminho` (ISO8859_1, dialect 3) with its base schema, at
// version 0. With an empty server the embedded engine creates it in-process. Throws
// ErroBanco when the file cannot be created or the script fails (the file is removed).
// Without forced writes see CriaArquivoBanco.
void CriaBancoDoTipo(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& servidor = {},
                     const QString& usuario = QStringLiteral("SYSDBA"), const QString& senha = {},
                     bool escritaForcada = true);
