#include "CatalogoCampos.h"

#include "DadosEsquema.h"

// The catalogue of screens 1 to 12: the head of the checked-in catalogue, which is kept in
// key order (screen 13 follows with keys of its own).
std::span<const TCampoCatalogo> CamposCatalogoVersao8()
{
    const std::span<const TCampoCatalogo> todos = CatalogoCamposCompleto();
    std::size_t fim = 0;
    while (fim < todos.size() && todos[fim].cdTela <= 12)
        ++fim;
    return todos.first(fim);
}
