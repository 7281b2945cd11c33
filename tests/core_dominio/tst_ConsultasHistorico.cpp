/*
 * Checks the queries that read a cow's breeding history: last movement, last insemination, her
 * order in the season, and the diagnoses before and after a date. One database serves the whole
 * run; before each test it is emptied and given a new season and a new cow. A test then builds its
 * rows from the top down, season, lot, phase and the cow's row, with a header and a link below
 * them when a diagnosis is needed, because each insert takes the key returned by the one above.
 * The queries read those rows through ConexaoFazendaAtual(), and their results are compared with
 * the keys kept along the way.
 */
#include "support/FazendaTeste.h"
#include "core/dominio/ConsultasHistorico.h"

#include <QTest>

using TM = TEnumTipoMovReprodutivo;

class tst_ConsultasHistorico : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, so the five
    // cases of ultimoMovimento do not see each other's rows.
    void init();
    void ultimoMovimento_data();
    void ultimoMovimento();
    void ultimoMovimentoDiaSeguinte();
    void ultimaIatfPulaFasesComDiagnosticos();
    void ultimaIatfPreferePhaseNaMesmaData();
    void ordemDaMatrizNaEstacao();
    void iatfDaFaseComImplantePrecoce();
    void ultimaInseminacao();
    void iaConvencional();
    void diagnosticosNaMesmaData();
    void diagnosticoAnteriorLigadoAUltimaInseminacao();
    void ultimoNumeroDGEDiagnosticoNaData();

private:
    // Holds the database for the whole run, since init() only clears it; it has to exist before
    // init() first uses it.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Keys of the season and the cow that init() inserts; they are replaced before each test, so
    // none may be kept from one test to the next.
    int m_estacao = 0;
    int m_vaca = 0;
};

void tst_ConsultasHistorico::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
}

void tst_ConsultasHistorico::init()
{
    // Clearing comes first: done after the two inserts, it would remove the season and cow the
    // test is about to use.
    m_banco->Limpa();
    m_estacao = m_banco->Estacao();
    m_vaca = m_banco->Animal(QStringLiteral("100"));
}

// The three flags choose which rows the test adds on the day itself; the last two columns name the
// expected winner. Together the cases fix the ranking on equal dates: phase row, then conventional
// insemination, then diagnosis.
void tst_ConsultasHistorico::ultimoMovimento_data()
{
    QTest::addColumn<bool>("iatf");
    QTest::addColumn<bool>("iac");
    QTest::addColumn<bool>("dg");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("observacao");
    QTest::newRow("all three: the phase row") << true << true << true << int(TM::movIatf) << "linha";
    QTest::newRow("conventional before diagnosis") << false << true << true << int(TM::movIaConvencional) << "iac";
    QTest::newRow("diagnosis alone") << false << false << true << int(TM::movDiagnostico) << "dg";
    QTest::newRow("phase row and diagnosis") << true << false << true << int(TM::movIatf) << "linha";
    // With no flag set, only the phase row that the test always inserts 30 days earlier is left to
    // be found.
    QTest::newRow("nothing on the date: the older row") << false << false << false << int(TM::movIatf) << "antiga";
}

// Gives each candidate row its own observation and score, so the result shows which row won and
// also that its score came from the right column: ESCORE for the two inseminations, ESCOREATUAL
// for the diagnosis.
void tst_ConsultasHistorico::ultimoMovimento()
{
    QFETCH(bool, iatf);
    QFETCH(bool, iac);
    QFETCH(bool, dg);
    QFETCH(int, tipo);
    QFETCH(QString, observacao);
    const QDate dia(2024, 3, 10);
    const int lote = m_banco->Lote(m_estacao);
    // The fallback movement, always present: 30 days before 10 March 2024 is 9 February 2024.
    const int faseAntiga = m_banco->Fase(lote, 1, dia.addDays(-30));
    const int linhaAntiga = m_banco->Linha(faseAntiga, m_vaca, {{QStringLiteral("OBSERVACAO"), QStringLiteral("antiga")},
                                                                 {QStringLiteral("ESCORE"), 2.5}});
    if (iatf)   // a phase row without a bull is a movement too
        m_banco->Linha(m_banco->Fase(lote, 2, dia), m_vaca,
                       {{QStringLiteral("OBSERVACAO"), QStringLiteral("linha")}, {QStringLiteral("ESCORE"), 3.25}});
    if (iac)
        m_banco->IaConvencional(m_vaca, m_estacao, dia,
                                {{QStringLiteral("OBS"), QStringLiteral("iac")}, {QStringLiteral("ESCORE"), 3.5}});
    // The diagnosis hangs on the older phase's row but is dated on the day. It must be ranked by
    // its own date; with the phase's date it would lie on 9 February.
    if (dg)
        m_banco->Diagnostico(m_banco->Vinculo(m_banco->Cabecalho(faseAntiga), linhaAntiga), dia, 1,
                             {{QStringLiteral("OBSERVACAO"), QStringLiteral("dg")}, {QStringLiteral("ESCOREATUAL"), 4.0}});
    // Rows of another cow and of another season, and rows after the date, are not hers.
    m_banco->IaConvencional(m_banco->Animal(QStringLiteral("200")), m_estacao, dia);
    // Estacao() inserts a further season at each call, so this row shares the cow and the day but
    // not the season.
    m_banco->IaConvencional(m_vaca, m_banco->Estacao(), dia);
    m_banco->IaConvencional(m_vaca, m_estacao, dia.addDays(1));

    const auto movimento = RetornaUltimoMovimento(ConexaoFazendaAtual(), m_vaca, m_estacao, dia);
    QVERIFY(movimento);
    QCOMPARE(int(movimento->TipoMovimento), tipo);
    QCOMPARE(movimento->Observacao, observacao);
    QCOMPARE(movimento->CdAnimal, m_vaca);
    QCOMPARE(movimento->DataMovimento, observacao == QLatin1String("antiga") ? dia.addDays(-30) : dia);
    // Mirrors the scores inserted above, picked by the expected observation; 2.5 belongs to the
    // older row.
    const double escore = observacao == QLatin1String("linha") ? 3.25
                          : observacao == QLatin1String("iac") ? 3.5
                          : observacao == QLatin1String("dg")  ? 4.0
                                                                : 2.5;
    QCOMPARE(movimento->Escore, escore);
    // One day before the oldest movement, 8 February, there is nothing to return, and the result
    // tests false.
    QVERIFY(!RetornaUltimoMovimento(ConexaoFazendaAtual(), m_vaca, m_estacao, dia.addDays(-31)));
}

// Shows that the date outranks the kind of movement. On 10 March the phase row and a diagnosis tie
// and the phase row wins; on 11 March the second diagnosis is newer and wins although its kind
// ranks lower.
void tst_ConsultasHistorico::ultimoMovimentoDiaSeguinte()
{
    const QDate dia(2024, 3, 10);
    const int lote = m_banco->Lote(m_estacao);
    const int fase = m_banco->Fase(lote, 1, dia);
    const int linha = m_banco->Linha(fase, m_vaca);
    const int vinculo = m_banco->Vinculo(m_banco->Cabecalho(fase), linha);
    m_banco->Diagnostico(vinculo, dia, 1);
    m_banco->Diagnostico(vinculo, dia.addDays(1), 4);
    QCOMPARE(RetornaUltimoMovimento(ConexaoFazendaAtual(), m_vaca, m_estacao, dia)->TipoMovimento, TM::movIatf);
    QCOMPARE(RetornaUltimoMovimento(ConexaoFazendaAtual(), m_vaca, m_estacao, dia.addDays(1))->TipoMovimento, TM::movDiagnostico);

    // A row the diagnosis screen created is not an insemination.
    const int faseDG = m_banco->Fase(lote, 2, dia.addDays(5));
    // This phase is dated 15 March, four days after the last diagnosis, so it would win on date;
    // the CADASTRADOPELODG mark is what leaves the diagnosis of 11 March as the answer.
    m_banco->Linha(faseDG, m_vaca, {{QStringLiteral("CADASTRADOPELODG"), 1}});
    QCOMPARE(RetornaUltimoMovimento(ConexaoFazendaAtual(), m_vaca, m_estacao, dia.addDays(5))->TipoMovimento, TM::movDiagnostico);
}

// The fourth argument of RetornaUltimaIatfAnimal limits how many diagnosis links a row may have.
// Phase 3's row gets three links, so a limit of 3 passes over it and falls back to phase 2, while
// a limit of 4 still accepts it.
void tst_ConsultasHistorico::ultimaIatfPulaFasesComDiagnosticos()
{
    const int lote = m_banco->Lote(m_estacao, QStringLiteral("Lote A"));
    const int f1 = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int f2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1));
    const int f3 = m_banco->Fase(lote, 3, QDate(2024, 3, 1));
    const int f4 = m_banco->Fase(lote, 4, QDate(2024, 4, 1));
    m_banco->Linha(f1, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 7}});
    const int l2 = m_banco->Linha(f2, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 8},
                                               {QStringLiteral("CDPARTIDASEMENIATF"), 81},
                                               {QStringLiteral("SUPLEMENTOP4"), 1},
                                               {QStringLiteral("VACINAREPRODUTIVAIATF"), 1},
                                               {QStringLiteral("CICLICIDADE"), QStringLiteral("S")},
                                               {QStringLiteral("TEMPERATURARETALIATF"), 38.5}});
    const int l3 = m_banco->Linha(f3, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 9}});
    m_banco->Linha(f4, m_vaca);   // no bull: not an insemination
    const int cab = m_banco->Cabecalho(f3);
    // Only links are inserted, with no diagnosis under them: the links themselves are what reaches
    // the limit.
    for (int i = 0; i < 3; ++i)
        m_banco->Vinculo(cab, l3);

    // An invalid QDate sets no upper date. Going back from the newest, phase 4 has no bull and
    // phase 3 is at the limit, so phase 2 is returned.
    auto iatf = RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 3, QDate(), 0);
    QVERIFY(iatf);
    QCOMPARE(iatf->CdLoteAnimal, l2);
    QCOMPARE(iatf->CdReprodutor, 8);
    QCOMPARE(iatf->CdPartidaSemen, 81);
    QCOMPARE(iatf->CdLoteItem, f2);
    QCOMPARE(iatf->CdLote, lote);
    QCOMPARE(iatf->Fase, 2);
    // This query leaves Ordem at 0 even for a second phase; RetornaUltimaInseminacao is the one
    // that fills it.
    QCOMPARE(iatf->Ordem, 0);
    QCOMPARE(iatf->NomeLote, QStringLiteral("Lote A"));
    QVERIFY(iatf->SuplementoP4);
    QVERIFY(iatf->VacinaReprodutiva);
    // A flag that was not set on the row reads as false.
    QVERIFY(!iatf->SuplementoGordura);
    QCOMPARE(iatf->Ciclicidade, QStringLiteral("S"));
    QCOMPARE(iatf->TemperaturaRetal, 38.5);

    QCOMPARE(RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 4, QDate(), 0)->CdLoteAnimal, l3);
    // 15 February lies between phases 2 and 3, so the later phase is cut off.
    QCOMPARE(RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 4, QDate(2024, 2, 15), 0)->CdLoteAnimal, l2);
    // The date limit is inclusive: phase 2 is found on its own day.
    QCOMPARE(RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 4, QDate(2024, 2, 1), 0)->CdLoteAnimal, l2);
    QVERIFY(!RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 4, QDate(2023, 12, 31), 0));
    QVERIFY(!RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_banco->Estacao(), 4, QDate(), 0));
}

// Three lots have a phase on the same day, so the date cannot decide. The last argument names the
// phase to prefer; with 0 there is no preference and the higher row key wins.
void tst_ConsultasHistorico::ultimaIatfPreferePhaseNaMesmaData()
{
    const QDate dia(2024, 5, 5);
    const int fa = m_banco->Fase(m_banco->Lote(m_estacao), 1, dia);
    const int fb = m_banco->Fase(m_banco->Lote(m_estacao), 1, dia);
    const int la = m_banco->Linha(fa, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 1}});
    const int lb = m_banco->Linha(fb, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 2}});
    // Same day, and with a bull, so CADASTRADOPELODG alone keeps this row out of the tie.
    m_banco->Linha(m_banco->Fase(m_banco->Lote(m_estacao), 1, dia), m_vaca,
                   {{QStringLiteral("CDREPRODUTORIATF"), 3}, {QStringLiteral("CADASTRADOPELODG"), 1}});
    QCOMPARE(RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 3, dia, fa)->CdLoteAnimal, la);
    QCOMPARE(RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 3, dia, fb)->CdLoteAnimal, lb);
    // std::max keeps the check independent of the order in which the rows received their keys.
    QCOMPARE(RetornaUltimaIatfAnimal(ConexaoFazendaAtual(), m_vaca, m_estacao, 3, dia, 0)->CdLoteAnimal, std::max(la, lb));
}

// Compares two ways of numbering a cow's inseminations in the season. RetornaOrdemMatrizLoteItem
// includes the phase it is asked about, while RetornaOrdemMatrizNaEstacao counts those strictly
// before a date. Both return text, and an empty string rather than "0" when there is nothing to
// number.
void tst_ConsultasHistorico::ordemDaMatrizNaEstacao()
{
    const int lote = m_banco->Lote(m_estacao);
    const int f1 = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int f2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1));
    const int f3 = m_banco->Fase(lote, 3, QDate(2024, 3, 1));
    m_banco->Linha(f1, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 5}});
    m_banco->Linha(f2, m_vaca);   // no bull
    m_banco->Linha(f3, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 5}});

    QCOMPARE(RetornaOrdemMatrizLoteItem(ConexaoFazendaAtual(), m_vaca, m_estacao, f1), QStringLiteral("1"));
    // Phase 2 has no bull and is not counted, so the third phase is her second insemination.
    QCOMPARE(RetornaOrdemMatrizLoteItem(ConexaoFazendaAtual(), m_vaca, m_estacao, f3), QStringLiteral("2"));
    QCOMPARE(RetornaOrdemMatrizLoteItem(ConexaoFazendaAtual(), m_vaca, m_estacao, 999999), QString());   // no such phase
    // Phase 1 falls on this very day and is therefore not counted.
    QCOMPARE(RetornaOrdemMatrizNaEstacao(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 1, 1)), QString());
    QCOMPARE(RetornaOrdemMatrizNaEstacao(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 3, 1)), QStringLiteral("1"));
    // One day after phase 3 that phase counts too, so the answer moves from "1" to "2".
    QCOMPARE(RetornaOrdemMatrizNaEstacao(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 3, 2)), QStringLiteral("2"));
}

// RetornaIatfAnimal fetches the row of one cow in one phase, bull or no bull. The implant's date
// and use are stored on her row, its model and responsible person on the phase, and the result
// joins the two.
void tst_ConsultasHistorico::iatfDaFaseComImplantePrecoce()
{
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1),
                                {{QStringLiteral("CDMODELOIMPLANTEPRECOCE"), 12},
                                 {QStringLiteral("CDRESPONSAVELIMPLANTEPRECOCE"), 13}});
    m_banco->Linha(f, m_vaca, {{QStringLiteral("DTIMPLANTEPRECOCE"), QDate(2024, 1, 20)},
                               {QStringLiteral("USOIMPLANTEPRECOCE"), QStringLiteral("Monodose")}});
    auto iatf = RetornaIatfAnimal(ConexaoFazendaAtual(), f, m_vaca);
    QVERIFY(iatf);
    // No bull on the row reads as 0; unlike in RetornaUltimaIatfAnimal, the row is still returned.
    QCOMPARE(iatf->CdReprodutor, 0);
    QCOMPARE(iatf->DataImplantePrecoce, QDate(2024, 1, 20));
    QCOMPARE(iatf->CdModeloImplantePrecoce, 12);
    QCOMPARE(iatf->CdResponsavelImplantePrecoce, 13);
    QCOMPARE(iatf->UsoImplantePrecoce, QStringLiteral("Monodose"));

    const int outra = m_banco->Animal(QStringLiteral("101"));
    // Same phase, but a cow without an implant date: the phase's model 12 must not be reported for
    // her, so the field stays 0.
    m_banco->Linha(f, outra);
    iatf = RetornaIatfAnimal(ConexaoFazendaAtual(), f, outra);
    QVERIFY(!iatf->DataImplantePrecoce.isValid());
    QCOMPARE(iatf->CdModeloImplantePrecoce, 0);
    // A cow with no row in the phase gives no result at all, as opposed to a result with empty
    // fields.
    QVERIFY(!RetornaIatfAnimal(ConexaoFazendaAtual(), f, 99999));
}

void tst_ConsultasHistorico::ultimaInseminacao()
{
    const int lote = m_banco->Lote(m_estacao);
    const int f1 = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int f2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1));
    m_banco->Linha(f1, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 5}, {QStringLiteral("ESCORE"), 3.0}});
    m_banco->Linha(f2, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 6}, {QStringLiteral("ESCORE"), 3.5},
                                {QStringLiteral("DTIMPLANTEPRECOCE"), QDate(2024, 2, 20)}});
    // Here the season comes before the cow, the reverse of the other queries. Both are int, so
    // swapping them would compile and search for the wrong pair.
    auto iatf = RetornaUltimaInseminacao(ConexaoFazendaAtual(), m_estacao, m_vaca, 0, QDate(2024, 3, 1));
    QVERIFY(iatf);
    QCOMPARE(iatf->CdLoteItem, f2);
    QCOMPARE(iatf->CdLote, lote);
    QCOMPARE(iatf->CdReprodutor, 6);
    // The two phases both have a bull, and the later one is reported as order 2.
    QCOMPARE(iatf->Ordem, 2);
    // The insemination date is that of the phase; the cow's row was given none.
    QCOMPARE(iatf->DataIA, QDate(2024, 2, 1));
    QCOMPARE(iatf->Escore, 3.5);
    QCOMPARE(iatf->DataImplantePrecoce, QDate(2024, 2, 20));
    // 15 January lies after phase 1 and before phase 2, so the limit brings back the earlier one.
    QCOMPARE(RetornaUltimaInseminacao(ConexaoFazendaAtual(), m_estacao, m_vaca, 0, QDate(2024, 1, 15))->CdLoteItem, f1);
    QVERIFY(!RetornaUltimaInseminacao(ConexaoFazendaAtual(), m_estacao, m_vaca, 0, QDate(2023, 1, 15)));
}

// RetornaIAConvencional takes an upper date and then a lower one, and an invalid lower date means
// no lower limit. It returns the newest row in between.
void tst_ConsultasHistorico::iaConvencional()
{
    const int a = m_banco->IaConvencional(m_vaca, m_estacao, QDate(2024, 1, 10),
                                          {{QStringLiteral("HORA"), QStringLiteral("08:30")},
                                           {QStringLiteral("CDREPRODUTOR"), 4}, {QStringLiteral("ESCORE"), 3.0}});
    const int b = m_banco->IaConvencional(m_vaca, m_estacao, QDate(2024, 2, 10));
    const int c = m_banco->IaConvencional(m_vaca, m_estacao, QDate(2024, 2, 10));
    auto ia = RetornaIAConvencional(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 3, 1), QDate());
    // Two rows share 10 February, and the higher key breaks the tie.
    QCOMPARE(ia->CdIAConvencional, std::max(b, c));
    // One day earlier both are out of range, which leaves the row of 10 January.
    ia = RetornaIAConvencional(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 2, 9), QDate());
    QCOMPARE(ia->CdIAConvencional, a);
    QCOMPARE(ia->Hora, QStringLiteral("08:30"));
    QCOMPARE(ia->CdReprodutor, 4);
    QCOMPARE(ia->Escore, 3.0);
    QCOMPARE(ia->DataIA, QDate(2024, 1, 10));
    QCOMPARE(ia->CdEstacao, m_estacao);
    // The lower date is left out.
    QVERIFY(!RetornaIAConvencional(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 2, 9), QDate(2024, 1, 10)));
    // Moving the lower date back one day, to 9 January, lets the row of 10 January in again.
    QCOMPARE(RetornaIAConvencional(ConexaoFazendaAtual(), m_vaca, m_estacao, QDate(2024, 2, 9), QDate(2024, 1, 9))->CdIAConvencional, a);
}

// Puts four diagnoses on one link, on 22 March, twice on 1 April and on 11 April, and walks them
// in both directions. Both searches exclude the given date itself, and they break ties in opposite
// ways, so that each returns the nearest one in its own direction.
void tst_ConsultasHistorico::diagnosticosNaMesmaData()
{
    const QDate dia(2024, 4, 1);
    const int fase = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 2, 1));
    const int linha = m_banco->Linha(fase, m_vaca);
    const int vinculo = m_banco->Vinculo(m_banco->Cabecalho(fase), linha);
    const int antes = m_banco->Diagnostico(vinculo, dia.addDays(-10), 4);
    const int d1 = m_banco->Diagnostico(vinculo, dia, 1, {{QStringLiteral("DIASGESTACAO"), 60},
                                                          {QStringLiteral("DIAGNOSTICOSEMCONFIRMACAO"), 1},
                                                          {QStringLiteral("NUMERODG"), 2},
                                                          {QStringLiteral("ESCOREATUAL"), 3.75}});
    const int d2 = m_banco->Diagnostico(vinculo, dia, 2);
    const int depois = m_banco->Diagnostico(vinculo, dia.addDays(10), 5);

    // The date is one day later because the search is strictly before: 2 April is needed to reach
    // the pair of 1 April.
    TRecDiagnostico r = RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, dia.addDays(1), 0);
    QCOMPARE(r.CdDiagnosticoAnimal, d2);   // equal dates: the higher key
    r = RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, dia, 0);   // strictly before
    QCOMPARE(r.CdDiagnosticoAnimal, antes);
    QCOMPARE(r.CdLoteItem, fase);
    // The row was inserted without a NUMERODG of its own, yet its round reads as 1.
    QCOMPARE(r.NumeroDG, 1);

    r = RetornaProximoDG(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, dia.addDays(-1));
    QCOMPARE(r.CdDiagnosticoAnimal, d1);   // equal dates: the lower key
    QCOMPARE(r.DiasGestacao, 60);
    QVERIFY(r.DiagnosticoSemConfirmacao);
    QCOMPARE(r.EscoreAtual, 3.75);
    QCOMPARE(r.CdLoteItemDiagnosticoAnimal, vinculo);
    // The row was stored with NUMERODG 2, but RetornaProximoDG fills neither the round nor the
    // phase. A caller that needs them cannot take them from this record.
    QCOMPARE(r.NumeroDG, 0);
    QCOMPARE(r.CdLoteItem, 0);
    // Passing d1 as the diagnosis to leave out moves the search on to its twin of the same date;
    // otherwise d1 would be returned again.
    QCOMPARE(RetornaProximoDG(ConexaoFazendaAtual(), m_vaca, m_estacao, d1, dia.addDays(-1)).CdDiagnosticoAnimal, d2);
    QCOMPARE(RetornaProximoDG(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, dia).CdDiagnosticoAnimal, depois);   // strictly after
    // Nothing follows 11 April. The diagnosis queries return a record by value, so "none" is a key
    // of 0 and must be tested as such.
    QCOMPARE(RetornaProximoDG(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, dia.addDays(10)).CdDiagnosticoAnimal, 0);
    QCOMPARE(RetornaProximoDG(ConexaoFazendaAtual(), m_vaca, m_banco->Estacao(), 0, QDate()).CdDiagnostico, 0);
}

// When a phase is passed together with a season and a date, RetornaDGAnterior first requires that
// the last insemination already has a diagnosis. Without one it returns an empty record, even if
// an earlier phase was diagnosed.
void tst_ConsultasHistorico::diagnosticoAnteriorLigadoAUltimaInseminacao()
{
    const int lote = m_banco->Lote(m_estacao);
    const int fa = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int fb = m_banco->Fase(lote, 2, QDate(2024, 3, 1));
    const int la = m_banco->Linha(fa, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 5}});
    const int lb = m_banco->Linha(fb, m_vaca, {{QStringLiteral("CDREPRODUTORIATF"), 5}});
    const int dgA = m_banco->Diagnostico(m_banco->Vinculo(m_banco->Cabecalho(fa), la), QDate(2024, 2, 1), 4);

    // The last insemination (phase B) has no diagnosis before the date: none counts.
    TRecDiagnostico r = RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, QDate(2024, 4, 1), fb);
    QCOMPARE(r.CdDiagnosticoAnimal, 0);
    QCOMPARE(r.CdDiagnostico, 0);
    // Without a phase, without a season or without a date there is no gate.
    QCOMPARE(RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, QDate(2024, 4, 1), 0).CdDiagnosticoAnimal, dgA);
    // Season 0 switches the condition off although phase B is still passed.
    QCOMPARE(RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, 0, 0, QDate(2024, 4, 1), fb).CdDiagnosticoAnimal, dgA);

    // A diagnosis originating from phase B opens the gate.
    const int vinculoB = m_banco->Vinculo(m_banco->Cabecalho(fb), lb);
    const int dgB = m_banco->Diagnostico(vinculoB, QDate(2024, 3, 25), 1);
    // dgB of 25 March now belongs to phase B, so the same call that returned nothing above finds
    // it.
    r = RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, QDate(2024, 4, 1), fb);
    QCOMPARE(r.CdDiagnosticoAnimal, dgB);
    QCOMPARE(r.CdLote, lote);
    // Below the greatest link key only.
    QCOMPARE(RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, vinculoB, QDate(2024, 4, 1), 0).CdDiagnosticoAnimal, dgA);

    // Season 0 searches every season.
    const int outra = m_banco->Estacao();
    const int fo = m_banco->Fase(m_banco->Lote(outra), 1, QDate(2024, 3, 20));
    const int lo = m_banco->Linha(fo, m_vaca);
    // 28 March is later than dgB's 25 March, so this diagnosis wins when all seasons are searched
    // and stays hidden when m_estacao is given.
    const int dgO = m_banco->Diagnostico(m_banco->Vinculo(m_banco->Cabecalho(fo), lo), QDate(2024, 3, 28), 2);
    QCOMPARE(RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, 0, 0, QDate(2024, 4, 1), 0).CdDiagnosticoAnimal, dgO);
    QCOMPARE(RetornaDGAnterior(ConexaoFazendaAtual(), m_vaca, m_estacao, 0, QDate(2024, 4, 1), 0).CdDiagnosticoAnimal, dgB);
}

// RetornaUltimoNumeroDG gives the highest diagnosis round of a phase, 0 if it has none. A
// diagnosis made on a later phase also counts for the phase it originated from, there with its
// original round.
void tst_ConsultasHistorico::ultimoNumeroDGEDiagnosticoNaData()
{
    const int lote = m_banco->Lote(m_estacao);
    const int fa = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int fb = m_banco->Fase(lote, 2, QDate(2024, 3, 1));
    const int la = m_banco->Linha(fa, m_vaca);
    const int lb = m_banco->Linha(fb, m_vaca);
    QCOMPARE(RetornaUltimoNumeroDG(ConexaoFazendaAtual(), m_vaca, fa), 0);
    const int va = m_banco->Vinculo(m_banco->Cabecalho(fa), la);
    m_banco->Diagnostico(va, QDate(2024, 2, 1), 4, {{QStringLiteral("NUMERODG"), 2}});
    QCOMPARE(RetornaUltimoNumeroDG(ConexaoFazendaAtual(), m_vaca, fa), 2);
    // A diagnosis on phase B's row whose origin is phase A, with a higher original round.
    m_banco->Diagnostico(m_banco->Vinculo(m_banco->Cabecalho(fb), lb), QDate(2024, 3, 20), 1,
                         {{QStringLiteral("NUMERODG"), 1}, {QStringLiteral("NUMERODGORIGINAL"), 3},
                          {QStringLiteral("CDLOTEITEMORIGEM"), fa}});
    QCOMPARE(RetornaUltimoNumeroDG(ConexaoFazendaAtual(), m_vaca, fa), 3);
    QCOMPARE(RetornaUltimoNumeroDG(ConexaoFazendaAtual(), m_vaca, fb), 1);

    QVERIFY(PossuiDGNaData(ConexaoFazendaAtual(), m_vaca, QDate(2024, 2, 1)));
    QVERIFY(PossuiDGNaData(ConexaoFazendaAtual(), m_vaca, QDate(2024, 3, 20)));
    // Only the exact day matches; one day after a diagnosis the answer is already no.
    QVERIFY(!PossuiDGNaData(ConexaoFazendaAtual(), m_vaca, QDate(2024, 2, 2)));
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_ConsultasHistorico)
#include "tst_ConsultasHistorico.moc"
