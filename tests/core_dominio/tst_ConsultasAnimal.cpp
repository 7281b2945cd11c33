/*
 * Checks the animal queries against a test database: lookup by number, electronic tag or key, the
 * category an animal has in a season, its rows in batches, and whether it may advance to the next
 * category. One Banco serves the whole run and is emptied before each test, so a test inserts its
 * own herd through m_banco and keeps the returned keys. The queries then read those rows through
 * ConexaoFazendaAtual(). Two plain helpers, the message builder and the diagnosis code check, are
 * tested without any rows.
 */
#include "support/FazendaTeste.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/CondicaoNumeroAnimal.h"
#include "core/db/Excecoes.h"

#include <QTest>

using TB = TEnumTipoBuscaAnimal;

// QtTest calls the private slots by name through the meta-object: initTestCase once, init before
// each test and each data row, and a slot ending in _data to feed the slot of the same name.
class tst_ConsultasAnimal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void buscaSemDistinguirCaixa();
    void condicaoNumeroAchaOMesmoQueUpper_data();
    void condicaoNumeroAchaOMesmoQueUpper();
    void animalBaixadoSoPelaChave();
    void numeroRepetidoEscolheMenorChave();
    void categoriaDaEstacao();
    void chaveQueNaoEInteiro();
    void animalDoDataSetSoComAsColunasQueHa();
    void lotesDaEstacao();
    void desvinculaAnimal();
    void avancaCategoria_data();
    void avancaCategoria();
    void avancaCategoriaAnimalInexistente();
    void mensagemMatrizExistente();
    void diagnosticoPositivo();

private:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
};

void tst_ConsultasAnimal::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
}

void tst_ConsultasAnimal::init()
{
    // Data-driven tests pass here once per row; without the cleanup their animals would pile up
    // and change the results of the next row.
    m_banco->Limpa();
}

void tst_ConsultasAnimal::buscaSemDistinguirCaixa()
{
    const int e = m_banco->Estacao();
    // Number and tag are stored in mixed case and searched in another case below, while the
    // returned struct must keep the stored spelling: the search 982AB gives back 982Ab.
    const int a = m_banco->Animal(QStringLiteral("A12"), 1,
                                  {{QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("982Ab")},
                                   {QStringLiteral("DTNASCIMENTO"), QDate(2020, 5, 1)}});
    const auto porNumero = RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("a12"), TB::tpaBuscaPeloNumero, e);
    QVERIFY(porNumero);
    QCOMPARE(porNumero->CdAnimal, a);
    QCOMPARE(porNumero->Numero, QStringLiteral("A12"));
    QCOMPARE(porNumero->DtNascimento, QDate(2020, 5, 1));
    QCOMPARE(LocalizaAnimalPorNumero(ConexaoFazendaAtual(), QStringLiteral("a12")), a);

    const auto porBrinco = RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("982AB"), TB::tpaBuscaPeloIdEletr, e);
    QVERIFY(porBrinco);
    QCOMPARE(porBrinco->CdAnimal, a);
    const auto porChave = RetornaAnimal(ConexaoFazendaAtual(), QString::number(a), TB::tpaBuscaPeloCdAnimal, e);
    QVERIFY(porChave);
    QCOMPARE(porChave->IdentificacaoEletronica, QStringLiteral("982Ab"));

    // A1 is only the beginning of A12, so the match must cover the whole number. The next text
    // contains quotes and must be compared as a plain value, which no animal has.
    QVERIFY(!RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("A1"), TB::tpaBuscaPeloNumero, e));
    QVERIFY(!RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("A12' OR '1'='1"), TB::tpaBuscaPeloNumero, e));
    // This lookup returns a bare key, with 0 standing for no animal.
    QCOMPARE(LocalizaAnimalPorNumero(ConexaoFazendaAtual(), QStringLiteral("B7")), 0);
}

// The number condition that the index can serve finds exactly the animals that the plain
// UPPER comparison finds, whatever the letters, their case, the blanks and the accents.
void tst_ConsultasAnimal::condicaoNumeroAchaOMesmoQueUpper_data()
{
    QTest::addColumn<QString>("digitado");
    // Beyond letter case, the inputs bring blanks on either side, the LIKE wildcards % and _, and
    // letters with awkward capitals: ß has no single-letter simple capital, and the capital of ÿ
    // lies outside Latin-1.
    for (const char* v : {"12", "12a", "12A", "a12", "A12", "b0", "B0", "Bb0", " 12a", "12 ", "1-2/3", "x", "X",
                          "Àb1", "àB1", "ÿ7", "7ÿ", "ß", "", " ", "%", "1_", "a%", "12a' OR '1'='1"})
        QTest::newRow(v) << QString::fromUtf8(v);
}

void tst_ConsultasAnimal::condicaoNumeroAchaOMesmoQueUpper()
{
    QFETCH(QString, digitado);
    Conexao& c = ConexaoFazendaAtual();
    // The herd holds near misses for the inputs: a% must not bring in aX or a12, and 12 must not
    // bring in 12B. The number 12 is stored twice, so that input has to return two keys.
    for (const char* n : {"12", "12a", "12A", "12B", "a12", "A12", "A123", "b0", "B0", "bB0", "Bb0", " 12A", " 12a",
                          "12", "1-2/3", "x", "X", "xy", "àb1", "ÀB1", "Àb1", "ab1", "ÿ7", "7ÿ", "ß", "SS",
                          "%", "1_", "10", "a%", "aX"})
        m_banco->Animal(QString::fromUtf8(n));
    // Sorting by key lets the two result lists be compared element by element, whatever order each
    // condition makes the database read the rows in.
    const auto chaves = [&](const QString& condicao, const QVariantMap& parametros) {
        QSqlQuery q = c.Consulta(QStringLiteral("SELECT CDANIMAL FROM ANIMAL WHERE %1 ORDER BY CDANIMAL").arg(condicao),
                                 parametros);
        QList<int> r;
        while (q.next())
            r << q.value(0).toInt();
        return r;
    };
    // The map starts empty and is handed to CondicaoNumeroIgual together with the text to search,
    // then bound to the query, so condition and parameters have to be used as a pair.
    QVariantMap parametros;
    const QString condicao = CondicaoNumeroIgual(QStringLiteral("NUMERO"), QStringLiteral("N"), digitado, parametros);
    // The expected list comes from the database's own UPPER on both sides, not from Qt's case
    // rules, which may differ for accented letters. The CAST gives the parameter a type and a
    // length inside UPPER.
    const QList<int> esperado = chaves(QStringLiteral("UPPER(NUMERO) = UPPER(CAST(:N AS VARCHAR(100)))"),
                                       {{QStringLiteral("N"), digitado}});
    QCOMPARE(chaves(condicao, parametros), esperado);
}

void tst_ConsultasAnimal::animalBaixadoSoPelaChave()
{
    const int e = m_banco->Estacao();
    const int a = m_banco->Animal(QStringLiteral("77"), 3,
                                  {{QStringLiteral("DTBAIXA"), QDateTime(QDate(2024, 2, 1), QTime(10, 30))}});
    // With DTBAIXA filled, the animal is hidden from RetornaAnimal even when the search is by key;
    // RetornaAnimalPorCodigo is the call that still finds it.
    QVERIFY(!RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("77"), TB::tpaBuscaPeloNumero, e));
    QVERIFY(!RetornaAnimal(ConexaoFazendaAtual(), QString::number(a), TB::tpaBuscaPeloCdAnimal, e));
    QCOMPARE(LocalizaAnimalPorNumero(ConexaoFazendaAtual(), QStringLiteral("77")), 0);

    const auto animal = RetornaAnimalPorCodigo(ConexaoFazendaAtual(), a, e);
    QVERIFY(animal);
    QCOMPARE(animal->CdAnimal, a);
    // The column was written with the time 10:30, but the struct carries just the day.
    QCOMPARE(animal->DtBaixa, QDate(2024, 2, 1));
    QCOMPARE(animal->CdTipoAnimal, 3);
    // This path leaves the initial category at 0, whereas RetornaAnimal fills it from the
    // register, as categoriaDaEstacao shows.
    QCOMPARE(animal->CdTipoAnimalInicial, 0);
    QVERIFY(!RetornaAnimalPorCodigo(ConexaoFazendaAtual(), a + 1000, e));
}

void tst_ConsultasAnimal::numeroRepetidoEscolheMenorChave()
{
    const int e = m_banco->Estacao();
    // Keys are given by hand and out of order, 50, 20, 35, so the expected 20 is neither the first
    // nor the last row inserted. It is also the one stored in lower case, so the tie is settled
    // after case is ignored.
    m_banco->Animal(QStringLiteral("X5"), 1, {{QStringLiteral("CDANIMAL"), 50}, {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("T1")}});
    m_banco->Animal(QStringLiteral("x5"), 1, {{QStringLiteral("CDANIMAL"), 20}, {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("t1")}});
    m_banco->Animal(QStringLiteral("X5"), 1, {{QStringLiteral("CDANIMAL"), 35}});
    QCOMPARE(RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("X5"), TB::tpaBuscaPeloNumero, e)->CdAnimal, 20);
    QCOMPARE(RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("T1"), TB::tpaBuscaPeloIdEletr, e)->CdAnimal, 20);
    QCOMPARE(LocalizaAnimalPorNumero(ConexaoFazendaAtual(), QStringLiteral("X5")), 20);
}

void tst_ConsultasAnimal::categoriaDaEstacao()
{
    const int esta = m_banco->Estacao(QStringLiteral("2024"));
    const int outra = m_banco->Estacao(QStringLiteral("2023"));
    const int vazia = m_banco->Estacao(QStringLiteral("2025"));
    const int vaca = m_banco->Animal(QStringLiteral("10"), 1);
    const int novilha = m_banco->Animal(QStringLiteral("11"), 1);
    const int f1 = m_banco->Fase(m_banco->Lote(esta), 1, QDate(2024, 3, 1));
    const int f0 = m_banco->Fase(m_banco->Lote(outra), 1, QDate(2023, 3, 1));
    m_banco->Linha(f1, vaca, {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 4}});
    // The 2023 row is inserted after the 2024 one. When the empty season falls back to the latest
    // row, the expected category is 2 and not 8, so the latest cannot mean the last one inserted.
    m_banco->Linha(f0, vaca, {{QStringLiteral("CDTIPOANIMAL"), 8}, {QStringLiteral("CDSITUACAOANIMAL"), 3}});

    auto a = RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("10"), TB::tpaBuscaPeloNumero, esta);
    QCOMPARE(a->CdTipoAnimal, 2);
    QCOMPARE(a->CdSituacaoAnimal, 4);
    // The initial category is still the register's 1, although the season's row says 2.
    QCOMPARE(a->CdTipoAnimalInicial, 1);
    a = RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("10"), TB::tpaBuscaPeloNumero, outra);
    QCOMPARE(a->CdTipoAnimal, 8);
    // No row in that season: the latest row of any season.
    a = RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("10"), TB::tpaBuscaPeloNumero, vazia);
    QCOMPARE(a->CdTipoAnimal, 2);
    QCOMPARE(a->CdSituacaoAnimal, 4);
    // Never in a phase: the register's category, situation 0.
    a = RetornaAnimal(ConexaoFazendaAtual(), QString::number(novilha), TB::tpaBuscaPeloCdAnimal, esta);
    QCOMPARE(a->CdTipoAnimal, 1);
    QCOMPARE(a->CdSituacaoAnimal, 0);
    QCOMPARE(a->CdTipoAnimalInicial, 1);
}

void tst_ConsultasAnimal::chaveQueNaoEInteiro()
{
    // A key that is not a whole number raises an exception instead of counting as not found, and
    // 1.5 is not cut down to 1. No animal is inserted, so the refusal does not depend on the data.
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("1 OR 1=1"), TB::tpaBuscaPeloCdAnimal, 1));
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RetornaAnimal(ConexaoFazendaAtual(), QStringLiteral("1.5"), TB::tpaBuscaPeloCdAnimal, 1));
}

void tst_ConsultasAnimal::animalDoDataSetSoComAsColunasQueHa()
{
    const int a = m_banco->Animal(QStringLiteral("9"), 4, {{QStringLiteral("REGNUMSEMEN"), QStringLiteral("R1")}});
    // The query leaves out category and REGNUMSEMEN, which the animal does have (4 and R1), so the
    // default values checked below show that missing columns are tolerated.
    QSqlQuery q = m_banco->C().Consulta(QStringLiteral("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDANIMAL = :A"),
                                        {{QStringLiteral("A"), a}});
    QVERIFY(!AnimalDoDataSet(q));   // not on a row yet
    QVERIFY(q.next());
    const auto animal = AnimalDoDataSet(q);
    QCOMPARE(animal->CdAnimal, a);
    QCOMPARE(animal->Numero, QStringLiteral("9"));
    QCOMPARE(animal->CdTipoAnimal, 0);
    QCOMPARE(animal->RegNumSemen, QString());
    QVERIFY(!q.next());
    // After the last row the query is again on no record, and the result is empty as it was before
    // the first next().
    QVERIFY(!AnimalDoDataSet(q));

    TAnimal cheio = *animal;
    // LimpaAnimal clears the struct passed to it and also returns it: one check reads the result,
    // the next reads the variable.
    QCOMPARE(LimpaAnimal(cheio).CdAnimal, 0);
    QVERIFY(cheio.Numero.isEmpty());
}

void tst_ConsultasAnimal::lotesDaEstacao()
{
    const int e = m_banco->Estacao();
    const int outra = m_banco->Estacao();
    const int vaca = m_banco->Animal(QStringLiteral("1"));
    const int lote = m_banco->Lote(e);
    const int linha = m_banco->Linha(m_banco->Fase(lote, 1, QDate(2024, 1, 1)), vaca);
    const int loteOutra = m_banco->Lote(outra);
    m_banco->Linha(m_banco->Fase(loteOutra, 1, QDate(2023, 1, 1)), vaca);

    // The last argument is the key of a batch row to leave out of the search; 0 leaves none out.
    QVERIFY(AnimalEmLoteDaEstacao(ConexaoFazendaAtual(), vaca, e, 0));
    // With its row of this season left out, the cow still has one in the other season, which must
    // not count.
    QVERIFY(!AnimalEmLoteDaEstacao(ConexaoFazendaAtual(), vaca, e, linha));
    // The call takes no batch to exclude: it is true for a season in which the cow has a row, and
    // false for the newly created season below, which has no batches.
    QVERIFY(AnimalEmOutroLote(ConexaoFazendaAtual(), vaca, e));
    QVERIFY(!AnimalEmOutroLote(ConexaoFazendaAtual(), vaca, m_banco->Estacao()));
    QVERIFY(AnimalNoLote(ConexaoFazendaAtual(), vaca, lote));
    QVERIFY(!AnimalNoLote(ConexaoFazendaAtual(), vaca, lote + 1000));

    // A second row in the season is found even when the first is left out.
    const int fase2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1));
    m_banco->Linha(fase2, vaca);
    QVERIFY(AnimalEmLoteDaEstacao(ConexaoFazendaAtual(), vaca, e, linha));
}

void tst_ConsultasAnimal::desvinculaAnimal()
{
    const int e = m_banco->Estacao();
    const int vaca = m_banco->Animal(QStringLiteral("1"));
    const int fase = m_banco->Fase(m_banco->Lote(e), 1, QDate(2024, 1, 1));
    const int linha = m_banco->Linha(fase, vaca, {{QStringLiteral("CDPRODUTOIMPLANTE"), 4}});
    const int outraLinha = m_banco->Linha(fase, vaca);
    // The row key decides what is released: the other row has the same cow and phase and must keep
    // its animal. The 999 is not one of the keys returned above.
    DesvinculaAnimalLote(ConexaoFazendaAtual(), 999, linha);
    QSqlQuery q = m_banco->C().Consulta(
        QStringLiteral("SELECT CDLOTEANIMAL, CDANIMAL, CDPRODUTOIMPLANTE FROM LOTEANIMAL ORDER BY CDLOTEANIMAL"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), linha);
    // The row itself survives with a null animal and keeps its implant product 4.
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toInt(), 4);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), outraLinha);
    QCOMPARE(q.value(1).toInt(), vaca);
}

void tst_ConsultasAnimal::avancaCategoria_data()
{
    QTest::addColumn<int>("categoria");
    // Codes above 0 insert diagnoses; 0 inserts none at all.
    QTest::addColumn<int>("resultadoDG");
    QTest::addColumn<bool>("loteNaEstacao");
    QTest::addColumn<bool>("avanca");
    QTest::newRow("category 8, pregnant") << 8 << 1 << false << true;
    QTest::newRow("category 1, pregnant (3)") << 1 << 3 << false << true;
    // A category that leads to itself counts as no advance, so the answer is false in spite of the
    // positive diagnosis.
    QTest::newRow("category 4 is its own successor") << 4 << 1 << false << false;
    QTest::newRow("category 7 is its own successor") << 7 << 2 << false << false;
    QTest::newRow("category 6 has no successor") << 6 << 1 << false << false;
    QTest::newRow("last diagnosis empty") << 8 << 4 << false << false;
    QTest::newRow("no diagnosis") << 8 << 0 << false << false;
    QTest::newRow("already in a batch of the season") << 8 << 1 << true << false;
}

void tst_ConsultasAnimal::avancaCategoria()
{
    QFETCH(int, categoria);
    QFETCH(int, resultadoDG);
    QFETCH(bool, loteNaEstacao);
    QFETCH(bool, avanca);
    const int anterior = m_banco->Estacao(QStringLiteral("2023"));
    const int atual = m_banco->Estacao(QStringLiteral("2024"));
    const int vaca = m_banco->Animal(QStringLiteral("1"), 1);
    const int fase = m_banco->Fase(m_banco->Lote(anterior), 1, QDate(2023, 1, 10));
    // The register says 1 while this row carries the category under test. Category 1 can advance,
    // so the rows for 4, 6 and 7 would fail if the register were read instead.
    const int linha = m_banco->Linha(fase, vaca, {{QStringLiteral("CDTIPOANIMAL"), categoria}});
    if (resultadoDG > 0) {
        // A diagnosis hangs on a link between a dated header of the phase and the animal's row, so
        // those two must exist first.
        const int vinculo = m_banco->Vinculo(m_banco->Cabecalho(fase, QDate(2023, 2, 20)), linha);
        m_banco->Diagnostico(vinculo, QDate(2023, 2, 20), resultadoDG == 1 ? 4 : 1);   // an older one, the other way
        // This is the one that should decide. For code 1 the sequence is 4, 1, 4 and the cow
        // advances; for code 4 it is 1, 4, 1 and she does not.
        m_banco->Diagnostico(vinculo, QDate(2023, 3, 1), resultadoDG);
        // A diagnosis after the date does not count.
        m_banco->Diagnostico(vinculo, QDate(2024, 6, 1), resultadoDG == 4 ? 1 : 4);
    }
    // The row dates from 10 January, after the reference date of 1 January, and still blocks the
    // advance: belonging to the season is what counts.
    if (loteNaEstacao)
        m_banco->Linha(m_banco->Fase(m_banco->Lote(atual), 1, QDate(2024, 1, 10)), vaca,
                       {{QStringLiteral("CDTIPOANIMAL"), categoria}});
    QCOMPARE(AvancaCategoriaAnimal(ConexaoFazendaAtual(), vaca, atual, QDate(2024, 1, 1)), avanca);
}

void tst_ConsultasAnimal::avancaCategoriaAnimalInexistente()
{
    const int e = m_banco->Estacao();
    // An unknown animal gives false, not an exception.
    QVERIFY(!AvancaCategoriaAnimal(ConexaoFazendaAtual(), 4242, e, QDate(2024, 1, 1)));
}

void tst_ConsultasAnimal::mensagemMatrizExistente()
{
    // Empty parts drop out together with their labels, so no stray comma or empty field is left.
    QCOMPARE(MontaMensagemMatrizExistente(QStringLiteral("A12"), {}, {}, QStringLiteral("Novilha"), {}, QDate()),
             QStringLiteral("Já existe uma matriz cadastrada com este número com os seguintes dados:\r"
                            "Número: A12, Categoria: Novilha.\r\rDeseja utilizar esta matriz?"));
    // The birth date is the last argument but comes before the category in the text, written day
    // first: 3 April 2019 becomes 03/04/2019.
    QCOMPARE(MontaMensagemMatrizExistente(QStringLiteral("7"), QStringLiteral("982"), QStringLiteral("Nelore"),
                                          QStringLiteral("Vaca"), QStringLiteral("Lactante"), QDate(2019, 4, 3)),
             QStringLiteral("Já existe uma matriz cadastrada com este número com os seguintes dados:\r"
                            "Número: 7, Brinco eletrônico: 982, Composição racial: Nelore, Nascimento: 03/04/2019, "
                            "Categoria: Vaca, Situação: Lactante.\r\rDeseja utilizar esta matriz?"));
}

void tst_ConsultasAnimal::diagnosticoPositivo()
{
    // The array index is the diagnosis code: 1, 2 and 3 are positive, while 0 and 4 to 7 are not.
    const bool esperado[] = {false, true, true, true, false, false, false, false};
    for (int codigo = 0; codigo < 8; ++codigo)
        QCOMPARE(DiagnosticoPositivo(codigo), esperado[codigo]);
    QVERIFY(!DiagnosticoPositivo(-1));
}

// Runs on a QCoreApplication, so no display is needed. The .moc include must follow because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_ConsultasAnimal)
#include "tst_ConsultasAnimal.moc"
