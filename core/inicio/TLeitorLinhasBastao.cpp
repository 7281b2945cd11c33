/*
 * Cuts a byte stream that arrives in arbitrary pieces into trimmed lines, m_pendente carrying the
 * unfinished end from one call to the next.
 */
#include "TLeitorLinhasBastao.h"

#include <QString>

namespace {
bool Descartavel(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }
} // namespace

QString LimpaIdentificacao(const QByteArray& linha)
{
    const QString texto = QString::fromUtf8(linha);
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && Descartavel(texto.at(inicio)))
        ++inicio;
    while (fim > inicio && Descartavel(texto.at(fim - 1)))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QStringList TLeitorLinhasBastao::Adiciona(const QByteArray& bytes)
{
    m_pendente += bytes;
    QStringList identificacoes;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype cr = m_pendente.indexOf('\r', inicio);
        if (cr < 0)
            break;
        // Decoding waits for the whole line, so a UTF-8 character split between two reads stays
        // intact. "A1\r\nB" gives "A1" and keeps "\nB"; "2\r" then gives "B2".
        const QString id = LimpaIdentificacao(m_pendente.mid(inicio, cr - inicio));
        if (!id.isEmpty())
            identificacoes << id;
        inicio = cr + 1;
    }
    m_pendente.remove(0, inicio);
    return identificacoes;
}
