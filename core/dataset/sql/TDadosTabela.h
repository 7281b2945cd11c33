#pragma once

#include "TCampoTabela.h"

#include <QString>
#include <memory>
#include <vector>

// A table's description read from the database's system tables. The columns, the
// primary-key columns (the same objects) and the dependencies belong to it.
class TDadosTabela {
public:
    const std::vector<std::unique_ptr<TCampoTabela>>& Campos() const { return FCampos; }
    TCampoTabela& Campo(int indice) const { return *FCampos.at(static_cast<size_t>(indice)); }
    const std::vector<TCampoTabela*>& Chaves() const { return FChaves; }
    TCampoTabela& Chave(int indice) const { return *FChaves.at(static_cast<size_t>(indice)); }
    const std::vector<std::unique_ptr<TCampoTabela>>& Dependencias() const { return FDependencias; }
    TCampoTabela& Dependencia(int indice) const { return *FDependencias.at(static_cast<size_t>(indice)); }

    // Adds a column (and takes it as a key column when it is one).
    TCampoTabela& AdicionaCampo(std::unique_ptr<TCampoTabela> campo);
    TCampoTabela& AdicionaDependencia(std::unique_ptr<TCampoTabela> dependencia);
    // The column of that name (any case), or null.
    TCampoTabela* ProcuraCampo(const QString& nome) const;

    QString Generator;  // "gen_" followed by the table name in lower case

private:
    std::vector<std::unique_ptr<TCampoTabela>> FCampos;
    std::vector<TCampoTabela*> FChaves;
    std::vector<std::unique_ptr<TCampoTabela>> FDependencias;
};
