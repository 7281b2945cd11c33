/*
 * Drives the message boxes end to end: real modal Qt dialogs answered by simulated keys and
 * clicks, and a scripted service that answers without a window. A modal box blocks its caller in
 * its own event loop, so a test first arms QuandoAbrirModal and then makes the call; the armed
 * action answers the box from inside that loop and notes what it saw, and the checks follow once
 * the call returns. initTestCase puts m_qt in use for the free functions such as
 * ExibeMensagemBotoes. The last two tests swap that shared service and leave m_qt in use again.
 */
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "gui/services/dialogos/ServicoMensagensQt.h"
#include "gui/services/dialogos/TfrmMensagens.h"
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
    // The timer has no parent and frees itself after firing. It polls every 5 ms and is served by
    // the event loop of the modal box, so this must be called before the call that opens the box,
    // which does not return until the box closes.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Both captures are copies because this function has returned by the time the timer fires. The
    // callers' own lambdas may capture locals by reference, since the box closes before those
    // locals go out of scope.
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the action runs, so that events processed while the box is being answered
        // cannot start the action a second time.
        timer->stop();
        timer->deleteLater();
        acao(modal);
    });
    timer->start();
}

void Tecla(QWidget* janela, Qt::Key tecla)
{
    QTest::keyClick(janela, tecla);
}

// Compares without "&", which only marks the shortcut letter, so "&A" matches "A". Gives the first
// match or null; the caller below clicks the result directly, so the text must be that of a button
// on the form.
QPushButton* BotaoComTexto(QWidget* janela, const QString& texto)
{
    for (QPushButton* botao : janela->findChildren<QPushButton*>())
        if (botao->text().remove(u'&') == texto)
            return botao;
    return nullptr;
}

} // namespace

// Lets the test tables carry these types: addColumn and QFETCH store each value in a QVariant,
// which needs the type declared before its first use.
Q_DECLARE_METATYPE(TBotaoMensagem)
Q_DECLARE_METATYPE(TBotoesMensagem)

class tst_Mensagens : public QObject {
    Q_OBJECT

    ServicoMensagensQt m_qt;

private slots:
    // The program shows its boxes through this service once main has set it.
    void initTestCase() { DefineServicoMensagens(&m_qt); }

    void exibeMensagem_data()
    {
        QTest::addColumn<TBotoesMensagem>("botoes");
        QTest::addColumn<TBotaoMensagem>("padrao");
        QTest::addColumn<QString>("acao"); // a key or the text of the button to click
        QTest::addColumn<TBotaoMensagem>("resposta");
        const TBotoesMensagem simNao = TBotaoMensagem::Sim | TBotaoMensagem::Nao;
        QTest::newRow("informação, Escape") << TBotoesMensagem(TBotaoMensagem::Ok) << TBotaoMensagem::Ok
                                            << "Escape" << TBotaoMensagem::Ok;
        QTest::newRow("pergunta, Escape responde Não") << simNao << TBotaoMensagem::Ok << "Escape" << TBotaoMensagem::Nao;
        QTest::newRow("pergunta, fechar responde Não") << simNao << TBotaoMensagem::Ok << "close" << TBotaoMensagem::Nao;
        // The text is not looked up: whatever is neither "Escape", "Enter" nor "close" ends in the
        // last branch below, which clicks the standard Yes button.
        QTest::newRow("pergunta, Sim") << simNao << TBotaoMensagem::Ok << "&Yes" << TBotaoMensagem::Sim;
        QTest::newRow("pergunta com Não padrão, Enter") << simNao << TBotaoMensagem::Nao << "Enter" << TBotaoMensagem::Nao;
    }
    void exibeMensagem()
    {
        QFETCH(TBotoesMensagem, botoes);
        QFETCH(TBotaoMensagem, padrao);
        QFETCH(QString, acao);
        QFETCH(TBotaoMensagem, resposta);
        QString textoMostrado;
        // A QVERIFY that fails in here leaves only the lambda, not the test, so what the box
        // showed is copied out and compared after the call.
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
        // The text goes in with a carriage return and must be shown with a line feed in its place.
        QCOMPARE(m_qt.ExibeMensagem("Linha 1\rLinha 2", botoes, padrao), resposta);
        QCOMPARE(textoMostrado, QStringLiteral("Linha 1\nLinha 2"));
    }

    // The error box acknowledges with one "OK" (as the program shows it, in Portuguese),
    // taken by Enter; an information box offers the same "OK".
    void exibeAvisoTemSoOK_data()
    {
        QTest::addColumn<bool>("aviso");
        QTest::newRow("erro") << true;
        QTest::newRow("informação") << false;
    }
    void exibeAvisoTemSoOK()
    {
        QFETCH(bool, aviso);
        // The translation is installed before the box opens, so the button texts read below are
        // the translated ones.
        QVERIFY(InstalaTraducaoQt());
        QStringList textos;
        QList<QMessageBox::StandardButton> padroes;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        bool fechou = false;
        QuandoAbrirModal([&](QWidget* janela) {
            auto* caixa = qobject_cast<QMessageBox*>(janela);
            QVERIFY(caixa);
            // Texts and standard buttons are gathered for the whole box and compared with one-item
            // lists, so an extra button fails the test as surely as a wrong one.
            for (QAbstractButton* botao : caixa->buttons()) {
                textos << botao->text().remove(u'&');
                padroes << caixa->standardButton(botao);
            }
            icone = caixa->icon();
            Tecla(caixa, Qt::Key_Return);
            // ExibeAviso gives no answer to compare, so this flag is the proof that a box did open
            // and that the action ran to its end.
            fechou = true;
        });
        if (aviso)
            m_qt.ExibeAviso("Falhou");
        else
            m_qt.ExibeMensagem("Feito", TBotaoMensagem::Ok, TBotaoMensagem::Ok);
        QVERIFY(fechou);
        QCOMPARE(textos, QStringList{QStringLiteral("OK")});
        QCOMPARE(padroes, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(icone, aviso ? QMessageBox::Critical : QMessageBox::Information);
    }

    void exibeMensagemBotoes_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("resposta");
        // Captions go to the options in option order, not in the order written: {obcOpcao3,
        // obcOpcao1} with {"A", "B"} gives "A" to obcOpcao1 and "B" to obcOpcao3. Leaving by
        // Escape or by closing answers obcNenhum.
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
            // Read while the form is open, because EmExibicao must be null again once the call has
            // returned, as the last check of this test asserts.
            globalDefinido = TfrmMensagens::EmExibicao() == formulario;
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
        // Unlike the "\r" of the plain box, "#13" written inside the text is not turned into a
        // line break.
        QCOMPARE(texto, QStringLiteral("Escolha#13uma"));
        QVERIFY(globalDefinido);
        QCOMPARE(TfrmMensagens::EmExibicao(), nullptr);
    }

    void botoesDispostosPelaLegenda()
    {
        // The form is never shown; AddButton alone lays it out. A button is 8 pixels per character
        // plus 30 wide, with gaps of 16: the 21 characters of the first caption give 198, so the
        // second button starts at 16 + 198 + 16 = 230 and is 8 * 2 + 30 = 46 wide. The form grows
        // to 60 + 198 + 46 + 16 = 320.
        TfrmMensagens formulario;
        QCOMPARE(formulario.windowTitle(), QStringLiteral("Confirmação"));
        QCOMPARE(formulario.BotaoSelecionado, obcNenhum);
        formulario.AddButton(obcOpcao2, "Selecionar outro lote");
        formulario.AddButton(obcOpcao5, "OK");
        QCOMPARE(formulario.ListBotoes.size(), 2);
        const QPushButton* primeiro = formulario.ListBotoes.at(0);
        const QPushButton* segundo = formulario.ListBotoes.at(1);
        QCOMPARE(primeiro->geometry(), QRect(16, 96, 8 * 21 + 30, primeiro->height()));
        QCOMPARE(segundo->geometry(), QRect(16 + 198 + 16, 96, 8 * 2 + 30, segundo->height()));
        QCOMPARE(formulario.width(), 60 + 198 + 46 + 16);
        QCOMPARE(formulario.height(), 131);
    }

    void servicoEmUsoRecebeAsCaixas()
    {
        {
            // The scripted service takes the calls for as long as it lives; the check after the
            // block shows m_qt back in use. Only one answer to a message is scripted, so "P2?"
            // falls back to Nao.
            ServicoMensagensRoteirizado roteiro;
            roteiro.RespondeMensagem(TBotaoMensagem::Sim);
            roteiro.RespondeBotoes(obcOpcao2);
            QCOMPARE(ExibeMensagem("P?", TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Ok), TBotaoMensagem::Sim);
            QCOMPARE(ExibeMensagem("P2?", TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Ok), TBotaoMensagem::Nao);
            ExibeAviso("Erro");
            QCOMPARE(ExibeMensagemBotoes("B?", {obcOpcao1, obcOpcao2}, {"x", "y"}), obcOpcao2);
            QCOMPARE(roteiro.Textos(), (QStringList{"P?", "P2?", "Erro", "B?"}));
            QCOMPARE(roteiro.Avisos(), QStringList{"Erro"});
        }
        // The cast turns m_qt into the interface pointer that the service function hands out, so
        // that both sides have the same type.
        QCOMPARE(&ServicoMensagens(), static_cast<IServicoMensagens*>(&m_qt));
    }

    // Before main sets the boxes on screen nobody is asked: a question is left without an answer.
    void semServicoNenhumaCaixa()
    {
        // The service in use is returned by the call that replaces it and is put back at the end.
        // Without a service a question gets Nao even though Sim is passed as the default, a box
        // with only Ok gets Ok, and a choice gets obcNenhum.
        IServicoMensagens* anterior = DefineServicoMensagens(nullptr);
        QCOMPARE(ExibeMensagem("P?", TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Sim), TBotaoMensagem::Nao);
        QCOMPARE(ExibeMensagem("OK?"), TBotaoMensagem::Ok);
        QCOMPARE(ExibeMensagemBotoes("B?", {obcOpcao1, obcOpcao2}, {"x", "y"}), obcNenhum);
        DefineServicoMensagens(anterior);
    }
};

QTEST_MAIN(tst_Mensagens)
#include "tst_Mensagens.moc"
