// The batch editor's controller without its screen: a scripted view gives the header's
// values; the controller opens the batch and phase, writes the header when the grid's
// engine saves a row, keeps it unsaved when that row's transaction rolls back, and passes
// the engine's step question to the view.

#include "batches/regras/ControladorCadastroLote.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QTest>

namespace {

// The header as a screen would show it, and what the controller told the screen.
struct VisaoRoteirizada : IVisaoCadastroLote {
    TCabecalhoLote Cabecalho;
    QVariantMap Lote, Fase;
    QStringList NomesMostrados;
    QList<TTipoManejoSet> EtapasPerguntadas;
    std::optional<TTipoManejoSet> RespostaEtapas;
    bool ModeloBloqueado = false;

    TCabecalhoLote ValoresDoCabecalho() const override { return Cabecalho; }
    QVariantMap ColunasDoLote() const override { return Lote; }
    QVariantMap ColunasDaFase() const override { return Fase; }
    QHash<QString, QString> PadroesDoCabecalho() const override { return {}; }
    std::optional<TTipoManejoSet> PerguntaEtapasDaMatriz(TTipoManejoSet oferecidas) override
    {
        EtapasPerguntadas << oferecidas;
        return RespostaEtapas;
    }
    bool CamposDasEtapasPreenchidos(TTipoManejoSet, bool) override { return true; }
    void MostraNomeGravado(const QString& nome) override { NomesMostrados << nome; }
    void BloqueiaModelo() override { ModeloBloqueado = true; }
};

} // namespace

class tst_ControladorCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    int m_estacao = 0;

    Conexao& C() { return m_banco->C(); }

    QString Valor(const QString& sql) { return LinhasDaConsulta(C(), sql).value(0); }

    TPopupLoteComSemIATFParametros Edicao(int lote, int fase)
    {
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        return p;
    }

private slots:
    void initTestCase() { m_banco = std::make_unique<FazendaTeste::Banco>(); }
    void cleanupTestCase() { m_banco.reset(); }
    void init()
    {
        m_banco->Limpa();
        m_estacao = m_banco->Estacao();
    }

    // A new batch opens with its first phase and the phase's defaults, nothing stored yet.
    void novoLoteAbreSemGravar()
    {
        VisaoRoteirizada visao;
        TControladorCadastroLote controlador(C(), visao);
        TPopupLoteComSemIATFParametros p;
        p.Novo = true;
        controlador.Abre(p);
        QVERIFY(controlador.CdLote() > 0);
        QVERIFY(controlador.CdLoteItem() > 0);
        QVERIFY(controlador.FaseNova());
        QCOMPARE(controlador.Ordem(), 1);
        QCOMPARE(controlador.ValorFase(QStringLiteral("USOIMPLANTE")).toString(), QStringLiteral("1"));
        QCOMPARE(controlador.ValorFase(QStringLiteral("STATUSIMPLANTERETIRADA")).toString(), QStringLiteral("RN"));
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTE")), QStringLiteral("0"));
    }

    // A header change saved with a cow row's transaction: rolled back with it, the header
    // is still unsaved (the next row saves it again) and no stored name is shown; committed,
    // it is stored and the name shown once.
    void cabecalhoGravadoComALinha_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("desfeita") << false;
        QTest::newRow("confirmada") << true;
    }
    void cabecalhoGravadoComALinha()
    {
        QFETCH(bool, confirma);
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("Lote A"));
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 3, 11), {{QStringLiteral("QTDEANIMAIS"), 5}});
        VisaoRoteirizada visao;
        TControladorCadastroLote controlador(C(), visao);
        controlador.Abre(Edicao(lote, fase));
        visao.Lote = {{QStringLiteral("OBSERVACAO"), QStringLiteral("nota do lote")}};
        visao.Fase = {{QStringLiteral("QTDEANIMAIS"), 7}};
        QVERIFY(controlador.LoteNaoGravado());
        {
            TransacaoGuard linha(C());
            QVERIFY(controlador.GravaLoteAntesDaLinha());
            if (confirma)
                linha.Confirma();
        }
        QVERIFY(!C().EmTransacao());
        QCOMPARE(Valor(QStringLiteral("SELECT QTDEANIMAIS FROM LOTEITEM WHERE CDLOTEITEM = %1").arg(fase)),
                 confirma ? QStringLiteral("7") : QStringLiteral("5"));
        QCOMPARE(controlador.LoteNaoGravado(), !confirma);
        QCOMPARE(visao.NomesMostrados, confirma ? QStringList{QStringLiteral("Lote A")} : QStringList());
    }

    // "MSG112" once for a header changed after the phase had cows, never without cows.
    void cabecalhoAlteradoAvisadoUmaVez_data()
    {
        QTest::addColumn<bool>("comVaca");
        QTest::newRow("com vaca") << true;
        QTest::newRow("sem vaca") << false;
    }
    void cabecalhoAlteradoAvisadoUmaVez()
    {
        QFETCH(bool, comVaca);
        ServicoMensagensRoteirizado mensagens;
        const int lote = m_banco->Lote(m_estacao);
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 3, 11));
        if (comVaca)
            m_banco->Linha(fase, m_banco->Animal(QStringLiteral("10")));
        VisaoRoteirizada visao;
        TControladorCadastroLote controlador(C(), visao);
        controlador.Abre(Edicao(lote, fase));
        controlador.MarcaCabecalhoAlterado();
        controlador.AvisaCabecalhoAlterado();
        controlador.AvisaCabecalhoAlterado();
        QCOMPARE(mensagens.Textos(), comVaca ? QStringList{QStringLiteral("MSG112")} : QStringList());
    }

    // The engine's step question for a new cow reaches the view with the steps that have a
    // date in the header as typed; a cancelled question leaves the row unsaved.
    void perguntaDeEtapasVaiAVisao()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = m_banco->Lote(m_estacao);
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 3, 11));
        VisaoRoteirizada visao;
        visao.Cabecalho.CdEstacao = m_estacao;
        visao.Cabecalho.Datas[TEnumTipoManejo::tmImplante] = QStringLiteral("01/03/2024");
        visao.Cabecalho.Datas[TEnumTipoManejo::tmIatf] = QStringLiteral("11/03/2024");
        TControladorCadastroLote controlador(C(), visao);
        controlador.Abre(Edicao(lote, fase));
        TMotorGradeLoteAnimal& motor = controlador.CriaMotor();
        TDadoIatf& nova = motor.Linha(motor.AcrescentarLinhaEmBranco());
        motor.DefineValor(nova, TEnumCampoIatf::NumeroAnimal, QStringLiteral("77"));
        QCOMPARE(motor.GravaCampoLinha(nova, TEnumCampoIatf::NumeroAnimal),
                 TMotorGradeLoteAnimal::TResultadoGravacao::rgAbortado);
        QCOMPARE(visao.EtapasPerguntadas.size(), 1);
        QCOMPARE(visao.EtapasPerguntadas.first(), (TTipoManejoSet{TEnumTipoManejo::tmImplante, TEnumTipoManejo::tmIatf}));
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(tst_ControladorCadastroLote)
#include "tst_ControladorCadastroLote.moc"
