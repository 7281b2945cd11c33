// The diagnosis summary's counting against queries of our own: on a synthetic farm with
// diagnoses in all three rounds, some recorded in other batches, and on a batch of
// hand-made cows, one per case (IATF, repasse, IAc, without origin, two conventional
// inseminations, a cow that moved to a later phase, a diagnosis from another batch).
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"

#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "reports/dados/DadosResumoDGs.h"

#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Which diagnoses belong to the batch :L, as the report takes them.
QString Inclusao(bool somenteMesmaOrigem)
{
    return somenteMesmaOrigem
               ? S("(DO.CDLOTE = :L OR (DA.CDLOTEITEMORIGEM IS NULL AND FR.CDLOTE = :L))")
               : S("(FR.CDLOTE = :L OR DO.CDLOTE = :L)");
}

// Our reading of the batch's diagnoses (CTE D): key, cow, IATF order, round, code, origin,
// the bull of the row (or of the cow's row in the origin phase) and whether a conventional
// insemination lies between the IATF and the diagnosis.
QString Diagnosticos(bool somenteMesmaOrigem)
{
    return S("D AS (SELECT DA.CDDIAGNOSTICOANIMAL AS K, LA.CDANIMAL AS A, COALESCE(DO.ORDEM, FR.ORDEM) AS O, "
             "COALESCE(DA.NUMERODGORIGINAL, DA.NUMERODG) AS R, DA.CDDIAGNOSTICO AS C, DA.ORIGEMPRENHEZ AS OP, "
             "COALESCE(LA.CDREPRODUTORIATF, (SELECT MAX(X.CDREPRODUTORIATF) FROM LOTEANIMAL X "
             "  WHERE X.CDLOTEITEM = DA.CDLOTEITEMORIGEM AND X.CDANIMAL = LA.CDANIMAL)) AS T, "
             "(SELECT COUNT(*) FROM IACONVENCIONAL I WHERE I.CDANIMAL = LA.CDANIMAL "
             "  AND I.DTIA >= COALESCE(DO.DTIATF, FR.DTIATF) AND I.DTIA <= DA.DTDIAGNOSTICO) AS NIA "
             "FROM LOTEANIMAL LA JOIN LOTEITEM FR ON FR.CDLOTEITEM = LA.CDLOTEITEM "
             "JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEANIMAL = LA.CDLOTEANIMAL "
             "JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL "
             "LEFT JOIN LOTEITEM DO ON DO.CDLOTEITEM = DA.CDLOTEITEMORIGEM WHERE ")
           + Inclusao(somenteMesmaOrigem) + S(")");
}

// The class of an origin code as the report names it; the origin of the cow's latest
// pregnancy at the order first (null read as 0), then the row's, then an IAc, a bull.
const char* const Classe =
    "CASE COALESCE((SELECT FIRST 1 COALESCE(P.OP, 0) FROM D P WHERE P.A = %1 AND P.O = %2 AND P.C BETWEEN 1 AND 3 "
    "ORDER BY P.R DESC, P.K DESC), %3, IIF(%4, 2, IIF(%5 > 0, 0, NULL))) "
    "WHEN 0 THEN 'IA' WHEN 1 THEN 'RE' WHEN 2 THEN 'RE' ELSE 'SI' END";

QMap<QString, int> Ler(Conexao& c, const QString& sql, int lote)
{
    QMap<QString, int> r;
    QSqlQuery q = c.Consulta(sql, {{S("L"), lote}});
    while (q.next())
        r.insert(q.value(0).toString(), q.value(1).toInt());
    return r;
}

// "IATF<order>|QTDED<round><class>_<code>" -> count, by our query.
QMap<QString, int> ContadoresPorConsulta(Conexao& c, int lote, bool somenteMesmaOrigem)
{
    return Ler(c,
               S("WITH ") + Diagnosticos(somenteMesmaOrigem)
                   + S(" SELECT X.N, COUNT(*) FROM (SELECT 'IATF' || D.O || '|QTDED' || D.R || (")
                   + QString::fromLatin1(Classe).arg(S("D.A"), S("D.O"), S("D.OP"), S("D.NIA > 0"), S("D.T"))
                   + S(") || '_' || D.C AS N FROM D WHERE D.R BETWEEN 1 AND 3 AND D.C BETWEEN 1 AND 6) X "
                       "GROUP BY X.N"),
               lote);
}

// The rows of the batch's list: not brought in by a diagnosis of another origin, the
// cow's latest phase of the batch, with a final diagnosis (the latest round; the row's own
// on a tie with one recorded elsewhere for its phase).
QString Linhas()
{
    const QString trazida = S("EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL VX JOIN DIAGNOSTICOANIMAL DX ON "
                              "DX.CDLOTEITEMDIAGNOSTICOANIMAL = VX.CDLOTEITEMDIAGNOSTICOANIMAL WHERE "
                              "VX.CDLOTEANIMAL = %1.CDLOTEANIMAL AND (DX.CDLOTEITEMORIGEM > 0 OR DX.ANIMALSEMORIGEM = 1))");
    const QString proprio = S("(SELECT %1 FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D2 ON "
                              "D2.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE V.CDLOTEANIMAL = "
                              "LA.CDLOTEANIMAL %2)");
    const QString fora = S("(SELECT %1 FROM DIAGNOSTICOANIMAL D2 JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
                           "V.CDLOTEITEMDIAGNOSTICOANIMAL = D2.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL O ON "
                           "O.CDLOTEANIMAL = V.CDLOTEANIMAL WHERE O.CDANIMAL = LA.CDANIMAL AND O.CDLOTEITEM <> LA.CDLOTEITEM "
                           "AND D2.CDLOTEITEMORIGEM = LA.CDLOTEITEM %2)");
    return S("L0 AS (SELECT LA.CDLOTEANIMAL, LA.CDLOTEITEM, LA.CDANIMAL, LI.ORDEM, LA.CDREPRODUTORIATF, LI.DTIATF, ")
           + proprio.arg(S("MAX(D2.NUMERODG)"), QString()) + S(" AS RP, ")
           + fora.arg(S("MAX(D2.NUMERODGORIGINAL)"), QString()) + S(" AS RF ")
           + S("FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM WHERE LI.CDLOTE = :L AND NOT ")
           + trazida.arg(S("LA"))
           + S(" AND NOT EXISTS (SELECT 1 FROM LOTEANIMAL LP JOIN LOTEITEM IP ON IP.CDLOTEITEM = LP.CDLOTEITEM "
               "WHERE IP.CDLOTE = LI.CDLOTE AND LP.CDANIMAL = LA.CDANIMAL AND IP.ORDEM > LI.ORDEM AND NOT ")
           + trazida.arg(S("LP"))
           + S(")), L AS (SELECT L0.*, (SELECT FIRST 1 FD.CDDIAGNOSTICOANIMAL FROM LOTEANIMAL LA "
               "JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEANIMAL = LA.CDLOTEANIMAL "
               "JOIN DIAGNOSTICOANIMAL FD ON FD.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL "
               "WHERE LA.CDLOTEANIMAL = L0.CDLOTEANIMAL AND FD.NUMERODG = L0.RP AND L0.RP >= COALESCE(L0.RF, 0) "
               "ORDER BY FD.CDDIAGNOSTICOANIMAL) AS PROPRIO, "
               "(SELECT FIRST 1 FD.CDDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL FD JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
               "V.CDLOTEITEMDIAGNOSTICOANIMAL = FD.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL O ON "
               "O.CDLOTEANIMAL = V.CDLOTEANIMAL "
               "WHERE O.CDANIMAL = L0.CDANIMAL AND O.CDLOTEITEM <> L0.CDLOTEITEM "
               "AND FD.CDLOTEITEMORIGEM = L0.CDLOTEITEM AND FD.NUMERODGORIGINAL = L0.RF "
               "ORDER BY FD.CDDIAGNOSTICOANIMAL) AS FORA FROM L0 WHERE COALESCE(L0.RP, L0.RF) IS NOT NULL)");
}

// "QTDED1<class>_<code>" -> cows, by our query.
QMap<QString, int> StatusFinalPorConsulta(Conexao& c, int lote, bool somenteMesmaOrigem)
{
    return Ler(c,
               S("WITH ") + Diagnosticos(somenteMesmaOrigem) + S(", ") + Linhas()
                   + S(" SELECT X.N, COUNT(*) FROM (SELECT 'QTDED1' || (")
                   + QString::fromLatin1(Classe).arg(
                       S("L.CDANIMAL"), S("L.ORDEM"), S("FD.ORIGEMPRENHEZ"),
                       S("EXISTS (SELECT 1 FROM IACONVENCIONAL I WHERE I.CDANIMAL = L.CDANIMAL AND I.DTIA > L.DTIATF "
                         "AND I.DTIA < COALESCE(FD.DTDIAGNOSTICO, CURRENT_DATE))"),
                       S("L.CDREPRODUTORIATF"))
                   + S(") || '_' || FD.CDDIAGNOSTICO AS N FROM L JOIN DIAGNOSTICOANIMAL FD ON "
                       "FD.CDDIAGNOSTICOANIMAL = COALESCE(L.PROPRIO, L.FORA) WHERE FD.CDDIAGNOSTICO BETWEEN 1 AND 6) X "
                       "GROUP BY X.N"),
               lote);
}

// "<year>-<month>" -> calvings, by our query (285 days of gestation).
QMap<QString, int> PrevisaoPorConsulta(Conexao& c, int lote)
{
    return Ler(c,
               S("WITH ") + Linhas()
                   + S(", P AS (SELECT DATEADD(285 - FD.DIASGESTACAO DAY TO FD.DTDIAGNOSTICO) AS DP FROM L "
                       "JOIN DIAGNOSTICOANIMAL FD ON FD.CDDIAGNOSTICOANIMAL = COALESCE(L.PROPRIO, L.FORA) "
                       "WHERE FD.CDDIAGNOSTICO BETWEEN 1 AND 3 AND FD.DIASGESTACAO IS NOT NULL) "
                       "SELECT EXTRACT(YEAR FROM DP) || '-' || LPAD(EXTRACT(MONTH FROM DP), 2, '0'), COUNT(*) "
                       "FROM P GROUP BY 1"),
               lote);
}

QMap<QString, int> Contadores(const TDadosResumoDGs& d)
{
    QMap<QString, int> r;
    const TClasseOrigemPrenhez classes[] = {TClasseOrigemPrenhez::IA, TClasseOrigemPrenhez::RE,
                                            TClasseOrigemPrenhez::SI};
    for (const TAnaliseIATFDG& a : d.Analise())
        for (int rodada = 1; rodada <= 3; ++rodada)
            for (TClasseOrigemPrenhez classe : classes)
                for (int codigo = 1; codigo <= 6; ++codigo)
                    if (const int n = a.Contador(rodada, classe, codigo))
                        r.insert(a.rotulo + u'|' + NomeContadorDG(rodada, classe, codigo), n);
    return r;
}

QMap<QString, int> StatusFinal(const TDadosResumoDGs& d)
{
    QMap<QString, int> r;
    for (TClasseOrigemPrenhez classe :
         {TClasseOrigemPrenhez::IA, TClasseOrigemPrenhez::RE, TClasseOrigemPrenhez::SI})
        for (int codigo = 1; codigo <= 6; ++codigo)
            if (const int n = d.StatusFinal().Da(classe).qtde[size_t(codigo - 1)])
                r.insert(NomeContadorDG(1, classe, codigo), n);
    return r;
}

QMap<QString, int> Previsao(const TDadosResumoDGs& d)
{
    QMap<QString, int> r;
    for (const TPrevisaoPartoDG& p : d.PrevisaoParto())
        r.insert(QStringLiteral("%1-%2").arg(p.ano).arg(p.mes, 2, 10, QLatin1Char('0')), p.quantidade);
    return r;
}

} // namespace

class tst_DadosResumoDGs : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    // The hand-made batches: cows by case, and the batch that receives a diagnosis of them.
    int m_loteCasos = 0, m_loteOutro = 0, m_faseCasos = 0, m_lotePrevisao = 0, m_loteVazio = 0;
    QMap<QString, int> m_vacas;

    Conexao& C() { return m_banco->C(); }

    // One cow of a case: her row in phase `fase` (with a bull unless told) and her
    // diagnoses {round, code, origin (-1 none), days} on the phase's header.
    int Vaca(const QString& numero, int fase, int cabecalho, const QDate& iatf, bool touro,
             const QList<std::array<int, 4>>& diagnosticos, int animal = 0)
    {
        FazendaTeste::Banco& b = *m_banco;
        if (animal == 0)
            animal = b.Animal(numero, 1, {{S("NUMEROORDENADO"), numero}});
        QVariantMap linha;
        if (touro)
            linha = {{S("CDREPRODUTORIATF"), 1}, {S("CDPARTIDASEMENIATF"), 3}};
        const int vinculo = b.Vinculo(cabecalho, b.Linha(fase, animal, linha));
        for (const auto& [rodada, codigo, origem, dias] : diagnosticos)
            b.Diagnostico(vinculo, iatf.addDays(30 * rodada), codigo,
                          {{S("NUMERODG"), rodada},
                           {S("ORIGEMPRENHEZ"), origem < 0 ? QVariant() : QVariant(origem)},
                           {S("DIASGESTACAO"), dias < 0 ? QVariant() : QVariant(dias)}});
        m_vacas.insert(numero, animal);
        return animal;
    }

    void ConstroiCasos()
    {
        FazendaTeste::Banco& b = *m_banco;
        const int estacao = b.Estacao(S("Casos"));
        const QDate iatf(2024, 1, 10), iatf2 = iatf.addDays(40);
        m_loteCasos = b.Lote(estacao, S("Lote Casos"));
        m_faseCasos = b.Fase(m_loteCasos, 1, iatf);
        const int fase2 = b.Fase(m_loteCasos, 2, iatf2);
        const int cab1 = b.Cabecalho(m_faseCasos, iatf.addDays(30));
        const int cab2 = b.Cabecalho(fase2, iatf2.addDays(30));
        Vaca(S("C1"), m_faseCasos, cab1, iatf, true, {{1, 1, 0, 30}});                 // IATF
        Vaca(S("C2"), m_faseCasos, cab1, iatf, true, {{1, 1, 1, 18}});                 // repasse
        b.IaConvencional(Vaca(S("C3"), m_faseCasos, cab1, iatf, true, {{1, 4, -1, -1}}), estacao,
                         iatf.addDays(20));                                            // IAc, empty
        Vaca(S("C4"), m_faseCasos, cab1, iatf, true, {{1, 4, -1, -1}});                // bull, empty
        Vaca(S("C5"), m_faseCasos, cab1, iatf, false, {{1, 5, -1, -1}});               // nothing
        Vaca(S("C6"), m_faseCasos, cab1, iatf, true, {{1, 4, -1, -1}, {2, 1, 1, 40}}); // empty, then repasse
        // Two conventional inseminations between the IATF and the diagnosis.
        const int c7 = Vaca(S("C7"), m_faseCasos, cab1, iatf, true, {{1, 1, 2, 10}});
        b.IaConvencional(c7, estacao, iatf.addDays(10), {{S("CDREPRODUTOR"), 2}});
        b.IaConvencional(c7, estacao, iatf.addDays(20), {{S("CDREPRODUTOR"), 3}});
        // A cow that moved on to phase 2, pregnant there from its IATF.
        const int c8 = Vaca(S("C8"), m_faseCasos, cab1, iatf, true, {{1, 4, -1, -1}});
        Vaca(S("C8"), fase2, cab2, iatf2, true, {{1, 1, 0, 30}}, c8);
        // A cow of phase 1 whose round 2 was recorded in another batch.
        m_loteOutro = b.Lote(estacao, S("Lote Outro"));
        const int faseOutro = b.Fase(m_loteOutro, 1, iatf.addDays(7));
        const int cabOutro = b.Cabecalho(faseOutro, iatf.addDays(60));
        const int c9 = Vaca(S("C9"), m_faseCasos, cab1, iatf, true, {});
        const int vinculo = b.Vinculo(cabOutro, b.Linha(faseOutro, c9, {{S("CADASTRADOPELODG"), 1}}));
        b.Diagnostico(vinculo, iatf.addDays(60), 2,
                      {{S("NUMERODG"), 1}, {S("NUMERODGORIGINAL"), 2}, {S("CDLOTEITEMORIGEM"), m_faseCasos},
                       {S("ORIGEMPRENHEZ"), 0}, {S("DIASGESTACAO"), 60}});

        // The forecast: diagnosed on 01/07/2024 with 30 days, due on 13/03/2025; with 50, on
        // 21/02/2025; a year later, March again.
        m_lotePrevisao = b.Lote(b.Estacao(S("Previsão")), S("Lote Previsão"));
        const QDate iatfP(2024, 6, 1), iatfP2(2025, 6, 1);
        const int faseP = b.Fase(m_lotePrevisao, 1, iatfP), faseP2 = b.Fase(m_lotePrevisao, 2, iatfP2);
        const int cabP = b.Cabecalho(faseP, iatfP.addDays(30)), cabP2 = b.Cabecalho(faseP2, iatfP2.addDays(30));
        Vaca(S("P1"), faseP, cabP, iatfP, true, {{1, 1, 0, 30}});
        Vaca(S("P2"), faseP, cabP, iatfP, true, {{1, 2, 0, 30}});
        Vaca(S("P3"), faseP, cabP, iatfP, true, {{1, 3, 1, 50}});
        Vaca(S("P5"), faseP, cabP, iatfP, true, {{1, 4, -1, -1}});
        Vaca(S("P4"), faseP2, cabP2, iatfP2, true, {{1, 1, 0, 30}});

        // A batch with a cow and no diagnosis.
        m_loteVazio = b.Lote(b.Estacao(S("Vazia")), S("Lote Vazio"));
        b.Linha(b.Fase(m_loteVazio, 1, QDate(2024, 3, 1)), b.Animal(S("V1")), {{S("CDREPRODUTORIATF"), 1}});
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        ConstroiCasos();
        FazendaSintetica::TParametros p;
        p.animais = 200;
        p.lotes = 3;
        p.fasesPorLote = 2;
        p.vacasPorFase = 50;
        p.tresRodadas = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        C().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO)) "
                      "WHERE NUMEROORDENADO IS NULL"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    void classeDaOrigem_data()
    {
        QTest::addColumn<QVariant>("origemLinha");
        QTest::addColumn<bool>("temPrenhez");
        QTest::addColumn<QVariant>("origemPrenhez");
        QTest::addColumn<int>("touro");
        QTest::addColumn<int>("ia");
        QTest::addColumn<int>("classe");
        const int IA = int(TClasseOrigemPrenhez::IA), RE = int(TClasseOrigemPrenhez::RE),
                  SI = int(TClasseOrigemPrenhez::SI);
        QTest::newRow("IATF") << QVariant(0) << true << QVariant(0) << 1 << 0 << IA;
        QTest::newRow("repasse") << QVariant(1) << true << QVariant(1) << 1 << 0 << RE;
        QTest::newRow("IAc") << QVariant(2) << true << QVariant(2) << 1 << 5 << RE;
        QTest::newRow("vazia com IAc") << QVariant() << false << QVariant() << 1 << 5 << RE;
        QTest::newRow("vazia com touro") << QVariant() << false << QVariant() << 1 << 0 << IA;
        QTest::newRow("vazia sem IA") << QVariant() << false << QVariant() << 0 << 0 << SI;
        QTest::newRow("vazia, prenhe depois por repasse") << QVariant() << true << QVariant(1) << 1 << 0 << RE;
        QTest::newRow("prenhez sem origem lida como IATF") << QVariant() << true << QVariant() << 0 << 7 << IA;
        QTest::newRow("origem da linha vence a IAc") << QVariant(0) << false << QVariant() << 0 << 7 << IA;
        QTest::newRow("origem desconhecida") << QVariant(9) << false << QVariant() << 1 << 1 << SI;
    }
    void classeDaOrigem()
    {
        QFETCH(QVariant, origemLinha);
        QFETCH(bool, temPrenhez);
        QFETCH(QVariant, origemPrenhez);
        QFETCH(int, touro);
        QFETCH(int, ia);
        QFETCH(int, classe);
        QCOMPARE(int(RetornaClasseOrigemPrenhez(origemLinha, temPrenhez, origemPrenhez, touro, ia)), classe);
    }

    // Every counter, the final status and the forecast of a batch against our queries,
    // with "only the batch of origin" ticked and unticked.
    void contraConsultas_data()
    {
        QTest::addColumn<int>("lote");
        QTest::addColumn<bool>("somente");
        QTest::newRow("lote 1, só da origem") << 0 << true;
        QTest::newRow("lote 1, todos") << 0 << false;
        QTest::newRow("lote 2, só da origem") << 1 << true;
        QTest::newRow("lote 2, todos") << 1 << false;
        QTest::newRow("casos, só da origem") << -1 << true;
        QTest::newRow("casos, todos") << -1 << false;
        QTest::newRow("outro lote, só da origem") << -2 << true;
        QTest::newRow("outro lote, todos") << -2 << false;
    }
    void contraConsultas()
    {
        QFETCH(int, lote);
        QFETCH(bool, somente);
        const int cdLote = lote == -1 ? m_loteCasos : lote == -2 ? m_loteOutro : m_fazenda.lotes.at(lote);
        TDadosResumoDGs dados;
        dados.Carrega(C(), cdLote, somente);
        const QMap<QString, int> esperados = ContadoresPorConsulta(C(), cdLote, somente);
        QCOMPARE(Contadores(dados), esperados);
        QCOMPARE(StatusFinal(dados), StatusFinalPorConsulta(C(), cdLote, somente));
        QCOMPARE(Previsao(dados), PrevisaoPorConsulta(C(), cdLote));
        if (lote >= 0) {
            QVERIFY(esperados.size() > 30);
            QVERIFY(!dados.PrevisaoParto().empty());
        }
        // Round 1 counts every diagnosis of round 1: nothing is lost between the classes.
        QSqlQuery q = C().Consulta(S("WITH ") + Diagnosticos(somente)
                                       + S(" SELECT COUNT(*) FROM D WHERE D.R = 1 AND D.C BETWEEN 1 AND 6"),
                                   {{S("L"), cdLote}});
        q.next();
        int rodada1 = 0;
        for (const TAnaliseIATFDG& a : dados.Analise())
            rodada1 += a.rodadas[0].Total().Total();
        QCOMPARE(rodada1, q.value(0).toInt());
    }

    // The batch that receives rounds of another batch counts them only unticked; the batch
    // they came from counts them either way.
    void somenteOrigem()
    {
        TDadosResumoDGs so, todos;
        so.Carrega(C(), m_fazenda.lotes.at(1), true);
        todos.Carrega(C(), m_fazenda.lotes.at(1), false);
        QVERIFY(Contadores(so) != Contadores(todos));
        int recebidas = 0;
        QSqlQuery q = C().Consulta(
            S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
              "V.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON "
              "LA.CDLOTEANIMAL = V.CDLOTEANIMAL JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
              "JOIN LOTEITEM LO ON LO.CDLOTEITEM = DA.CDLOTEITEMORIGEM WHERE LI.CDLOTE = :L AND LO.CDLOTE <> :L"),
            {{S("L"), m_fazenda.lotes.at(1)}});
        q.next();
        recebidas = q.value(0).toInt();
        QVERIFY(recebidas > 0);
        auto total = [](const TDadosResumoDGs& d) {
            int n = 0;
            for (const TAnaliseIATFDG& a : d.Analise())
                n += a.TotalIATF().Total();
            return n;
        };
        QCOMPARE(total(todos) - total(so), recebidas);
    }

    // The hand-made cows, counter by counter.
    void casos_data()
    {
        QTest::addColumn<bool>("outroLote");
        QTest::addColumn<bool>("somente");
        QTest::addColumn<QString>("iatf");
        QTest::addColumn<QString>("contador");
        QTest::addColumn<int>("quantidade");
        QTest::newRow("IATF, repasse e IAc prenhes") << false << true << S("IATF1") << S("QTDED1IA_1") << 1;
        QTest::newRow("repasse e duas IAc") << false << true << S("IATF1") << S("QTDED1RE_1") << 2;
        QTest::newRow("vazia com IAc, vazia prenhe depois") << false << true << S("IATF1") << S("QTDED1RE_4") << 2;
        QTest::newRow("vazias com touro") << false << true << S("IATF1") << S("QTDED1IA_4") << 2;
        QTest::newRow("sem IA") << false << true << S("IATF1") << S("QTDED1SI_5") << 1;
        QTest::newRow("segunda rodada por repasse") << false << true << S("IATF1") << S("QTDED2RE_1") << 1;
        QTest::newRow("na fase seguinte") << false << true << S("IATF2") << S("QTDED1IA_1") << 1;
        QTest::newRow("rodada 2 registrada no outro lote") << false << true << S("IATF1") << S("QTDED2IA_2") << 1;
        QTest::newRow("no outro lote, só da origem") << true << true << S("IATF1") << S("QTDED2IA_2") << 0;
        QTest::newRow("no outro lote, todos") << true << false << S("IATF1") << S("QTDED2IA_2") << 1;
    }
    void casos()
    {
        QFETCH(bool, outroLote);
        QFETCH(bool, somente);
        QFETCH(QString, iatf);
        QFETCH(QString, contador);
        QFETCH(int, quantidade);
        TDadosResumoDGs dados;
        dados.Carrega(C(), outroLote ? m_loteOutro : m_loteCasos, somente);
        QCOMPARE(Contadores(dados).value(iatf + u'|' + contador), quantidade);
    }

    // The list of cows: each cow row once, in its latest phase; a cow with two
    // conventional inseminations on two lines with their bulls, counted once.
    void listagemDosCasos()
    {
        TDadosResumoDGs dados;
        dados.Carrega(C(), m_loteCasos, true);
        TQueryDataSet& m = dados.ListagemMatrizes();
        QMap<QString, QStringList> linhas;
        for (m.Primeiro(); !m.Eof(); m.Proximo())
            linhas[m.CampoPorNome(S("NUMERO")).Texto()]
                << m.CampoPorNome(S("ORDEM")).Texto() + u'|' + m.CampoPorNome(S("TOURO")).Texto();
        QCOMPARE(linhas.keys(), (QStringList{S("C1"), S("C2"), S("C3"), S("C4"), S("C5"), S("C6"), S("C7"),
                                             S("C8"), S("C9")}));
        QCOMPARE(linhas[S("C8")], QStringList{S("2|T1")});  // phase 2 only
        QCOMPARE(linhas[S("C7")], (QStringList{S("1|T2"), S("1|T3")}));
        QCOMPARE(linhas[S("C2")], QStringList{S("1|")});    // repasse: no bull
        QCOMPARE(linhas[S("C9")], QStringList{S("1|T1")});  // round 2 from the other batch
        // C7 once in the final status and the forecast.
        QCOMPARE(dados.StatusFinal().Da(TClasseOrigemPrenhez::RE).qtde[0], 3);  // C2, C6, C7
        int previstos = 0;
        for (const TPrevisaoPartoDG& p : dados.PrevisaoParto())
            previstos += p.quantidade;
        QCOMPARE(previstos, 6);  // C1, C2, C6, C7, C8, C9

        // A pregnancy from the IATF: its columns.
        QVERIFY(m.Localiza(S("NUMERO"), S("C1")));
        const QDate iatf(2024, 1, 10);
        QCOMPARE(m.CampoPorNome(S("DTDIAGNOSTICO")).ComoData(), iatf.addDays(30));
        QCOMPARE(m.CampoPorNome(S("ULTIATF")).ComoData(), iatf);
        QCOMPARE(m.CampoPorNome(S("DIF_IATF_DG")).ComoInteiro(), 30);
        QVERIFY(m.CampoPorNome(S("DIAS_PRENHE_REIAC")).EhNulo());
        QCOMPARE(m.CampoPorNome(S("DIAGNOSTICO")).Texto(), S("P - Prenha normal"));
        QCOMPARE(m.CampoPorNome(S("ORIGEM")).Texto(), S("IATF 1"));
        QCOMPARE(m.CampoPorNome(S("PREVISAO_PARTO")).ComoData(), iatf.addDays(285));
        QVERIFY(m.Localiza(S("NUMERO"), S("C2")));
        QCOMPARE(m.CampoPorNome(S("ORIGEM")).Texto(), S("Repasse"));
        QCOMPARE(m.CampoPorNome(S("DIAS_PRENHE_REIAC")).ComoInteiro(), 18);
        QVERIFY(m.Localiza(S("NUMERO"), S("C5")));
        QVERIFY(m.CampoPorNome(S("ULTIATF")).EhNulo());  // no bull
        QVERIFY(m.CampoPorNome(S("PREVISAO_PARTO")).EhNulo());
        QVERIFY(!m.CampoPorNome(S("CDLOTEANIMAL")).Visivel());
        QCOMPARE(m.CampoPorNome(S("PREVISAO_PARTO")).Rotulo(), S("Previsão de parto"));
    }

    // Every cow of a synthetic batch once, in the latest phase she is in.
    void listagemUmaVezPorVaca()
    {
        TDadosResumoDGs dados;
        dados.Carrega(C(), m_fazenda.lotes.at(0), true);
        TQueryDataSet& m = dados.ListagemMatrizes();
        QSet<int> vacas;
        for (m.Primeiro(); !m.Eof(); m.Proximo()) {
            QVERIFY(!vacas.contains(m.CampoPorNome(S("CDANIMAL")).ComoInteiro()));
            vacas.insert(m.CampoPorNome(S("CDANIMAL")).ComoInteiro());
            QCOMPARE(m.CampoPorNome(S("ORDEM")).ComoInteiro(), 2);
        }
        QCOMPARE(vacas.size(), 50);
    }

    // Forecast lines by month name and year, in date order: March of two years apart.
    void previsaoPorMesEAno()
    {
        TDadosResumoDGs dados;
        dados.Carrega(C(), m_lotePrevisao, true);
        const std::vector<TPrevisaoPartoDG> esperada{
            {2, S("Fevereiro"), 2025, 1}, {3, S("Março"), 2025, 2}, {3, S("Março"), 2026, 1}};
        QCOMPARE(dados.PrevisaoParto(), esperada);
        QCOMPARE(Previsao(dados), PrevisaoPorConsulta(C(), m_lotePrevisao));
    }

    // A batch without diagnoses: nothing counted, no forecast.
    void loteSemDiagnosticos()
    {
        TDadosResumoDGs dados;
        dados.Carrega(C(), m_loteVazio, true);
        QVERIFY(dados.Analise().empty());
        QCOMPARE(dados.StatusFinal().Total().Total(), 0);
        QVERIFY(dados.PrevisaoParto().empty());
        QCOMPARE(dados.ListagemMatrizes().QuantidadeRegistros(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_DadosResumoDGs)
#include "tst_DadosResumoDGs.moc"
