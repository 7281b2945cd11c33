#pragma once

#include "TiposConjuntoDados.h"

#include <QCollator>
#include <QHash>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

class ConjuntoDados;

// The rows of a data set, shared by the data set and its clone cursors.
//
// Every value takes one 64-bit cell: integers, flags, dates (Julian day), times
// (milliseconds of the day), date-times (day and milliseconds) and the bits of a double;
// a text is an offset and a length into one UTF-16 pool; a BLOB or an unknown value is
// an index into a side list. A row is known by its physical number, which never
// changes while the store lives.
class ArmazemDados {
public:
    static constexpr quint32 SemLinha = UINT32_MAX;

    enum class StatusLinha : quint8 {
        Livre,       // released: not part of the data any more
        Pendente,    // a row being inserted by one cursor, not posted yet
        Inalterada,
        Modificada,
        Inserida,
        Excluida,
        Original     // the values a modified row had before its first change
    };

    // The change-log entry of a row: its original copy (when it has one) and the order
    // in which the row first changed.
    struct EntradaLog {
        quint32 original = SemLinha;
        quint64 sequencia = 0;
    };

    explicit ArmazemDados(std::vector<TipoDado> tipos);
    ArmazemDados(const ArmazemDados&) = delete;
    ArmazemDados& operator=(const ArmazemDados&) = delete;

    int Colunas() const { return static_cast<int>(m_tipos.size()); }
    TipoDado Tipo(int coluna) const { return m_tipos[static_cast<size_t>(coluna)]; }

    // A new physical row, every value null.
    quint32 NovaLinha(StatusLinha status);
    void Reserva(size_t linhas);
    // Gives back the unused capacity once a load is over.
    void Compacta();

    bool Nulo(quint32 linha, int coluna) const { return m_nulos[Indice(linha, coluna)] != 0; }
    // The value in its kind's Qt type, or a null QVariant.
    QVariant Valor(quint32 linha, int coluna) const;
    // Stores a value already in its column's kind (see Campo::Converte); null clears it.
    void DefineValor(quint32 linha, int coluna, const QVariant& valor);
    QStringView TextoBruto(quint32 linha, int coluna) const;
    void CopiaLinha(quint32 de, quint32 para);
    bool LinhasIguais(quint32 a, quint32 b, int coluna) const;

    // Order of two rows on one column: null first, texts by the Brazilian collation.
    int Compara(quint32 a, quint32 b, int coluna) const;
    const QCollator& Collator() const;

    StatusLinha Status(quint32 linha) const { return m_status[linha]; }
    void DefineStatus(quint32 linha, StatusLinha status) { m_status[linha] = status; }

    // Every row that belongs to the data (released and original rows are skipped by the
    // readers), in the order the rows came or were placed.
    std::vector<quint32>& Ordem() { return m_ordem; }
    const std::vector<quint32>& Ordem() const { return m_ordem; }

    QHash<quint32, EntradaLog>& Log() { return m_log; }
    const QHash<quint32, EntradaLog>& Log() const { return m_log; }
    quint64 NovaSequencia() { return ++m_sequencia; }

    // The cursors that read this store; each is told when another one changed it.
    void Registra(ConjuntoDados* cursor);
    void Desregistra(ConjuntoDados* cursor);
    void NotificaAlteracao(ConjuntoDados* autor);

    // Bytes held by the store (capacities included).
    size_t BytesEmUso() const;

private:
    size_t Indice(quint32 linha, int coluna) const
    {
        return static_cast<size_t>(linha) * m_tipos.size() + static_cast<size_t>(coluna);
    }

    std::vector<TipoDado> m_tipos;
    std::vector<quint64> m_celulas;
    std::vector<quint8> m_nulos;
    std::vector<StatusLinha> m_status;
    std::vector<char16_t> m_textos;
    std::vector<QVariant> m_outros;
    std::vector<quint32> m_ordem;
    QHash<quint32, EntradaLog> m_log;
    quint64 m_sequencia = 0;
    std::vector<ConjuntoDados*> m_cursores;
    mutable std::optional<QCollator> m_collator;  // made at the first text comparison
};
