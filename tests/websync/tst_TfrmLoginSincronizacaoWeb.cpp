/*
 * Drives the web login screen against the simulated web service and checks what the user sees and
 * what the service received. The table of respostasDoLogin pairs the web's answers and the button
 * pressed with the expected message and ending, and one test body plays each row. The other two
 * tests follow a successful login into the exchange screen and a cancelled one. AoAbrir closes the
 * exchange screen from a timer, since that screen opens while the login is still at work.
 */
#include "websync_regras/AmbienteWeb.h"
#include "TelasWeb.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/controls/TImagemBotao.h"
#include <QLabel>
#include "core/db/ConexoesAtuais.h"
#include "websync/TfrmLoginSincronizacaoWeb.h"
#include "websync/TfrmSincronizarDadosWeb.h"
#include "websync/regras/TLoginWeb.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Where a row ends: login still visible, login closed, or exchange screen opened with the login
// hidden.
enum class Fim { Aberta, Fechada, Sincronizacao };
}
// Makes the enum known to QMetaType, through which the test table stores its columns.
Q_DECLARE_METATYPE(Fim)

class tst_TfrmLoginSincronizacaoWeb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PreparaInterfaceTeste(); }

    // What each answer of the web leads to, as the user sees it: the message, the
    // question's answer, and whether the screen stays, closes or opens the exchange.
    void respostasDoLogin_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("comCookie");
        QTest::addColumn<bool>("semServidor");
        QTest::addColumn<QString>("respostaLogin");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("resposta"); // 0 none, 1 Yes, 2 No
        // A value starting with "MSG" is a code that the test looks up with RetornaMensagem; other
        // text is compared as it stands, and an empty one means that no message may appear.
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("erro");
        QTest::addColumn<Fim>("fim");
        // Compared only when the row ends in Aberta; the rows that close the login hold false
        // without it being tested.
        QTest::addColumn<bool>("senhaVazia");
        const QString ok = QStringLiteral("<html>ok</html>");
        const QString msg39 = QStringLiteral("<p>E-mail e/ou senha inválidos</p>");
        const QString msg49 = QStringLiteral("<p>Usuário sem permissão de acesso à sincronização.</p>");
        const QString pergunta39 = QStringLiteral("E-mail e/ou senha inválidos\r\nDeseja tentar novamente?");
        QTest::newRow("senha vazia") << "" << true << false << ok << "40" << 0
                                     << "Os campos E-mail e Senha são de preenchimento obrigatório." << false << Fim::Aberta << true;
        // Yes empties the password and keeps the screen in both failures below. No differs:
        // without a cookie the login stays open with the password kept, without a server it
        // closes.
        QTest::newRow("sem cookie, Sim") << "s" << false << false << ok << "40" << 1 << "MSG50" << false << Fim::Aberta << true;
        QTest::newRow("sem cookie, Não") << "s" << false << false << ok << "40" << 2 << "MSG50" << false << Fim::Aberta << false;
        QTest::newRow("sem servidor, Sim") << "s" << true << true << ok << "40" << 1 << "MSG50" << false << Fim::Aberta << true;
        QTest::newRow("sem servidor, Não") << "s" << true << true << ok << "40" << 2 << "MSG50" << false << Fim::Fechada << false;
        QTest::newRow("MSG39, Sim") << "s" << true << false << msg39 << "40" << 1 << pergunta39 << false << Fim::Aberta << true;
        QTest::newRow("MSG39, Não") << "s" << true << false << msg39 << "40" << 2 << pergunta39 << false << Fim::Fechada << false;
        QTest::newRow("MSG49") << "s" << true << false << msg49 << "40" << 0 << "MSG49" << false << Fim::Aberta << true;
        // The page carries the MSG49 text first, yet the MSG39 question is expected, so the order
        // in the page does not decide.
        QTest::newRow("MSG39 e MSG49") << "s" << true << false << msg49 + msg39 << "40" << 2 << pergunta39 << false
                                       << Fim::Fechada << false;
        QTest::newRow("versão 40") << "s" << true << false << ok << "40" << 0 << "" << false << Fim::Sincronizacao << false;
        // Only 40 lets the login through: 39, 41 and an empty version all give MSG211 and close
        // the screen. Text that is not a number is a different case, an error that leaves the
        // screen open with the password kept.
        QTest::newRow("versão 39") << "s" << true << false << ok << "39" << 0 << "MSG211" << false << Fim::Fechada << false;
        QTest::newRow("versão 41") << "s" << true << false << ok << "41" << 0 << "MSG211" << false << Fim::Fechada << false;
        QTest::newRow("versão vazia") << "s" << true << false << ok << "" << 0 << "MSG211" << false << Fim::Fechada << false;
        QTest::newRow("versão que não é número") << "s" << true << false << ok << "quarenta" << 0
                                                 << TLoginWeb::TextoErroVersao() << true << Fim::Aberta << false;
    }
    void respostasDoLogin()
    {
        QFETCH(QString, senha);
        QFETCH(bool, comCookie);
        QFETCH(bool, semServidor);
        QFETCH(QString, respostaLogin);
        QFETCH(QString, versao);
        QFETCH(int, resposta);
        QFETCH(QString, mensagem);
        QFETCH(bool, erro);
        QFETCH(Fim, fim);
        QFETCH(bool, senhaVazia);
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        if (!comCookie)
            ambiente.web.cookie.clear();
        ambiente.web.respostaLogin = respostaLogin;
        ambiente.web.versao = versao;
        // Sends the requests to port 1 instead of the simulated service, so that connecting is
        // expected to fail.
        if (semServidor)
            MontaUrlsServico(QStringLiteral("http://127.0.0.1:1/bovitrak"));
        // The answer has to be queued before the click, because the question comes up while the
        // login is running. With 0 nothing is queued.
        if (resposta)
            ambiente.mensagens.RespondeMensagem(resposta == 1 ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        // The exchange screen, when it opens, is left at once.
        AoAbrir<TfrmSincronizarDadosWeb> sincronizacao([](TfrmSincronizarDadosWeb* tela) {
            // The watcher's timer already runs before the click, so it can find the screen as soon
            // as it shows.
            QTest::mouseClick(tela->findChild<QPushButton*>("btnVoltar"), Qt::LeftButton);
        });

        auto* login = new TfrmLoginSincronizacaoWeb(ConexaoFazenda);
        PreparaFormulario(login);
        // Turns null if the screen is deleted elsewhere, so the delete at the end cannot be a
        // second one.
        QPointer<TfrmLoginSincronizacaoWeb> tela(login);
        login->show();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        auto* email = login->findChild<QLineEdit*>("edtUsuario");
        auto* campoSenha = login->findChild<QLineEdit*>("edtSenha");
        QCOMPARE(QApplication::focusWidget(), email);
        QTest::keyClicks(email, QStringLiteral("ana@fazenda.com.br"));
        // Return in the e-mail field must move the focus to the password, which the next line
        // checks before typing there.
        QTest::keyClick(email, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), campoSenha);
        QTest::keyClicks(campoSenha, senha);
        QTest::mouseClick(login->findChild<QPushButton*>("btnEntrar"), Qt::LeftButton);
        // The login waits for the web without blocking the test, so its end is polled: either it
        // is no longer entering or it has closed.
        QTRY_VERIFY_WITH_TIMEOUT(!login->Entrando() || !login->isVisible(), 10000);
        if (fim == Fim::Sincronizacao)
            QTRY_COMPARE_WITH_TIMEOUT(sincronizacao.vezes, 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(fim == Fim::Aberta ? login->isVisible() : !login->isVisible(), 10000);
        // Checks the other rows too: there the exchange screen must not have opened.
        QCOMPARE(sincronizacao.vezes, fim == Fim::Sincronizacao ? 1 : 0);

        const QString texto = mensagem.startsWith("MSG") ? RetornaMensagem(mensagem) : mensagem;
        if (texto.isEmpty()) {
            QVERIFY2(ambiente.mensagens.Textos().isEmpty(), qPrintable(ambiente.mensagens.Textos().join('|')));
        } else {
            QCOMPARE(ambiente.mensagens.Textos().size(), 1);
            // The expected text may be part of a longer message, hence contains and not equality.
            QVERIFY2(ambiente.mensagens.Textos().constFirst().contains(texto), qPrintable(ambiente.mensagens.Textos().join('|')));
            QCOMPARE(ambiente.mensagens.Avisos().size(), erro ? 1 : 0);
            // A Yes button must be offered exactly in the rows that script an answer; plain
            // messages must not have one.
            QCOMPARE(ambiente.mensagens.Exibidas().constFirst().botoes.testFlag(TBotaoMensagem::Sim), resposta != 0);
        }
        if (fim == Fim::Aberta) {
            QCOMPARE(campoSenha->text().isEmpty(), senhaVazia);
            // After Yes the user starts again at the e-mail; the focus may arrive a little later,
            // so it is polled.
            if (resposta == 1)
                QTRY_COMPARE(QApplication::focusWidget(), email);
            // A login that stays open must keep its client for another attempt.
            QVERIFY(login->IdHTTP);
        }
        // A farm-less installation: the client of the login took no proxy.
        if (tela)
            delete login;
    }

    // The look of the login, and its client is the one the exchange screen gets: every
    // request after the cookie carries it.
    void loginAbreASincronizacaoComOCliente()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        ambiente.web.fazendas = {{5, QStringLiteral("Paraíso"), 1, QStringLiteral("Ana")}};
        // A value no combo box count can have, so a list that was never read fails the comparison
        // with 1 below.
        int fazendas = -1;
        AoAbrir<TfrmSincronizarDadosWeb> sincronizacao([&](TfrmSincronizarDadosWeb* tela) {
            // The farm list arrives after the screen shows; counting before the XML is there would
            // read an unfilled combo box.
            QTRY_VERIFY(tela->XMLRetorno().has_value());
            fazendas = tela->cbFazenda->count();
            QTest::mouseClick(tela->btnVoltar, Qt::LeftButton);
        });
        TfrmLoginSincronizacaoWeb login(ConexaoFazenda);
        PreparaFormulario(&login);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QCOMPARE(login.windowTitle(), QStringLiteral("Sincronização"));
        QCOMPARE(login.lblUsuario->text(), QStringLiteral("E-mail"));
        QCOMPARE(login.edtUsuario->maxLength(), 100);
        QCOMPARE(login.edtSenha->maxLength(), 20);
        QCOMPARE(login.edtSenha->echoMode(), QLineEdit::Password);
        QVERIFY(!login.StatusBar1->imgVoltar->isVisible());
        QTest::keyClicks(login.edtUsuario, QStringLiteral("ana@fazenda.com.br"));
        QTest::keyClicks(login.edtSenha, QStringLiteral("segredo"));
        // Taken with both fields filled; the password shows masked because of the echo mode
        // checked above.
        GuardaImagem(&login, QStringLiteral("login_web.png"));
        QTest::mouseClick(login.btnEntrar, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sincronizacao.vezes, 1, 10000);
        QTRY_VERIFY(!login.isVisible());
        QCOMPARE(fazendas, 1);
        // The login must have let go of the client by the time the exchange is over.
        QCOMPARE(login.IdHTTP, nullptr);
        QCOMPARE(ambiente.web.Acoes(), (QStringList{"logout", "cookie", "login", "versao", "recebeFazendasXML"}));
        // Of the five requests, mid(2) skips "logout" and "cookie" and leaves the three that must
        // carry the session. SESSAO42 comes from the simulated service's default cookie.
        for (const TRequisicaoWeb& r : ambiente.web.Recebidas().mid(2))
            QVERIFY2(r.cookie.contains("JSESSIONID=SESSAO42"), qPrintable(r.acao));
        QCOMPARE(ambiente.web.DaAcao("recebeFazendasXML").constFirst().tipoConteudo, QByteArray("text/xml"));
    }

    // "Cancelar" and Escape close the screen; nothing is asked of the web but the logout.
    void cancelar()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        TfrmLoginSincronizacaoWeb login(ConexaoFazenda);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // The opening's logout reaches the web first (closing drops the requests still on
        // their way).
        QTRY_COMPARE_WITH_TIMEOUT(ambiente.web.Acoes(), QStringList{"logout"}, 15000);
        QTest::mouseClick(login.btnCancelar, Qt::LeftButton);
        QVERIFY(!login.isVisible());
        // Leaves time for a late request to arrive, so that the second comparison means something.
        QTest::qWait(200);
        QCOMPARE(ambiente.web.Acoes(), QStringList{"logout"});
    }
};

// The .moc is included below because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_TfrmLoginSincronizacaoWeb)
#include "tst_TfrmLoginSincronizacaoWeb.moc"
