#pragma once

#include <QByteArray>
#include <QString>

// Creates an empty Firebird database file (dialect 3, default character set ISO8859_1,
// 16 KiB pages). With an empty server the embedded engine creates it in-process. Throws
// ErroBanco with the engine's text when the file cannot be created (it exists already,
// no folder, ...). Without forced writes the engine leaves its page writes to the system:
// for a file being built under a temporary name, whose writes are made durable at once
// before it is put in place (see DefineEscritaForcada).
void CriaArquivoBanco(const QString& caminho, const QString& servidor = {},
                      const QString& usuario = QStringLiteral("SYSDBA"), const QString& senha = {},
                      bool escritaForcada = true);

// Switches a database's forced writes on or off (stored in the database); on the embedded
// engine with the file closed by everyone else.
void DefineEscritaForcada(const QString& caminho, bool ligada, const QString& usuario = QStringLiteral("SYSDBA"),
                          const QString& senha = {});

// The engine's text for the status vector of a failed fbclient call.
QString TextoStatusFirebird(const long* status);

// A connection parameter block for fbclient's attach and create calls.
class ParametrosConexaoFirebird {
public:
    ParametrosConexaoFirebird();
    void Texto(int item, const QByteArray& valor);
    void Numero(int item, quint32 valor);
    void Usuario(const QString& usuario, const QString& senha);
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
