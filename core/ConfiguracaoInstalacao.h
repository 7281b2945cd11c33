#pragma once

#include <QString>
#include <QVariant>

// The installation's own settings, kept outside the databases in "instalacao.ini" of the
// installation folder (readable only by its owner): the database user, password and
// server, and the machine identifier. Nothing here is ever logged or shown.
class ConfiguracaoInstalacao {
public:
    static QString CaminhoArquivo();

    static QVariant Le(const QString& chave, const QVariant& padrao = {});
    static void Grava(const QString& chave, const QVariant& valor);
};

// The database user name of the installation ("sysdba" unless set).
QString RetornaUsuarioBanco();
// The database password of the installation (empty: the embedded engine needs none).
QString RetornaSenhaBanco();
// "host" or "host/port" of a Firebird server; empty for the embedded engine.
QString RetornaServidorBanco();
// A text of at most 100 characters that stays the same for this installation.
QString RetornaIdentificadorMaquina();
