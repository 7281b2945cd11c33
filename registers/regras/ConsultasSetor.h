#pragma once

#include "core/db/FiltroConsulta.h"

// The statements of the sectors' register, on the farm connection.
namespace ConsultasSetor {

// Every column of SETOR, by the upper-cased name; the register's filter fields go after it.
TListagem Listagem();

} // namespace ConsultasSetor
