#pragma once

#include "core/dominio/TiposDominio.h"

#include <QHash>
#include <QStringList>

class TDadoIatf;

// The values the row engine writes for a cow row.
namespace ParametrosLinhaLote {

// The "NOME=valor" lines of a defaults list by name (bare "NOME" lines carry nothing).
QHash<QString, QString> LePadroes(const QStringList& linhas);
// Of the columns of a whole row, those of the cells that differ from their values when the
// row was last loaded or saved (see the source for what goes along with them).
TArrayOfParametroGravacao SoCelulasAlteradas(const TArrayOfParametroGravacao& todos, const TDadoIatf& linha);

} // namespace ParametrosLinhaLote
