// The main window's data-collection command driven as a user does: the picture, the
// choice of sheet, the phase picker for the IATF sheet, and the sheet's preview exported
// to PDF from its menu.
#include "support/AmbienteVisualizadorTeste.h"
#include "app/RegistroTelasPrograma.h"
#include "app/TfrmPrincipal.h"
#include "batches/popups/TfrmPopupSelecaoLoteItem.h"
#include "gui/controls/TImagemBotao.h"
#include "reports/SuporteRelatorios.h"
#include "reports/TfrmRelatorioColetaDadosIATF.h"
#include "reports/TfrmRelatorioColetaDadosImplante.h"
#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Decodes UTF-8, needed for literals such as "José".
QString S(const char* texto) { return QString::fromUtf8(texto); }

// Runs `acao` on the modal window of class T as soon as it shows.
template <class T>
void QuandoAbrir(QObject* contexto, std::function<void(T&)> acao)
{
    // Must be called before the action that opens the window: a modal window holds its caller
    // until it closes, and only a timer running in its event loop can act on it meanwhile. The
    // timer belongs to contexto and keeps polling every 20 ms until the window shows.
    auto* espera = new QTimer(contexto);
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, contexto, [espera, acao] {
        // The cast gives null for a modal window of another class, so the timer goes on waiting
        // while, for instance, the phase picker is in front of the sheet.
        auto* tela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!tela || !tela->isVisible())
            return;
        // Stopped before acao runs, because acao may process events itself and the timer would
        // then start it a second time. Deletion is deferred since this code runs inside the
        // timer's own signal.
        espera->stop();
        espera->deleteLater();
        acao(*tela);
    });
    espera->start();
}

// "Exportar", "PDF" from its menu, then "Voltar".
void ExportaPdfEFecha(TfrmVisualizadorRelatorio& tela)
{
    QTest::mouseClick(tela.findChild<QToolButton*>(S("CornerButton2")), Qt::LeftButton);
    auto* menu = tela.findChild<QMenu*>(S("PopupMenu"));
    // The menu may take a moment to show, and its action geometry is needed for the click that
    // follows.
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tela.findChild<QAction*>(S("PDF"))).center());
    // Closing the window is what lets the call that opened it return to the test.
    QTest::mouseClick(tela.findChild<QToolButton*>(S("CornerButton7")), Qt::LeftButton);
}

} // namespace

// Each test gets a new installation and main window from init, and cleanup takes them down, so
// data changed by one test does not reach the next.
class tst_ColetaDados : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    std::unique_ptr<InstalacaoTeste> m_instalacao;
    std::unique_ptr<TfrmPrincipal> m_janela;
    // The CDLOTEITEM inserted by init, compared later with the phase the sheet was opened for.
    int m_fase = 0;

private slots:
    void init()
    {
        m_instalacao = std::make_unique<InstalacaoTeste>();
        m_instalacao->Prepara(12);
        {
            // The connection lives only in this block, so the test data is in place and the
            // connection released before the main window loads.
            auto c = m_instalacao->CriaFazenda(12, S("Boa Vista"), S("José"));
            // UPDATE OR INSERT with MATCHING works whether or not the new database already has a
            // row with this key.
            c->Executa(S("UPDATE OR INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (1, 'Implante A') MATCHING (CDPRODUTO)"));
            c->Executa(S("UPDATE OR INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                         "CDTIPOCOMPOSICAORACIAL) VALUES (1, 12, 'Nelore', 0) MATCHING (CDCOMPOSICAORACIAL)"));
            c->Executa(S("INSERT INTO ESTACAO (CDESTACAO, NOME) VALUES (10, 'Safra 2024')"));
            c->Executa(S("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO, SIGLA) VALUES (1, 12, 'Novilhas', 10, 'NV')"));
            // One phase, number 7 of batch 1, with QTDEANIMAIS 2 to agree with the two cows
            // inserted below.
            c->Executa(S("INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
                         "CDTIPOANIMAL, CDSITUACAOANIMAL, DTIMPLANTE, CDPRODUTOIMPLANTE, DTLUTEOLISE1, DTRETIRADA, "
                         "DTIATF, SUPLEMENTOVITAMINICO, SUPLEMENTOP4) VALUES (7, 1, 1, 2, 1, 'I', 1, 1, DATE '2024-09-01', "
                         "1, DATE '2024-09-08', DATE '2024-09-09', DATE '2024-09-11', 0, 0)"));
            // Gives cows 101 and 102 the numbers 501 and 502. Only the first gets a luteolysis
            // product and the second keeps NULL, which is what the two line patterns in
            // folhaDaFaseEscolhida tell apart.
            for (int i = 1; i <= 2; ++i) {
                c->Executa(S("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) VALUES (:C, 12, :N, 1)"),
                           {{S("C"), 100 + i}, {S("N"), S("50%1").arg(i)}});
                c->Executa(S("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, ORDEM, CDPRODUTOLUTEOLISE1) "
                             "VALUES (:C, 7, :A, :C, :L)"),
                           {{S("C"), i}, {S("A"), 100 + i}, {S("L"), i == 1 ? QVariant(1) : QVariant()}});
            }
            m_fase = 7;
        }
        RegistraTelasDoPrograma();
        m_janela = std::make_unique<TfrmPrincipal>(0);
        // A window that failed to load would make the later checks fail for reasons unrelated to
        // data collection.
        QVERIFY(m_janela->CarregouSemFalha());
    }
    void cleanup()
    {
        // The window goes first, because it was loaded from the installation's data.
        m_janela.reset();
        m_instalacao.reset();
    }

    // The implant sheet: one page of 24 empty lines.
    void folhaDeImplante()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados seletor;
        const QString arquivo = m_instalacao->pasta.Arquivo(S("implante.pdf"));
        // The file name and the button answer are queued before the click, as the whole dialogue
        // runs inside it.
        seletor.Responde(arquivo);
        mensagens.RespondeBotoes(obcOpcao1);
        TImagemBotao* imagem = m_janela->ImagemMenu(S("imgColetaDeDados"));
        QVERIFY(imagem && imagem->isEnabled());
        int linhas = 0;
        QuandoAbrir<TfrmRelatorioColetaDadosImplante>(this, [&](TfrmRelatorioColetaDadosImplante& tela) {
            // Counted while the window is open; after the click returns, only this copy is left to
            // check.
            linhas = tela.cdsRelatorio.QuantidadeRegistros();
            ExportaPdfEFecha(tela);
        });
        emit imagem->clicked();
        QCOMPARE(linhas, 24);
        QCOMPARE(seletor.propostos, QStringList{S("Coleta de dados - IMPLANTE.pdf")});
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(S("Coleta de dados - IMPLANTE")));
        QVERIFY(paginas[0].contains(S("HARVOLI IATF - Boa Vista")));
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));
    }

    // The IATF sheet of the phase picked in the phase picker.
    void folhaDaFaseEscolhida()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados seletor;
        const QString arquivo = m_instalacao->pasta.Arquivo(S("coleta.pdf"));
        seletor.Responde(arquivo);
        mensagens.RespondeBotoes(obcOpcao2);
        int faseDaFolha = 0;
        QuandoAbrir<TfrmPopupSelecaoLoteItem>(this, [&](TfrmPopupSelecaoLoteItem& selecao) {
            // Waits for the list to be filled; the single row is the phase created by init.
            QTRY_COMPARE(selecao.Grid1->rowCount(), 1);
            const QRect celula = selecao.Grid1->visualItemRect(selecao.Grid1->item(0, 0));
            // visualItemRect gives viewport coordinates, so the click goes to the viewport and not
            // to the table.
            QTest::mouseClick(selecao.Grid1->viewport(), Qt::LeftButton, {}, celula.center());
            // The second watcher is set from inside the first, before the picker is confirmed, so
            // that it is already waiting when the sheet opens.
            QuandoAbrir<TfrmRelatorioColetaDadosIATF>(this, [&](TfrmRelatorioColetaDadosIATF& tela) {
                faseDaFolha = tela.CdLoteItem;
                ExportaPdfEFecha(tela);
            });
            QTest::mouseClick(selecao.CornerButton1, Qt::LeftButton);
        });
        emit m_janela->ImagemMenu(S("imgColetaDeDados"))->clicked();
        QCOMPARE(faseDaFolha, m_fase);
        QCOMPARE(seletor.propostos, QStringList{S("Coleta de dados - IATF.pdf")});
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QCOMPARE(paginas.size(), 1);
        const QString& p = paginas[0];
        QVERIFY(p.contains(S("Coleta de dados")));
        QVERIFY(p.contains(QRegularExpression(S("Fazenda:\\s+Boa Vista \\(José\\)"))));
        QVERIFY(p.contains(S("Lote: Novilhas - Sigla: NV")));
        QVERIFY(p.contains(QRegularExpression(S("Quantidade de matrizes:\\s+2"))));
        // Cows without a breed composition are listed; 501 has had her luteolysis.
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*501\\s+X\\s*\\n"))));
        // The line must hold the number alone: an X after 502 would break the match.
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*502\\s*\\n"))));
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));
    }

    // No phase picked (Escape, or OK on nothing chosen): no sheet; a closed question: nothing.
    void semFaseNadaAcontece()
    {
        ServicoMensagensRoteirizado mensagens;
        // The answers are used in order: the first call to AbreColetaDados chooses the IATF sheet,
        // the second closes the question without a choice.
        mensagens.RespondeBotoes(obcOpcao2);
        mensagens.RespondeBotoes(obcNenhum);
        bool folhaAberta = false, seletorAberto = false;
        QuandoAbrir<TfrmPopupSelecaoLoteItem>(this, [&](TfrmPopupSelecaoLoteItem& selecao) {
            seletorAberto = true;
            QuandoAbrir<TfrmRelatorioColetaDadosIATF>(this, [&](TfrmRelatorioColetaDadosIATF& tela) {
                folhaAberta = true;
                // A sheet that opened by mistake is closed at once, so the test fails on
                // folhaAberta instead of hanging.
                tela.reject();
            });
            QTest::keyClick(&selecao, Qt::Key_Escape);
        });
        m_janela->AbreColetaDados();
        // Shows that the picker did open, so that the absent sheet is due to Escape.
        QVERIFY(seletorAberto);
        m_janela->AbreColetaDados();
        // Leaves the 20 ms watcher several turns to notice a sheet that opens late.
        QTest::qWait(100);
        QVERIFY(!folhaAberta);
        // One question for each call, and no further message.
        QCOMPARE(mensagens.Exibidas().size(), 2);
    }
};

// Supplies main for this test; the generated moc file is included after it because the Q_OBJECT
// class is defined in a .cpp.
QTEST_MAIN(tst_ColetaDados)
#include "tst_ColetaDados.moc"
