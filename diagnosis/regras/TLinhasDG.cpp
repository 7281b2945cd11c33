#include "TLinhasDG.h"

#include <algorithm>
#include <numeric>

void TLinhasDG::Carrega(QList<TLinhaDG> linhas)
{
    m_linhas = std::move(linhas);
    m_ordem.resize(m_linhas.size());
    std::iota(m_ordem.begin(), m_ordem.end(), 0);
    m_ultimaChaveTemporaria = -int(m_linhas.size());
    m_colunaOrdenada.reset();
    m_decrescente = false;
}

bool TLinhasDG::OrdenaPorColuna(TEnumColunaDG coluna, bool decrescente)
{
    if (!ColunasDG::Coluna(coluna).Ordenavel)
        return false;
    std::iota(m_ordem.begin(), m_ordem.end(), 0);
    std::stable_sort(m_ordem.begin(), m_ordem.end(), [this, coluna, decrescente](int a, int b) {
        return decrescente ? ColunasDG::Menor(m_linhas[b], m_linhas[a], coluna)
                           : ColunasDG::Menor(m_linhas[a], m_linhas[b], coluna);
    });
    m_colunaOrdenada = coluna;
    m_decrescente = decrescente;
    return true;
}

void TLinhasDG::OrdenaPelaInclusao()
{
    std::iota(m_ordem.begin(), m_ordem.end(), 0);
    std::stable_sort(m_ordem.begin(), m_ordem.end(),
                     [this](int a, int b) { return m_linhas[a].OrdemInclusao < m_linhas[b].OrdemInclusao; });
    m_colunaOrdenada.reset();
    m_decrescente = false;
}

int TLinhasDG::Acrescenta(TLinhaDG linha)
{
    m_linhas.append(std::move(linha));
    const int indice = int(m_linhas.size()) - 1;
    m_ordem.append(indice);
    return indice;
}
