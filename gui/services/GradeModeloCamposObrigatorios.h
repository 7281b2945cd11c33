#pragma once

#include "IGradeCamposObrigatorios.h"

#include <Qt>

class QAbstractItemModel;

// The role of a column's field name in the horizontal header of a grid's model.
constexpr int PapelNomeCampo = Qt::UserRole + 0x100;

// Reads the mandatory columns of any item model: the field names from the horizontal
// header (PapelNomeCampo), the cells from the edit role, the rows as the model has them
// (through a filter proxy, only the rows that pass). No check list.
class GradeModeloCamposObrigatorios : public IGradeCamposObrigatorios {
public:
    explicit GradeModeloCamposObrigatorios(const QAbstractItemModel* modelo);

    bool PossuiListaMarcacao() const override;
    int QuantidadeMarcados() const override;
    QStringList CamposColunas() const override;
    int QuantidadeLinhas() const override;
    bool CelulaPreenchida(int linha, int coluna) const override;

private:
    const QAbstractItemModel* m_modelo;
};
