#pragma once

#include <QString>
#include <QStringList>

// What the mandatory-field check reads from a grid. A grid's model (or the grid view
// itself) that offers this interface answers for the grid; any other model is read by
// GradeModeloCamposObrigatorios.
class IGradeCamposObrigatorios {
public:
    virtual ~IGradeCamposObrigatorios() = default;

    // Whether the grid carries a check list of ticked rows, and how many are ticked.
    virtual bool PossuiListaMarcacao() const = 0;
    virtual int QuantidadeMarcados() const = 0;
    // The field name of every column, in column order (empty for a column without one).
    virtual QStringList CamposColunas() const = 0;
    // The rows the grid shows (a filtered-out row is not one of them).
    virtual int QuantidadeLinhas() const = 0;
    // A text cell is filled when it holds a non-blank text, any other when not null.
    // May throw; the check then counts the column as missing.
    virtual bool CelulaPreenchida(int linha, int coluna) const = 0;
};
