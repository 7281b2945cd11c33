/*
 * Loads combo boxes from datasets and restores the choice after a reload. A combo that is cleared
 * and refilled has one item per record in the same order, so item i stands for record i + 1, and
 * the selection code converts between the two positions. That match lasts only while the dataset's
 * rows and filter stay as they were at the fill, so a change to either here is followed by a new
 * fill.
 */
#include "CombosPartidaSemen.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

// One item per row, from the first to the last, after the items already there; the
// drop-down is widened to the longest text.
void PreencheItens(QComboBox& combo, ConjuntoDados& conjunto,
                   const QString& campoChave = QStringLiteral("CDPARTIDASEMEN"),
                   const QString& campoTexto = QStringLiteral("NOME"))
{
    if (!conjunto.Ativo())
        conjunto.Abre();
    const Campo& chave = conjunto.CampoPorNome(campoChave);
    const Campo& nome = conjunto.CampoPorNome(campoTexto);
    conjunto.DesabilitaControles();
    // A failure midway must not leave the controls disabled, so they are enabled again before the
    // exception goes on.
    try {
        conjunto.Primeiro();
        while (!conjunto.Eof()) {
            combo.addItem(nome.Texto(), chave.Texto());
            conjunto.Proximo();
        }
    } catch (...) {
        conjunto.HabilitaControles();
        throw;
    }
    conjunto.HabilitaControles();

    int maior = 0;
    for (int i = 0; i < combo.count(); ++i)
        maior = std::max(maior, static_cast<int>(combo.itemText(i).size()));
    // Estimates 8.5 pixels per character: 40 characters give 340, which becomes the minimum on a
    // combo 300 wide. On one 400 wide the minimum goes back to 0.
    const int largura = static_cast<int>(8.5 * maior);
    combo.view()->setMinimumWidth(largura > combo.width() ? largura : 0);
}

} // namespace

void CarregaPartidasSemen(int cdTouro, QComboBox& combo, TQueryDataSet& partidas)
{
    partidas.Fecha();
    partidas.DefineParametro(QStringLiteral("CDANIMAL"), cdTouro);
    partidas.Abre();
    combo.setCurrentIndex(-1);
    combo.clear();
    PreencheItens(combo, partidas);
    combo.setCurrentIndex(-1);
}

void SelecionaPartidaSemen(QComboBox& combo, ConjuntoDados& partidas, bool filtrar)
{
    // 0 means that nothing is remembered, so a key of 0 is not restored.
    int lembrada = 0;
    const int indice = combo.currentIndex();
    if (indice >= 0 && partidas.Ativo() && indice < partidas.QuantidadeRegistros()) {
        // The key is read before the filter changes, because the item's position holds only for
        // the old set of rows.
        partidas.DefineNumeroRegistro(indice + 1);
        lembrada = partidas.CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).ComoInteiro();
    }
    partidas.DefineFiltrado(false);
    if (filtrar)
        partidas.DefineFiltrado(true);
    combo.clear();
    PreencheItens(combo, partidas);
    combo.setCurrentIndex(-1);
    if (lembrada != 0)
        SelecionaItemCombo(QStringLiteral("CDPARTIDASEMEN"), QString::number(lembrada), combo, partidas);
}

void SelecionaItemCombo(const QString& campoChave, const QString& valorChave, QComboBox& combo,
                        ConjuntoDados& conjunto)
{
    // An empty key clears the selection, while a key that is not found leaves it as it was.
    if (valorChave.isEmpty()) {
        combo.setCurrentIndex(-1);
        return;
    }
    if (conjunto.Ativo() && conjunto.Localiza(campoChave, valorChave))
        combo.setCurrentIndex(conjunto.NumeroRegistro() - 1);
}

void AtualizaComboPartida(QComboBox& combo, TQueryDataSet& conjunto, const QString& campoChave,
                          const QString& campoTexto)
{
    // The key is kept instead of the index, since the query may return the rows at other
    // positions.
    const int indice = combo.currentIndex();
    const QString chave = indice >= 0 ? combo.itemData(indice).toString() : QString();
    conjunto.Fecha();
    conjunto.Abre();
    combo.setCurrentIndex(-1);
    combo.clear();
    PreencheItens(combo, conjunto, campoChave, campoTexto);
    combo.setCurrentIndex(-1);
    if (!chave.isEmpty())
        SelecionaItemCombo(campoChave, chave, combo, conjunto);
}
