#pragma once

#include <QString>
#include <QStringList>

class ConjuntoDados;

// The text of the CSV files the program writes (a title line, a header line, ";" after
// every value); the file itself is written as Windows-1252 with CR LF by its caller.

// The data set as lines of text: a header line with the label of every visible field
// that has one, then one line per row with the fields' texts, each value followed by
// ";". CR LF pairs inside a value are removed. The data set's controls are suspended
// meanwhile and it is left on its first row.
QStringList DataSetParaTexto(ConjuntoDados& conjunto);
// A value as one cell of such a line: other line breaks become blanks, and a value with
// ";" or quotes is quoted (quotes doubled), so that it keeps to its column and row.
QString TextoParaCsv(QString valor);
