#pragma once

#include "core/db/TConsulta.h"

// The statements of the settings screen, on the farm connection: the seasons by name (the
// default season's list) and the farm's PARAMETRO row, whose columns the screen edits.
namespace ConsultasConfiguracao {

TConsulta Estacoes();
TConsulta Parametros();

} // namespace ConsultasConfiguracao
