#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

// The statements of the animal register, on the farm connection.
namespace ConsultasCadastroAnimal {

// The animals of the register's mode (the cows: every animal whose kind is empty or not 6;
// the bulls: kind 6), by NUMEROORDENADO; the register's filter fields go after it.
TListagem Listagem(bool matrizes);
// The look-ups of the listing: every column of the compositions and of the animal kinds by
// name, and of the centres.
TConsulta Composicoes();
TConsulta TiposAnimal();
TConsulta Centrais();
// The lists of the combo boxes (key and text): compositions by name, the animal kinds by
// name (without the bulls' kind 6, or every one), the centres by description.
TConsulta ListaComposicoes();
TConsulta ListaTiposSemReprodutor();
TConsulta ListaTipos();
TConsulta ListaCentrais();

} // namespace ConsultasCadastroAnimal
