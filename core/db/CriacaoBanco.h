#pragma once

#include <QString>

// Creates an empty Firebird database file (dialect 3, default character set ISO8859_1).
// With an empty server the embedded engine creates it in-process. Throws ErroBanco with
// the engine's text when the file cannot be created (it exists already, no folder, ...).
void CriaArquivoBanco(const QString& caminho, const QString& servidor = {},
                      const QString& usuario = QStringLiteral("SYSDBA"), const QString& senha = {});

// The engine's text for the status vector of a failed fbclient call.
QString TextoStatusFirebird(const long* status);
