// The IATF report of a phase on a synthetic farm with diagnoses in all three rounds, some
// recorded in other batches, and cull cows: the numbers it computes against queries of
// our own, and its PDF read back with pdftotext.
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/FazendaAtiva.h"
#include "reports/dados/DadosRelatorioIATF.h"
#include "reports/TfrmRelatorioIATF.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Literals with accents go through here as UTF-8; QLatin1String is kept for the plain ASCII SQL.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The rows of a query as "name|count", in its order.
QStringList Linhas(Conexao& c, const QString& sql, const QVariantMap& parametros)
{
    QStringList r;
    QSqlQuery q = c.Consulta(sql, parametros);
    // A NULL name reads as an empty string, so its group becomes "|n", the same form a summary
    // line without a name takes.
    while (q.next())
        r << q.value(0).toString() + u'|' + q.value(1).toString();
    return r;
}

// The same "name|count" form as the query overload, so that one QCOMPARE checks names, counts and
// order together.
QStringList Linhas(const TResumoIATF& resumo)
{
    QStringList r;
    for (const TLinhaResumoIATF& l : resumo)
        r << l.nome + u'|' + QString::number(l.qtde);
    return r;
}

// The cows of the phase that the report lists: rows with a cow, not brought in by a
// diagnosis of another origin.
const char* const CowsOfPhase =
    "FROM LOTEANIMAL LA JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = :F AND NOT EXISTS ("
    "SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D ON D.CDLOTEITEMDIAGNOSTICOANIMAL = "
    "V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE V.CDLOTEANIMAL = LA.CDLOTEANIMAL AND (D.CDLOTEITEMORIGEM > 0 OR "
    "D.ANIMALSEMORIGEM = 1)) ";

} // namespace

// Tests the report at three levels: the pure functions on hand-made diagnoses, the loaded figures
// against separate SQL, and the printed pages. initTestCase builds one database that the later
// tests share, and cleanupTestCase drops it, so a test that changes a setting has to put it back.
// Pdf drives the screen through a scripted save dialog and returns the text of each page, while
// StatusFinal recomputes the final diagnoses without the report's code. Phases are picked by their
// index in m_fazenda.fases.
class tst_TfrmRelatorioIATF : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    // Exists only from initTestCase to cleanupTestCase.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // With two phases per batch, fases.at(0) is phase 1 of batch 1 and fases.at(2) is phase 1 of
    // batch 2.
    FazendaSintetica::TResumo m_fazenda;
    // The source of the active farm that was in place before the tests; cleanupTestCase puts it
    // back.
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;

    // Dereferences m_banco, so it must not be called before initTestCase has created the database.
    Conexao& C() { return m_banco->C(); }

    // The report of a phase written to PDF through the viewer's export, page by page.
    QStringList Pdf(TfrmRelatorioIATF& tela, int fase, const QString& nome)
    {
        // Each parameter takes two entries, its name and then "name=value". The heading prints the
        // value as passed: "lote=7 / Lote 001" appears as "7 / Lote 001", whatever phase is
        // reported.
        const QStringList valores{S("lote"), S("lote=7 / Lote 001"), S("estacao"), S("estacao=Sintética")};
        tela.PreparaRelatorioIATF(S("ResumoIatf1"), S("Resumo da IATF 1"), &valores, fase);
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(nome);
        // Queued before the export, which asks for the file name while it runs.
        seletor.Responde(arquivo);
        // An empty list tells the caller that the export failed or that the dialog did not propose
        // the report's name plus ".pdf".
        if (!tela.ExportaPdf() || seletor.propostos != QStringList{S("ResumoIatf1.pdf")})
            return {};
        // Kept to be looked at when asked for.
        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
            // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first.
            QFile::remove(pasta + u'/' + nome);
            QFile::copy(arquivo, pasta + u'/' + nome);
        }
        return PaginasTextoPdf(arquivo);
    }

    // The final status of every cow of the phase, by our own reading of the rounds.
    QMap<int, int> StatusFinal(int fase)
    {
        QMap<int, int> contagem;
        // One row per listed cow: the code of her latest own diagnosis, the code of the latest one
        // recorded elsewhere for this phase, then the round numbers of both. Diagnoses from
        // elsewhere are ranked by NUMERODGORIGINAL, their round in this phase, and not by the
        // round of the batch that recorded them.
        QSqlQuery q = C().Consulta(
            S("SELECT LA.CDLOTEANIMAL, "
              "(SELECT FIRST 1 D.CDDIAGNOSTICO FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D ON "
              " D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE V.CDLOTEANIMAL = LA.CDLOTEANIMAL "
              " ORDER BY D.NUMERODG DESC), "
              "(SELECT FIRST 1 D.CDDIAGNOSTICO FROM DIAGNOSTICOANIMAL D JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
              " V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL O ON "
              " O.CDLOTEANIMAL = V.CDLOTEANIMAL WHERE O.CDANIMAL = LA.CDANIMAL AND D.CDLOTEITEMORIGEM = LA.CDLOTEITEM "
              " ORDER BY D.NUMERODGORIGINAL DESC), "
              "(SELECT MAX(D.NUMERODG) FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D ON "
              " D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE V.CDLOTEANIMAL = LA.CDLOTEANIMAL), "
              "(SELECT MAX(D.NUMERODGORIGINAL) FROM DIAGNOSTICOANIMAL D JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
              " V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL O ON "
              " O.CDLOTEANIMAL = V.CDLOTEANIMAL WHERE O.CDANIMAL = LA.CDANIMAL AND D.CDLOTEITEMORIGEM = LA.CDLOTEITEM) ")
                + QLatin1String(CowsOfPhase),
            {{S("F"), fase}});
        while (q.next()) {
            // The latest round wins; on the same round the cow's own diagnosis.
            const int proprio = q.value(3).toInt(), fora = q.value(4).toInt();
            // A missing round is NULL and reads as 0. Own round 2 against round 3 elsewhere takes
            // the code from elsewhere; 2 against 2 keeps the own one. With neither, 0 >= 0 picks
            // the own code, which is NULL, and the cow is counted under 0.
            const int codigo = proprio >= fora ? q.value(1).toInt() : q.value(2).toInt();
            ++contagem[codigo];
        }
        return contagem;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // The page heading is checked for this name in pdfDaFase.
        C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista' WHERE CDFAZENDA = 1"));
        FazendaSintetica::TParametros p;
        p.animais = 200;
        p.lotes = 3;
        p.fasesPorLote = 2;
        // The figure 50 that numerosDaFase expects as the number of cows in a phase.
        p.vacasPorFase = 50;
        // The rounds recorded in other batches, which numerosDaFase looks for, depend on this
        // data.
        p.tresRodadas = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        // Fills the sort key of the cows for the 'N' order that ordemDasVacas checks. It has to
        // run after Constroi, because it updates the animals that exist by then.
        C().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        // Setting a source hands back the one it replaces, which is kept for cleanupTestCase.
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        // Restored before the database goes, so the fixed farm code does not outlive these tests.
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    // Codes 1 to 3 give "+" and 4 to 6 give "-", each with its own letter and a leading space. An
    // origin adds "*", but only to a known code: no code with origin 3 stays empty rather than a
    // lone "*". Codes 0 and 7 are empty too.
    void textosDosDiagnosticos_data()
    {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QVariant>("origem");
        QTest::addColumn<QString>("texto");
        QTest::newRow("prenha normal") << QVariant(1) << QVariant() << S(" +P");
        QTest::newRow("gemelar de outro lote") << QVariant(2) << QVariant(17) << S(" +G*");
        QTest::newRow("absorvendo") << QVariant(3) << QVariant() << S(" +R");
        QTest::newRow("vazia") << QVariant(4) << QVariant() << S(" -V");
        QTest::newRow("ciclando") << QVariant(5) << QVariant() << S(" -C");
        QTest::newRow("anestro de outro lote") << QVariant(6) << QVariant(3) << S(" -A*");
        QTest::newRow("sem diagnóstico") << QVariant() << QVariant(3) << QString();
        QTest::newRow("código desconhecido") << QVariant(7) << QVariant() << QString();
        QTest::newRow("zero") << QVariant(0) << QVariant() << QString();
    }
    void textosDosDiagnosticos()
    {
        QFETCH(QVariant, codigo);
        QFETCH(QVariant, origem);
        QFETCH(QString, texto);
        QCOMPARE(RetornaTextoDG(codigo, origem), texto);
    }

    // The origin of a final pregnancy from its days of gestation.
    void origemDaPrenhez_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QVariant>("dias");
        QTest::addColumn<QList<int>>("ias");  // days after the IATF
        QTest::addColumn<QString>("origem");
        // The diagnosis is dated 30 days after the IATF, so conception falls on day 30 minus the
        // days of gestation. Here 30 - 30 = 0, the day of the IATF itself.
        QTest::newRow("IATF") << 1 << QVariant(30) << QList<int>{} << S("IATF");
        // Both the IATF and an insemination fall on day 0; the IATF wins.
        QTest::newRow("IATF com IA no mesmo dia") << 2 << QVariant(30) << QList<int>{0} << S("IATF");
        // 30 - 9 = 21, the day of the conventional insemination, hence "IAc".
        QTest::newRow("IA convencional") << 1 << QVariant(9) << QList<int>{21} << S("IAc");
        QTest::newRow("IA entre outras") << 3 << QVariant(9) << QList<int>{5, 21} << S("IAc");
        // 30 - 35 = -5 matches an insemination, but one before the IATF does not count.
        QTest::newRow("IA antes da IATF") << 1 << QVariant(35) << QList<int>{-5} << S("Repasse");
        // 30 + 10 = 40 matches an insemination later than the diagnosis, which does not count
        // either.
        QTest::newRow("IA depois do DG") << 1 << QVariant(-10) << QList<int>{40} << S("Repasse");
        // 30 - 18 = 12, neither day 0 nor day 21, so the pregnancy falls to "Repasse", as it does
        // when the days of gestation are missing.
        QTest::newRow("repasse") << 1 << QVariant(18) << QList<int>{21} << S("Repasse");
        QTest::newRow("sem dias de gestação") << 1 << QVariant() << QList<int>{} << S("Repasse");
        // Code 4 is not a pregnancy, so there is no origin even though the days match the IATF.
        QTest::newRow("vazia") << 4 << QVariant(30) << QList<int>{} << QString();
    }
    void origemDaPrenhez()
    {
        QFETCH(int, codigo);
        QFETCH(QVariant, dias);
        QFETCH(QList<int>, ias);
        QFETCH(QString, origem);
        const QDate iatf(2024, 9, 2);
        TDiagnosticoRodadaIATF proprios[3], fora[3];
        // In order: present, code, origin, date of the diagnosis, days of gestation, cyclicity.
        // Only round 1 is filled, which makes it the final diagnosis whose origin is computed.
        proprios[0] = {true, codigo, QVariant(), iatf.addDays(30), dias, QString()};
        QList<QDate> datas;
        for (int d : ias)
            datas << iatf.addDays(d);
        QCOMPARE(CalculaRodadasIATF(proprios, fora, iatf, datas, QString()).origem, origem);
    }

    // Each round: the cow's own diagnosis, else the one recorded elsewhere; the final one
    // the latest round present; the cyclicity of the final one, else of the row.
    void rodadasDaVaca()
    {
        const QDate iatf(2024, 9, 2);
        // Builds a present diagnosis dated 30 days after the IATF per round. Origin 0 becomes a
        // null QVariant, since a null origin is what marks an own diagnosis.
        auto dg = [&](int codigo, int rodada, int origem = 0, const QString& ciclicidade = {}) {
            return TDiagnosticoRodadaIATF{true, codigo, origem ? QVariant(origem) : QVariant(),
                                          iatf.addDays(30 * rodada), QVariant(), ciclicidade};
        };
        {
            // Own rounds 1 and 2, round 2 also recorded elsewhere: the own one counts.
            const TDiagnosticoRodadaIATF proprios[3] = {dg(4, 1), dg(1, 2, 0, S("N")), {}};
            // The position in the array is the round less one, so this entry is round 2, with code
            // 2 and origin 77.
            const TDiagnosticoRodadaIATF fora[3] = {{}, dg(2, 2, 77), {}};
            const TRodadasVacaIATF r = CalculaRodadasIATF(proprios, fora, iatf, {}, S("S"));
            QCOMPARE(r.dg[1], QVariant(1));
            QVERIFY(r.dgOrigem[1].isNull());
            QCOMPARE(r.dg99, QVariant(1));
            QVERIFY(r.dg99Origem.isNull());
            // The final diagnosis carries "N", which overrides the "S" of the row.
            QCOMPARE(r.ciclicidade, S("Não"));
        }
        {
            // Round 2 only elsewhere and no round 3: the final one comes from elsewhere.
            const TDiagnosticoRodadaIATF proprios[3] = {dg(4, 1), {}, {}};
            const TDiagnosticoRodadaIATF fora[3] = {{}, dg(2, 2, 77), {}};
            const TRodadasVacaIATF r = CalculaRodadasIATF(proprios, fora, iatf, {}, S("S"));
            QCOMPARE(r.dg[1], QVariant(2));
            QCOMPARE(r.dgOrigem[1], QVariant(77));
            QCOMPARE(r.dg99, QVariant(2));
            QCOMPARE(r.dg99Origem, QVariant(77));
            QCOMPARE(RetornaTextoDG(r.dg99, r.dg99Origem), S(" +G*"));
            QCOMPARE(r.ciclicidade, S("Sim"));  // the row's
        }
        {
            // Round 3 elsewhere beats an own round 2; an own round without a code stays empty.
            const TDiagnosticoRodadaIATF proprios[3] = {{true, QVariant(), QVariant(), iatf, QVariant(), {}},
                                                        dg(1, 2), {}};
            // Round 1 exists here with code 5, yet the own round 1 above is marked present without
            // a code. Presence decides, not the code, so the expected dg[0] and its origin are
            // null.
            const TDiagnosticoRodadaIATF fora[3] = {dg(5, 1, 9), {}, dg(6, 3, 9)};
            const TRodadasVacaIATF r = CalculaRodadasIATF(proprios, fora, iatf, {}, QString());
            QVERIFY(r.dg[0].isNull());
            QVERIFY(r.dgOrigem[0].isNull());
            // Round 3 exists only elsewhere and is later than the own round 2, so code 6 and
            // origin 9 become final.
            QCOMPARE(r.dg99, QVariant(6));
            QCOMPARE(r.dg99Origem, QVariant(9));
            // The final code 6 is not a pregnancy, although the own round 2 was one.
            QVERIFY(r.origem.isEmpty());
            QVERIFY(r.ciclicidade.isEmpty());
        }
        {
            // No diagnosis at all: nothing but the row's cyclicity.
            const TDiagnosticoRodadaIATF nenhum[3];
            // The default-built entries are not present, and the same empty array serves both as
            // own rounds and as rounds from elsewhere.
            const TRodadasVacaIATF r = CalculaRodadasIATF(nenhum, nenhum, iatf, {}, S("N"));
            QVERIFY(r.dg99.isNull());
            QCOMPARE(r.ciclicidade, S("Não"));
        }
    }

    // Ordered by the number, not by the text ("10" after "2"); no IATF first.
    void ordemIATFPeloNumero()
    {
        // The two empty strings are cows without an IATF and form a line with an empty name.
        // Sorted as text, "10" would come before "2" and the comparison would fail.
        const TResumoIATF r = ResumoOrdemIATF({S("2"), S("10"), S(""), S("1"), S("2"), S("10"), S("3"), S("")});
        QCOMPARE(Linhas(r), (QStringList{S("|2"), S("1|1"), S("2|2"), S("3|1"), S("10|2")}));
        QVERIFY(ResumoOrdemIATF({}).empty());
    }

    // The numbers of one phase against queries of our own: every cow once, the rounds
    // recorded elsewhere, the totals by final status and the six summaries.
    void numerosDaFase()
    {
        const int fase = m_fazenda.fases.at(2);  // batch 2, phase 1: it receives rounds of batch 1
        TDadosRelatorioIATF dados;
        // Has to run before the rows, totals and summaries are read.
        dados.Carrega(C(), fase);
        const QVariantMap f{{S("F"), fase}};
        // A reference to the report's own data set: the loops and Localiza below move its cursor.
        TQueryDataSet& m = dados.Matrizes();

        // One line per cow of the phase, none of the rows a diagnosis brought in.
        QSqlQuery q = C().Consulta(S("SELECT COUNT(*) ") + QLatin1String(CowsOfPhase), f);
        q.next();
        QCOMPARE(m.QuantidadeRegistros(), q.value(0).toInt());
        // The fixed figure also catches a fault that the report and the query above might share.
        QCOMPARE(m.QuantidadeRegistros(), 50);
        QCOMPARE(dados.Totais().matrizes, 50);

        // The IATF order of every cow as the core's own query gives it.
        int comOrdem = 0;
        for (m.Primeiro(); !m.Eof(); m.Proximo()) {
            const QString ordem = m.CampoPorNome(S("ORDEMMATRIZNAEM")).Texto();
            QCOMPARE(ordem, RetornaOrdemMatrizLoteItem(C(), m.CampoPorNome(S("CDANIMAL")).ComoInteiro(),
                                                       m_fazenda.estacao, fase));
            // Adds 1 for each cow with an order, as the bool converts to 0 or 1.
            comOrdem += !ordem.isEmpty();
        }
        // The phase must hold both cows with an order and cows without one, or one of the two
        // cases would go untested.
        QVERIFY(comOrdem > 0 && comOrdem < 50);

        // A round recorded in another batch shows with "*" where the cow's own row has none.
        QSqlQuery fora = C().Consulta(
            S("SELECT AN.NUMERO, D.NUMERODGORIGINAL, D.CDDIAGNOSTICO FROM DIAGNOSTICOANIMAL D "
              "JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL "
              "JOIN LOTEANIMAL O ON O.CDLOTEANIMAL = V.CDLOTEANIMAL JOIN ANIMAL AN ON AN.CDANIMAL = O.CDANIMAL "
              "WHERE D.CDLOTEITEMORIGEM = :F"),
            f);
        int estrelas = 0;
        while (fora.next()) {
            // Puts the cursor on the cow's line, from which the round column is read next.
            QVERIFY(m.Localiza(S("NUMERO"), fora.value(0)));
            // The column follows the original round: a diagnosis with NUMERODGORIGINAL 2 belongs
            // in DG2_REL.
            const QString rodada = S("DG%1_REL").arg(fora.value(1).toInt());
            // The origin 1 stands for no real phase; a value that is not null is enough to get the
            // "*".
            QCOMPARE(m.CampoPorNome(rodada).Texto(), RetornaTextoDG(fora.value(2), 1));
            QVERIFY(m.CampoPorNome(rodada).Texto().endsWith(u'*'));
            ++estrelas;
        }
        // Without this check the loop could pass on an empty result.
        QVERIFY(estrelas >= 2);

        // The totals by final status.
        const QMap<int, int> status = StatusFinal(fase);
        const TTotaisRelatorioIATF& t = dados.Totais();
        // QMap::value gives 0 for a status no cow has, so a missing code compares as a zero total.
        QCOMPARE(t.prenhaNormal, status.value(1));
        QCOMPARE(t.prenhaGemelar, status.value(2));
        QCOMPARE(t.prenhaAbsorvendo, status.value(3));
        QCOMPARE(t.vaziasSemAvaliacoes, status.value(4));
        QCOMPARE(t.vaziasCiclando, status.value(5));
        QCOMPARE(t.vaziasAnestro, status.value(6));
        QCOMPARE(t.prenhas, status.value(1) + status.value(2) + status.value(3));
        QCOMPARE(t.vazias, status.value(4) + status.value(5) + status.value(6));
        // Since all 50 cows are either pregnant or empty, none is left under code 0, without a
        // final diagnosis.
        QCOMPARE(t.prenhas + t.vazias, 50);
        // A cow counts as an IATF when her row names a sire, and a NULL cull flag counts as 0.
        q = C().Consulta(S("SELECT COUNT(*), SUM(IIF(LA.CDREPRODUTORIATF IS NULL, 0, 1)), "
                           "SUM(COALESCE(LA.VACAREFUGO, 0)) ") + QLatin1String(CowsOfPhase), f);
        q.next();
        QCOMPARE(t.iatfs, q.value(1).toInt());
        QCOMPARE(t.refugo, q.value(2).toInt());
        // The data must include a cow without an IATF and a cull cow, so that both totals differ
        // from the trivial case.
        QVERIFY(t.iatfs < 50 && t.refugo > 0);

        // The six summaries, each against its own query.
        const QString inseminadas = S(" WHERE LA.CDLOTEITEM = :F AND LA.CDREPRODUTORIATF IS NOT NULL ");
        // The inner join on the sire already drops the rows without an IATF, so the shared filter
        // is not needed.
        QCOMPARE(Linhas(dados.PorReprodutor()),
                 Linhas(C(), S("SELECT T.NUMERO, COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL T ON T.CDANIMAL = "
                               "LA.CDREPRODUTORIATF WHERE LA.CDLOTEITEM = :F GROUP BY 1 ORDER BY 1"), f));
        // The LEFT JOINs keep inseminated rows without a breed, grouped under an empty name.
        QCOMPARE(Linhas(dados.PorComposicaoRacial()),
                 Linhas(C(), S("SELECT CR.NOME, COUNT(*) FROM LOTEANIMAL LA LEFT JOIN ANIMAL A ON A.CDANIMAL = "
                               "LA.CDANIMAL LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = "
                               "A.CDCOMPOSICAORACIAL") + inseminadas + S("GROUP BY CR.NOME ORDER BY 1"), f));
        // The category comes from the row of the phase, not from the animal's record.
        QCOMPARE(Linhas(dados.PorCategoria()),
                 Linhas(C(), S("SELECT T.NOME, COUNT(*) FROM LOTEANIMAL LA LEFT JOIN TIPOANIMAL T ON "
                               "T.CDTIPOANIMAL = LA.CDTIPOANIMAL") + inseminadas + S("GROUP BY T.NOME ORDER BY 1"), f));
        QCOMPARE(Linhas(dados.PorInseminador()),
                 Linhas(C(), S("SELECT P.NOME, COUNT(*) FROM LOTEANIMAL LA LEFT JOIN PESSOA P ON "
                               "P.CDPESSOA = LA.CDINSEMINADORIATF") + inseminadas + S("GROUP BY P.NOME ORDER BY 1"), f));
        QStringList escores;
        // A missing score counts as 0, and rows without a cow are left out, unlike in the other
        // summaries.
        for (const QString& l : Linhas(C(), S("SELECT COALESCE(LA.ESCORE, 0) AS E, COUNT(*) FROM LOTEANIMAL LA")
                                                + inseminadas + S("AND LA.CDANIMAL IS NOT NULL GROUP BY 1 ORDER BY 1"), f)) {
            const QStringList partes = l.split(u'|');
            // The query gives a decimal point and the report a comma: "3.5|4" becomes "3,5|4".
            escores << QString(partes[0]).replace(u'.', u',') + u'|' + partes[1];
        }
        QCOMPARE(Linhas(dados.PorEscore()), escores);
        // The IATF order: one line per order with its cows, summing up to the cows.
        int soma = 0;
        for (const TLinhaResumoIATF& l : dados.PorOrdemIATF())
            soma += l.qtde;
        // Cows without an order are included, under the empty name, so the sum is all 50 and not
        // the smaller comOrdem.
        QCOMPARE(soma, 50);
        QCOMPARE(int(dados.PorOrdemIATF().size()) >= 2, true);
    }

    // The PDF: one line per cow, the "*", the totals, the six tables with the counts of
    // the computed summaries, the legend and "N de M" on every page.
    void pdfDaFase()
    {
        const int fase = m_fazenda.fases.at(2);
        TfrmRelatorioIATF tela(C());
        const QStringList paginas = Pdf(tela, fase, S("iatf.pdf"));
        QVERIFY2(!paginas.isEmpty(), "PDF not written or pdftotext missing");
        // The data behind the printed pages, not a second load, so the paper is compared with its
        // own figures.
        const TDadosRelatorioIATF& dados = tela.Dados();
        const int n = paginas.size();
        // The pages read back from the PDF must be as many as the viewer prepared, or the "N de M"
        // check below would rest on a wrong M.
        QCOMPARE(n, tela.Preparado().QuantidadePaginas());
        for (int i = 0; i < n; ++i) {
            QVERIFY2(paginas[i].contains(S("%1 de %2").arg(i + 1).arg(n)), qPrintable(paginas[i].right(200)));
            QVERIFY(paginas[i].contains(S("HARVOLI IATF - Fazenda Boa Vista")));
        }
        const QString tudo = paginas.join(u'\n');
        QVERIFY(paginas[0].contains(S("Resumo da IATF 1")));
        QVERIFY(paginas[0].contains(QRegularExpression(S("Lote:\\s+7 / Lote 001"))));
        QVERIFY(paginas[0].contains(QRegularExpression(S("Estação:\\s+Sintética"))));
        QVERIFY(paginas[0].contains(S("Nº Matriz")));

        // Every cow on one line of her own, with her final status.
        const QStringList linhas = tudo.split(u'\n');
        TQueryDataSet& m = dados.Matrizes();
        for (m.Primeiro(); !m.Eof(); m.Proximo()) {
            const QString numero = m.CampoPorNome(S("NUMERO")).Texto();
            // Anchored at the start of the line and closed by a blank, so that "10" does not match
            // the line of "100".
            const QRegularExpression inicio(S("^\\s*") + QRegularExpression::escape(numero) + S("\\s"));
            QStringList daVaca;
            for (const QString& l : linhas)
                if (inicio.match(l).hasMatch())
                    daVaca << l;
            // The summary tables must not have a line that starts with a cow's number as well, or
            // she would be found twice.
            QCOMPARE(daVaca.size(), 1);
            // The status text has a leading space, which the layout of the page need not keep.
            const QString status = m.CampoPorNome(S("DG99_REL")).Texto().trimmed();
            QVERIFY2(daVaca[0].contains(status), qPrintable(daVaca[0]));
            if (m.CampoPorNome(S("DG2_REL")).Texto().endsWith(u'*'))
                QVERIFY2(daVaca[0].contains(m.CampoPorNome(S("DG2_REL")).Texto().trimmed()), qPrintable(daVaca[0]));
        }

        const TTotaisRelatorioIATF& t = dados.Totais();
        const std::pair<const char*, int> totais[] = {
            {"Total de matrizes", t.matrizes}, {"Total de IATFs", t.iatfs},
            {"Prenha gemelar", t.prenhaGemelar}, {"Prenha normal", t.prenhaNormal},
            {"Prenha absorvendo", t.prenhaAbsorvendo}, {"Prenhas", t.prenhas},
            {"Vazias em anestro", t.vaziasAnestro}, {"Vazias ciclando", t.vaziasCiclando},
            {"Vazias sem avaliações adicionais", t.vaziasSemAvaliacoes}, {"Vazias", t.vazias},
            {"Matrizes refugo", t.refugo}};
        for (const auto& [rotulo, valor] : totais)
            QVERIFY2(tudo.contains(S(rotulo) + S(": ") + QString::number(valor)), rotulo);
        QVERIFY(tudo.contains(S("*Matrizes marcadas como refugo na IATF serão exibidas em vermelho")));

        // Each table between its heading and the next one, line by line.
        const std::pair<const char*, const TResumoIATF*> tabelas[] = {
            {"Resumo por reprodutor", &dados.PorReprodutor()},
            {"Resumo por raça da matriz", &dados.PorComposicaoRacial()},
            {"Resumo por escore de condição corporal da matriz na IATF", &dados.PorEscore()},
            {"Resumo por categoria de partos da matriz na IATF", &dados.PorCategoria()},
            {"Resumo por inseminador", &dados.PorInseminador()},
            {"Nº IATF na estação de monta", &dados.PorOrdemIATF()}};
        // The array has to follow the printed order, because each table is cut off at the heading
        // of the next one and the last at "Legenda:".
        for (size_t i = 0; i < std::size(tabelas); ++i) {
            const int de = tudo.indexOf(S(tabelas[i].first));
            QVERIFY2(de > 0, tabelas[i].first);
            const int ate = i + 1 < std::size(tabelas) ? tudo.indexOf(S(tabelas[i + 1].first)) : tudo.indexOf(S("Legenda:"));
            // Also fails when the next heading is missing, since indexOf then gives -1.
            QVERIFY(ate > de);
            const QString trecho = tudo.mid(de, ate - de);
            for (const TLinhaResumoIATF& l : *tabelas[i].second) {
                // The name, blanks and the count must fill the whole line, so a count of 5 is not
                // found in 50. With an empty name the pattern matches a line holding just the
                // count.
                const QRegularExpression linha(S("(^|\\n)\\s*") + QRegularExpression::escape(l.nome) + S("\\s+")
                                               + QString::number(l.qtde) + S("\\s*(\\n|$)"));
                QVERIFY2(linha.match(trecho).hasMatch(), qPrintable(tabelas[i].first + S(": ") + l.nome));
            }
        }
        for (const QString& legenda : LegendaDiagnosticosIATF())
            QVERIFY2(tudo.contains(legenda), qPrintable(legenda));
        QVERIFY(tudo.contains(S("*Diagnóstico realizado em outro lote ou etapa")));
    }

    // A cull cow's cells are printed red, the others black.
    void refugoEmVermelho()
    {
        // This test reads the prepared pages directly, so no PDF is written.
        const int fase = m_fazenda.fases.at(0);
        TfrmRelatorioIATF tela(C());
        const QStringList valores{S("lote"), S("lote=1 / Lote 001"), S("estacao"), S("estacao=Sintética")};
        tela.PreparaRelatorioIATF(S("ResumoIatf1"), S("Resumo da IATF 1"), &valores, fase);
        QSet<QString> refugos, normais;
        TQueryDataSet& m = tela.Dados().Matrizes();
        // Splits the cows by the same flag that the refugo total sums, leaving two sets of numbers
        // to look up on the pages.
        for (m.Primeiro(); !m.Eof(); m.Proximo())
            (m.CampoPorNome(S("VACAREFUGO")).ComoInteiro() == 1 ? refugos : normais) << m.CampoPorNome(S("NUMERO")).Texto();
        QVERIFY(!refugos.isEmpty());
        // The boxes of the first column of the list (22 mm wide at the left margin).
        int vermelhas = 0, pretas = 0;
        for (const PaginaPreparada& pagina : tela.Preparado().paginas)
            for (const ItemPagina& item : pagina.itens) {
                // Keeps only text boxes at the place and width of the number column, so the same
                // digits elsewhere on the page are not judged. The 0.01 allows for rounding of the
                // coordinates.
                if (item.tipo != ItemPagina::Tipo::Texto || qAbs(item.retangulo.left() - 10.6) > 0.01
                    || qAbs(item.retangulo.width() - 20.8) > 0.01)
                    continue;
                for (const LinhaPreparada& l : item.linhas) {
                    // Texts in neither set, such as a column header, are passed over.
                    if (refugos.contains(l.texto)) {
                        QCOMPARE(item.cor, QColor(Qt::red));
                        ++vermelhas;
                    } else if (normais.contains(l.texto)) {
                        QCOMPARE(item.cor, QColor(Qt::black));
                        ++pretas;
                    }
                }
            }
        // The counts prove that each number was met in the column; without them, a layout that
        // moved the boxes would pass with nothing checked.
        QCOMPARE(vermelhas, refugos.size());
        QCOMPARE(pretas, normais.size());
    }

    // A phase without cows: zero totals and no IATF-order lines.
    void faseSemVacas()
    {
        const int lote = m_fazenda.lotes.first();
        // Adds a phase to a batch of the shared database. It is not in m_fazenda.fases, so the
        // tests that pick phases there do not meet it.
        const int fase = m_banco->Fase(lote, 9, QDate(2025, 3, 3));
        TfrmRelatorioIATF tela(C());
        const QStringList paginas = Pdf(tela, fase, S("vazia.pdf"));
        QVERIFY(!paginas.isEmpty());
        QCOMPARE(tela.Dados().Matrizes().QuantidadeRegistros(), 0);
        QVERIFY(tela.Dados().PorOrdemIATF().empty());
        QVERIFY(tela.Dados().PorReprodutor().empty());
        const QString tudo = paginas.join(u'\n');
        for (const char* rotulo : {"Total de matrizes: 0", "Total de IATFs: 0", "Prenhas: 0", "Vazias: 0",
                                   "Matrizes refugo: 0"})
            QVERIFY2(tudo.contains(S(rotulo)), rotulo);
        // Cuts out the last table, from its heading up to the legend.
        const int de = tudo.indexOf(S("Nº IATF na estação de monta"));
        const QString ordem = tudo.mid(de, tudo.indexOf(S("Legenda:")) - de);
        // A printed order line would be two whole numbers alone on a line, such as "1   50".
        QVERIFY(!ordem.contains(QRegularExpression(S("\\n\\s*\\d+\\s+\\d+\\s*\\n"))));
        for (int i = 0; i < paginas.size(); ++i)
            QVERIFY(paginas[i].contains(S("%1 de %2").arg(i + 1).arg(paginas.size())));
        // No list of cows: not even its column header.
        QVERIFY(!tudo.contains(S("Id. Eletrônica")));
    }

    // The farm's order of the cows: NUMEROORDENADO with 'N', NUMERO otherwise.
    void ordemDasVacas_data()
    {
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<bool>("numeroOrdenado");
        // Only 'N' sorts by NUMEROORDENADO; another letter or no setting at all falls back to
        // NUMERO.
        QTest::newRow("N") << QVariant(S("N")) << true;
        QTest::newRow("A") << QVariant(S("A")) << false;
        QTest::newRow("nenhum") << QVariant() << false;
    }
    void ordemDasVacas()
    {
        QFETCH(QVariant, tipo);
        QFETCH(bool, numeroOrdenado);
        // Set before the report loads its data, since the load has to see the setting under test.
        C().Executa(S("UPDATE PARAMETRO SET TIPOORDENACAOANIMAL = :T"), {{S("T"), tipo}});
        // Phase 1 of batch 2 holds the cows 51 to 100: "100" comes first by NUMERO.
        const int fase = m_fazenda.fases.at(2);
        TfrmRelatorioIATF tela(C());
        const QStringList paginas = Pdf(tela, fase, S("ordem.pdf"));
        // Put back before the checks: a failing QCOMPARE leaves the function at once and would
        // pass the setting on to whatever runs next.
        C().Executa(S("UPDATE PARAMETRO SET TIPOORDENACAOANIMAL = NULL"));
        QCOMPARE(tela.Dados().OrdemPorNumeroOrdenado(), numeroOrdenado);
        QStringList esperado;
        // The row key at the end settles ties, so the expected order is fully determined.
        QSqlQuery q = C().Consulta(S("SELECT AN.NUMERO ") + QLatin1String(CowsOfPhase)
                                       + (numeroOrdenado ? S("ORDER BY AN.NUMEROORDENADO") : S("ORDER BY AN.NUMERO"))
                                       + S(", LA.CDLOTEANIMAL"),
                                   {{S("F"), fase}});
        while (q.next())
            esperado << q.value(0).toString();
        QStringList impresso;
        const QRegularExpression linha(S("^\\s*(\\d+)\\s+\\S"));
        for (const QString& l : paginas.join(u'\n').split(u'\n')) {
            const auto m = linha.match(l);
            // Lines of the summaries can also start with a number; only numbers of cows in this
            // phase are collected, in the order of printing.
            if (m.hasMatch() && esperado.contains(m.captured(1)))
                impresso << m.captured(1);
        }
        // Compares whole lists, so a cow missing, printed twice or out of place fails here.
        QCOMPARE(impresso, esperado);
        // The two orders differ on these numbers.
        QCOMPARE(esperado.indexOf(S("100")) > esperado.indexOf(S("99")), numeroOrdenado);
    }
};

QTEST_MAIN(tst_TfrmRelatorioIATF)
#include "tst_TfrmRelatorioIATF.moc"
