#pragma once

#include <QByteArray>
#include <QString>

#include <pty.h>
#include <unistd.h>

// A pseudo-terminal pair standing in for the stick reader: the program opens the slave as
// its serial device and the test writes on the master what the reader would send.
class ParPseudoTerminal {
public:
    ParPseudoTerminal()
    {
        char nome[256] = {};
        if (openpty(&m_mestre, &m_escravo, nome, nullptr, nullptr) == 0)
            m_nome = QString::fromLocal8Bit(nome);
    }
    ~ParPseudoTerminal()
    {
        if (m_mestre >= 0)
            ::close(m_mestre);
        if (m_escravo >= 0)
            ::close(m_escravo);
    }
    ParPseudoTerminal(const ParPseudoTerminal&) = delete;
    ParPseudoTerminal& operator=(const ParPseudoTerminal&) = delete;

    bool Valido() const { return !m_nome.isEmpty(); }
    const QString& Dispositivo() const { return m_nome; }
    // True when every byte was written.
    bool Envia(const QByteArray& bytes) const
    {
        return ::write(m_mestre, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    }

private:
    int m_mestre = -1;
    int m_escravo = -1;
    QString m_nome;
};
