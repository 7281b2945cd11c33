/*
 * Keeps the rows in one list that sorting never touches and shows them through two lists of
 * indexes into it. m_ordemCompleta holds every index once, in the chosen order; m_ordem holds the
 * ones on display. Loading, sorting and filtering derive the second from the first through
 * AplicaFiltro, while adding and removing rows update both lists directly.
 */
#include "TLinhasDG.h"

#include <algorithm>
#include <numeric>

void TLinhasDG::Carrega(QList<TLinhaDG> linhas)
{
    m_linhas = std::move(linhas);
    m_ordemCompleta.resize(m_linhas.size());
    std::iota(m_ordemCompleta.begin(), m_ordemCompleta.end(), 0);
    m_ultimaChaveTemporaria = -int(m_linhas.size());
    m_colunaOrdenada.reset();
    m_decrescente = false;
    // The filter text outlives a load, so the new rows are narrowed by it at once.
    AplicaFiltro();
}

bool TLinhasDG::OrdenaPorColuna(TEnumColunaDG coluna, bool decrescente)
{
    if (!ColunasDG::Coluna(coluna).Ordenavel)
        return false;
    // Sorting restarts from the listing order; otherwise ties would keep the order of the previous
    // sort.
    std::iota(m_ordemCompleta.begin(), m_ordemCompleta.end(), 0);
    std::stable_sort(m_ordemCompleta.begin(), m_ordemCompleta.end(), [this, coluna, decrescente](int a, int b) {
        // Descending swaps the operands instead of negating the result: a negated test would be
        // true for equal rows, which std::stable_sort does not allow.
        return decrescente ? ColunasDG::Menor(m_linhas[b], m_linhas[a], coluna)
                           : ColunasDG::Menor(m_linhas[a], m_linhas[b], coluna);
    });
    m_colunaOrdenada = coluna;
    m_decrescente = decrescente;
    AplicaFiltro();
    return true;
}

void TLinhasDG::OrdenaPelaInclusao()
{
    std::iota(m_ordemCompleta.begin(), m_ordemCompleta.end(), 0);
    std::stable_sort(m_ordemCompleta.begin(), m_ordemCompleta.end(),
                     [this](int a, int b) { return m_linhas[a].OrdemInclusao < m_linhas[b].OrdemInclusao; });
    m_colunaOrdenada.reset();
    m_decrescente = false;
    AplicaFiltro();
}

int TLinhasDG::Acrescenta(TLinhaDG linha)
{
    m_linhas.append(std::move(linha));
    const int indice = int(m_linhas.size()) - 1;
    m_ordemCompleta.append(indice);
    // Added without consulting the filter; the next sort or filter tests this row like the others.
    m_ordem.append(indice);
    return indice;
}

void TLinhasDG::Remove(QList<int> indices)
{
    // The walk below moves one cursor through the indexes, so they must be ascending, without
    // duplicates and in range.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.removeIf([this](int i) { return i < 0 || i >= m_linhas.size(); });
    if (indices.isEmpty())
        return;
    // The new index of every old one (-1: removed).
    QList<int> novo(m_linhas.size(), 0);
    int removidos = 0;
    for (int i = 0, k = 0; i < m_linhas.size(); ++i) {
        if (k < indices.size() && indices[k] == i) {
            novo[i] = -1;
            ++k;
            ++removidos;
        } else {
            // Removing 1 and 3 from five rows gives novo 0, -1, 1, -1, 2.
            novo[i] = i - removidos;
        }
    }
    // From the highest index down, so the removals still to come keep their positions.
    for (int k = int(indices.size()) - 1; k >= 0; --k)
        m_linhas.removeAt(indices[k]);
    const auto renumera = [&novo](QList<int>& ordem) {
        QList<int> r;
        r.reserve(ordem.size());
        for (int i : ordem)
            if (novo[i] >= 0)
                r.append(novo[i]);
        ordem = std::move(r);
    };
    renumera(m_ordemCompleta);
    // Renumbered rather than filtered again, so a shown row that does not match the filter stays
    // visible.
    renumera(m_ordem);
}

void TLinhasDG::Filtra(const QString& texto)
{
    m_filtro = texto;
    AplicaFiltro();
}

void TLinhasDG::AplicaFiltro()
{
    if (m_filtro.isEmpty()) {
        m_ordem = m_ordemCompleta;
        return;
    }
    m_ordem.clear();
    for (int i : m_ordemCompleta)
        if (m_linhas[i].Numero.contains(m_filtro, Qt::CaseInsensitive))
            m_ordem.append(i);
}
