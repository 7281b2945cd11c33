#pragma once

#include "ComandosTabela.h"
#include "DescricaoTabela.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class Conexao;
class TQueryDataSet;

// Write the deleted, inserted or modified rows of each open data set of the list, in
// list order, one statement a row, on the table named after "FROM " in its command
// text. A pending change is posted first; the data sets' own position and filters are
// left alone. DELETE and UPDATE find their row by the old values of every primary-key
// column (a table without one is refused) and fail with "Record not found or changed by
// another user" when they affect no row; INSERT and UPDATE write every column of the
// table that the data set has as a data field. Values are bound parameters. They begin
// and end no transaction: the caller frames the three calls in one. Returned: the
// statements run.
QList<ComandoGerado> GeraSQLDelete(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos);
QList<ComandoGerado> GeraSQLInsert(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos);
QList<ComandoGerado> GeraSQLUpdate(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos);
