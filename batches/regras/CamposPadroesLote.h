#pragma once

#include "core/dominio/TiposDominio.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The default values that a new or newly filled cow row takes from the batch editor's
// phase header: the editor reads its controls into name -> value pairs (keys of the chosen
// items, texts as typed, "1"/"0" for ticks, codes for the fixed lists) and this routine
// keeps those whose step was chosen for the row and that hold a value.
namespace CamposPadroesLote {

// The step a default belongs to; tmNenhum for the cow's own data, taken whatever the steps.
TEnumTipoManejo ManejoDoPadrao(const QString& nome);
// The names of every default the header gives, in the order the row takes them.
const QStringList& NomesPadroesCabecalho();
// For each default of a step in `manejos` (or of no step) whose value is not empty, a bare
// line with its name and a line "NOME=valor"; a name not listed reads as empty.
QStringList RetornaCamposPadroes(const QHash<QString, QString>& valoresCabecalho, TTipoManejoSet manejos);

} // namespace CamposPadroesLote
