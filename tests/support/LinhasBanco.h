#pragma once

#include <QString>
#include <QStringList>

class Conexao;

// The rows of a query as text, for comparing what a test wrote: one entry a row, its
// values joined by '|', a NULL written "null".
QStringList LinhasDaConsulta(Conexao& banco, const QString& sql);
