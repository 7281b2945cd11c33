#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QString>

class Conexao;

// The statements of the bull library's search: on the library's connection (REPRODUTOR.fdb)
// the bulls and the lists of their countries and centres; on the farm connection the
// breeds and the mapping of the library's centres.
namespace ConsultasBibliotecaTouros {

// Every column of BASETOUROS; the search's filter fields go after it.
TListagem Listagem();
// The bull's breed columns, for the filter by a breed in any place.
QString ColunasRaca();
// Opens the library when it is closed and reads one bull: throws when it cannot be read.
void VerificaBiblioteca(Conexao& touros);
// The library's countries, and its centres by name (without the empty ones).
TConsulta Paises();
TConsulta CentraisBiblioteca();
// The farm's breeds by name, and the mapping of the library's centres to the farm's.
TConsulta Racas();
TConsulta CorrelacaoCentrais();

} // namespace ConsultasBibliotecaTouros
