#pragma once

#include <QString>

class ConjuntoDados;
class QComboBox;
class TQueryDataSet;

// The semen-batch combo boxes of the bull fields, filled from a data set that holds
// CDPARTIDASEMEN and NOME; each item keeps its batch's key (FuncoesCombo.h).

// Reopens the data set for the bull (its parameter CDANIMAL) and fills the combo box with
// one item per batch, nothing selected.
void CarregaPartidasSemen(int cdTouro, QComboBox& combo, TQueryDataSet& partidas);
// Refills the items after the data set's filter was switched off (and on again with
// `filtrar`), selecting again the batch that was selected when the data set still holds it.
void SelecionaPartidaSemen(QComboBox& combo, ConjuntoDados& partidas, bool filtrar);

// Reads a combo's rows again from its data set (reopened) keeping the selected key: the
// item of that key is selected again when the data set still holds it; with nothing
// selected nothing is. The drop-down is widened to the longest text.
void AtualizaComboPartida(QComboBox& combo, TQueryDataSet& conjunto, const QString& campoChave,
                          const QString& campoTexto = QStringLiteral("NOME"));
