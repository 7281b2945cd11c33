#pragma once

#include "TDadosTabela.h"

#include <QString>
#include <memory>

class Conexao;

// The description of a table: its stored columns in their order (computed columns left
// out, with their key and not-null flags and the kind of their values), its primary-key
// columns and the columns of other tables that refer to it. An unknown table has no
// column; a name that is not a plain identifier throws ExcecaoSistema.
std::unique_ptr<TDadosTabela> CarregaDadosTabela(Conexao& conexao, const QString& tabela);

// The same description, read once per table while the connection stays open (a new
// opening reads it again), for the statements that write a data set's changes.
// User-interface thread, or the thread that owns the connection.
std::shared_ptr<const TDadosTabela> DescricaoTabela(Conexao& conexao, const QString& tabela);

// True when the column belongs to the table's primary key; false on any failure.
bool EhChavePrimaria(Conexao& conexao, const QString& tabela, const QString& coluna);
