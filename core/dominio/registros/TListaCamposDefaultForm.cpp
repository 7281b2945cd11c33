/*
 * Keeps entries in a vector that owns them and indexes the same objects by upper-cased name.
 */
#include "TListaCamposDefaultForm.h"

TFormDefaultCampos* TListaCamposDefaultForm::Add(std::unique_ptr<TFormDefaultCampos> campo)
{
    if (!campo)
        return nullptr;
    // Taken before the move empties `campo`; it stays valid when the vector grows.
    TFormDefaultCampos* p = campo.get();
    m_campos.push_back(std::move(campo));
    FMapaCamposDefault.insert(p->NomeCampo.toUpper(), p);
    return p;
}

TFormDefaultCampos* TListaCamposDefaultForm::GetCampoDefault(const QString& nomeCampo) const
{
    return FMapaCamposDefault.value(nomeCampo.toUpper(), nullptr);
}
