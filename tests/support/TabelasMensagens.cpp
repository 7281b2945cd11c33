/*
 * Creates the message tables in an open general database, one committed statement at a time, and
 * then adds the single PARAMETRO row.
 */
#include "TabelasMensagens.h"

#include "core/db/Conexao.h"

#include <QStringList>

void CriaTabelasMensagens(Conexao& conexao)
{
    // The order matters: TRADUCAO references IDENTIFICADORTRADUCAO, which must exist first.
    const QStringList comandos = {
        QStringLiteral("CREATE TABLE IDENTIFICADORTRADUCAO (CDIDENTIFICADORTRADUCAO INTEGER NOT NULL PRIMARY KEY, "
                       "IDENTIFICADORTEXTO VARCHAR(500) NOT NULL)"),
        QStringLiteral("CREATE TABLE TRADUCAO (CDTRADUCAO INTEGER NOT NULL PRIMARY KEY, "
                       "CDIDENTIFICADORTRADUCAO INTEGER NOT NULL REFERENCES IDENTIFICADORTRADUCAO, "
                       "LINGUAGEM INTEGER NOT NULL, TEXTOTRADUZIDO VARCHAR(2000))"),
        QStringLiteral("CREATE GENERATOR GEN_IDENTIFICADORTRADUCAO"),
        QStringLiteral("CREATE GENERATOR GEN_TRADUCAO"),
        QStringLiteral("CREATE TABLE PARAMETRO (IDIOMAATUAL VARCHAR(10))"),
    };
    for (const QString& comando : comandos) {
        // Firebird makes new tables usable once their transaction commits, so later statements
        // need this commit.
        conexao.IniciaTransacao();
        conexao.ExecutaDireto(comando);
        conexao.Confirma();
    }
    conexao.IniciaTransacao();
    // The row exists but its language is NULL, meaning none chosen.
    conexao.ExecutaDireto(QStringLiteral("INSERT INTO PARAMETRO (IDIOMAATUAL) VALUES (NULL)"));
    conexao.Confirma();
}
