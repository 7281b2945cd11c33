#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QHash>
#include <QString>
#include <QVariant>

class Conexao;

// The statements of the breed compositions' register, on the farm connection.
namespace ConsultasComposicaoRacial {

// Every column of COMPOSICAORACIAL; the register's filter fields go after it.
TListagem Listagem();
// The filter by breeds: the compositions that have a share of one of them (the condition
// of the breed column goes in place of %1).
QString MolduraComRacas();
// The breeds, by name (the filter's list and the detail's look-up).
TConsulta Racas();
// The shares of the current composition: the detail's statement, its key :CDCOMPOSICAORACIAL
// from the master row.
QString ComandoPercentuais();
// The composition kinds (TIPOCOMPOSICAORACIAL), name by code.
QHash<int, QString> Tipos(Conexao& conexao);
// Deletes the shares of a composition (before the composition itself goes).
void ExcluiPercentuais(Conexao& conexao, const QVariant& cdComposicaoRacial);

} // namespace ConsultasComposicaoRacial
