#include "VersoesAte40.h"

// Versions 17 to 40: none yet. The upgrade stops after version 16.
std::span<const TConstrutorVersao> VersoesDe17a40()
{
    return {};
}
