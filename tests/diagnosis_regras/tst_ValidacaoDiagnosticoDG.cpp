// The checks of a diagnosis entered in the panel, without any widget, on the synthetic
// phase of FaseDiagnosticosVariados (A1, second round on 01/11/2024): the days of
// gestation required and bounded by the farm's longest gestation, the repasse older than
// the bull's release, a later movement, and the two questions about the previous
// diagnosis with the request each answer raises.

#include "core/db/Conexao.h"
#include "diagnosis/regras/ValidacaoDiagnosticoDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

// Table-driven cases over one database that is built once and shared by all the rows, with no
// transaction around them. Each row scripts the user's answers first, calls one check, then
// compares the verdict, the field to focus, the boxes shown and the request raised. The check
// receives no message service as an argument, so the local service object has to exist before the
// call.
class tst_ValidacaoDiagnosticoDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;

    Conexao& C() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(C());
    }
    void cleanupTestCase() { m_banco.reset(); }

    // The expected days follow from the dates. The IATF of 02/09/2024 is 60 days before the round
    // of 01/11/2024, so 60 agrees with the 30 days found in the first round and raises no
    // question. With 40 days the pregnancy would have begun on 22/09, which contradicts the
    // previous result, and MSG156 is asked.
    void validaDadosDG_data()
    {
        QTest::addColumn<int>("vaca");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("anterior");  // the previous code the panel shows
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<QString>("mensagens");  // '|' between the boxes shown
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("pedido");     // "altera", "negativa", ""
        QTest::addColumn<int>("foco");
        using F = TEnumCampoDG;
        // Cow 25: pregnant of the IATF (30 days) in the first round; cow 65: empty.
        QTest::newRow("prenhe sem dias") << 25 << 1 << 1 << 0 << QString() << S("MSG200") << false << QString()
                                         << int(F::DiasGestacao);
        // One day past the 290 that the test stores in PARAMETRO. The limit appears in the text,
        // so changing the parameter there also changes this expected message.
        QTest::newRow("acima da gestação mais longa")
            << 25 << 1 << 1 << 291 << QString()
            << S("Os dias de gestação não pode ser maior que a duração máxima de gestação (290 dias).") << false
            << QString() << int(F::DiasGestacao);
        QTest::newRow("os dias desde a IATF") << 25 << 1 << 1 << 60 << QString() << QString() << true << QString()
                                              << int(F::Nenhum);
        QTest::newRow("prenhez anterior contrariada, Sim") << 25 << 1 << 1 << 40 << S("S") << S("MSG156") << true
                                                           << S("negativa") << int(F::Nenhum);
        QTest::newRow("prenhez anterior contrariada, Não") << 25 << 1 << 1 << 40 << S("N") << S("MSG156") << false
                                                           << QString() << int(F::Nenhum);
        // Here the days agree with the IATF but the previous code says empty, so the question is
        // MSG142 and a Sim raises "altera" instead of "negativa". A Não refuses the entry and
        // raises neither request.
        QTest::newRow("vazia antes, prenhe da IATF, Sim") << 65 << 1 << 4 << 60 << S("S") << S("MSG142") << true
                                                          << S("altera") << int(F::Nenhum);
        QTest::newRow("vazia antes, prenhe da IATF, Não") << 65 << 1 << 4 << 60 << S("N") << S("MSG142") << false
                                                          << QString() << int(F::Nenhum);
        // Zero days are accepted with code 4, while the first row shows them refused with code 1.
        QTest::newRow("vazia de novo") << 65 << 4 << 4 << 0 << QString() << QString() << true << QString() << int(F::Nenhum);
        // The days are right and no question is due, so the later movement alone refuses the
        // entry. No field is at fault, hence no focus.
        QTest::newRow("movimento posterior") << 5 << 1 << 1 << 60 << QString()
                                             << S("Existem movimentos reprodutivos para o animal 5") << false << QString()
                                             << int(F::Nenhum);
    }
    void validaDadosDG()
    {
        QFETCH(int, vaca);
        QFETCH(int, codigo);
        QFETCH(int, anterior);
        QFETCH(int, dias);
        QFETCH(QString, respostas);
        QFETCH(QString, mensagens);
        QFETCH(bool, valido);
        QFETCH(QString, pedido);
        QFETCH(int, foco);
        // The setting is written before the check runs because the longest gestation is read from
        // the database. Every row writes the same value, so the order of the rows does not matter.
        C().Executa(S("UPDATE PARAMETRO SET DURACAOGESTACAO = 290"));
        TContextoEntradaDG ctx;
        ctx.CdLoteItem = m_fase.faseA1;
        ctx.CdLote = m_fase.loteA;
        ctx.CdEstacao = m_fase.fazenda.estacao;
        ctx.Rodada = TEnumOrdemDiagnostico::DG2;
        ctx.DataRodada = m_fase.datas[1];
        TDiagnostico d;
        d.OrdemDG = ctx.Rodada;
        d.CdLoteItem = ctx.CdLoteItem;
        d.CdAnimal = m_fase.Vaca(vaca);
        d.NumeroMatriz = QString::number(vaca);
        d.CdDiagnosticoAtual = codigo;
        d.CdDiagnosticoAnterior = anterior;
        d.DiasGestacao = dias;
        d.CdReprodutor = 1;
        d.DataIATF = m_fase.iatfA1;
        d.DataDiagnosticoAnterior = m_fase.datas[0];
        d.DataDiagnosticoAtual = ctx.DataRodada;
        ServicoMensagensRoteirizado servico;
        // One letter is one answer, queued in the order the boxes will appear; anything other than
        // 'S' counts as a Não.
        for (const QChar r : respostas)
            servico.RespondeMensagem(r == u'S' ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        TPedidosDiagnosticoAnterior pedidos;
        const TValidacaoDG r = ValidacaoDiagnosticoDG::ValidaDadosDG(C(), ctx, d, true, false, pedidos);
        QCOMPARE(r.Valido, valido);
        QCOMPARE(int(r.Foco), foco);
        // Skipping empty parts turns an empty column into zero expected boxes; a plain split would
        // give one empty string.
        const QStringList esperadas = mensagens.split(u'|', Qt::SkipEmptyParts);
        // The sizes are compared first because a failed QCOMPARE leaves the function, so the
        // indexing below cannot run past the end of the texts shown.
        QCOMPARE(servico.Textos().size(), esperadas.size());
        for (int i = 0; i < esperadas.size(); ++i)
            QVERIFY2(servico.Textos()[i].startsWith(esperadas[i]), qPrintable(servico.Textos()[i]));
        QCOMPARE(pedidos.Altera, pedido == S("altera"));
        QCOMPARE(pedidos.Negativa, pedido == S("negativa"));
        QCOMPARE(r.RemoveSemConfirmacaoDe, 0);
    }

    // A repasse pregnancy may not be older than the bull's release.
    void prenhezRepasse_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("valido");
        QTest::newRow("31 dias desde a liberação, 31 de gestação") << 31 << true;
        QTest::newRow("31 dias desde a liberação, 32 de gestação") << 32 << false;
        QTest::newRow("sem dias") << 0 << true;
    }
    // The release on 01/10/2024 is 31 days before the round on 01/11/2024. A gestation of 31 days
    // is still possible, the limit included, while 32 would begin before the release and gives
    // MSG140.
    void prenhezRepasse()
    {
        QFETCH(int, dias);
        QFETCH(bool, valido);
        ServicoMensagensRoteirizado servico;
        QCOMPARE(ValidacaoDiagnosticoDG::ValidaPrenhezRepasse(S("7"), dias, QDate(2024, 11, 1), QDate(2024, 10, 1), true),
                 valido);
        QCOMPARE(servico.Textos(), valido ? QStringList() : QStringList{S("MSG140")});
        // With no release date there is nothing to compare the days with, so even the row of 32
        // days passes.
        QVERIFY(ValidacaoDiagnosticoDG::ValidaPrenhezRepasse(S("7"), dias, QDate(2024, 11, 1), QDate(), true));
    }
};

QTEST_GUILESS_MAIN(tst_ValidacaoDiagnosticoDG)
#include "tst_ValidacaoDiagnosticoDG.moc"
