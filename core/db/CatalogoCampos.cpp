#include "CatalogoCampos.h"

// The catalogue of screens 1 to 12: not filled in yet.
std::span<const TCampoCatalogo> CamposCatalogoVersao8()
{
    return {};
}
