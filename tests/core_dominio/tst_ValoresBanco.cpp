/*
 * Runs the domain's database lookups against a test farm: the highest code of a table, the default
 * season, values of PARAMETRO and whether a semen batch is in use. One database serves the whole
 * run and is emptied before each test, so the tests do not depend on each other's rows. The active
 * farm is fixed at 3 by a source function. Some lookups take the connection from m_banco, others
 * through ConexaoFazendaAtual, which fails when no farm is open.
 */
#include "support/FazendaTeste.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/ValoresBanco.h"
#include "core/db/Excecoes.h"

#include <QTest>

class tst_ValoresBanco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void maiorCodigo();
    void estacaoPadrao();
    void valorParametro();
    void partidaEmUso_data();
    void partidaEmUso();
    void semFazendaAberta();

private:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
};

void tst_ValoresBanco::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
    // The active farm comes from a function, not a stored number, so a fixed answer can stand in
    // for the program's own source.
    DefineFonteFazendaAtiva([] { return 3; });
}

void tst_ValoresBanco::cleanupTestCase()
{
    DefineFonteFazendaAtiva(nullptr);
}

void tst_ValoresBanco::init()
{
    m_banco->Limpa();
}

void tst_ValoresBanco::maiorCodigo()
{
    // An empty table gives 0, so a caller can add one to get the first code.
    QCOMPARE(RetornaMaiorCodigo(m_banco->C(), QStringLiteral("LOTE"), QStringLiteral("CDLOTE")), 0);
    const int e = m_banco->Estacao();
    m_banco->Lote(e);
    const int maior = m_banco->Lote(e);
    const int outra = m_banco->Estacao();
    m_banco->Lote(outra);
    // The condition binds :E by name, and the lot of the other season must not affect the result.
    QCOMPARE(RetornaMaiorCodigo(m_banco->C(), QStringLiteral("LOTE"), QStringLiteral("CDLOTE"), QStringLiteral("CDESTACAO = :E"),
                                {{QStringLiteral("E"), e}}),
             maior);
    QCOMPARE(RetornaMaiorCodigo(m_banco->C(), QStringLiteral("LOTE"), QStringLiteral("CDSETOR")), 0);
    // A table name cannot be a bound parameter and has to become part of the SQL text, so a name
    // that is not a plain identifier raises ExcecaoSistema.
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RetornaMaiorCodigo(m_banco->C(), QStringLiteral("LOTE; DROP"), QStringLiteral("X")));
}

// Goes through three states for farm 3: no row of its own, a row whose season is NULL, and a row
// with a season. The first two both give 0.
void tst_ValoresBanco::estacaoPadrao()
{
    // The active farm is 3; the row of farm 2 is not its own.
    m_banco->C().Executa(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA, CDESTACAOPADRAO) "
                                        "VALUES (1, 2, 2) MATCHING (CDPARAMETRO)"));
    QCOMPARE(RetornaEstacaoPadrao(ConexaoFazendaAtual()), 0);
    m_banco->C().Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA) VALUES (2, 3)"));
    QCOMPARE(RetornaEstacaoPadrao(ConexaoFazendaAtual()), 0);
    m_banco->C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = 3 WHERE CDFAZENDA = 3"));
    QCOMPARE(RetornaEstacaoPadrao(ConexaoFazendaAtual()), 3);
}

void tst_ValoresBanco::valorParametro()
{
    Conexao& c = m_banco->C();
    // Adds a DATE column so that text, number and date columns can all be tried.
    c.ExecutaDireto(QStringLiteral("ALTER TABLE PARAMETRO ADD DTTESTE DATE"));
    c.Executa(QStringLiteral("DELETE FROM PARAMETRO"));
    // An unknown column gives a null QVariant, which sets it apart from a known column without a
    // value.
    QVERIFY(RetornaValorParametro(c, QStringLiteral("NAOEXISTE")).isNull());
    // Column names are matched without regard to case. With no row, a text column gives an empty
    // string.
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("tipoordenacaoanimal")), QVariant(QString()));   // no row
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("DURACAOGESTACAO")), QVariant(0));
    // With no row a date column gives the number 0, like a numeric one, so callers cannot expect
    // an empty QDate.
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("DTTESTE")), QVariant(0));
    c.Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA, TIPOORDENACAOANIMAL, DURACAOGESTACAO, "
                             "DTTESTE) VALUES (1, 3, 'A', 290, '2024-05-06')"));
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("TipoOrdenacaoAnimal")).toString(), QStringLiteral("A"));
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("DURACAOGESTACAO")).toInt(), 290);
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("DTTESTE")).toDate(), QDate(2024, 5, 6));
    QCOMPARE(RetornaValorParametro(c, QStringLiteral("CDESTACAOPADRAO")), QVariant(0));   // NULL
    // Text that is not a column name is treated like an unknown column: null, without the
    // exception that RetornaMaiorCodigo raises.
    QVERIFY(RetornaValorParametro(c, QStringLiteral("CDFAZENDA FROM PARAMETRO --")).isNull());
}

// A batch can be referred to from three tables, and each row puts the number in just one of them,
// so a lookup that skips a table fails on its own row.
void tst_ValoresBanco::partidaEmUso_data()
{
    QTest::addColumn<QString>("onde");
    QTest::newRow("phase") << "LOTEITEM";
    QTest::newRow("cow row") << "LOTEANIMAL";
    QTest::newRow("conventional insemination") << "IACONVENCIONAL";
}

void tst_ValoresBanco::partidaEmUso()
{
    QFETCH(QString, onde);
    const int e = m_banco->Estacao();
    const int fase = m_banco->Fase(m_banco->Lote(e), 1, QDate(2024, 1, 1));
    // Checked before the number is written, so the later true can come only from the row added in
    // between.
    QVERIFY(!PartidaSemenEmUso(ConexaoFazendaAtual(), 44));
    if (onde == QLatin1String("LOTEITEM"))
        m_banco->C().Executa(QStringLiteral("UPDATE LOTEITEM SET CDPARTIDASEMENIATF = 44 WHERE CDLOTEITEM = :F"),
                             {{QStringLiteral("F"), fase}});
    else if (onde == QLatin1String("LOTEANIMAL"))
        m_banco->Linha(fase, 0, {{QStringLiteral("CDPARTIDASEMENIATF"), 44}});
    else
        m_banco->IaConvencional(m_banco->Animal(QStringLiteral("1")), e, QDate(2024, 1, 1),
                                {{QStringLiteral("CDPARTIDASEMEN"), 44}});
    QVERIFY(PartidaSemenEmUso(ConexaoFazendaAtual(), 44));
    // A neighbouring number stays unused, which shows that the lookup compares the batch and not
    // merely the presence of rows.
    QVERIFY(!PartidaSemenEmUso(ConexaoFazendaAtual(), 45));
}

void tst_ValoresBanco::semFazendaAberta()
{
    // The open connection is a global pointer. It is kept and put back so that code running after
    // this test finds the farm open again.
    Conexao* antes = ConexaoFazenda;
    ConexaoFazenda = nullptr;
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RetornaEstacaoPadrao(ConexaoFazendaAtual()));
    ConexaoFazenda = antes;
}

QTEST_GUILESS_MAIN(tst_ValoresBanco)
#include "tst_ValoresBanco.moc"
