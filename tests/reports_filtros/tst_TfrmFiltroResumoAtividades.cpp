// "Resumo de atividades" driven as a user drives it: the type boxes and what ticks them,
// a period that ends before it starts, no type at all, the batches listed and ticked, a
// period and the diagnoses in their batch of origin handed to the report; the picture.
#include "support/AmbienteVisualizadorTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/GradeTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dominio/FazendaAtiva.h"
#include "core/mensagens/Traducoes.h"
#include "gui/frames/TframePeriodo.h"
#include "gui/services/CoresComponentes.h"
#include "gui/services/TListaImagens.h"
#include "reports/TfrmRelatorioResumoAtividades.h"
#include "reports/filtros/TfrmFiltroResumoAtividades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

template <class T>
void QuandoAbrir(QObject* contexto, std::function<void(T&)> acao)
{
    auto* espera = new QTimer(contexto);
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, contexto, [espera, acao] {
        auto* tela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!tela || !tela->isVisible())
            return;
        espera->stop();
        espera->deleteLater();
        acao(*tela);
    });
    espera->start();
}

// A check box ticked or unticked from the keyboard (two clicks in a row read as a double
// click).
void Alterna(QAbstractButton* caixa)
{
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_Space);
}

void Digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, texto);
}

// What the report was handed.
struct Recebido {
    bool aberto = false;
    TParametrosResumoAtividades parametros;
    QStringList variaveis;
};

} // namespace

class tst_TfrmFiltroResumoAtividades : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    std::function<int()> m_fonteAnterior;

    Conexao& C() { return m_banco->C(); }

    // Clicks "Imprimir"; what the report received, when it opened.
    Recebido Imprime(TfrmFiltroResumoAtividades& tela)
    {
        Recebido r;
        QuandoAbrir<TfrmRelatorioResumoAtividades>(this, [&r](TfrmRelatorioResumoAtividades& relatorio) {
            r.aberto = true;
            r.parametros = relatorio.Dados().Parametros();
            if (relatorio.VariaveisRelatorios)
                r.variaveis = *relatorio.VariaveisRelatorios;
            QTest::mouseClick(relatorio.findChild<QToolButton*>(S("CornerButton7")), Qt::LeftButton);
        });
        GradeTeste::Clica(tela.btnImprimir);
        // A refusal opens nothing: the wait above is left behind.
        for (QTimer* t : findChildren<QTimer*>()) {
            t->stop();
            t->deleteLater();
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        qApp->setStyleSheet(CarregaEstiloTelas());
        TMapTraducoes mapa;
        const auto define = [&mapa](const QString& chave, const QString& texto) {
            mapa.Define(TEnumLinguagem::Portugues, NormalizaIdentificador(chave).toUpper(), texto);
        };
        define(S("MSG173"), S("Selecione o período e os tipos de atividade para a emissão do relatório."));
        define(S("MSG21"), S("O campo %s não pode ser posterior ao campo %s."));
        define(S("Data inicial"), S("Data inicial"));
        define(S("Data final"), S("Data final"));
        DefineMapaTraducoes(std::move(mapa));
        m_banco = std::make_unique<FazendaTeste::Banco>();
        FazendaSintetica::TParametros p;
        p.animais = 200;
        p.lotes = 4;
        p.fasesPorLote = 2;
        p.vacasPorFase = 40;
        p.tresRodadas = true;
        p.atividades = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        LiberaTraducoes();
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    // The boxes as they start, "Diagnóstico" governing the diagnoses in their origin,
    // "Marcar/Desmarcar todos" and a print without any type.
    void tipos()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmFiltroResumoAtividades tela(C());
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        for (QCheckBox* c : tela.chkTipos)
            QVERIFY2(c->isChecked(), qPrintable(c->objectName()));
        QVERIFY(!tela.chkDiagnosticoNaOrigem->isChecked() && tela.chkDiagnosticoNaOrigem->isEnabled());
        QVERIFY(!tela.chkListarRefugo->isChecked());
        QCOMPARE(tela.lblMensagem->text(), S("Selecione o período e os tipos de atividade para a emissão do relatório."));
        QCOMPARE(tela.gb1->title().trimmed(), S("Seleção de lotes*"));
        QCOMPARE(tela.TiposSelecionados(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

        auto* diagnostico = tela.findChild<QCheckBox*>(S("chkDiagnostico"));
        Alterna(tela.chkDiagnosticoNaOrigem);
        QVERIFY(tela.chkDiagnosticoNaOrigem->isChecked());
        Alterna(diagnostico);
        QVERIFY(!tela.chkDiagnosticoNaOrigem->isChecked());
        QVERIFY(!tela.chkDiagnosticoNaOrigem->isEnabled());
        Alterna(diagnostico);
        QVERIFY(tela.chkDiagnosticoNaOrigem->isEnabled());
        QVERIFY(!tela.chkDiagnosticoNaOrigem->isChecked());

        // "Implante" ticked: everything unticked, the cull cows too; then all ticked.
        Alterna(tela.chkListarRefugo);
        GradeTeste::Clica(tela.lblMarcarDesmarcarTodos);
        QVERIFY(tela.TiposSelecionados().isEmpty());
        QCOMPARE(Imprime(tela).aberto, false);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG174")});
        GradeTeste::Clica(tela.lblMarcarDesmarcarTodos);
        QCOMPARE(tela.TiposSelecionados(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // Only "Implante" unticked: the next click ticks everything.
        Alterna(tela.chkTipos[0]);
        GradeTeste::Clica(tela.lblMarcarDesmarcarTodos);
        QCOMPARE(tela.TiposSelecionados().size(), 10);
    }

    // A period that ends before it starts is refused with the period frame's message, and
    // no report opens.
    void periodoInvertido()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmFiltroResumoAtividades tela(C());
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        Digita(tela.framePeriodoFiltro->edtDataIni, S("10/10/2024"));
        Digita(tela.framePeriodoFiltro->edtDataFim, S("09/10/2024"));
        QTest::keyClick(tela.framePeriodoFiltro->edtDataFim, Qt::Key_Tab);
        QCOMPARE(Imprime(tela).aberto, false);
        QCOMPARE(mensagens.Textos(), QStringList{S("O campo Data inicial não pode ser posterior ao campo Data final.")});
    }

    // The batches listed and two of them ticked, a period, the diagnoses in their batch of
    // origin: all of it reaches the report. Without a listing, every batch.
    void imprimeComLotesEPeriodo()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmFiltroResumoAtividades tela(C());
        tela.resize(1366, 768);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));

        // Nothing listed: every batch, no period.
        Recebido r = Imprime(tela);
        QVERIFY(r.aberto);
        QVERIFY(r.parametros.lotes.isEmpty());
        QCOMPARE(r.parametros.tipos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QVERIFY(!r.parametros.dataInicial.isValid() && !r.parametros.dataFinal.isValid());
        QCOMPARE(r.variaveis, (QStringList{S("diagnosticonaorigem"), S("diagnosticonaorigem=0")}));

        GradeTeste::Clica(tela.btnFiltrar);
        QCOMPARE(tela.modeloEntrada->rowCount(), 4);
        QCOMPARE(tela.btnFiltrar->text(), S("Lotes"));
        GradeTeste::Marca(tela.gridEntrada, 0);
        GradeTeste::Marca(tela.gridEntrada, 2);
        QCOMPARE(tela.LotesSelecionados(), (QList<qint64>{m_fazenda.lotes.at(0), m_fazenda.lotes.at(2)}));
        QVERIFY(!tela.btnGravar->isEnabled());  // ticks are no change to save
        Digita(tela.framePeriodoFiltro->edtDataIni, S("01/09/2024"));
        Digita(tela.framePeriodoFiltro->edtDataFim, S("30/11/2024"));
        Alterna(tela.chkDiagnosticoNaOrigem);
        Alterna(tela.chkListarRefugo);
        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
            QTest::qWait(50);  // the layout follows the labels' new texts
            tela.grab().save(pasta + S("/filtro_resumo_atividades.png"));
        }
        r = Imprime(tela);
        QVERIFY(r.aberto);
        QCOMPARE(r.parametros.lotes, (TListaChaves{m_fazenda.lotes.at(0), m_fazenda.lotes.at(2)}));
        QCOMPARE(r.parametros.tipos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(r.parametros.dataInicial, QDate(2024, 9, 1));
        QCOMPARE(r.parametros.dataFinal, QDate(2024, 11, 30));
        QVERIFY(r.parametros.diagnosticoNaOrigem);
        QCOMPARE(r.variaveis, (QStringList{S("dataini"), S("dataini=01/09/2024"), S("datafim"), S("datafim=30/11/2024"),
                                           S("diagnosticonaorigem"), S("diagnosticonaorigem=1")}));
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));
    }
};

QTEST_MAIN(tst_TfrmFiltroResumoAtividades)
#include "tst_TfrmFiltroResumoAtividades.moc"
