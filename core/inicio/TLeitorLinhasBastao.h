#pragma once

#include <QByteArray>
#include <QStringList>

// Splits what a stick reader sends into electronic identifications: every line that
// ends with a carriage return (byte 13) is one identification in UTF-8, with the blanks
// and control characters at both ends removed; blank lines give nothing. A line whose
// carriage return has not arrived yet is kept and completed by the next read.
class TLeitorLinhasBastao {
public:
    // Adds the bytes of one read and returns the identifications of every line that is
    // now complete, in the order received.
    QStringList Adiciona(const QByteArray& bytes);

    // The bytes received after the last carriage return.
    const QByteArray& Pendente() const { return m_pendente; }
    void Limpa() { m_pendente.clear(); }

private:
    QByteArray m_pendente;
};

// The text of one line as an identification: decoded as UTF-8, with the blanks and
// control characters at both ends removed.
QString LimpaIdentificacao(const QByteArray& linha);
