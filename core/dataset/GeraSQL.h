#pragma once

#include "TDadosTabela.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class Conexao;
class TQueryDataSet;

// One statement written for a changed row, as it was run.
struct ComandoGerado {
    QString texto;
    QVariantMap parametros;
};

// The description of a table: its columns (with their key and not-null flags and the
// kind of their values), its primary-key columns and the columns of other tables that
// refer to it.
std::unique_ptr<TDadosTabela> CarregaDadosTabela(Conexao& conexao, const QString& tabela);
// True when the column belongs to the table's primary key; false on any failure.
bool EhChavePrimaria(Conexao& conexao, const QString& tabela, const QString& coluna);

// Write the deleted, inserted or modified rows of each open data set of the list, in
// list order, one statement a row, on the table named after "FROM " in its command
// text. A pending change is posted first; the data sets' own position and filters are
// left alone. DELETE and UPDATE find their row by the old values of every primary-key
// column (a table without one is refused); INSERT and UPDATE write every column of the
// table that the data set has as a data field. Values are bound parameters. They begin
// and end no transaction: the caller frames the three calls in one. Returned: the
// statements run.
QList<ComandoGerado> GeraSQLDelete(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos);
QList<ComandoGerado> GeraSQLInsert(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos);
QList<ComandoGerado> GeraSQLUpdate(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos);
