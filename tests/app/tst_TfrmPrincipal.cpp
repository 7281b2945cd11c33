#include "support/InstalacaoTelasTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "gui/services/TAberturaBrowse.h"
#include "gui/controls/TImagemBotao.h"
#include "app/TfrmPrincipal.h"
#include "core/inicio/UrlsServico.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {
// The Portuguese text of a key in the general database.
void DefineTraducao(Conexao& geral, const QString& chave, const QString& texto)
{
    // Key and text are bound as parameters, so quotes in them cannot break the statement. Calling
    // this again with the same key must replace the earlier text; the caption test depends on
    // that.
    geral.Executa(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO(:CHAVE, :TEXTO, 0)"),
                  {{QStringLiteral("CHAVE"), chave}, {QStringLiteral("TEXTO"), texto}});
}
} // namespace

// Records the addresses that would have reached the browser.
class NavegadorFalso : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so a test can check both how many addresses were opened and which
    // ones.
    QList<QUrl> abertos;
public slots:
    // QDesktopServices calls this slot by the name "Abre" given at registration; renaming it or
    // changing its single QUrl parameter breaks the tests only at run time.
    void Abre(const QUrl& url) { abertos << url; }
};

class tst_TfrmPrincipal : public QObject {
    Q_OBJECT
private slots:
    // The expected positions fit a 1024x768 panel centred in the area. Width 1280 gives (1280 -
    // 1024) / 2 = 128, while height 720 would give -24 and is held at 0. Only the vertical
    // position is clamped: an area 800 wide gives -112.
    void posicaoDoPainel_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QPoint>("posicao");
        QTest::newRow("1280x720") << QSize(1280, 720) << QPoint(128, 0);
        QTest::newRow("1920x1040") << QSize(1920, 1040) << QPoint(448, 136);
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(0, 0);
        QTest::newRow("estreita") << QSize(800, 600) << QPoint(-112, 0);
        // Halves round to the even number: 1025 leaves 0.5, which becomes 0, and in the next row
        // 1027 leaves 1.5, which becomes 2. Plain integer division would give 1 there, and
        // rounding halves up would give 1 here.
        QTest::newRow("empate para o par") << QSize(1025, 769) << QPoint(0, 0);
        QTest::newRow("empate para o par 2") << QSize(1027, 771) << QPoint(2, 2);
    }
    void posicaoDoPainel()
    {
        QFETCH(QSize, area);
        QFETCH(QPoint, posicao);
        QCOMPARE(TfrmPrincipal::CalculaPosicaoTela(area), posicao);
    }

    void somenteEnderecosWeb_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << "https://web.example.com/sistema" << true;
        // The scheme is compared without regard to case, so upper case must still open.
        QTest::newRow("http maiúsculo") << "HTTP://web.example.com" << true;
        QTest::newRow("arquivo") << "file:///etc/passwd" << false;
        QTest::newRow("caminho") << "/usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://web.example.com" << false;
        // An accepted scheme is not enough; the address also needs a host.
        QTest::newRow("sem host") << "http://" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void somenteEnderecosWeb()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, abre);
        NavegadorFalso navegador;
        // Refused schemes get the handler too, so an address that slipped through would be
        // recorded here instead of launching a program on the test machine.
        for (const char* esquema : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), &navegador, "Abre");
        QCOMPARE(TAberturaBrowse::Open(endereco), abre);
        // The return value alone could disagree with what happened, so the number of addresses
        // handed over is checked as well.
        QCOMPARE(navegador.abertos.size(), abre ? 1 : 0);
        for (const char* esquema : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }

    // --- with an installation ---------------------------------------------------------

    void mapaDeDescricoesFeitoUmaVez()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(5);
        instalacao.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
        // Stored before the window is built, because the constructor already translates the
        // captions.
        DefineTraducao(*geral, QStringLiteral("Matrizes"), QStringLiteral("Vacas"));

        TfrmPrincipal janela(0);
        QLabel* legenda = janela.findChild<QLabel*>(QStringLiteral("lblImage6"));
        QVERIFY(legenda);
        QCOMPARE(legenda->text(), QStringLiteral("Vacas"));

        // A later load translates from the original caption again, not from "Vacas".
        DefineTraducao(*geral, QStringLiteral("Matrizes"), QStringLiteral("Fêmeas"));
        // The second load must look up "Matrizes" again. If the map were refilled from the label,
        // the key would now be "Vacas", which this test gives no translation, and "Fêmeas" would
        // not appear.
        janela.CriaDependenciasDoSistema(false);
        QCOMPARE(legenda->text(), QStringLiteral("Fêmeas"));
        bool achou = false;
        // The map must still pair the label with its untranslated caption after two loads. If the
        // label were listed twice, the last entry would decide the result.
        for (const auto& [componente, texto] : janela.MapaDescricoesTelaPrincipal)
            if (componente == legenda)
                achou = (texto == QStringLiteral("Matrizes"));
        QVERIFY(achou);
        QVERIFY(janela.lblFazenda->text() == QStringLiteral("Paraíso (Ana)"));
    }

    void editorDoEnderecoWeb_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("usaPadrao");
        // The apostrophe would end a string literal in SQL built by concatenation, so this row
        // passes only if the address is stored exactly as typed.
        QTest::newRow("com apóstrofo") << "https://web.example.com/d'oeste" << false;
        QTest::newRow("vazio") << "" << true;
    }
    void editorDoEnderecoWeb()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, usaPadrao);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        TfrmPrincipal janela(0);
        // The window has to be shown, since isVisible() on a child stays false while its parent is
        // hidden.
        janela.show();
        emit janela.lblRodape->doubleClicked();
        QVERIFY(janela.edtHost->isVisible());
        QCOMPARE(janela.edtHost->text(), janela.HostServico());
        janela.edtHost->setText(digitado);
        QTest::keyClick(janela.edtHost, Qt::Key_Return);
        QVERIFY(!janela.edtHost->isVisible());
        // The table keeps what was typed even when usaPadrao is true; the default is applied on
        // reading by HostServico() and is not written back.
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "HOST").toString(), digitado);
        QCOMPARE(janela.HostServico(), usaPadrao ? HostServicoPadrao() : digitado);
        // The shared service addresses must follow the edit at once, without the window being
        // reopened, and the derived ones are rebuilt from the same host.
        QCOMPARE(UrlsServico().HostServico, janela.HostServico());
        QCOMPARE(UrlsServico().UrlSincronizacao, janela.HostServico() + QStringLiteral("/sistema/process/Sincronizacao"));
    }

    void imagemWebAbreSoHttp()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        NavegadorFalso navegador;
        for (const char* esquema : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), &navegador, "Abre");
        {
            // The host is changed behind the window's back, as the editor is not involved, and
            // before the window exists.
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET HOST = 'file:///etc/passwd'"));
        }
        {
            TfrmPrincipal janela(0);
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            QTest::mouseClick(janela.findChild<TImagemBotao*>(QStringLiteral("Image19")), Qt::LeftButton);
            QVERIFY(navegador.abertos.isEmpty());
            // Comparing the whole list also proves that the user is warned exactly once, with the
            // refused address in the text.
            QCOMPARE(mensagens.Textos(),
                     (QStringList{QStringLiteral("O endereço do serviço web (file:///etc/passwd) não é um endereço "
                                                 "http ou https e não foi aberto.")}));
        }
        for (const char* esquema : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }

    // Without a browser (the offscreen platform opens none) the user is told, with the
    // address to type elsewhere; with one, nothing is said.
    void imagemWebSemNavegador()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        {
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET HOST = 'https://web.example.com/harvoli'"));
        }
        TfrmPrincipal janela(0);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* web = janela.findChild<TImagemBotao*>(QStringLiteral("Image19"));
        QVERIFY(web && web->isEnabled());
        QTest::mouseClick(web, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(),
                 (QStringList{QStringLiteral("Não foi possível abrir o navegador. Acesse o endereço "
                                             "https://web.example.com/harvoli em um navegador.")}));
        // Without this the message from the first click would still be listed and the final check
        // for silence would fail.
        mensagens.Limpa();
        NavegadorFalso navegador;
        // Only the handler changes between the two clicks; window and address stay the same, so
        // the different outcome comes from whether the address could be opened.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegador, "Abre");
        QTest::mouseClick(web, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(navegador.abertos, (QList<QUrl>{QUrl(QStringLiteral("https://web.example.com/harvoli"))}));
        QVERIFY(mensagens.Textos().isEmpty());
    }

    void rotuloDeVersao()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(5);
        instalacao.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        TfrmPrincipal janela(0);
        janela.show();
        emit janela.imgNomeBovitrak->doubleClicked();
        QVERIFY(janela.lblVersaoBanco->isVisible());
        QCOMPARE(janela.lblVersaoBanco->text(),
                 QStringLiteral("Versão do banco: 40 / Data do executável: 22/01/2023 / CdFazenda: 5"));
        QVERIFY(janela.tmrEsconderVersao->isActive());
        QCOMPARE(janela.tmrEsconderVersao->interval(), 3000);
        // The label hides itself after 3000 ms; the 5000 ms limit leaves two seconds of slack for
        // a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!janela.lblVersaoBanco->isVisible(), 5000);
        QVERIFY(!janela.lblVersaoBanco->isVisible());
        // With the farm connection closed there is no farm code to show, so the label must drop
        // its last part and keep the rest.
        ConexaoFazenda->Fecha();
        emit janela.imgNomeBovitrak->doubleClicked();
        QCOMPARE(janela.lblVersaoBanco->text(), QStringLiteral("Versão do banco: 40 / Data do executável: 22/01/2023"));
    }

    void coletaDeDados()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        QStringList executadas;
        RegistraAcaoMenu(QStringLiteral("ColetaDadosImplante"), [&] { executadas << "implante"; });
        RegistraAcaoMenu(QStringLiteral("ColetaDadosIATF"), [&] { executadas << "iatf"; });
        TfrmPrincipal janela(0);
        // Answers are queued ahead and used one per call, in order: the first call is dismissed
        // and runs nothing, the second runs "implante", the third "iatf".
        mensagens.RespondeBotoes(obcNenhum);
        mensagens.RespondeBotoes(obcOpcao1);
        mensagens.RespondeBotoes(obcOpcao2);
        janela.AbreColetaDados();
        janela.AbreColetaDados();
        janela.AbreColetaDados();
        QCOMPARE(executadas, (QStringList{"implante", "iatf"}));
        const auto& caixa = mensagens.Exibidas().constLast();
        // The trailing spaces in the second title belong to the expected caption; trimming them
        // makes the comparison fail.
        QCOMPARE(caixa.titulos, (QStringList{"Coleta de dados - IMPLANTE", "Coleta de dados - IATF    "}));
    }
};

// Because the Q_OBJECT classes are declared in this source file, their generated moc code has to
// be included after them.
QTEST_MAIN(tst_TfrmPrincipal)
#include "tst_TfrmPrincipal.moc"
