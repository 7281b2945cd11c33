#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QString>

// The statements of the conventional inseminations' register, on the farm connection.
namespace ConsultasIAConvencional {

// Every column of IACONVENCIONAL (alias IA), by the insemination date; the register's filter
// fields go after it.
TListagem Listagem();
// A filter on the inseminated animal (alias A): its condition goes in place of %1.
QString MolduraAnimal();
// The look-ups of the record: the persons with a profile (4 inseminator, 5 technician) by
// name, the bulls by number, the seasons by name, the semen batches.
TConsulta PessoasComPerfil(int cdPerfil);
TConsulta Reprodutores();
TConsulta Estacoes();
TConsulta Partidas();
// The active semen batches of a bull (CDPARTIDASEMEN, NOME, ATIVA), and the batch already on
// the record (`cdPartidaAtual` > 0) even when it is inactive.
TConsulta PartidasDoReprodutor(int cdAnimal, int cdPartidaAtual);

} // namespace ConsultasIAConvencional
