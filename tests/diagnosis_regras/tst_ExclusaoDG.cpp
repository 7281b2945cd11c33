// "Excluir linha(s)" without a widget, on the synthetic phase whose three rounds hold every
// kind of row: what goes from the database and from the grid for cows of the batch, cows
// brought in by the diagnosis and rows not saved; the refusals (a later round, a cow
// diagnosed in another batch, a No) that change nothing; the last diagnosis of a round
// clearing the header's date or deleting the header; a failure rolled back; and a round of
// 1,600 cows, whose key lists are split.
//
// Each case but the failure runs in a transaction rolled back afterwards.

#include "diagnosis/regras/ExclusaoDG.h"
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

class tst_ExclusaoDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    Conexao& Banco() { return m_banco->C(); }

    // The cow's rows in the phase: cow rows | links | diagnoses of the round.
    QString Restos(int numero, int fase, int rodada)
    {
        const int vaca = m_fase.Vaca(numero);
        return Um(Banco(), S("SELECT (SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL = %2) || '|' || "
                             "(SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICOANIMAL L JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = "
                             "L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = %1 AND LA.CDANIMAL = %2) || '|' || "
                             "(SELECT COUNT(*) FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L ON "
                             "L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON "
                             "LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = %1 AND LA.CDANIMAL = %2 AND "
                             "DA.NUMERODG = %3) FROM RDB$DATABASE")
                                   .arg(fase)
                                   .arg(vaca)
                                   .arg(rodada));
    }
    QString Cabecalho(int fase)
    {
        return Um(Banco(), S("SELECT COUNT(*) || '|' || COALESCE(LIST(COALESCE(CAST(DTDIAGNOSTICODGI AS VARCHAR(10)), '-') "
                             "|| ',' || COALESCE(CAST(DTDIAGNOSTICODGII AS VARCHAR(10)), '-') || ',' || "
                             "COALESCE(CAST(DTDIAGNOSTICODGIII AS VARCHAR(10)), '-')), '') "
                             "FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEM = %1")
                                   .arg(fase));
    }
    struct TDesfaz {
        Conexao& c;
        explicit TDesfaz(Conexao& c) : c(c) { c.IniciaTransacao(); }
        ~TDesfaz() { c.Desfaz(); }
    };

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(Banco());
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Cows of the batch keep their grid row, without the round's diagnosis and with a new
    // temporary key; their links go (they have no other round), their cow rows stay. A row
    // not saved that has a cow row is cleared too; the header keeps its date.
    void vacasDoLote()
    {
        TDesfaz desfaz(Banco());
        ServicoMensagensRoteirizado servico;
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R::DG1);
        r->Marca({30, 80, 150});
        const int chave150 = r->linhas.Linha(r->Linha(150)).CdLoteItemDiagnosticoAnimal;
        QVERIFY(chave150 < 0);
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        const auto resultado = ExclusaoDG::ExcluiLinhas(Banco(), r->ctx, r->linhas, r->checkList);
        QCOMPARE(servico.Textos(), (QStringList{S("MSG2"), S("MSG131")}));
        QVERIFY(resultado.Excluiu);
        QCOMPARE(resultado.DiagnosticosExcluidos, 2);
        QCOMPARE(resultado.LinhasLoteExcluidas, 0);
        QCOMPARE(resultado.LinhasLimpas, 3);
        QCOMPARE(Restos(30, m_fase.faseA1, 1), S("1|0|0"));
        QCOMPARE(Restos(80, m_fase.faseA1, 1), S("1|0|0"));
        QCOMPARE(Restos(31, m_fase.faseA1, 1), S("1|1|1"));
        QCOMPARE(r->linhas.Quantidade(), 215);
        const TLinhaDG& l = r->linhas.Linha(r->Linha(30));
        QVERIFY(l.CdLoteItemDiagnosticoAnimal < -215);
        QCOMPARE(l.CdDiagnostico, 0);
        QVERIFY(!l.DtDiagnostico.isValid());
        QVERIFY(!l.DiasGestacao);
        QVERIFY(r->checkList.GetItem(QString::number(l.CdLoteItemDiagnosticoAnimal))->Checked());
        QVERIFY(!r->checkList.GetItem(QString::number(chave150)));
        QCOMPARE(r->checkList.Count(), 215);
        QCOMPARE(Cabecalho(m_fase.faseA1), S("1|2024-10-02,2024-11-01,2024-12-01"));
    }

    // Cows the diagnosis brought into the phase (inseminated in B1, or in no batch) lose
    // their cow row with their only diagnosis, and their grid rows go; no question.
    void vacasTrazidasPeloDG()
    {
        TDesfaz desfaz(Banco());
        ServicoMensagensRoteirizado servico;
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R::DG1);
        r->Marca({201, 205, 401});
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        const auto resultado = ExclusaoDG::ExcluiLinhas(Banco(), r->ctx, r->linhas, r->checkList);
        QCOMPARE(servico.Textos(), QStringList{S("MSG2")});
        QCOMPARE(resultado.LinhasLoteExcluidas, 3);
        QCOMPARE(resultado.LinhasRemovidas, 3);
        for (int n : {201, 205, 401}) {
            QCOMPARE(Restos(n, m_fase.faseA1, 1), S("0|0|0"));
            QCOMPARE(r->Linha(n), -1);
        }
        QCOMPARE(Restos(201, m_fase.faseB1, 1), S("1|0|0"));
        QCOMPARE(r->linhas.Quantidade(), 212);
        QCOMPARE(r->checkList.Count(), 212);
        QCOMPARE(r->checkList.Selecionados(), 0);
    }

    // Refusals leave everything as it was.
    void recusas_data()
    {
        QTest::addColumn<int>("rodada");
        QTest::addColumn<QList<int>>("vacas");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<bool>("direto");  // ExcluiDiagnosticos without the checks before it
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("nada marcado") << 1 << QList<int>{} << QList<int>{} << false << QStringList{S("MSG3")};
        QTest::newRow("não confirmada") << 1 << QList<int>{30} << QList<int>{0} << false << QStringList{S("MSG2")};
        QTest::newRow("diagnóstico posterior") << 1 << QList<int>{30, 5} << QList<int>{1} << false
                                               << QStringList{S("MSG2"), S("MSG157")};
        QTest::newRow("rodada posterior") << 1 << QList<int>{30, 5} << QList<int>{} << true
                                          << QStringList{S("Existem animais que possuem diagnósticos posteriores, "
                                                           "portanto não será permitido sua exclusão.")};
        QTest::newRow("linhas ficam, não") << 1 << QList<int>{30} << QList<int>{0} << true << QStringList{S("MSG131")};
        QTest::newRow("diagnosticada em outro lote")
            << 1 << QList<int>{102} << QList<int>{1} << false
            << QStringList{S("MSG2"), S("O diagnóstico do animal 102 foi realizado no \"lote %1, IATF 1, no DG1\", "
                                        "portanto seu diagnóstico só poderá ser excluído onde foi feito.")};
    }
    void recusas()
    {
        QFETCH(int, rodada);
        QFETCH(QList<int>, vacas);
        QFETCH(QList<int>, respostas);
        QFETCH(bool, direto);
        QFETCH(QStringList, mensagens);
        for (QString& m : mensagens)
            m.replace(S("%1"), QString::number(m_fase.loteB));
        ServicoMensagensRoteirizado servico;
        for (int resposta : respostas)
            servico.RespondeMensagem(resposta ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R(rodada - 1));
        r->Marca(vacas);
        const qint64 antes = RegistrosGravados(Banco());
        const auto resultado = direto ? ExclusaoDG::ExcluiDiagnosticos(Banco(), r->ctx, r->linhas, r->checkList)
                                      : ExclusaoDG::ExcluiLinhas(Banco(), r->ctx, r->linhas, r->checkList);
        QVERIFY(!resultado.Excluiu);
        QCOMPARE(servico.Textos(), mensagens);
        QCOMPARE(RegistrosGravados(Banco()), antes);
        QCOMPARE(r->linhas.Quantidade(), 215);
        for (int n : vacas)
            QVERIFY(r->linhas.Linha(r->Linha(n)).CdLoteItemDiagnosticoAnimal > 0);
    }

    // The last diagnoses of round 3 go: the header keeps its links of the other rounds and
    // loses only the round's date. In B1, whose header holds only the diagnoses made there
    // for A1's cows, the last of them takes the header with it.
    void ultimoDiagnosticoDaRodada()
    {
        {
            TDesfaz desfaz(Banco());
            ServicoMensagensRoteirizado servico;
            servico.RespondeMensagem(TBotaoMensagem::Sim);
            servico.RespondeMensagem(TBotaoMensagem::Sim);
            auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R::DG3);
            r->Marca({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
            const auto resultado = ExclusaoDG::ExcluiLinhas(Banco(), r->ctx, r->linhas, r->checkList);
            QVERIFY(resultado.ColunaCabecalhoLimpa);
            QVERIFY(!resultado.CabecalhoExcluido);
            QCOMPARE(resultado.VinculosExcluidos, 0);
            QCOMPARE(Cabecalho(m_fase.faseA1), S("1|2024-10-02,2024-11-01,-"));
            QCOMPARE(Restos(1, m_fase.faseA1, 2), S("1|1|1"));
            QCOMPARE(Restos(1, m_fase.faseA1, 3), S("1|1|0"));
        }
        {
            TDesfaz desfaz(Banco());
            ServicoMensagensRoteirizado servico;
            servico.RespondeMensagem(TBotaoMensagem::Sim);
            auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseB1, R::DG1);
            QCOMPARE(Cabecalho(m_fase.faseB1), S("1|2024-10-02,-,-"));
            r->Marca({101, 102, 103, 104, 105, 106, 107, 108, 109, 110});
            const auto resultado = ExclusaoDG::ExcluiLinhas(Banco(), r->ctx, r->linhas, r->checkList);
            QVERIFY(resultado.CabecalhoExcluido);
            QCOMPARE(resultado.LinhasLoteExcluidas, 10);
            QCOMPARE(Cabecalho(m_fase.faseB1), S("0|"));
            QCOMPARE(Restos(101, m_fase.faseB1, 1), S("0|0|0"));
        }
    }

    // A failure inside the transaction rolls everything back and is raised; the grid and
    // the check list are left as the database has them.
    void falhaDesfazTudo()
    {
        Banco().ExecutaDireto(S("CREATE EXCEPTION E_TESTE_EXCLUSAO 'exclusao recusada'"));
        Banco().ExecutaDireto(S("CREATE TRIGGER T_TESTE_EXCLUSAO FOR LOTEANIMAL BEFORE DELETE AS BEGIN "
                                "EXCEPTION E_TESTE_EXCLUSAO; END"));
        ServicoMensagensRoteirizado servico;
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        auto r = TRodadaDGTeste::Carrega(Banco(), m_fase.faseA1, R::DG1);
        r->Marca({30, 201});
        QVERIFY_THROWS_EXCEPTION(std::exception, ExclusaoDG::ExcluiLinhas(Banco(), r->ctx, r->linhas, r->checkList));
        QVERIFY(!Banco().EmTransacao());
        QCOMPARE(Restos(30, m_fase.faseA1, 1), S("1|1|1"));
        QCOMPARE(Restos(201, m_fase.faseA1, 1), S("1|1|1"));
        QCOMPARE(r->linhas.Quantidade(), 215);
        QVERIFY(r->linhas.Linha(r->Linha(30)).CdLoteItemDiagnosticoAnimal > 0);
        QCOMPARE(r->linhas.Linha(r->Linha(30)).CdDiagnostico, 1);
        QCOMPARE(r->checkList.Selecionados(), 2);
        Banco().ExecutaDireto(S("DROP TRIGGER T_TESTE_EXCLUSAO"));
        Banco().ExecutaDireto(S("DROP EXCEPTION E_TESTE_EXCLUSAO"));
    }

    // 1,600 cows ticked at once: every key list is split, and the round's last diagnoses
    // take the header with them.
    void muitasChaves()
    {
        FazendaTeste::Banco banco;
        FazendaSintetica::TParametros p;
        p.animais = 1700;
        p.lotes = 1;
        p.fasesPorLote = 1;
        p.vacasPorFase = 1600;
        const FazendaSintetica::TResumo fazenda = FazendaSintetica::Constroi(banco.C(), p);
        ServicoMensagensRoteirizado servico;
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        auto r = TRodadaDGTeste::Carrega(banco.C(), fazenda.fases[0], R::DG1);
        QCOMPARE(r->linhas.Quantidade(), 1600);
        r->checkList.MarcaTodos();
        const auto resultado = ExclusaoDG::ExcluiLinhas(banco.C(), r->ctx, r->linhas, r->checkList);
        QCOMPARE(resultado.DiagnosticosExcluidos, 1600);
        QCOMPARE(resultado.VinculosExcluidos, 1600);
        QVERIFY(resultado.CabecalhoExcluido);
        QCOMPARE(Um(banco.C(), S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL")), S("0"));
        QCOMPARE(Um(banco.C(), S("SELECT COUNT(*) FROM LOTEANIMAL")), S("1600"));
        QCOMPARE(r->linhas.Quantidade(), 1600);
        QCOMPARE(r->checkList.Selecionados(), 1600);
    }
};

QTEST_GUILESS_MAIN(tst_ExclusaoDG)
#include "tst_ExclusaoDG.moc"
