#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Workbooks of plain sheets, as the spreadsheet programs read them (Office Open XML,
// written with libxlsxwriter): a header row, then one row per record.

struct TPlanilhaXlsx {
    // The name wanted; made fit for the format when written (NomePlanilhaXlsx).
    QString nome;
    // Row 1.
    QStringList cabecalho;
    // From row 2, one value per column: a QDate is written as a date (shown dd/mm/yyyy), a
    // number as a number, anything else as its text with line breaks removed; a null value
    // or an empty text leaves the cell empty.
    std::vector<QVariantList> linhas;
    // Columns (from 0) whose cells are text whatever they hold, in the text number format
    // (the cow numbers keep their leading zeros).
    QList<int> colunasTexto;
};

// A sheet name the format accepts and no other sheet of the workbook has: the characters
// [ ] : * ? / \ become "_", no apostrophe at either end, at most 31 characters, and when
// the name (in any case) is among `usados`, " (2)", " (3)"... within the 31. An empty name
// becomes "Planilha".
QString NomePlanilhaXlsx(const QString& nome, const QStringList& usados);

// The width of a column, in characters of the standard font: its longest text (a date is
// ten) and two more, from 8 to 60. The library does not fit columns itself.
double LarguraColunaXlsx(const QString& cabecalho, const std::vector<QVariantList>& linhas, int coluna);

// Writes the sheets, in order, to `caminho`. The workbook is written beside it under a
// temporary name and takes its name only once complete, so a failed write leaves the
// previous file (or none). False with the reason in `erro` when it cannot be written.
bool GravaPastaXlsx(const QString& caminho, const std::vector<TPlanilhaXlsx>& planilhas, QString* erro = nullptr);
