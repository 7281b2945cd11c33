#pragma once

#include "TFormDefaultCampos.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The remembered values of a screen, in the order added, with a look-up by control name
// that ignores case. The list owns its entries.
class TListaCamposDefaultForm {
public:
    TListaCamposDefaultForm() = default;
    TListaCamposDefaultForm(const TListaCamposDefaultForm&) = delete;
    TListaCamposDefaultForm& operator=(const TListaCamposDefaultForm&) = delete;

    // Appends the entry and maps its name to it: a later entry of the same name takes the
    // name over, both stay in the list.
    TFormDefaultCampos* Add(std::unique_ptr<TFormDefaultCampos> campo);
    // The entry mapped to the name (any case), or null.
    TFormDefaultCampos* GetCampoDefault(const QString& nomeCampo) const;

    int Count() const { return static_cast<int>(m_campos.size()); }
    bool Vazia() const { return m_campos.empty(); }
    // Entries by index from 0.
    TFormDefaultCampos* Item(int indice) const { return m_campos.at(static_cast<size_t>(indice)).get(); }

private:
    std::vector<std::unique_ptr<TFormDefaultCampos>> m_campos;
    QHash<QString, TFormDefaultCampos*> FMapaCamposDefault;
};
