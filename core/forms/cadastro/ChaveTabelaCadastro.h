#pragma once

#include <QString>

class Conexao;

// The first primary-key column of a table, read from the database's metadata; empty
// when the table has none. (Kept apart: the table description's header and the domain
// types cannot be included together.)
QString PrimeiraChavePrimaria(Conexao& conexao, const QString& tabela);
