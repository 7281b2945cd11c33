// The round's date moved without a widget, on the synthetic phase whose three rounds hold
// every kind of row (IATF 02/09/2024, round 3 on 01/12/2024 for cows 1 to 10, pregnant of
// the IATF with 90 days). For the move, round 3 is given: cow 7 diagnosed on 30/11 (she
// stays), cow 8 pregnant of a conventional insemination of 12/10 (50 days), cow 9 pregnant
// by the clean-up bull (40 days), cow 10 empty. The farm allows 25 to 100 days between an
// IATF and its diagnosis; the bull is released on 12/09.
//
// Each case runs in a transaction rolled back afterwards.

#include "diagnosis/regras/MudancaDataDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/RodadaDGTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

using R = TEnumOrdemDiagnostico;

} // namespace

class tst_MudancaDataDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    Conexao& Banco() { return m_banco->C(); }

    struct TDesfaz {
        Conexao& c;
        explicit TDesfaz(Conexao& c) : c(c) { c.IniciaTransacao(); }
        ~TDesfaz() { c.Desfaz(); }
    };

    // Round 3 of A1 as "date|days" of cows 1 and 7 to 10, and the header's round-3 date.
    QString Rodada3()
    {
        QStringList r;
        for (int n : {1, 7, 8, 9, 10})
            r << Um(Banco(), S("SELECT CAST(DA.DTDIAGNOSTICO AS VARCHAR(10)) || '/' || COALESCE(DA.DIASGESTACAO, '-') "
                               "FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L ON "
                               "L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON "
                               "LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = %1 AND LA.CDANIMAL = %2 AND "
                               "DA.NUMERODG = 3")
                                     .arg(m_fase.faseA1)
                                     .arg(m_fase.Vaca(n)));
        r << Um(Banco(), S("SELECT CAST(DTDIAGNOSTICODGIII AS VARCHAR(10)) FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEM = %1")
                             .arg(m_fase.faseA1));
        return r.join(u' ');
    }
    void AlteraRodada3(int numero, const QString& atribuicoes)
    {
        Banco().Executa(S("UPDATE DIAGNOSTICOANIMAL DA SET %1 WHERE DA.NUMERODG = 3 AND DA.CDLOTEITEMDIAGNOSTICOANIMAL = "
                          "(SELECT L.CDLOTEITEMDIAGNOSTICOANIMAL FROM LOTEITEMDIAGNOSTICOANIMAL L JOIN LOTEANIMAL LA ON "
                          "LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = :F AND LA.CDANIMAL = :A)")
                            .arg(atribuicoes),
                        {{S("F"), m_fase.faseA1}, {S("A"), m_fase.Vaca(numero)}});
    }
    void Move(R rodada, const QDate& nova, const QStringList& mensagens, bool movido)
    {
        ServicoMensagensRoteirizado servico;
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, rodada);
        const auto plano = MudancaDataDG::Valida(Banco(), r->ctx, r->listagem.Lote, r->linhas, 0, nova);
        QCOMPARE(servico.Textos(), mensagens);
        QCOMPARE(bool(plano), movido);
        if (!plano)
            return;
        MudancaDataDG::Grava(Banco(), *plano);
        MudancaDataDG::AplicaNaGrade(r->linhas, *plano);
        // The grid holds what the database now holds.
        auto relida = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, rodada);
        for (int i = 0; i < r->linhas.Quantidade(); ++i) {
            const TLinhaDG& l = r->linhas.Linha(i);
            const TLinhaDG& b = relida->linhas.Linha(relida->Linha(l.Numero));
            QCOMPARE(l.DtDiagnostico, b.DtDiagnostico);
            QCOMPARE(l.DiasGestacao.value_or(0), b.DiasGestacao.value_or(0));
        }
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(Banco());
        Banco().Executa(S("UPDATE LOTEITEM SET DTLIBERACAOTOUROIATF = '2024-09-12' WHERE CDLOTEITEM = :F"),
                        {{S("F"), m_fase.faseA1}});
        Banco().Executa(S("UPDATE PARAMETRO SET MINDIASENTREDIAGNOSTICOXIATF = 25, MAXDIASENTREDIAGNOSTICOXIATF = 100"));
        AlteraRodada3(7, S("DTDIAGNOSTICO = '2024-11-30', DIASGESTACAO = 89"));
        AlteraRodada3(8, S("DIASGESTACAO = 50, ORIGEMPRENHEZ = 2, PRENHADAIATF = 0"));
        AlteraRodada3(9, S("DIASGESTACAO = 40, ORIGEMPRENHEZ = 1, PRENHADAIATF = 0"));
        AlteraRodada3(10, S("CDDIAGNOSTICO = 4, DIASGESTACAO = NULL, ORIGEMPRENHEZ = NULL, PRENHADAIATF = 0"));
        Banco().Executa(S("INSERT INTO IACONVENCIONAL (CDIACONVENCIONAL, CDANIMAL, CDESTACAO, DTIA) "
                          "VALUES (GEN_ID(GEN_IACONVENCIONAL, 1), :A, :E, '2024-10-12')"),
                        {{S("A"), m_fase.Vaca(8)}, {S("E"), m_fase.fazenda.estacao}});
        QCOMPARE(Rodada3(), S("2024-12-01/90 2024-11-30/89 2024-12-01/50 2024-12-01/40 2024-12-01/- 2024-12-01"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Three days later and earlier: an IATF pregnancy counts from her IATF, the others move
    // their days with the date (their service stays where it was), an empty one keeps no
    // days, the cow diagnosed on another date stays, the header takes the new date.
    void moveDias_data()
    {
        QTest::addColumn<QDate>("nova");
        QTest::addColumn<QString>("depois");
        QTest::newRow("3 dias depois") << QDate(2024, 12, 4)
                                       << S("2024-12-04/93 2024-11-30/89 2024-12-04/53 2024-12-04/43 2024-12-04/- "
                                            "2024-12-04");
        QTest::newRow("3 dias antes") << QDate(2024, 11, 28)
                                      << S("2024-11-28/87 2024-11-30/89 2024-11-28/47 2024-11-28/37 2024-11-28/- "
                                           "2024-11-28");
    }
    void moveDias()
    {
        QFETCH(QDate, nova);
        QFETCH(QString, depois);
        TDesfaz desfaz(Banco());
        Move(R::DG3, nova, {}, true);
        QCOMPARE(Rodada3(), depois);
    }

    // Refusals: nothing is written and the date stays.
    void recusas_data()
    {
        QTest::addColumn<int>("rodada");
        QTest::addColumn<QDate>("nova");
        QTest::addColumn<QString>("preparo");  // a statement run first (empty: none)
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("antes da IATF") << 3 << QDate(2024, 9, 1) << QString() << QStringList{S("MSG136")};
        QTest::newRow("poucos dias da IATF") << 3 << QDate(2024, 9, 20) << QString() << QStringList{S("MSG133")};
        QTest::newRow("muitos dias da IATF") << 3 << QDate(2024, 12, 15) << QString() << QStringList{S("MSG134")};
        QTest::newRow("antes do DG anterior") << 3 << QDate(2024, 10, 31) << QString() << QStringList{S("MSG137")};
        // Cows 1 to 20 have a round-2 diagnosis after round 1.
        QTest::newRow("movimento posterior") << 1 << QDate(2024, 10, 5) << QString()
                                             << QStringList{S("Existem movimentos reprodutivos para o animal 1 com data "
                                                              "posterior a 02/10/2024.")};
        QTest::newRow("IA convencional entre as datas")
            << 3 << QDate(2024, 12, 4)
            << S("INSERT INTO IACONVENCIONAL (CDIACONVENCIONAL, CDANIMAL, CDESTACAO, DTIA) SELECT "
                 "GEN_ID(GEN_IACONVENCIONAL, 1), CDANIMAL, %E, '2024-12-03' FROM ANIMAL WHERE NUMERO = '5'")
            << QStringList{S("")};
        // The clean-up bull's service, 85 days before 01/12, came before the bull's release.
        QTest::newRow("repasse antes da liberação")
            << 3 << QDate(2024, 12, 3) << S("UPDATE DIAGNOSTICOANIMAL SET DIASGESTACAO = 85 WHERE NUMERODG = 3 AND "
                                            "ORIGEMPRENHEZ = 1")
            << QStringList{S("MSG140")};
        // The conventional insemination no longer lies the days of gestation before.
        QTest::newRow("IA convencional desencontrada")
            << 3 << QDate(2024, 12, 3) << S("UPDATE DIAGNOSTICOANIMAL SET DIASGESTACAO = 55 WHERE NUMERODG = 3 AND "
                                            "ORIGEMPRENHEZ = 2")
            << QStringList{S("MSG140")};
    }
    void recusas()
    {
        QFETCH(int, rodada);
        QFETCH(QDate, nova);
        QFETCH(QString, preparo);
        QFETCH(QStringList, mensagens);
        TDesfaz desfaz(Banco());
        if (!preparo.isEmpty())
            Banco().Executa(QString(preparo).replace(S("%E"), QString::number(m_fase.fazenda.estacao)));
        const QString antes = Rodada3();
        ServicoMensagensRoteirizado servico;
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R(rodada - 1));
        const auto plano = MudancaDataDG::Valida(Banco(), r->ctx, r->listagem.Lote, r->linhas, 0, nova);
        QVERIFY(!plano);
        QCOMPARE(servico.Textos().size(), mensagens.size());
        for (int i = 0; i < mensagens.size(); ++i)
            QVERIFY2(servico.Textos()[i].startsWith(mensagens[i]), qPrintable(servico.Textos()[i]));
        QCOMPARE(Rodada3(), antes);
    }

    // Without the farm's range of days any distance from the IATF is taken.
    void semFaixaDeDias()
    {
        TDesfaz desfaz(Banco());
        Banco().Executa(S("UPDATE PARAMETRO SET MINDIASENTREDIAGNOSTICOXIATF = NULL, MAXDIASENTREDIAGNOSTICOXIATF = NULL"));
        Move(R::DG3, QDate(2024, 12, 20), {}, true);
        QCOMPARE(Rodada3(), S("2024-12-20/109 2024-11-30/89 2024-12-20/69 2024-12-20/59 2024-12-20/- 2024-12-20"));
    }

    // A conventional insemination after both dates stays after the diagnosis: no refusal.
    void iaConvencionalDepoisDasDuasDatas()
    {
        TDesfaz desfaz(Banco());
        Banco().Executa(S("INSERT INTO IACONVENCIONAL (CDIACONVENCIONAL, CDANIMAL, CDESTACAO, DTIA) VALUES "
                          "(GEN_ID(GEN_IACONVENCIONAL, 1), :A, :E, '2024-12-20')"),
                        {{S("A"), m_fase.Vaca(5)}, {S("E"), m_fase.fazenda.estacao}});
        Move(R::DG3, QDate(2024, 12, 3), {}, true);
    }

    // A diagnosis changed by someone else between the check and the write: the whole move
    // is rolled back and the failure raised.
    void alteradoNoMeioTempo()
    {
        ServicoMensagensRoteirizado servico;
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R::DG3);
        const auto plano = MudancaDataDG::Valida(Banco(), r->ctx, r->listagem.Lote, r->linhas, 0, QDate(2024, 12, 2));
        QVERIFY(plano);
        QCOMPARE(plano->Movimentos.size(), 9);
        AlteraRodada3(10, S("DTDIAGNOSTICO = '2024-11-29'"));
        QVERIFY_THROWS_EXCEPTION(std::exception, MudancaDataDG::Grava(Banco(), *plano));
        QVERIFY(!Banco().EmTransacao());
        QCOMPARE(Rodada3(), S("2024-12-01/90 2024-11-30/89 2024-12-01/50 2024-12-01/40 2024-11-29/- 2024-12-01"));
        AlteraRodada3(10, S("DTDIAGNOSTICO = '2024-12-01'"));
    }
};

QTEST_GUILESS_MAIN(tst_MudancaDataDG)
#include "tst_MudancaDataDG.moc"
