#pragma once

#include <functional>

// The code (FAZENDA.CDFAZENDA) of the farm whose database is open on the farm
// connection, 0 when none. The farm list answers it once it is set as the source.
int CodigoFazendaAtiva();
// Sets where the code comes from; null gives 0 back. Returns the source replaced.
std::function<int()> DefineFonteFazendaAtiva(std::function<int()> fonte);
