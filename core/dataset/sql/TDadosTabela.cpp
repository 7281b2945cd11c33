/*
 * Fills and searches a table's description; columns live behind unique_ptr, so the pointers in
 * FChaves and returned references stay valid as the lists grow.
 */
#include "TDadosTabela.h"

TCampoTabela& TDadosTabela::AdicionaCampo(std::unique_ptr<TCampoTabela> campo)
{
    FCampos.push_back(std::move(campo));
    // Chave must be set before the call.
    if (FCampos.back()->Chave)
        FChaves.push_back(FCampos.back().get());
    return *FCampos.back();
}

TCampoTabela& TDadosTabela::AdicionaDependencia(std::unique_ptr<TCampoTabela> dependencia)
{
    FDependencias.push_back(std::move(dependencia));
    return *FDependencias.back();
}

TCampoTabela* TDadosTabela::ProcuraCampo(const QString& nome) const
{
    for (const auto& campo : FCampos)
        if (campo->Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return campo.get();
    return nullptr;
}
