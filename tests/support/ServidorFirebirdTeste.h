#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

// A Firebird 3 server of a test's own: the server program of the machine (firebird3.0-server,
// /usr/sbin/firebird) started on a free port of 127.0.0.1, with a configuration, a security
// database (the user SYSDBA with the password Senha()) and a lock folder of its own in a
// temporary folder, ended when the object goes. Nothing of the machine's own server or
// configuration is used or touched. When the server program or the tools to prepare it
// (isql-fb) are missing, or it does not start, Disponivel() is false and Motivo() says why,
// for the test to skip with it.
//
// `pastasOcultas` are folders of this machine that the server must not see as the client
// does: the server runs in a mount namespace of its own (unshare, which needs the right to
// mount: root) where each of them is an empty folder of its own. What the server writes
// there never reaches the client, as on a server of another machine.
class ServidorFirebirdTeste {
public:
    explicit ServidorFirebirdTeste(const QStringList& pastasOcultas = {});
    ~ServidorFirebirdTeste();
    ServidorFirebirdTeste(const ServidorFirebirdTeste&) = delete;
    ServidorFirebirdTeste& operator=(const ServidorFirebirdTeste&) = delete;

    bool Disponivel() const { return m_disponivel; }
    QString Motivo() const { return m_motivo; }
    // "127.0.0.1/<port>", as the installation settings name a server.
    QString Servidor() const { return QStringLiteral("127.0.0.1/%1").arg(m_porta); }
    int Porta() const { return m_porta; }
    static QString Usuario() { return QStringLiteral("SYSDBA"); }
    static QString Senha() { return QStringLiteral("senha-do-teste"); }
    // Stops and resumes the server process (SIGSTOP, SIGCONT): a server that stops answering.
    void Suspende();
    void Retoma();

private:
    bool Prepara(const QStringList& pastasOcultas);

    QTemporaryDir m_pasta;
    QProcess m_servidor;
    int m_porta = 0;
    bool m_disponivel = false;
    std::atomic<bool> m_suspenso{false};
    QString m_motivo;
};
