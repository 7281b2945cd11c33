#pragma once

#include <QString>
#include <QVariantMap>

class Conexao;

// Existence checks on a database. Table and condition texts are built by the program from
// fixed names and numbers, never from what a user typed; values that vary are bound from
// `parametros`. A database error (lost connection, bad condition) is thrown as ErroBanco,
// never answered as "no".

// Column `coluna` of table `tabela`, both compared without regard to case.
bool ExisteCampo(const QString& coluna, const QString& tabela, Conexao& conexao);
// Table (or view) `tabela`, upper-cased.
bool ExisteTabela(Conexao& conexao, const QString& tabela);
// "SELECT COUNT(*) FROM <tabela> WHERE <condicao>" gives more than 0. A table that does
// not exist is an error; callers that are not sure of it ask ExisteTabela first.
bool ExisteRegistro(const QString& tabela, const QString& condicao, Conexao& conexao,
                    const QVariantMap& parametros = {});
// Stored procedure / generator / trigger named exactly `nome` (not upper-cased).
bool ExisteProcedure(Conexao& conexao, const QString& nome);
bool ExisteGenerator(Conexao& conexao, const QString& nome);
bool ExisteTrigger(Conexao& conexao, const QString& nome);
