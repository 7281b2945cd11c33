#pragma once

// The set-up every screen and popup test starts with (CasoTelaTeste.h builds on it).

#include "core/inicio/EstadoPrograma.h"
#include "gui/services/TListaImagens.h"

// The interface resource (pictures, style sheet) and the style sheet every screen takes.
inline void PreparaInterfaceTeste()
{
    InicializaRecursosInterface();
    EstiloTelas = CarregaEstiloTelas();
}
