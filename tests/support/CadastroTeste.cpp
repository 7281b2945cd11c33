/*
 * Builds a small register on top of a farm database and reads it back for checks. CriaBanco
 * creates a master table and two tables that refer to it, then fills them with a fixed set of
 * rows, or the master alone with a numbered run. The other functions query the connection they are
 * given, so they report stored rows, not a screen's state.
 */
#include "CadastroTeste.h"

#include "BancosTeste.h"
#include "LinhasBanco.h"
#include "core/db/Conexao.h"

#include <QSqlQuery>

namespace CadastroTeste {

std::unique_ptr<Conexao> CriaBanco(PastaDadosTemporaria& pasta, int linhas)
{
    auto conexao = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
    Conexao& c = *conexao;
    // The master comes first because both later tables reference it. Quoted, "BOOLEAN" names a
    // domain that the farm schema has to hold; unquoted, it is the native type.
    c.ExecutaDireto(QStringLiteral(
        "CREATE TABLE TESTE_CADASTRO (CDTESTE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL, "
        "ATIVO \"BOOLEAN\" DEFAULT 1 NOT NULL, PADRAO INTEGER, CONFERIDO BOOLEAN)"));
    c.ExecutaDireto(QStringLiteral(
        "CREATE TABLE TESTE_FILHO (CDFILHO INTEGER NOT NULL PRIMARY KEY, CDTESTE INTEGER NOT NULL "
        "REFERENCES TESTE_CADASTRO (CDTESTE))"));
    c.ExecutaDireto(QStringLiteral(
        "CREATE TABLE TESTE_ITEM (CDITEM INTEGER NOT NULL PRIMARY KEY, CDTESTE INTEGER NOT NULL "
        "REFERENCES TESTE_CADASTRO (CDTESTE), NOME VARCHAR(20) NOT NULL, CONFERIDO BOOLEAN)"));
    c.ExecutaDireto(QStringLiteral("CREATE SEQUENCE GEN_TESTE_CADASTRO"));
    c.ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_TESTE_CADASTRO RESTART WITH 9"));
    if (linhas > 0) {
        // The loop runs inside the database as one statement: 3 gives keys 1 to 3, named 'Registro
        // 1' to 'Registro 3'. Returning here leaves TESTE_FILHO and TESTE_ITEM empty.
        c.ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TESTE_CADASTRO (CDTESTE, NOME) VALUES (:I, 'Registro ' || :I); I = I + 1; END END")
                            .arg(linhas));
        return conexao;
    }
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_CADASTRO (CDTESTE, NOME, PADRAO) VALUES (1, 'Alfa', NULL)"));
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_CADASTRO (CDTESTE, NOME, PADRAO) VALUES (2, 'Beta', NULL)"));
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_CADASTRO (CDTESTE, NOME, PADRAO) VALUES (3, 'Gama', 1)"));
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_CADASTRO (CDTESTE, NOME, PADRAO) VALUES (4, 'Delta', NULL)"));
    // Delta and Gama have to be stored before these rows, whose CDTESTE 4 and 3 refer to them.
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_FILHO (CDFILHO, CDTESTE) VALUES (1, 4)"));
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_ITEM (CDITEM, CDTESTE, NOME) VALUES (1, 3, 'A')"));
    c.ExecutaDireto(QStringLiteral("INSERT INTO TESTE_ITEM (CDITEM, CDTESTE, NOME) VALUES (2, 3, 'B')"));
    return conexao;
}

QString NomeNoBanco(Conexao& conexao, int chave)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT NOME FROM TESTE_CADASTRO WHERE CDTESTE = :C"), {{"C", chave}});
    // The marker keeps a missing row apart from one with an empty name.
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

int Quantidade(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT COUNT(*) FROM TESTE_CADASTRO"));
    // COUNT(*) gives one row even for an empty table, so 0 comes back as a value.
    q.next();
    return q.value(0).toInt();
}

QStringList Itens(Conexao& conexao)
{
    return LinhasDaConsulta(conexao, QStringLiteral("SELECT CDITEM, CDTESTE, NOME FROM TESTE_ITEM ORDER BY CDITEM"));
}

} // namespace CadastroTeste
