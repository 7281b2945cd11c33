#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>

class Conexao;

// The rows of a query as text, for comparing what a test wrote: one entry a row, its
// values joined by '|', a NULL written "null".
QStringList LinhasDaConsulta(Conexao& banco, const QString& sql);

// How many rows (of any table, the system's own included) the connection's attachment
// has inserted, updated or deleted so far, as the engine counts them: a step that writes
// nothing leaves it as it was.
qint64 RegistrosGravados(Conexao& banco);

// The rows of a query joined by ';' ("<none>" when there is none): one value to compare.
QString Um(Conexao& banco, const QString& sql);
