/*
 * Supplies an empty list, so a lookup finds nothing here.
 */
#include "MensagensEmbutidas.h"

std::span<const TMensagemEmbutida> MensagensVersoes01a16()
{
    return {};
}
