/*
 * Keeps rows in a vector and plays them back through a cursor, m_atual, which Primeira resets and
 * Proxima advances.
 */
#include "FonteMemoria.h"

FonteMemoria::FonteMemoria(QStringList colunas) : m_colunas(std::move(colunas)) {}

void FonteMemoria::Acrescenta(const QVariantList& valores, const QStringList& textos)
{
    Linha linha;
    const int n = static_cast<int>(m_colunas.size());
    // Each row is fitted to the column count, with surplus values dropped and missing ones null,
    // so ValorEm and TextoEm need to check the column only against m_colunas.
    for (int c = 0; c < n; ++c) {
        const QVariant valor = c < valores.size() ? valores[c] : QVariant();
        linha.valores << valor;
        linha.textos << (c < textos.size() ? textos[c] : (valor.isNull() ? QString() : valor.toString()));
    }
    m_linhas.push_back(std::move(linha));
}

QVariant FonteMemoria::ValorEm(int linha, int coluna) const
{
    if (linha < 0 || linha >= Quantidade() || coluna < 0 || coluna >= m_colunas.size())
        return {};
    return m_linhas[static_cast<size_t>(linha)].valores[coluna];
}

QString FonteMemoria::TextoEm(int linha, int coluna) const
{
    if (linha < 0 || linha >= Quantidade() || coluna < 0 || coluna >= m_colunas.size())
        return {};
    return m_linhas[static_cast<size_t>(linha)].textos[coluna];
}

bool FonteMemoria::Primeira()
{
    m_atual = 0;
    return !m_linhas.empty();
}

bool FonteMemoria::Proxima()
{
    // The cursor stops one past the last row, where Texto and Valor return empty results.
    if (m_atual < m_linhas.size())
        ++m_atual;
    return m_atual < m_linhas.size();
}

QString FonteMemoria::Texto(int coluna) const
{
    return TextoEm(static_cast<int>(m_atual), coluna);
}

QVariant FonteMemoria::Valor(int coluna) const
{
    return ValorEm(static_cast<int>(m_atual), coluna);
}
