#include "MensagensEmbutidas.h"

// Texts of versions 17 to 40: none yet.
std::span<const TMensagemEmbutida> MensagensVersoes17a40()
{
    return {};
}
