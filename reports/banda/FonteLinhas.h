#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Where the rows of a data band come from. The report reads the rows once, from the
// first to the last, and keeps of each row the shown text and the value of every column.
class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    // The column names, in order; read before the first row.
    virtual QStringList Colunas() const = 0;
    // Puts the source on its first row; false when it has none.
    virtual bool Primeira() = 0;
    // Moves to the next row; false after the last.
    virtual bool Proxima() = 0;
    // The shown text and the value of a column of the current row.
    virtual QString Texto(int coluna) const = 0;
    virtual QVariant Valor(int coluna) const = 0;
    // Called once the report has read every row.
    virtual void Terminou() {}
};
