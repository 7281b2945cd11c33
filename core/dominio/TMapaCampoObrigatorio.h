#pragma once

#include <QHash>
#include <QString>

class Conexao;

// Mandatory fields: field group -> screen name (upper-cased) -> field key (upper-cased)
// -> caption shown when the field is missing.
using TMapaCamposTela = QHash<QString, QString>;
using TMapaCampoObrigatorio = QHash<int, QHash<QString, TMapaCamposTela>>;

// Builds the map of the program from the configurable-field catalogue of the farm
// database, replacing the one before.
void CarregaMapaCamposObrigatorios(Conexao& conexao);
// The map of the program; null before it is loaded. User-interface thread only.
const TMapaCampoObrigatorio* MapaCamposObrigatorios();
void DefineMapaCamposObrigatorios(TMapaCampoObrigatorio mapa);
void LiberaMapaCamposObrigatorios();
