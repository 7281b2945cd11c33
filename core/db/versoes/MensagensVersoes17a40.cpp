#include "core/db/esquema/DadosEsquema.h"
#include "MensagensEmbutidas.h"

// Texts of versions 17 to 40: the tail of the checked-in message texts, which are kept in
// the order of their versions.
std::span<const TMensagemEmbutida> MensagensVersoes17a40()
{
    const std::span<const TMensagemEmbutida> todas = MensagensEmbutidasCompletas();
    std::size_t inicio = 0;
    while (inicio < todas.size() && todas[inicio].versao < 17)
        ++inicio;
    return todas.subspan(inicio);
}
