#pragma once

#include "InstalacaoTeste.h"
#include "gui/services/RegistroTelas.h"

// The installation of a test that starts screens: InstalacaoTeste, and the screen registry
// the start-up fills is emptied when it goes. Link gui_services to use it.
class InstalacaoTelasTeste : public InstalacaoTeste {
public:
    ~InstalacaoTelasTeste()
    {
        RemoveRegistroMenu();
        RemoveRegistroClassesTela();
    }
};
