#pragma once

#include "ColunasDG.h"
#include "TLinhaDG.h"

#include <QList>
#include <optional>

// The rows of the diagnosis grid in memory, with the order they are shown in. Widget-free:
// the grid's model shows them; the screen loads them from a listing and the diagnosis
// save's callers write their results back into them. A row is known by its position in the
// store (its index), which no sorting changes; the display order lists the indexes.
class TLinhasDG {
public:
    // Replaces every row with a listing's rows, shown in listing order. The last temporary
    // key handed out becomes minus the number of rows, so that a row added later never
    // takes a key of the listing.
    void Carrega(QList<TLinhaDG> linhas);

    int Quantidade() const { return int(m_linhas.size()); }
    // A row added at the end of the store and of the display order; its index.
    int Acrescenta(TLinhaDG linha);
    const TLinhaDG& Linha(int indice) const { return m_linhas[indice]; }
    TLinhaDG& Linha(int indice) { return m_linhas[indice]; }
    const QList<TLinhaDG>& Linhas() const { return m_linhas; }

    // Removes the rows (store indexes, any order); the rows after each move down one index.
    void Remove(QList<int> indices);

    // Only the rows whose number contains the text (any case) are shown; an empty text
    // shows them all. The order is kept; a row added later is shown whatever its number.
    void Filtra(const QString& texto);
    const QString& Filtro() const { return m_filtro; }

    // The index of the row shown at a display position, and back (-1 when none).
    const QList<int>& OrdemExibicao() const { return m_ordem; }
    int IndiceExibido(int posicao) const { return m_ordem.value(posicao, -1); }
    int PosicaoExibida(int indice) const { return int(m_ordem.indexOf(indice)); }

    // The last temporary (negative) key handed out; the next one is one lower.
    int UltimaChaveTemporaria() const { return m_ultimaChaveTemporaria; }
    int NovaChaveTemporaria() { return --m_ultimaChaveTemporaria; }

    // Display orders. A column that cannot be sorted leaves the order as it is and answers
    // false. Ties keep the listing's order.
    bool OrdenaPorColuna(TEnumColunaDG coluna, bool decrescente);
    // By the order in which the cows were diagnosed in the round (ORDEM_INCLUSAO).
    void OrdenaPelaInclusao();
    // The column and direction of the last sort by a column; none after a load or the
    // inclusion order.
    std::optional<TEnumColunaDG> ColunaOrdenada() const { return m_colunaOrdenada; }
    bool Decrescente() const { return m_decrescente; }

private:
    void AplicaFiltro();

    QList<TLinhaDG> m_linhas;
    // Every row in the order chosen, and the ones of it shown.
    QList<int> m_ordemCompleta;
    QList<int> m_ordem;
    QString m_filtro;
    int m_ultimaChaveTemporaria = -1;
    std::optional<TEnumColunaDG> m_colunaOrdenada;
    bool m_decrescente = false;
};
