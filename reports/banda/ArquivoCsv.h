#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class ConjuntoDados;

// The CSV files of the program, as spreadsheets and the other installations read them:
//   line 1   the title, as given
//   line 2   the title of every visible field, in field order, each followed by ";"
//   then     one line per row, every visible field's text followed by ";" (the last too)
// Nothing is quoted. Windows-1252, no byte-order mark, every line ending in CR LF.

// A value made fit for a cell: ";" becomes "," and a line break (CR LF, CR or LF) a blank,
// so that the value keeps to its column and its row.
QString TextoCelulaCsv(QString valor);

// "<campo>=<título>" pairs: the title paired with the field's name (any case), if any.
QString TituloColunaCsv(const QStringList* titulos, const QString& campo, const QString& rotulo);

// The lines of a data set's CSV. `celula` gives each cell's text (field name, data set).
// The data set's controls are suspended while the rows are read; afterwards, also when a
// cell fails, it is back on its first row with its controls as they were.
QStringList LinhasCsv(const QString& titulo, ConjuntoDados& conjunto, const QStringList* titulosColunas,
                      const std::function<QString(const QString&, ConjuntoDados&)>& celula);

// The text in Windows-1252; a character that the code page has no place for becomes "?".
QByteArray CodificaWindows1252(const QString& texto);

// Writes the lines (CR LF after each) in Windows-1252. The file is written beside the
// destination under a temporary name and takes its name only once it is complete, so a
// failed write leaves the previous file (or none) and no partial one. False with the
// reason in `erro` when it cannot be written.
bool GravaLinhasCsv(const QString& caminho, const QStringList& linhas, QString* erro = nullptr);
