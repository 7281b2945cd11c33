#pragma once

#include "core/db/ListaChaves.h"
#include "core/dominio/TiposDominio.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class Conexao;
class QWidget;

// What the batch editor's buttons beside the cow grid do with the ticked rows, with the
// editor's parts handed in as plain values and routines: the phase row, the ticked keys,
// the header check-and-save and the step choice. Each answers true when the cow rows
// changed, so that the editor reloads them (the ticks stay on the same keys).

// "Executar manejo p/ selecionadas": "MSG3" without a ticked row; otherwise, once the header
// passed and was saved, the step popup for the ticked rows.
bool ExecutaManejoSelecionadas(Conexao& conexao, const QVariantMap& fase, const TListaChaves& marcadas,
                               const std::function<bool()>& validaEGravaCabecalho, QWidget* pai = nullptr);

// The steps that may be erased from the phase's cows: those whose date the phase has, in
// the order implant ... early implant.
TTipoManejoSet ManejosOferecidosParaLimpeza(const QVariantMap& fase);

// The step choice: the steps offered in, the steps chosen out; no value when not confirmed.
using TEscolhaManejos = std::function<std::optional<TTipoManejoSet>(TTipoManejoSet oferecidos)>;

// "Limpar manejo p/ selecionadas": "MSG3" without a ticked row; the header must pass and be
// saved; the chosen steps are erased from the ticked rows in one transaction and "MSG206"
// tells so. The implant is erased only together with every other step recorded on those
// cows ("MSG195" otherwise, nothing erased). No step chosen erases nothing, silently.
bool LimpaManejoSelecionadas(Conexao& conexao, const QVariantMap& fase, const TListaChaves& marcadas,
                             const std::function<bool()>& validaEGravaCabecalho, const TEscolhaManejos& escolhe);

// "Reset ord.": after a Yes to "MSG190", the entry order of every cow row of the phase goes
// back to 0, in one transaction. False when the user said No.
bool ResetaOrdenacao(Conexao& conexao, int cdLoteItem);

// Whose summary the animal-summary button opens for the number typed in the search edit:
// the grid's row of that number (any case; the current row first) with the batch's season,
// else the live animal of the herd with the farm's default season (0). "MSG182" for an
// empty text, "MSG183" for a number no animal has; no value then.
struct TAlvoResumoAnimal {
    int CdEstacao = 0;
    int CdAnimal = 0;
};
std::optional<TAlvoResumoAnimal> AlvoResumoAnimal(Conexao& conexao, const QString& texto,
                                                  const QList<QPair<QString, int>>& linhasGrade, int linhaAtual,
                                                  int cdEstacaoLote);
