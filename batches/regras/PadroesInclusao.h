#pragma once

#include "core/dominio/TiposDominio.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The default values a cow entered through the inclusion line takes, as "NOME=valor" lines
// (the keys of the row engine's defaults). The values of a step (products, doses, hours,
// people, insemination details...) come only for the steps ticked for this cow; the cow's
// own data (category, situation, birth, score, cyclicity, observation) always.
namespace PadroesInclusao {

// The step whose data the key is; tmNenhum for the cow's own data.
TEnumTipoManejo EtapaDaChave(const QString& chave);

// The lines of `valores` (key -> value, empty values left out) that the ticked steps allow.
QStringList Filtra(const QHash<QString, QString>& valores, TTipoManejoSet manejos);

} // namespace PadroesInclusao
