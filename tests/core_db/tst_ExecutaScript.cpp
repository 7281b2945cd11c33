/*
 * Checks how a script given as a list of lines is cut into commands by DivideScript and run by
 * ExecutaScript. The divide cases compare the commands with their outer white space trimmed, while
 * juntaLinhasComCrLf compares the raw text to pin down the line breaks. The last test runs scripts
 * on a database in a temporary folder, where the second script depends on the table and the
 * procedure made by the first.
 */
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "support/PastaDadosTemporaria.h"

#include <QtTest>

class tst_ExecutaScript : public QObject {
    Q_OBJECT

    static QStringList Aparados(const QStringList& comandos)
    {
        // Trims each command and keeps count and order, so an extra or missing command still fails
        // the comparison in divide.
        QStringList resultado;
        for (const QString& c : comandos)
            resultado << c.trimmed();
        return resultado;
    }

private slots:
    void divide_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("dois comandos")
            << QStringList{"CREATE TABLE A (X INTEGER);", "CREATE TABLE B (Y INTEGER);"}
            << QStringList{"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"};
        QTest::newRow("comando em varias linhas")
            << QStringList{"UPDATE A", "SET X = 1", "WHERE X = 0;"}
            << QStringList{"UPDATE A\r\nSET X = 1\r\nWHERE X = 0"};
        // While "^" is the terminator, the ";" after "X = 1" stays inside the command. The SET
        // TERM lines switch the terminator and yield no command themselves.
        QTest::newRow("SET TERM")
            << QStringList{"SET TERM ^ ;", "CREATE PROCEDURE P AS", "BEGIN", "  X = 1;", "END^", "SET TERM ; ^", "B;"}
            << QStringList{"CREATE PROCEDURE P AS\r\nBEGIN\r\n  X = 1;\r\nEND", "B"};
        QTest::newRow("set term minusculo")
            << QStringList{"set term ^ ;", "EXECUTE BLOCK AS BEGIN X; END^", "set term ; ^", "C;"}
            << QStringList{"EXECUTE BLOCK AS BEGIN X; END", "C"};
        QTest::newRow("linha unica sem terminador")
            << QStringList{"ALTER TABLE PARAMETRO ADD HOST STRING1000 COLLATE PT_PT"}
            << QStringList{"ALTER TABLE PARAMETRO ADD HOST STRING1000 COLLATE PT_PT"};
        // The rest of a line after its terminator is dropped: "A; B;" yields only A, so a command
        // has to start on its own line.
        QTest::newRow("texto depois do terminador")
            << QStringList{"A; B;", "C;"}
            << QStringList{"A", "C"};
        QTest::newRow("linhas em branco")
            << QStringList{"", "A;", "", "   ", "B", ";", ""}
            << QStringList{"A", "B\r\n"};
        QTest::newRow("ultimo comando sem terminador")
            << QStringList{"A;", "INSERT INTO T", "VALUES (1)"}
            << QStringList{"A", "INSERT INTO T\r\nVALUES (1)"};
        QTest::newRow("lista vazia") << QStringList{} << QStringList{};
    }
    void divide()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, esperados);
        QStringList aparados;
        for (const QString& e : esperados)
            aparados << e.trimmed();
        QCOMPARE(Aparados(DivideScript(linhas)), aparados);
    }

    void juntaLinhasComCrLf()
    {
        // A text literal over two lines keeps the line break.
        const QStringList comandos = DivideScript({"SELECT 'a", "b' FROM RDB$DATABASE;"});
        QCOMPARE(comandos.size(), 1);
        // The break goes in front of each line, the first included, hence the leading "\r\n" that
        // divide trims away.
        QCOMPARE(comandos.first(), QStringLiteral("\r\nSELECT 'a\r\nb' FROM RDB$DATABASE"));
    }

    void setTermSemTerminadorFalha()
    {
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, DivideScript({"SET TERM", "A;"}));
    }

    void executaNoBanco()
    {
        PastaDadosTemporaria pasta;
        // Declared after pasta, so it is destroyed first, before the folder object that made it.
        auto banco = pasta.CriaBanco(QStringLiteral("SCRIPT.FDB"));
        ExecutaScript(*banco, {"CREATE TABLE T (X INTEGER);", "SET TERM ^ ;",
                               "CREATE PROCEDURE P RETURNS (N INTEGER) AS", "BEGIN", "  N = 7;", "  SUSPEND;",
                               "END^", "SET TERM ; ^"});
        // P returns 7 and the second INSERT, run without a terminator, adds 8, which gives the sum
        // of 15 below.
        ExecutaScript(*banco, {"INSERT INTO T (X) SELECT N FROM P;", "INSERT INTO T (X)", "VALUES (8)"});
        QCOMPARE(ConsultaValor(*banco, QStringLiteral("T"), QStringLiteral("SUM(X)")).toInt(), 15);
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExecutaScript(*banco, {"INSERT INTO NADA VALUES (1);"}));
    }
};

QTEST_GUILESS_MAIN(tst_ExecutaScript)
#include "tst_ExecutaScript.moc"
