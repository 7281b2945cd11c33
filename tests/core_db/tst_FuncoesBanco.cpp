/*
 * Tests the helpers that read a single value, take the next generator code, look up a column's
 * size, save a parameter, and pick parameter and table names out of SQL text. The two text parsers
 * need no database; the rest share one connection, opened in initTestCase with the tables TIPOS
 * and PARAMETRO. Tests must leave the two TIPOS rows as they are, because others count them and
 * rely on the nulls in the second.
 */
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "support/PastaDadosTemporaria.h"

#include <QSqlQuery>
#include <QtTest>

class tst_FuncoesBanco : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta so that it is destroyed first, while the folder object still exists.
    std::unique_ptr<Conexao> m_banco;

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_banco = m_pasta->CriaBanco(QStringLiteral("FUNCOES.FDB"));
        m_banco->ExecutaDireto(QStringLiteral(
            "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40), INTEIRO INTEGER, "
            "GRANDE BIGINT, REAL_ DOUBLE PRECISION, DECIMAL_ NUMERIC(15,2), DATA_ DATE, HORA TIME, "
            "MOMENTO TIMESTAMP, LOGICO BOOLEAN, CURTO CHAR(2))"));
        m_banco->ExecutaDireto(QStringLiteral("CREATE GENERATOR GEN_TIPOS"));
        m_banco->ExecutaDireto(QStringLiteral("CREATE TABLE PARAMETRO (HOST VARCHAR(200), IDIOMA INTEGER)"));
        // One row to start with: GravaParametro is later expected to fill HOST and to leave IDIOMA
        // at 1.
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO PARAMETRO (HOST, IDIOMA) VALUES (NULL, 1)"));
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO TIPOS (ID, TEXTO, INTEIRO) VALUES (1, 'um', 10)"));
        // Only ID is given, so every other column is null; this is the row read as "nulo" in
        // consultaValorVazioTipado.
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (2)"));
    }

    void consultaValorVazioTipado_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("esperado");
        // Text columns give an empty string instead of a null value, so callers can use the result
        // directly.
        QTest::newRow("varchar") << "TEXTO" << QVariant(QString());
        QTest::newRow("char") << "CURTO" << QVariant(QString());
        QTest::newRow("integer") << "INTEIRO" << QVariant(0);
        QTest::newRow("bigint") << "GRANDE" << QVariant(0);
        QTest::newRow("double") << "REAL_" << QVariant(0);
        QTest::newRow("numeric") << "DECIMAL_" << QVariant(0);
        // Dates and times also fall back to the integer 0, not to an empty QDate or QTime.
        QTest::newRow("date") << "DATA_" << QVariant(0);
        QTest::newRow("time") << "HORA" << QVariant(0);
        QTest::newRow("timestamp") << "MOMENTO" << QVariant(0);
        // BOOLEAN has no typed default: the result stays a null QVariant.
        QTest::newRow("boolean") << "LOGICO" << QVariant();
    }
    void consultaValorVazioTipado()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, esperado);
        // no row at all
        const QVariant semLinha = ConsultaValor(*m_banco, QStringLiteral("TIPOS"), campo, QStringLiteral("ID = -1"));
        // a row whose value is null
        const QVariant nulo = ConsultaValor(*m_banco, QStringLiteral("TIPOS"), campo, QStringLiteral("ID = :ID"),
                                            {{QStringLiteral("ID"), 2}});
        // A missing row and a null column have to give the same result, so a caller cannot tell
        // them apart by the value.
        for (const QVariant& v : {semLinha, nulo}) {
            QCOMPARE(v.isNull(), esperado.isNull());
            if (!esperado.isNull()) {
                QCOMPARE(v.toString(), esperado.toString());
                // The text alone would not do: an int 0 and a 64-bit 0 both read "0". Even BIGINT
                // and NUMERIC columns must give an int here.
                QCOMPARE(v.typeId(), esperado.typeId());
            }
        }
    }

    void consultaValorComValorECampoResultado()
    {
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("TEXTO"), QStringLiteral("ID = 1")).toString(),
                 QStringLiteral("um"));
        // Two columns are selected and the last argument names the one to return, so the result is
        // 10 and not "um".
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("TEXTO, INTEIRO"), QStringLiteral("ID = 1"),
                               {}, QStringLiteral("INTEIRO")).toInt(),
                 10);
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("COUNT(*)")).toInt(), 2);
        // The whole text is bound as one value, quotes included. No TEXTO equals it, so there is
        // no row and the integer default 0 comes back instead of ID 1.
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("ID"), QStringLiteral("TEXTO = :T"),
                               {{QStringLiteral("T"), QStringLiteral("um' OR '1'='1")}}).toInt(),
                 0);
    }

    void consultaValorPropagaErro()
    {
        // An unknown column raises the database error; it is not turned into an empty default.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ConsultaValor(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("NAO_EXISTE")));
    }

    void proximoCodigoDoGerador()
    {
        const int a = RetornaProximoCodigo(*m_banco, QStringLiteral("GEN_TIPOS"));
        const int b = RetornaProximoCodigo(*m_banco, QStringLiteral("GEN_TIPOS"));
        // Compared with the first code rather than a fixed number, so the test does not depend on
        // where the generator starts.
        QCOMPARE(b, a + 1);
    }

    void proximoCodigoRecusaNomeEstranho_data()
    {
        QTest::addColumn<QString>("gerador");
        // A name has to begin with GEN_ and hold no spaces or punctuation such as in the next
        // rows; otherwise ErroBanco is raised.
        QTest::newRow("sem prefixo") << "TIPOS";
        QTest::newRow("injeção") << "GEN_TIPOS,1) from rdb$database; --";
        QTest::newRow("espaço") << "GEN_ TIPOS";
        QTest::newRow("vazio") << "";
    }
    void proximoCodigoRecusaNomeEstranho()
    {
        QFETCH(QString, gerador);
        QVERIFY_THROWS_EXCEPTION(ErroBanco, RetornaProximoCodigo(*m_banco, gerador));
    }

    void tamanhoDoCampo()
    {
        QCOMPARE(RetornaTamanhoCampo(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("TEXTO")), 40);
        // Table and column names are found in small letters too.
        QCOMPARE(RetornaTamanhoCampo(*m_banco, QStringLiteral("tipos"), QStringLiteral("curto")), 2);
        // For a column that is not text the size is its storage in bytes, 4 for INTEGER; a column
        // that does not exist gives 0.
        QCOMPARE(RetornaTamanhoCampo(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("INTEIRO")), 4);
        QCOMPARE(RetornaTamanhoCampo(*m_banco, QStringLiteral("TIPOS"), QStringLiteral("NAO_EXISTE")), 0);
    }

    void criaParametros_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("nomes");
        // A digit ends the name, so ":A1" gives A. Names are put in capitals and listed once, so
        // ":CD_X" and ":cd_x" are the same entry.
        QTest::newRow("dígitos terminam") << "SELECT * FROM X WHERE A = :A1 AND B = :CD_X OR C = :cd_x"
                                          << QStringList{"A", "CD_X"};
        QTest::newRow("ordem da primeira") << "update t set b = :b where a = :a and c = :b" << QStringList{"B", "A"};
        // A colon counts only with a letter right after it; here a quote and a space follow.
        QTest::newRow("dois-pontos sozinho") << "SELECT ':' FROM X WHERE A = : B" << QStringList{};
        QTest::newRow("sem parâmetros") << "SELECT 1 FROM RDB$DATABASE" << QStringList{};
        QTest::newRow("dígito logo após") << "WHERE A = :1X" << QStringList{};
    }
    void criaParametros()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, nomes);
        QCOMPARE(CriaParametros(comando), nomes);
    }

    void extraiTabela_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("minúsculas") << "select * from lote_item where x = 1" << "LOTE_ITEM";
        QTest::newRow("sem from") << "UPDATE LOTE SET A = 1" << "";
        QTest::newRow("from sem espaço") << "SELECT * FROM\nLOTE" << "";
        // The name is read right after "FROM " and stops at the first character that cannot belong
        // to it, so a second space leaves it empty.
        QTest::newRow("dois espaços") << "SELECT * FROM  LOTE" << "";
        QTest::newRow("primeiro from") << "SELECT (SELECT 1 FROM A) FROM B" << "A";
        // Digits end the name here as well: LOTE2 comes out as LOTE.
        QTest::newRow("para no dígito") << "SELECT * FROM LOTE2" << "LOTE";
    }
    void extraiTabela()
    {
        QFETCH(QString, comando);
        QFETCH(QString, tabela);
        QCOMPARE(ExtraiTabelaDoSQL(comando), tabela);
    }

    void gravaParametroGuardaTextoComoDigitado()
    {
        // Quotes, "&" and "%" must come back exactly as they went in.
        const QString texto = QStringLiteral("http://exemplo.com.br/?a='1'&b=100%");
        GravaParametro(*m_banco, QStringLiteral("HOST"), texto);
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("PARAMETRO"), QStringLiteral("HOST")).toString(), texto);
        // The column argument has to be a plain name. This one would set two columns, so it is
        // refused, and the next check shows IDIOMA still at 1.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, GravaParametro(*m_banco, QStringLiteral("HOST = 'x', IDIOMA"), 2));
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("PARAMETRO"), QStringLiteral("IDIOMA")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_FuncoesBanco)
#include "tst_FuncoesBanco.moc"
