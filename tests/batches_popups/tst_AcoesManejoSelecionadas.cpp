// The batch editor's actions on ticked rows over a real farm database: erasing steps (what
// is offered, the implant kept while other steps stand, all or nothing), the entry-order
// reset and whose summary the search edit opens.
#include "support/CasoTelaTeste.h"
#include "batches/popups/AcoesManejoSelecionadas.h"
#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/FuncoesBanco.h"
#include "gui/services/TListaImagens.h"

#include <QtTest>

using M = TEnumTipoManejo;

// The base class supplies m_banco and m_fase. Since init() rebuilds the phase before each test
// function and data row, tests may overwrite rows freely without undoing it.
class tst_AcoesManejoSelecionadas : public QObject, public CasoFaseTeste {
    Q_OBJECT


    int Conta(const QString& condicao)
    {
        // The condition is the whole filter: no phase is added, so the expected totals of 6 hold
        // only while the six rows from init() are the ones that match.
        return ConsultaValor(m_banco->C(), "LOTEANIMAL", "COUNT(*)", condicao).toInt();
    }
    // Read from the database on each call, so a test that updates LOTEITEM first gets its change
    // back here.
    QVariantMap Fase() { return CarregaDadosFase(m_banco->C(), m_fase.fase); }

private slots:
    void initTestCase() { PreparaInterfaceTeste(); }
    void init()
    {
        IniciaFase(6);
        // Gives the six rows an insemination as well as their implant, so that clearing the
        // implant alone leaves another step standing.
        ExecutaSQL(m_banco->C(), "UPDATE LOTEANIMAL SET CDREPRODUTORIATF = 1, CDPARTIDASEMENIATF = 44");
    }
    void cleanup() { Encerra(); }

    void semMarcadas()
    {
        ServicoMensagensRoteirizado mensagens;
        bool perguntou = false;
        QVERIFY(!ExecutaManejoSelecionadas(m_banco->C(), Fase(), {}, {}));
        // With nothing ticked the call must give up before asking which steps to clear; the
        // callback only records that it was reached.
        QVERIFY(!LimpaManejoSelecionadas(m_banco->C(), Fase(), {}, {}, [&](TTipoManejoSet) {
            perguntou = true;
            return std::optional<TTipoManejoSet>(TTipoManejoSet{});
        }));
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG3", "MSG3"}));
        QVERIFY(!perguntou);
    }

    void limpeza_data()
    {
        QTest::addColumn<int>("escolha");   // bits of the steps chosen
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("condicaoTodas");
        // The insemination still stands, so the implant may not go alone: MSG195 and all four
        // ticked rows keep both values.
        QTest::newRow("implante sozinho") << int(TTipoManejoSet{M::tmImplante}.Bits()) << "MSG195"
                                          << "CDPRODUTOIMPLANTE = 1 AND CDREPRODUTORIATF = 1";
        // Choosing both steps leaves nothing standing on the implant, so both columns become NULL
        // and MSG206 reports it.
        QTest::newRow("implante e IATF") << int(TTipoManejoSet{M::tmImplante, M::tmIatf}.Bits()) << "MSG206"
                                         << "CDPRODUTOIMPLANTE IS NULL AND CDREPRODUTORIATF IS NULL";
        // An empty choice, bits 0, ends without a message and changes nothing.
        QTest::newRow("nenhum") << 0 << QString() << "CDPRODUTOIMPLANTE = 1 AND CDREPRODUTORIATF = 1";
    }
    void limpeza()
    {
        QFETCH(int, escolha);
        QFETCH(QString, mensagem);
        QFETCH(QString, condicaoTodas);
        ServicoMensagensRoteirizado mensagens;
        const TListaChaves marcadas = m_fase.linhas.mid(0, 4);
        // The callbacks stand in for the screen: the first lets the header pass, the second turns
        // the bits of the data row back into a set of steps.
        const bool limpou = LimpaManejoSelecionadas(
            m_banco->C(), Fase(), marcadas, [] { return true; },
            [&](TTipoManejoSet) { return std::optional<TTipoManejoSet>(TTipoManejoSet::DeBits(quint16(escolha))); });
        QCOMPARE(limpou, mensagem == QLatin1String("MSG206"));
        QCOMPARE(mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(Conta(QStringLiteral("CDLOTEANIMAL IN (%1) AND %2").arg(TextoListaChaves(marcadas), condicaoTodas)), 4);
        // Guards the unticked rows: clearing 4 of 6 leaves 2 with both values, while a refused
        // clearing leaves all 6.
        QCOMPARE(Conta("CDPRODUTOIMPLANTE = 1 AND CDREPRODUTORIATF = 1"), limpou ? 2 : 6);
    }

    // A step without a date is not offered; a header that does not pass stops everything.
    void oferecidosECabecalho()
    {
        ServicoMensagensRoteirizado mensagens;
        // Must come before Fase() is read below, because the steps offered are worked out from the
        // loaded phase data.
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEITEM SET DTLUTEOLISE2 = NULL WHERE CDLOTEITEM = %1").arg(m_fase.fase));
        const TTipoManejoSet oferecidos = ManejosOferecidosParaLimpeza(Fase());
        QVERIFY(oferecidos.Contem(M::tmLuteolise1));
        QVERIFY(!oferecidos.Contem(M::tmLuteolise2));
        QVERIFY(!oferecidos.Contem(M::tmImplantePrecoce));
        bool perguntou = false;
        // All rows are ticked here, so the false from the header callback is what stops the
        // clearing, before the question and without a message.
        QVERIFY(!LimpaManejoSelecionadas(m_banco->C(), Fase(), m_fase.linhas, [] { return false; },
                                         [&](TTipoManejoSet) {
                                             perguntou = true;
                                             return std::optional<TTipoManejoSet>();
                                         }));
        QVERIFY(!perguntou);
        QCOMPARE(mensagens.Textos(), QStringList());
    }

    void resetaOrdenacao()
    {
        ServicoMensagensRoteirizado mensagens;
        // Gives the rows non-zero orders first; otherwise the count of zeros after answering No
        // would prove nothing.
        ExecutaSQL(m_banco->C(), "UPDATE LOTEANIMAL SET ORDEM = CDLOTEANIMAL");
        // Answers are scripted ahead of the call that asks. No returns false and leaves the orders
        // alone; Yes returns true and sets all six to 0.
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        QVERIFY(!ResetaOrdenacao(m_banco->C(), m_fase.fase));
        QCOMPARE(Conta("ORDEM = 0"), 0);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QVERIFY(ResetaOrdenacao(m_banco->C(), m_fase.fase));
        QCOMPARE(Conta("ORDEM = 0"), 6);
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG190", "MSG190"}));
    }

    void resumoAnimal()
    {
        ServicoMensagensRoteirizado mensagens;
        const QList<QPair<QString, int>> grade{{"M1", m_fase.animais.at(0)}, {"M2", m_fase.animais.at(1)}};
        // The typed "m2" finds "M2" in the grid regardless of case, so the target carries the
        // second animal and the season passed in.
        auto alvo = AlvoResumoAnimal(m_banco->C(), QStringLiteral("m2"), grade, 0, m_fase.estacao);
        QVERIFY(alvo);
        QCOMPARE(alvo->CdAnimal, m_fase.animais.at(1));
        QCOMPARE(alvo->CdEstacao, m_fase.estacao);
        const int solta = m_banco->Animal(QStringLiteral("Solta"));
        // An animal outside the grid is looked up in the database, again ignoring case, and its
        // target has season 0 instead of the current one.
        alvo = AlvoResumoAnimal(m_banco->C(), QStringLiteral("SOLTA"), grade, 0, m_fase.estacao);
        QVERIFY(alvo);
        QCOMPARE(alvo->CdAnimal, solta);
        QCOMPARE(alvo->CdEstacao, 0);
        // Neither search yields a target: an unknown name gives MSG183 and a blank one MSG182, in
        // that order in the list checked below.
        QVERIFY(!AlvoResumoAnimal(m_banco->C(), QStringLiteral("Nenhuma"), grade, 0, m_fase.estacao));
        QVERIFY(!AlvoResumoAnimal(m_banco->C(), QStringLiteral(" "), grade, 0, m_fase.estacao));
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG183", "MSG182"}));
    }
};

// Runs the private slots in order of declaration. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(tst_AcoesManejoSelecionadas)
#include "tst_AcoesManejoSelecionadas.moc"
