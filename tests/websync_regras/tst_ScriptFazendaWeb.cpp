// The web's script on its own: which statements may run in the rebuilt database, how the
// file is read into lines, and how the lines run.
#include "support/BancosTeste.h"
#include "support/LinhasBanco.h"
#include "support/ZipTeste.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "websync/regras/ScriptFazendaWeb.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Exercises the script functions one by one: MotivoComandoRecusado and VerificaComandosScript work
// on text alone, LeScriptWeb on a zip in a temporary folder, AplicaScriptWeb on a newly created
// database. Each test builds its own input, so none depends on the order they run in. A refused
// statement comes back as a short reason, and a refused script, archive or line as an
// ErroParaUsuario. The reading and applying tests also look at what stays behind: files in the
// folder, rows in the tables and an open transaction.
class tst_ScriptFazendaWeb : public QObject {
    Q_OBJECT
private slots:
    void comandosRecusados_data()
    {
        // The reason is compared whole, so it is a normalised form and not a piece of the
        // statement: "CREATE OR ALTER USER INTRUSO" gives "CREATE USER", and "create schema" in
        // lower case gives "CREATE SCHEMA".
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("motivo"); // empty: allowed
        QTest::newRow("insert") << "INSERT INTO SETOR (CDSETOR, NOME) VALUES (1, 'Sede')" << "";
        // Words inside a literal are data: the herd's notes may contain "create database" or
        // "external file". The doubled quotes keep the literal open, so the text after ''x'' still
        // belongs to it.
        QTest::newRow("palavras num literal")
            << "UPDATE ANIMAL SET OBSERVACAO = 'create database ''x'' external file' WHERE CDANIMAL = 1" << "";
        // Keywords match as whole identifiers, with _ and $ counted as part of the name:
        // EXTERNAL_ID is not EXTERNAL and RDB$DATABASE_X is not DATABASE.
        QTest::newRow("nome que contém a palavra") << "UPDATE T SET EXTERNAL_ID = 1, RDB$DATABASE_X = 2" << "";
        QTest::newRow("nome entre aspas") << "INSERT INTO T (\"EXTERNAL\") VALUES (1)" << "";
        QTest::newRow("gerador") << "SET GENERATOR GEN_ANIMAL TO 20000" << "";
        QTest::newRow("procedimento") << "CREATE OR ALTER PROCEDURE P AS BEGIN END" << "";
        // A fixed text given to EXECUTE STATEMENT is itself checked as a statement. This one only
        // deletes rows, so the block passes; the case further down with CREATE DATABASE in the
        // same place is refused for the inner reason.
        QTest::newRow("execute statement de texto fixo")
            << "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'DELETE FROM SETOR WHERE CDSETOR = 1'; END" << "";
        QTest::newRow("execute statement entre parênteses")
            << "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT ('DELETE FROM SETOR'); END" << "";

        QTest::newRow("create database") << "CREATE DATABASE '/tmp/outro.fdb'" << "CREATE DATABASE";
        QTest::newRow("create schema") << "create schema '/tmp/outro.fdb' user 'SYSDBA'" << "CREATE SCHEMA";
        // Comments count as blanks, so the two words are still read as neighbours.
        QTest::newRow("comentários no meio") << "/* a */ CREATE /* b */ DATABASE '/tmp/x.fdb'" << "CREATE DATABASE";
        QTest::newRow("alter database") << "ALTER DATABASE ADD FILE '/tmp/segundo.fdb'" << "ALTER DATABASE";
        QTest::newRow("drop database") << "DROP DATABASE" << "DROP DATABASE";
        QTest::newRow("shadow") << "CREATE SHADOW 1 '/tmp/sombra.shd'" << "CREATE SHADOW";
        QTest::newRow("usuário") << "CREATE OR ALTER USER INTRUSO PASSWORD 'x'" << "CREATE USER";
        // GLOBAL is dropped from the reason, as OR ALTER is for the user, so one reason covers the
        // variants of a statement.
        QTest::newRow("mapeamento global") << "CREATE GLOBAL MAPPING M USING ANY PLUGIN TO USER X" << "CREATE MAPPING";
        QTest::newRow("tabela externa") << "CREATE TABLE LEITURA EXTERNAL FILE '/etc/passwd' (LINHA CHAR(80))"
                                        << "EXTERNAL";
        QTest::newRow("função externa")
            << "DECLARE EXTERNAL FUNCTION F INTEGER RETURNS INTEGER BY VALUE ENTRY_POINT 'f' MODULE_NAME 'ib_udf'"
            << "EXTERNAL";
        QTest::newRow("filtro") << "DECLARE FILTER F INPUT_TYPE 1 OUTPUT_TYPE 2 ENTRY_POINT 'e' MODULE_NAME 'm'"
                                << "DECLARE FILTER";
        // The text run here is a harmless fixed SELECT; what refuses the block is the ON EXTERNAL
        // clause after it, which takes the statement to another database.
        QTest::newRow("on external")
            << "EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN EXECUTE STATEMENT 'SELECT 1 FROM RDB$DATABASE' "
               "ON EXTERNAL 'outro.fdb' INTO :N; END"
            << "EXTERNAL";
        QTest::newRow("texto fixo que sai do banco")
            << "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'CREATE DATABASE ''/tmp/x.fdb'''; END" << "CREATE DATABASE";
        // A variable is refused even when its initial value is a plain SELECT: the check reads the
        // script without running it, so it accepts only a text written in place.
        QTest::newRow("texto calculado")
            << "EXECUTE BLOCK AS DECLARE T VARCHAR(100) = 'SELECT 1 FROM RDB$DATABASE'; BEGIN EXECUTE STATEMENT T; END"
            << "EXECUTE STATEMENT";
        // Neither piece holds the forbidden words; they appear only once joined. Anything after
        // the first literal that makes the text an expression is therefore refused as EXECUTE
        // STATEMENT, without working out the result.
        QTest::newRow("texto concatenado")
            << "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'CREATE DATA' || 'BASE ''x'''; END" << "EXECUTE STATEMENT";
        QTest::newRow("connect") << "CONNECT '/tmp/outro.fdb'" << "CONNECT";
    }
    void comandosRecusados()
    {
        QFETCH(QString, comando);
        QFETCH(QString, motivo);
        QCOMPARE(MotivoComandoRecusado(comando), motivo);
    }

    // The refusal names the line; nothing of the script has run by then.
    void scriptComComandoRecusado()
    {
        // These lines are only read, never run, so they need not fit the real SETOR table. The bad
        // one is at index 2 and the message must say "linha 3": lines are numbered from 1.
        const QStringList linhas{QStringLiteral("DELETE FROM SETOR"), QStringLiteral("INSERT INTO SETOR VALUES (1)"),
                                 QStringLiteral("CREATE DATABASE '/tmp/x.fdb'")};
        try {
            VerificaComandosScript(linhas);
            QFAIL("the script was accepted");
        } catch (const ErroParaUsuario& falha) {
            QVERIFY2(falha.Mensagem().contains(QLatin1String("linha 3")), qPrintable(falha.Mensagem()));
            QVERIFY(falha.Mensagem().contains(QLatin1String("CREATE DATABASE")));
        }
        // The same script without its last line must pass. An exception here is outside the try
        // and fails the test.
        VerificaComandosScript(linhas.mid(0, 2));
    }

    void leituraDoScript_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("sem quebra no fim") << QByteArray("A\nB") << QStringList{"A", "B"};
        // CR LF is one break, but LF followed by CR is two: A ends at the LF, the CR alone closes
        // an empty line, B ends at CR LF, the next CR LF gives another empty line, and C ends at
        // the LF. Empty lines are kept, so a line's number stays that of the file.
        QTest::newRow("LF, CR e vazias") << QByteArray("A\n\rB\r\n\r\nC\n") << QStringList{"A", "", "B", "", "C"};
        // The byte order mark must not stay in front of INSERT, and the two bytes C3 A3 must come
        // out as the single letter ã.
        QTest::newRow("marca de ordem e UTF-8")
            << QByteArray("\xEF\xBB\xBFINSERT INTO SETOR VALUES ('Ch\xC3\xA3')\r\n")
            << QStringList{QStringLiteral("INSERT INTO SETOR VALUES ('Chã')")};
        QTest::newRow("vazio") << QByteArray() << QStringList{};
    }
    void leituraDoScript()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, linhas);
        QTemporaryDir pasta;
        const QString zip = pasta.filePath(QStringLiteral("sqls.zip"));
        QFile arquivo(zip);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(CriaZipTeste({{QStringLiteral("sqls.sql"), bytes}}));
        // Closing writes out what is still buffered; LeScriptWeb opens the file by its path and
        // would otherwise find it incomplete.
        arquivo.close();
        QCOMPARE(LeScriptWeb(zip, pasta.path()), linhas);
        // Both work files are gone.
        QVERIFY(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }

    // An archive that cannot be used is refused, and removed.
    void scriptIlegivel_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::newRow("não é zip") << QByteArray("erro interno do servidor");
        QTest::newRow("sem sqls.sql") << CriaZipTeste({{QStringLiteral("outro.sql"), "DELETE FROM SETOR"}});
        // The entry ends in sqls.sql but carries a folder in its name, and that is enough to
        // refuse the archive.
        QTest::newRow("caminho") << CriaZipTeste({{QStringLiteral("../sqls.sql"), "DELETE FROM SETOR"}});
    }
    void scriptIlegivel()
    {
        QFETCH(QByteArray, zip);
        QTemporaryDir pasta;
        const QString arquivoZip = pasta.filePath(QStringLiteral("sqls.zip"));
        QFile arquivo(arquivoZip);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(zip);
        arquivo.close();
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, LeScriptWeb(arquivoZip, pasta.path()));
        QVERIFY(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    }

    // The lines run in one transaction: a line the database refuses undoes the ones before
    // it and is named; blank lines are skipped; the sent mark comes with the script.
    void aplicacao_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<bool>("marca");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("setores");
        QTest::addColumn<QString>("enviados");
        const QString insere = QStringLiteral("INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (%1, 1, '%2', 1)");
        // The blank lines sit between two inserts, to show that the one after them still runs. The
        // colon in 'Retiro: 5' must reach the table as it is and not be taken for a parameter.
        QTest::newRow("tudo") << QStringList{insere.arg(1).arg("Sede"), "", "   ", insere.arg(2).arg("Retiro: 5")}
                              << false << "" << "1|Sede;2|Retiro: 5" << "0;0";
        QTest::newRow("marca os enviados") << QStringList{insere.arg(1).arg("Sede")} << true << "" << "1|Sede" << "1;1";
        // The mark is asked for here too, yet both items must stay at 0: it belongs to the same
        // transaction as the lines and is undone with the first two inserts.
        QTest::newRow("linha recusada")
            << QStringList{insere.arg(1).arg("Sede"), insere.arg(2).arg("Retiro"), "INSERT INTO NAO_EXISTE VALUES (1)"}
            << true << "linha 3" << "<none>" << "0;0";
    }
    void aplicacao()
    {
        QFETCH(QStringList, linhas);
        QFETCH(bool, marca);
        QFETCH(QString, falha);
        QFETCH(QString, setores);
        QFETCH(QString, enviados);
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoVazio);
        ExecutaSQL(*banco, QStringLiteral("INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA) VALUES (1, CURRENT_TIMESTAMP, 2, 'SETOR')"));
        ExecutaSQL(*banco, QStringLiteral("INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, ENVIADOWEB) VALUES (1, 1, 'A', 0)"));
        ExecutaSQL(*banco, QStringLiteral("INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, ENVIADOWEB) VALUES (2, 1, 'B', 0)"));
        QList<qsizetype> avancos;
        try {
            // Progress is reported once for each line, skipped blanks included: the four lines of
            // the first case give four calls, the last with 4. When a failure was expected and
            // none came, the check on falha right after this call fails the test.
            AplicaScriptWeb(*banco, linhas, marca, [&](qsizetype feitas) { avancos << feitas; });
            QVERIFY(falha.isEmpty());
            QCOMPARE(avancos.size(), linhas.size());
            QCOMPARE(avancos.constLast(), linhas.size());
        } catch (const ErroParaUsuario& erro) {
            QVERIFY2(!falha.isEmpty() && erro.Mensagem().contains(falha), qPrintable(erro.Mensagem()));
        }
        // Checked before the queries: on the same connection an open transaction would show its
        // own uncommitted rows, and the results below would prove nothing about the commit or the
        // rollback.
        QVERIFY(!banco->EmTransacao());
        QCOMPARE(Um(*banco, QStringLiteral("SELECT CDSETOR, NOME FROM SETOR ORDER BY 1")), setores);
        QCOMPARE(Um(*banco, QStringLiteral("SELECT ENVIADOWEB FROM LOGITEM ORDER BY CDLOGITEM")), enviados);
    }
};

QTEST_MAIN(tst_ScriptFazendaWeb)
#include "tst_ScriptFazendaWeb.moc"
