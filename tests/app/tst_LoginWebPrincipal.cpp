// The main window and the web login: the login opens by itself where the installation has
// no farm, the "Sincronização" picture opens it, and the window loads again once it closes,
// which is how a farm the exchange made comes into use.
#include "support/InstalacaoTelasTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/ServicoWebSimulado.h"
#include "app/RegistroTelasPrograma.h"
#include "app/TfrmPrincipal.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/AberturaTelas.h"
#include "websync/TfrmLoginSincronizacaoWeb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
bool MenuHabilitado(const TfrmPrincipal& janela)
{
    for (QWidget* w : janela.ImagensMenuDesligaveis())
        if (w->isEnabled())
            return true;
    return false;
}

// Acts on the web login once it shows (it is modal: from a timer).
struct AoAbrirLogin {
    std::function<void(TfrmLoginSincronizacaoWeb*)> acao;
    int vezes = 0;
    QTimer timer;
    explicit AoAbrirLogin(std::function<void(TfrmLoginSincronizacaoWeb*)> a) : acao(std::move(a))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* janela : QApplication::topLevelWidgets())
                if (auto* login = qobject_cast<TfrmLoginSincronizacaoWeb*>(janela); login && login->isVisible()) {
                    ++vezes;
                    acao(login);
                    return;
                }
        });
        timer.start();
    }
};
} // namespace

class tst_LoginWebPrincipal : public QObject {
    Q_OBJECT
private slots:
    void semFazendaAbreOLoginERecarrega()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        TServicoWebSimulado web;
        QVERIFY(web.Inicia());
        instalacao.Prepara(0);
        {
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET HOST = :H"), {{QStringLiteral("H"), web.Endereco()}});
        }
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);
        QVERIFY(!MenuHabilitado(janela));
        // While the login is open an exchange brings farm 5 and makes it current.
        AoAbrirLogin login([&](TfrmLoginSincronizacaoWeb* tela) {
            instalacao.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
            ExecutaSQL(*ConexaoGeral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = 5"));
            DescartaListaFazendas();
            QTest::mouseClick(tela->btnCancelar, Qt::LeftButton);
        });
        janela.show();
        QTRY_COMPARE_WITH_TIMEOUT(login.vezes, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(janela.lblFazenda->text(), QStringLiteral("Paraíso (Ana)"), 10000);
        QVERIFY(MenuHabilitado(janela));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        // The login asked the stand-in only to log out: the address is the installation's.
        QTRY_COMPARE(web.Acoes(), QStringList{"logout"});
        QTest::qWait(100);
        QCOMPARE(login.vezes, 1);
    }

    // Without any farm the pictures that bring one stay usable after the login that opened
    // by itself is cancelled: synchronisation, restore and web at full opacity.
    void semFazendaSincronizacaoSegueHabilitada()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);
        AoAbrirLogin login([](TfrmLoginSincronizacaoWeb* tela) { QTest::mouseClick(tela->btnCancelar, Qt::LeftButton); });
        janela.show();
        QTRY_COMPARE_WITH_TIMEOUT(login.vezes, 1, 10000);
        QTest::qWait(100);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Nenhuma fazenda disponível"));
        for (const char* nome : {"Image11", "Image18", "Image19"}) {
            TImagemBotao* imagem = janela.ImagemMenu(QLatin1String(nome));
            QVERIFY2(imagem->isEnabled(), nome);
            QVERIFY2(qFuzzyCompare(OpacidadeDe(imagem), 1.0), nome);
        }
    }

    void imagemSincronizacaoAbreOLogin()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(5);
        instalacao.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), {}, 77);
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);
        janela.show();
        QTest::qWait(50);
        // The last exchange of the farm failed: the menu is off, the picture is not.
        QVERIFY(!MenuHabilitado(janela));
        TImagemBotao* imagem = janela.ImagemMenu(QStringLiteral("Image11"));
        QVERIFY(imagem->isEnabled());
        AoAbrirLogin login([&](TfrmLoginSincronizacaoWeb* tela) {
            QCOMPARE(tela->windowTitle(), QStringLiteral("Sincronização"));
            // The exchange cleared the mark of the failed exchange.
            ExecutaSQL(*ConexaoFazenda, QStringLiteral("UPDATE FAZENDA SET CDULTSINCRONIZACAOSEMSUCESSO = NULL"));
            ListaFazendas->GetFazenda(5)->SetUltimaSincronizacaoMalSucedida(0);
            tela->reject();
        });
        QTest::mouseClick(imagem, Qt::LeftButton);
        QCOMPARE(login.vezes, 1);
        QVERIFY(MenuHabilitado(janela));
    }
};

QTEST_MAIN(tst_LoginWebPrincipal)
#include "tst_LoginWebPrincipal.moc"
