#pragma once

#include "core/db/Conexao.h"

#include <QObject>
#include <QString>

// The data module: the three connections of the program, pointed at the data folder.
// Nothing is connected when it is created.
class TdtmPrincipal : public QObject {
    Q_OBJECT
public:
    explicit TdtmPrincipal(const QString& diretorioDados = {}, QObject* parent = nullptr);

    const QString& DiretorioDados() const { return m_diretorioDados; }

    // The current farm (the template until a farm is opened); its after-connect handler
    // runs every time it connects.
    Conexao SQLConnection{QStringLiteral("SQLConnection")};
    // The general database: installation settings, current farm, language, texts.
    Conexao SQLConnectionGeral{QStringLiteral("SQLConnectionGeral")};
    // The bull library.
    Conexao SQLConnectionTouros{QStringLiteral("SQLConnectionTouros")};

    void DataModuleCreate();
    // After every connection of SQLConnection: upgrades the farm database and records this
    // installation's machine identifier in its PARAMETRO row.
    static void SQLConnectionAfterConnect(Conexao& conexao);

private:
    QString m_diretorioDados;
};
