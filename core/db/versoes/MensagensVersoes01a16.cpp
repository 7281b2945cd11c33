#include "core/db/esquema/DadosEsquema.h"
#include "MensagensEmbutidas.h"

// Texts of versions 1 to 16: the head of the checked-in message texts, which are kept in
// the order of their versions.
std::span<const TMensagemEmbutida> MensagensVersoes01a16()
{
    const std::span<const TMensagemEmbutida> todas = MensagensEmbutidasCompletas();
    std::size_t fim = 0;
    while (fim < todas.size() && todas[fim].versao <= 16)
        ++fim;
    return todas.first(fim);
}
