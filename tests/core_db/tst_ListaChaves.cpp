/*
 * Checks the helpers that turn key lists into SQL text, parse them back, split them into groups
 * and run statements over them. The text and splitting tests need no database; the others query
 * table T, which initTestCase fills with the keys 1 to 4000 before any test runs. The expected
 * counts follow from that range and from the group size of 1500 keys.
 */
#include "core/db/ListaChaves.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "support/PastaDadosTemporaria.h"

#include <QSqlQuery>
#include <QTest>

class tst_ListaChaves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void texto();
    void leitura_data();
    void leitura();
    void divisao();
    void listaVaziaNaoConsulta();
    void listaLongaEmVariosComandos();
    void listaLongaNumSoComando();

private:
    // Declared before the connection, so it is destroyed after it and the folder outlives the open
    // database.
    PastaDadosTemporaria m_pasta;
    std::unique_ptr<Conexao> m_conexao;
};

void tst_ListaChaves::initTestCase()
{
    m_conexao = m_pasta.CriaBanco(QStringLiteral("chaves.fdb"));
    m_conexao->ExecutaDireto(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
    m_conexao->ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4000) DO BEGIN "
        "INSERT INTO T (ID) VALUES (:I); I = I + 1; END END"));
}

void tst_ListaChaves::texto()
{
    QCOMPARE(TextoListaChaves({}), QString());
    QCOMPARE(TextoListaChaves({1, 2, 3}), QStringLiteral("1,2,3"));
    // 9000000000 does not fit in 32 bits, so this fails if keys are narrowed to int on the way to
    // text.
    QCOMPARE(TextoListaChaves({-5, 9000000000LL}), QStringLiteral("-5,9000000000"));
}

void tst_ListaChaves::leitura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<TListaChaves>("chaves");
    QTest::newRow("empty") << "" << true << TListaChaves{};
    QTest::newRow("blank") << "  " << true << TListaChaves{};
    QTest::newRow("one") << "12" << true << TListaChaves{12};
    QTest::newRow("several, blanks") << "1, 2 ,3" << true << TListaChaves{1, 2, 3};
    QTest::newRow("leading zeros") << "010" << true << TListaChaves{10};
    QTest::newRow("injection") << "1) OR (1=1" << false << TListaChaves{};
    QTest::newRow("empty entry") << "1,,2" << false << TListaChaves{};
    QTest::newRow("trailing comma") << "1,2," << false << TListaChaves{};
    QTest::newRow("decimal") << "1.5" << false << TListaChaves{};
    QTest::newRow("plus sign") << "+1" << false << TListaChaves{};
    QTest::newRow("exponent") << "1e3" << false << TListaChaves{};
    // Twenty digits, beyond the signed 64-bit maximum of 9223372036854775807; the text must be
    // refused, not wrapped or cut.
    QTest::newRow("overflow") << "99999999999999999999" << false << TListaChaves{};
}

void tst_ListaChaves::leitura()
{
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QFETCH(TListaChaves, chaves);
    const std::optional<TListaChaves> lidas = LeListaChaves(texto);
    // A mismatch leaves the test here, so the optional is not dereferenced below when it is empty.
    QCOMPARE(lidas.has_value(), valida);
    if (valida) {
        QCOMPARE(*lidas, chaves);
        QCOMPARE(ExigeListaChaves(texto), chaves);
    } else {
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ExigeListaChaves(texto));
    }
}

void tst_ListaChaves::divisao()
{
    TListaChaves chaves;
    // 3001 keys make 1500 + 1500 + 1, which leaves a last group with the single key 3001.
    for (int i = 1; i <= 3001; ++i)
        chaves.append(i);
    const QList<TListaChaves> grupos = DivideListaChaves(chaves);
    QCOMPARE(grupos.size(), 3);
    QCOMPARE(grupos[0].size(), 1500);
    QCOMPARE(grupos[1].size(), 1500);
    QCOMPARE(grupos[2], TListaChaves{3001});
    QCOMPARE(grupos[1].first(), 1501);
    QVERIFY(DivideListaChaves({}).isEmpty());
    // 1500 copies of the key 7: an exactly full group must not be followed by an empty one, and
    // repeated keys still count towards the size.
    QCOMPARE(DivideListaChaves(TListaChaves(1500, 7)).size(), 1);
}

void tst_ListaChaves::listaVaziaNaoConsulta()
{
    // The table does not exist: any statement would fail.
    QVERIFY(!ExisteLinhaParaChaves(*m_conexao, QStringLiteral("SELECT 1 FROM NAOEXISTE WHERE ID IN (%CHAVES%)"), {}));
    int grupos = 0;
    ExecutaPorGrupoDeChaves(*m_conexao, QStringLiteral("SELECT 1 FROM NAOEXISTE WHERE ID IN (%CHAVES%)"), {},
                            [&](QSqlQuery&) { ++grupos; return true; });
    QCOMPARE(grupos, 0);
}

void tst_ListaChaves::listaLongaEmVariosComandos()
{
    TListaChaves chaves;
    for (int i = 1; i <= 3500; ++i)
        chaves.append(i * 2);   // 2 .. 7000: half of them beyond the table
    int grupos = 0;
    int linhas = 0;
    // 3500 keys run as groups of 1500, 1500 and 500. The even keys up to 4000 exist, which gives
    // 2000 rows. MINIMO is 0 and filters nothing out, but the statement of each group needs it
    // bound.
    ExecutaPorGrupoDeChaves(*m_conexao, QStringLiteral("SELECT ID FROM T WHERE ID IN (%CHAVES%) AND ID > :MINIMO"),
                            chaves, [&](QSqlQuery& q) {
                                ++grupos;
                                while (q.next())
                                    ++linhas;
                                return true;
                            }, {{QStringLiteral("MINIMO"), 0}});
    QCOMPARE(grupos, 3);
    QCOMPARE(linhas, 2000);

    // Only the last group holds a key that exists.
    TListaChaves quaseTodasFora(3200);
    // Keys 10000 to 13199 are not in T. With 3200 keys the last one falls in the third group, so
    // the search has to go on past two groups without a match.
    for (int i = 0; i < quaseTodasFora.size(); ++i)
        quaseTodasFora[i] = 10000 + i;
    quaseTodasFora.last() = 4000;
    QVERIFY(ExisteLinhaParaChaves(*m_conexao, QStringLiteral("SELECT 1 FROM T WHERE ID IN (%CHAVES%)"),
                                  quaseTodasFora));
    quaseTodasFora.last() = 99999;
    QVERIFY(!ExisteLinhaParaChaves(*m_conexao, QStringLiteral("SELECT 1 FROM T WHERE ID IN (%CHAVES%)"),
                                   quaseTodasFora));
}

// One statement, its order kept, over more keys than one IN list takes.
void tst_ListaChaves::listaLongaNumSoComando()
{
    TListaChaves chaves;
    // Built in descending order, so the keys that exist are spread over the second and third IN
    // lists.
    for (int i = 3500; i >= 1; --i)
        chaves.append(i * 2);
    const QString condicao = CondicaoListaChaves(QStringLiteral("ID"), chaves);
    QCOMPARE(condicao.count(QStringLiteral(" IN (")), 3);
    // ORDER BY covers the whole result because the three IN lists sit in one statement; separate
    // statements per group would sort within each group alone.
    QSqlQuery q = m_conexao->Consulta(QStringLiteral("SELECT ID FROM T WHERE ") + condicao
                                      + QStringLiteral(" ORDER BY ID DESC"));
    QList<int> lidas;
    while (q.next())
        lidas.append(q.value(0).toInt());
    QCOMPARE(lidas.size(), 2000);
    QCOMPARE(lidas.first(), 4000);
    QCOMPARE(lidas.last(), 2);
    QCOMPARE(CondicaoListaChaves(QStringLiteral("ID"), {7, 9}), QStringLiteral("(ID IN (7,9))"));
    // An empty list must still give a condition that is valid SQL and matches no row, so the count
    // comes back as 0 instead of a syntax error.
    q = m_conexao->Consulta(QStringLiteral("SELECT COUNT(*) FROM T WHERE ")
                            + CondicaoListaChaves(QStringLiteral("ID"), {}));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_ListaChaves)
#include "tst_ListaChaves.moc"
