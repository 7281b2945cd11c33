// The phase list's IATF-report action driven as a user does: the button of a line with a
// phase opens the phase's report, which is exported to PDF from its menu and closed.
#include "support/AmbienteVisualizadorTeste.h"
#include "reports/SuporteRelatorios.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/TListaImagens.h"
#include "diagnosis/TFrameIatfs.h"
#include "diagnosis/TFrameIatfsItens.h"
#include "reports/TfrmRelatorioIATF.h"
#include "support/DialogosRoteirizados.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Runs `acao` on the modal window of class T as soon as it shows.
template <class T>
void QuandoAbrir(QObject* contexto, std::function<void(T&)> acao)
{
    // The timer belongs to `contexto`, so it goes with it if the window never shows. Polling is
    // needed because the click that opens a modal window does not return until that window closes;
    // the action must be armed beforehand and run from the window's own event loop.
    auto* espera = new QTimer(contexto);
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, contexto, [espera, acao] {
        auto* tela = qobject_cast<T*>(QApplication::activeModalWidget());
        // With no modal window, or one of another class, the cast gives null and the next 20 ms
        // tick tries again.
        if (!tela || !tela->isVisible())
            return;
        // Stopped before the action runs, since its clicks and waits process events and another
        // tick would start it a second time. Deletion is deferred because the timer is still
        // emitting its signal.
        espera->stop();
        espera->deleteLater();
        acao(*tela);
    });
    espera->start();
}

} // namespace

class tst_RelatorioIATFDaListaDeFases : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    // Held by pointer so the database opens in initTestCase and closes in cleanupTestCase; C() is
    // valid only between the two.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;

    Conexao& C() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista' WHERE CDFAZENDA = 1"));
        // The test relies on these figures: two phases per lot give two lines with a phase, and 50
        // cows per phase give the total looked for in the PDF.
        FazendaSintetica::TParametros p;
        p.animais = 150;
        p.lotes = 2;
        p.fasesPorLote = 2;
        p.vacasPorFase = 50;
        p.tresRodadas = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        // Has to follow Constroi, as it fills the column only on animals already inserted.
        C().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        // The active farm source is global, so the one saved in initTestCase is put back.
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    void relatorioDaSegundaFase()
    {
        const int lote = m_fazenda.lotes.first();
        const int fase = m_fazenda.fases.at(1);
        TFrameIatfs lista(C());
        lista.resize(1300, 300);
        lista.CriaLinhas();
        lista.CarregaDadosLotes(CarregaListagemIATF(C(), lote), S("Sintética %1").arg(m_fazenda.estacao), lote);
        lista.show();
        const QList<TFrameIatfsItens*>& linhas = lista.ArrayItensLote();
        QVERIFY(linhas.size() >= 3);
        // Offered on the lines with a phase only.
        QVERIFY(linhas[0]->btnRelIatf->isEnabled());
        QVERIFY(linhas[1]->btnRelIatf->isEnabled());
        QVERIFY(!linhas[2]->btnRelIatf->isEnabled());
        QCOMPARE(linhas[1]->btnRelIatf->toolTip(), S("Visualizar relatório de resumo da IATF 2"));

        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(S("lista.pdf"));
        // The answer is queued before the click because the file dialog opens inside it.
        seletor.Responde(arquivo);
        // Filled while the report is open and compared once it has closed.
        int faseAberta = 0, paginas = 0;
        QString titulo;
        QuandoAbrir<TfrmRelatorioIATF>(this, [&](TfrmRelatorioIATF& tela) {
            faseAberta = tela.CdLoteItem;
            paginas = tela.Preparado().QuantidadePaginas();
            titulo = tela.TituloRelatorio;
            if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
                tela.resize(1366, 768);
                tela.grab().save(pasta + S("/relatorio_iatf.png"));
            }
            // "Exportar", then "PDF" in its menu.
            QTest::mouseClick(tela.findChild<QToolButton*>(S("CornerButton2")), Qt::LeftButton);
            auto* menu = tela.findChild<QMenu*>(S("PopupMenu"));
            QTRY_VERIFY(menu->isVisible());
            QAction* pdf = tela.findChild<QAction*>(S("PDF"));
            // A menu entry is not a widget, so the click goes to the menu at the centre of the
            // entry's rectangle, which calls for a menu already on screen.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pdf).center());
            QTest::mouseClick(tela.findChild<QToolButton*>(S("CornerButton7")), Qt::LeftButton);
        });
        // Returns once the report is closed, so the action above has run in full by the next line.
        QTest::mouseClick(linhas[1]->btnRelIatf, Qt::LeftButton);
        QCOMPARE(faseAberta, fase);
        QCOMPARE(titulo, S("Resumo da IATF 2"));
        QCOMPARE(seletor.propostos, QStringList{S("ResumoIatf2.pdf")});
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));

        const QStringList texto = PaginasTextoPdf(arquivo);
        QCOMPARE(texto.size(), paginas);
        const QString tudo = texto.join(u'\n');
        QVERIFY(tudo.contains(S("Resumo da IATF 2")));
        // The pattern accepts any run of white space between label and value, as text extracted
        // from a PDF may space them differently.
        QVERIFY(tudo.contains(QRegularExpression(S("Lote:\\s+%1 / Lote 001").arg(lote))));
        QVERIFY(tudo.contains(QRegularExpression(S("Estação:\\s+Sintética %1").arg(m_fazenda.estacao))));
        QVERIFY(tudo.contains(S("Total de matrizes: 50")));
        // arg() replaces both markers with the same number: for 3 pages it looks for "3 de 3", the
        // numbering of the last page.
        QVERIFY(tudo.contains(S("%1 de %1").arg(paginas)));
        // The list's counts are as they were: the report changes nothing.
        QCOMPARE(linhas[1]->edtMat->text(), S("50"));
    }
};

QTEST_MAIN(tst_RelatorioIATFDaListaDeFases)
#include "tst_RelatorioIATFDaListaDeFases.moc"
