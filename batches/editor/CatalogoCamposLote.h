#pragma once

#include "batches/regras/gravacao/AlteracaoColetiva.h"

#include <QHash>
#include <QString>

class QWidget;

// What the field catalogue makes mandatory for a cow row, read from the batch editor's
// controls (`tela`).
namespace CatalogoCamposLote {

// Cow-row column -> whether its header field is mandatory on the editor (group 0).
QHash<QString, bool> RelacaoCabecalhoItem(QWidget& tela);
// The mandatory (and optional) cow-row columns of each step.
TMapaCamposObrigatoriosPorFase CamposObrigatoriosPorFase(QWidget& tela);

} // namespace CatalogoCamposLote
