/*
 * Exercises the message boxes both as real Qt windows and through the free functions, which pass
 * to whichever service is set. A modal call blocks, so a test first queues an action with
 * QuandoAbrirModal, then makes the call; the action runs inside the window's event loop, records
 * what it sees and closes it. After that the test compares the answer. initTestCase installs m_qt,
 * and the tests that replace it must leave it installed again.
 */
#include "core/mensagens/Mensagens.h"
#include "core/forms/ServicoMensagensQt.h"
#include "core/forms/TfrmMensagens.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs `acao` on the next modal window once it shows.
void QuandoAbrirModal(std::function<void(QWidget*)> acao)
{
    // Has no parent: it deletes itself after firing, so it outlives this function, which returns
    // before the window opens.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Both captures are copies, because the locals are gone by the time the timer fires.
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window can be the active modal one before it is on screen; the timer then tries again
        // 5 ms later.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the action runs, since the action may process events and a second tick
        // would run it twice.
        timer->stop();
        // The timer is still emitting its signal here, so it cannot be deleted on the spot.
        timer->deleteLater();
        acao(modal);
    });
    timer->start();
}

void Tecla(QWidget* janela, Qt::Key tecla)
{
    QTest::keyClick(janela, tecla);
}

QPushButton* BotaoComTexto(QWidget* janela, const QString& texto)
{
    // Compares captions without the & that marks the shortcut key. text() returns a copy, so the
    // button keeps its caption. Gives nullptr when no caption matches.
    for (QPushButton* botao : janela->findChildren<QPushButton*>())
        if (botao->text().remove(u'&') == texto)
            return botao;
    return nullptr;
}

} // namespace

// QTest columns and QFETCH carry values through QVariant, which needs these types known to the
// meta-type system.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

class tst_Mensagens : public QObject {
    Q_OBJECT

    ServicoMensagensQt m_qt;

private slots:
    // The program shows its boxes through this service once main has set it.
    void initTestCase() { DefineServicoMensagens(&m_qt); }

    void exibeMensagem_data()
    {
        QTest::addColumn<QMessageBox::StandardButtons>("botoes");
        QTest::addColumn<QMessageBox::StandardButton>("padrao");
        QTest::addColumn<QString>("acao"); // a key or the text of the button to click
        QTest::addColumn<QMessageBox::StandardButton>("resposta");
        const QMessageBox::StandardButtons simNao = QMessageBox::Yes | QMessageBox::No;
        // With Ok as the sole button, Escape counts as Ok. With Yes and No, Escape and closing the
        // window both count as No.
        QTest::newRow("informação, Escape") << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok
                                            << "Escape" << QMessageBox::Ok;
        QTest::newRow("pergunta, Escape responde Não") << simNao << QMessageBox::Ok << "Escape" << QMessageBox::No;
        QTest::newRow("pergunta, fechar responde Não") << simNao << QMessageBox::Ok << "close" << QMessageBox::No;
        // Any action other than Escape, Enter and close clicks the Yes button by its role, so this
        // caption is not itself looked up.
        QTest::newRow("pergunta, Sim") << simNao << QMessageBox::Ok << "&Yes" << QMessageBox::Yes;
        // Enter presses the default button. With No as default the answer shows that the default
        // really reached the box.
        QTest::newRow("pergunta com Não padrão, Enter") << simNao << QMessageBox::No << "Enter" << QMessageBox::No;
    }
    void exibeMensagem()
    {
        QFETCH(QMessageBox::StandardButtons, botoes);
        QFETCH(QMessageBox::StandardButton, padrao);
        QFETCH(QString, acao);
        QFETCH(QMessageBox::StandardButton, resposta);
        QString textoMostrado;
        // Capturing by reference works because ExibeMensagem does not return until this action has
        // closed the box.
        QuandoAbrirModal([&](QWidget* janela) {
            auto* caixa = qobject_cast<QMessageBox*>(janela);
            QVERIFY(caixa);
            textoMostrado = caixa->text();
            if (acao == "Escape")
                Tecla(caixa, Qt::Key_Escape);
            else if (acao == "Enter")
                Tecla(caixa, Qt::Key_Return);
            else if (acao == "close")
                caixa->close();
            else
                caixa->button(QMessageBox::Yes)->click();
        });
        // A carriage return in the text must reach the box as a line feed, or the two lines would
        // not be split as expected.
        QCOMPARE(m_qt.ExibeMensagem("Linha 1\rLinha 2", botoes, padrao), resposta);
        QCOMPARE(textoMostrado, QStringLiteral("Linha 1\nLinha 2"));
    }

    void exibeAvisoTemSoAbortar()
    {
        QList<QAbstractButton*> botoes;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QuandoAbrirModal([&](QWidget* janela) {
            auto* caixa = qobject_cast<QMessageBox*>(janela);
            QVERIFY(caixa);
            // The pointers belong to the box, so after it closes the list is used just for its
            // size.
            botoes = caixa->buttons();
            icone = caixa->icon();
            Tecla(caixa, Qt::Key_Escape);
        });
        m_qt.ExibeAviso("Falhou");
        QCOMPARE(botoes.size(), 1);
        QCOMPARE(icone, QMessageBox::Critical);
    }

    void exibeMensagemBotoes_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("resposta");
        // The call lists obcOpcao3 before obcOpcao1, yet A answers obcOpcao1. Captions pair with
        // the options in enum order, not in the order of the call.
        QTest::newRow("A") << "A" << int(obcOpcao1);
        QTest::newRow("B") << "B" << int(obcOpcao3);
        QTest::newRow("Escape") << "Escape" << int(obcNenhum);
        QTest::newRow("fechar") << "close" << int(obcNenhum);
    }
    void exibeMensagemBotoes()
    {
        QFETCH(QString, acao);
        QFETCH(int, resposta);
        QStringList titulos;
        QString texto;
        bool globalDefinido = false;
        QuandoAbrirModal([&](QWidget* janela) {
            auto* formulario = qobject_cast<TfrmMensagens*>(janela);
            QVERIFY(formulario);
            // The global points to the form while it is open and is null again after the call
            // returns.
            globalDefinido = frmMensagens == formulario;
            texto = formulario->findChild<QLabel*>("lblMensagem")->text();
            for (QPushButton* botao : formulario->ListBotoes)
                titulos << botao->text();
            if (acao == "Escape")
                Tecla(formulario, Qt::Key_Escape);
            else if (acao == "close")
                formulario->close();
            else
                BotaoComTexto(formulario, acao)->click();
        });
        const auto escolhido = ExibeMensagemBotoes("Escolha#13uma", {obcOpcao3, obcOpcao1}, {"A", "B"});
        QCOMPARE(int(escolhido), resposta);
        QCOMPARE(titulos, (QStringList{"A", "B"}));
        // The characters #13 stay as plain text here; they are not turned into a line break.
        QCOMPARE(texto, QStringLiteral("Escolha#13uma"));
        QVERIFY(globalDefinido);
        QCOMPARE(frmMensagens, nullptr);
    }

    void botoesDispostosPelaLegenda()
    {
        TfrmMensagens formulario;
        QCOMPARE(formulario.windowTitle(), QStringLiteral("Confirmação"));
        QCOMPARE(formulario.BotaoSelecionado, obcNenhum);
        formulario.AddButton(obcOpcao2, "Selecionar outro lote");
        formulario.AddButton(obcOpcao5, "OK");
        QCOMPARE(formulario.ListBotoes.size(), 2);
        const QPushButton* primeiro = formulario.ListBotoes.at(0);
        const QPushButton* segundo = formulario.ListBotoes.at(1);
        // The width is 8 pixels per character plus 30: the 21 characters of the first caption give
        // 198. The height is read from the button itself, so it is not pinned.
        QCOMPARE(primeiro->geometry(), QRect(16, 96, 8 * 21 + 30, primeiro->height()));
        // The second button starts one 16 pixel gap after the first: 16 + 198 + 16 = 230. Its two
        // characters give a width of 46.
        QCOMPARE(segundo->geometry(), QRect(16 + 198 + 16, 96, 8 * 2 + 30, segundo->height()));
        // The form grows with its buttons: 60 plus both widths plus the gap between them, 320 in
        // all.
        QCOMPARE(formulario.width(), 60 + 198 + 46 + 16);
        QCOMPARE(formulario.height(), 131);
    }

    void servicoEmUsoRecebeAsCaixas()
    {
        {
            // Takes over as the service for this block. When it goes out of scope the earlier
            // service is back, which the last comparison confirms.
            ServicoMensagensRoteirizado roteiro;
            roteiro.RespondeMensagem(QMessageBox::Yes);
            roteiro.RespondeBotoes(obcOpcao2);
            QCOMPARE(ExibeMensagem("P?", QMessageBox::Yes | QMessageBox::No, QMessageBox::Ok), QMessageBox::Yes);
            // One answer was queued and the first question used it. A question with none left gets
            // No, even though the default passed in is Ok.
            QCOMPARE(ExibeMensagem("P2?", QMessageBox::Yes | QMessageBox::No, QMessageBox::Ok), QMessageBox::No);
            ExibeAviso("Erro");
            QCOMPARE(ExibeMensagemBotoes("B?", {obcOpcao1, obcOpcao2}, {"x", "y"}), obcOpcao2);
            QCOMPARE(roteiro.Textos(), (QStringList{"P?", "P2?", "Erro", "B?"}));
            // Warnings appear among all texts in call order and again in a list of their own.
            QCOMPARE(roteiro.Avisos(), QStringList{"Erro"});
        }
        QCOMPARE(&ServicoMensagens(), static_cast<IServicoMensagens*>(&m_qt));
    }

    // Before main sets the boxes on screen nobody is asked: a question is left without an answer.
    void semServicoNenhumaCaixa()
    {
        // Setting a service returns the one it replaces, which is kept here to be put back at the
        // end.
        IServicoMensagens* anterior = DefineServicoMensagens(nullptr);
        // No wins although the default is Yes, so an unasked question cannot start an action. A
        // box with just Ok answers Ok.
        QCOMPARE(ExibeMensagem("P?", QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes), QMessageBox::No);
        QCOMPARE(ExibeMensagem("OK?"), QMessageBox::Ok);
        QCOMPARE(ExibeMensagemBotoes("B?", {obcOpcao1, obcOpcao2}, {"x", "y"}), obcNenhum);
        DefineServicoMensagens(anterior);
    }
};

QTEST_MAIN(tst_Mensagens)
#include "tst_Mensagens.moc"
