#pragma once

// The set-up every screen and popup test starts with (CasoTelaTeste.h builds on it).

#include "gui/controls/AparenciaPrograma.h"
#include "gui/services/TListaImagens.h"

// The interface resource (pictures, style sheet), and the look and combo behaviour the
// program gives every screen.
inline void PreparaInterfaceTeste()
{
    InicializaRecursosInterface();
    AplicaAparenciaPrograma();
}
