#pragma once

#include "core/dominio/TiposDominio.h"

// What a register screen offers so that the inclusion frames can open it in popup mode:
// AbrePopup shows the screen modally for one new record. Its argument carries the NAMES
// of the key and text columns in ChaveValor (and extra parameters for the register in
// ListaParams, when given); its result carries the saved row's key and text VALUES, as
// texts, or empty texts when nothing was saved (the user went back, or the save failed).
class IInterfacePopupCadastro {
public:
    virtual ~IInterfacePopupCadastro() = default;
    virtual TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) = 0;
};
