/*
 * Keeps rows in flat vectors, one 64-bit cell and one null flag per value, with texts and BLOBs in
 * side stores that the cells point into. NovaLinha makes a row, DefineValor encodes a value by its
 * column's kind and Valor decodes it by the same kind, so the two cases of a kind must change
 * together. Data sets register as cursors and hear of changes through NotificaAlteracao, which the
 * writing methods do not call themselves.
 */
#include "ArmazemDados.h"

#include "ConjuntoDados.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <bit>

namespace {

constexpr qint64 MsPorDia = 86400000;

template <typename T>
int Ordena(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

ArmazemDados::ArmazemDados(std::vector<TipoDado> tipos) : m_tipos(std::move(tipos)) {}

const QCollator& ArmazemDados::Collator() const
{
    if (!m_collator)
        m_collator.emplace(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return *m_collator;
}

// The row number is the status count before the push, and cells and flags grow by one row in step:
// with 3 columns, row 2 owns cells 6 to 8. The row is not put in m_ordem; the caller must place it
// there.
quint32 ArmazemDados::NovaLinha(StatusLinha status)
{
    const auto linha = static_cast<quint32>(m_status.size());
    m_status.push_back(status);
    m_celulas.resize(m_celulas.size() + m_tipos.size(), 0);
    m_nulos.resize(m_nulos.size() + m_tipos.size(), 1);
    return linha;
}

void ArmazemDados::Reserva(size_t linhas)
{
    m_status.reserve(linhas);
    m_celulas.reserve(linhas * m_tipos.size());
    m_nulos.reserve(linhas * m_tipos.size());
    m_ordem.reserve(linhas);
}

void ArmazemDados::Compacta()
{
    m_status.shrink_to_fit();
    m_celulas.shrink_to_fit();
    m_nulos.shrink_to_fit();
    m_textos.shrink_to_fit();
    m_outros.shrink_to_fit();
    m_ordem.shrink_to_fit();
}

QVariant ArmazemDados::Valor(quint32 linha, int coluna) const
{
    const size_t i = Indice(linha, coluna);
    if (m_nulos[i])
        return {};
    const quint64 celula = m_celulas[i];
    switch (m_tipos[static_cast<size_t>(coluna)]) {
    case TipoDado::Texto:
    case TipoDado::TextoFixo:
    case TipoDado::Memo:
        // The high 32 bits are the offset in m_textos and the low 32 the length: offset 10 with
        // length 3 is stored as (10 << 32) | 3. QString copies the characters, so the result
        // outlives later growth of the pool.
        return QString(reinterpret_cast<const QChar*>(m_textos.data() + (celula >> 32)),
                       static_cast<qsizetype>(celula & 0xffffffffu));
    case TipoDado::InteiroCurto:
    case TipoDado::Inteiro:
        return static_cast<int>(static_cast<qint64>(celula));
    case TipoDado::InteiroGrande:
        return static_cast<qlonglong>(celula);
    case TipoDado::Booleano:
        return celula != 0;
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        return std::bit_cast<double>(celula);
    case TipoDado::Data:
        return QDate::fromJulianDay(static_cast<qint64>(celula));
    case TipoDado::Hora:
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(celula));
    case TipoDado::DataHora: {
        const auto v = static_cast<qint64>(celula);
        // Undoes day * MsPorDia + milliseconds: 172801000 gives day 2 and remainder 1000, one
        // second past midnight.
        return QDateTime(QDate::fromJulianDay(v / MsPorDia),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(v % MsPorDia)));
    }
    case TipoDado::Blob:
    case TipoDado::Desconhecido:
        return m_outros[celula];
    }
    return {};
}

void ArmazemDados::DefineValor(quint32 linha, int coluna, const QVariant& valor)
{
    const size_t i = Indice(linha, coluna);
    if (valor.isNull()) {
        m_nulos[i] = 1;
        m_celulas[i] = 0;
        return;
    }
    quint64 celula = 0;
    switch (m_tipos[static_cast<size_t>(coluna)]) {
    case TipoDado::Texto:
    case TipoDado::TextoFixo:
    case TipoDado::Memo: {
        const QString texto = valor.typeId() == QMetaType::QString
                                  ? *static_cast<const QString*>(valor.constData())
                                  : valor.toString();
        const quint64 inicio = m_textos.size();
        // A text is added at the end and the old characters stay in the pool, because a row filled
        // by CopiaLinha may still point at them.
        m_textos.insert(m_textos.end(), reinterpret_cast<const char16_t*>(texto.utf16()),
                        reinterpret_cast<const char16_t*>(texto.utf16()) + texto.size());
        celula = (inicio << 32) | static_cast<quint64>(texto.size());
        break;
    }
    case TipoDado::InteiroCurto:
    case TipoDado::Inteiro:
    case TipoDado::InteiroGrande:
        celula = static_cast<quint64>(valor.toLongLong());
        break;
    case TipoDado::Booleano:
        celula = valor.toBool() ? 1 : 0;
        break;
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        celula = std::bit_cast<quint64>(valor.toDouble());
        break;
    case TipoDado::Data:
        celula = static_cast<quint64>(valor.toDate().toJulianDay());
        break;
    case TipoDado::Hora:
        celula = static_cast<quint64>(valor.toTime().msecsSinceStartOfDay());
        break;
    case TipoDado::DataHora: {
        const QDateTime momento = valor.toDateTime();
        celula = static_cast<quint64>(momento.date().toJulianDay() * MsPorDia +
                                      momento.time().msecsSinceStartOfDay());
        break;
    }
    case TipoDado::Blob:
    case TipoDado::Desconhecido:
        celula = m_outros.size();
        m_outros.push_back(valor);
        break;
    }
    m_nulos[i] = 0;
    m_celulas[i] = celula;
}

// Only for text columns, as the cell of another kind would be misread as an offset. The view
// points into m_textos, so it must not be kept across a DefineValor that adds text.
QStringView ArmazemDados::TextoBruto(quint32 linha, int coluna) const
{
    const size_t i = Indice(linha, coluna);
    if (m_nulos[i])
        return {};
    const quint64 celula = m_celulas[i];
    return QStringView(m_textos.data() + (celula >> 32), static_cast<qsizetype>(celula & 0xffffffffu));
}

// Copies cells and flags, but neither the status nor the place in m_ordem. Both rows then share
// the same text spans and side entries, which works because DefineValor appends new content and
// never overwrites the old.
void ArmazemDados::CopiaLinha(quint32 de, quint32 para)
{
    const size_t n = m_tipos.size();
    std::copy_n(m_celulas.begin() + static_cast<std::ptrdiff_t>(de * n), n,
                m_celulas.begin() + static_cast<std::ptrdiff_t>(para * n));
    std::copy_n(m_nulos.begin() + static_cast<std::ptrdiff_t>(de * n), n,
                m_nulos.begin() + static_cast<std::ptrdiff_t>(para * n));
}

bool ArmazemDados::LinhasIguais(quint32 a, quint32 b, int coluna) const
{
    const size_t ia = Indice(a, coluna);
    const size_t ib = Indice(b, coluna);
    if (m_nulos[ia] || m_nulos[ib])
        return m_nulos[ia] == m_nulos[ib];
    switch (m_tipos[static_cast<size_t>(coluna)]) {
    case TipoDado::Texto:
    case TipoDado::TextoFixo:
    case TipoDado::Memo:
        // Equal texts can lie at different offsets, so the characters are compared and not the
        // cells.
        return TextoBruto(a, coluna) == TextoBruto(b, coluna);
    case TipoDado::Blob:
    case TipoDado::Desconhecido:
        return m_outros[m_celulas[ia]] == m_outros[m_celulas[ib]];
    default:
        return m_celulas[ia] == m_celulas[ib];
    }
}

int ArmazemDados::Compara(quint32 a, quint32 b, int coluna) const
{
    const size_t ia = Indice(a, coluna);
    const size_t ib = Indice(b, coluna);
    // The flags are passed in reverse to put nulls first: a null only in row a gives Ordena(0, 1),
    // which is -1, and two nulls give 0.
    if (m_nulos[ia] || m_nulos[ib])
        return Ordena<int>(m_nulos[ib], m_nulos[ia]);
    const quint64 ca = m_celulas[ia];
    const quint64 cb = m_celulas[ib];
    switch (m_tipos[static_cast<size_t>(coluna)]) {
    case TipoDado::Texto:
    case TipoDado::TextoFixo:
    case TipoDado::Memo:
        return Collator().compare(TextoBruto(a, coluna), TextoBruto(b, coluna));
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        return Ordena(std::bit_cast<double>(ca), std::bit_cast<double>(cb));
    case TipoDado::Blob:
    case TipoDado::Desconhecido:
        return 0;
    default:
        // The signed cast keeps -1 below 0; as quint64 it would be the largest value.
        return Ordena(static_cast<qint64>(ca), static_cast<qint64>(cb));
    }
}

void ArmazemDados::Registra(ConjuntoDados* cursor)
{
    m_cursores.push_back(cursor);
}

void ArmazemDados::Desregistra(ConjuntoDados* cursor)
{
    m_cursores.erase(std::remove(m_cursores.begin(), m_cursores.end(), cursor), m_cursores.end());
}

void ArmazemDados::NotificaAlteracao(ConjuntoDados* autor)
{
    // The loop runs over a copy, so a cursor that registers or unregisters inside ArmazemAlterado
    // does not invalidate the iteration.
    const std::vector<ConjuntoDados*> cursores = m_cursores;
    for (ConjuntoDados* cursor : cursores)
        if (cursor != autor)
            cursor->ArmazemAlterado();
}

size_t ArmazemDados::BytesEmUso() const
{
    // Flags take one byte each and need no factor. Heap data owned by the QVariants of m_outros is
    // outside the sum.
    return sizeof(*this) + m_celulas.capacity() * sizeof(quint64) + m_nulos.capacity() +
           m_status.capacity() * sizeof(StatusLinha) + m_textos.capacity() * sizeof(char16_t) +
           m_outros.capacity() * sizeof(QVariant) + m_ordem.capacity() * sizeof(quint32) +
           static_cast<size_t>(m_log.capacity()) * (sizeof(quint32) + sizeof(EntradaLog));
}
