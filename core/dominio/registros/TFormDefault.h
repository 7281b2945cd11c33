#pragma once

#include "TListaCamposDefaultForm.h"

#include <QString>
#include <memory>

// The remembered values of one screen for one farm (a FORMDEFAULT row and its entries).
class TFormDefault {
public:
    QString NomeForm;
    int CdFormDefault = 0;
    int CdFazenda = 0;

    // Created empty on first use; owned.
    TListaCamposDefaultForm& Campos()
    {
        if (!m_campos)
            m_campos = std::make_unique<TListaCamposDefaultForm>();
        return *m_campos;
    }
    bool PossuiCampos() const { return m_campos && !m_campos->Vazia(); }

private:
    std::unique_ptr<TListaCamposDefaultForm> m_campos;
};
