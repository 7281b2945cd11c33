/*
 * Refills combo boxes from a data set while keeping the choice under control: it is either cleared
 * or found again by its key, since positions may change.
 */
#include "CombosPartidaSemen.h"

#include "FuncoesCombo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"

#include <QComboBox>

namespace {

const QString CampoChavePartida = QStringLiteral("CDPARTIDASEMEN");
const QString CampoNomePartida = QStringLiteral("NOME");

// Empties the combo and fills it again from the data set, nothing selected.
void RecarregaItens(QComboBox& combo, ConjuntoDados& conjunto, const QString& campoChave,
                    const QString& campoTexto)
{
    combo.setCurrentIndex(-1);
    combo.clear();
    PreencheComboDataSet(combo, conjunto, campoChave, campoTexto);
    // Qt selects the first item added to an empty combo by itself, so the choice is cleared again
    // after filling.
    combo.setCurrentIndex(-1);
}

} // namespace

void CarregaPartidasSemen(int cdTouro, QComboBox& combo, TQueryDataSet& partidas)
{
    // The parameter is set while the data set is closed, so that opening it reads the new bull's
    // rows.
    partidas.Fecha();
    partidas.DefineParametro(QStringLiteral("CDANIMAL"), cdTouro);
    partidas.Abre();
    RecarregaItens(combo, partidas, CampoChavePartida, CampoNomePartida);
}

void SelecionaPartidaSemen(QComboBox& combo, ConjuntoDados& partidas, bool filtrar)
{
    // The key must be read before the refill, which clears the items that hold it.
    const QString lembrada = RetornaChaveCombo(combo);
    partidas.DefineFiltrado(false);
    if (filtrar)
        partidas.DefineFiltrado(true);
    RecarregaItens(combo, partidas, CampoChavePartida, CampoNomePartida);
    SelecionaChaveCombo(combo, lembrada);
}

void AtualizaComboPartida(QComboBox& combo, TQueryDataSet& conjunto, const QString& campoChave,
                          const QString& campoTexto)
{
    const QString chave = RetornaChaveCombo(combo);
    conjunto.Fecha();
    conjunto.Abre();
    RecarregaItens(combo, conjunto, campoChave, campoTexto);
    SelecionaChaveCombo(combo, chave);
}
