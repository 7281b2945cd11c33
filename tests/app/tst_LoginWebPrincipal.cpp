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
#include "websync/TfrmSincronizarDadosWeb.h"
#include "websync/regras/TSincronizacaoWeb.h"
#include "support/ScriptDoBanco.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/ManutencaoBanco.h"
#include "gui/controls/TComboBoxDigitavel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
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

    // A new installation gets its first farm from the web: the login opens by itself, the
    // user logs in and exchanges the farm, the farm's database is built from the web's
    // script, and the main window, once the login closes, lists the farm, makes it current
    // with its change-log triggers, and the report logo is in place.
    void primeiraFazendaPelaSincronizacao()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        TServicoWebSimulado web;
        QVERIFY(web.Inicia());
        TSincronizacaoWeb::DefineIntervaloConsultaTeste(20);
        instalacao.Prepara(0);
        {
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET HOST = :H"), {{QStringLiteral("H"), web.Endereco()}});
        }
        // The farm as the web holds it.
        PastaDadosTemporaria naWeb;
        {
            auto fazenda = BancosTeste::CriaBanco(naWeb, eibBancoFazenda, VersaoAtualBanco, QStringLiteral("BOVITRAK_5.FDB"));
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (1, 'Ana', 1)"));
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE FAZENDA SET CDFAZENDA = 5, NOME = 'Paraíso', CDPROPRIETARIO = 1"));
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDA = 5"));
            web.script = TextoScript(ScriptDoBanco(*fazenda));
        }
        web.fazendas = {{5, QStringLiteral("Paraíso"), 1, QStringLiteral("Ana")}};
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);

        int sincronizacoes = 0;
        QTimer roteiro;
        roteiro.setInterval(20);
        QObject::connect(&roteiro, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* tela = qobject_cast<TfrmSincronizarDadosWeb*>(w); tela && tela->isVisible() && !sincronizacoes) {
                    ++sincronizacoes;
                    QTRY_VERIFY(tela->XMLRetorno().has_value());
                    tela->cbFazenda->setFocus();
                    QTest::keyClicks(tela->cbFazenda, QStringLiteral("Para"));
                    mensagens.RespondeMensagem(TBotaoMensagem::Sim);
                    QTest::mouseClick(tela->btnSincronizar, Qt::LeftButton);
                    QTRY_VERIFY_WITH_TIMEOUT(!tela->Sincronizacao()->Sincronizando(), 60000);
                    QTest::mouseClick(tela->btnVoltar, Qt::LeftButton);
                    return;
                }
                if (auto* login = qobject_cast<TfrmLoginSincronizacaoWeb*>(w);
                    login && login->isVisible() && !login->Entrando() && !sincronizacoes
                    && login->findChild<QLineEdit*>("edtUsuario")->text().isEmpty()) {
                    QTest::keyClicks(login->findChild<QLineEdit*>("edtUsuario"), QStringLiteral("ana@fazenda.com.br"));
                    QTest::keyClicks(login->findChild<QLineEdit*>("edtSenha"), QStringLiteral("segredo"));
                    QTest::mouseClick(login->findChild<QPushButton*>("btnEntrar"), Qt::LeftButton);
                    return;
                }
            }
        });
        roteiro.start();
        janela.show();
        QTRY_COMPARE_WITH_TIMEOUT(janela.lblFazenda->text(), QStringLiteral("Paraíso (Ana)"), 90000);
        roteiro.stop();
        TSincronizacaoWeb::DefineIntervaloConsultaTeste(0);

        QCOMPARE(sincronizacoes, 1);
        QVERIFY(mensagens.Textos().contains(RetornaMensagem(QStringLiteral("MSG149"))));
        QVERIFY(MenuHabilitado(janela));
        QVERIFY(ListaFazendas && ListaFazendas->FazendaAtiva());
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 5);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(QFileInfo(ConexaoFazenda->Banco()).fileName().toUpper(), QStringLiteral("BOVITRAK_5.FDB"));
        QVERIFY(TriggersLogAtuais(*ConexaoFazenda));
        QCOMPARE(ConsultaValor(*ConexaoGeral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL")).toInt(), 5);
        QVERIFY(QFileInfo::exists(QDir(RetornaDiretorioImagens()).filePath(QStringLiteral("logo_relatorio_5.jpg"))));
        QCOMPARE(web.DaAcao(QStringLiteral("alteraSituacao")).size(), 1);
        QCOMPARE(web.DaAcao(QStringLiteral("alteraSituacao")).constFirst().Parametro(QStringLiteral("situacaoSincronizacao")),
                 QStringLiteral("CONCLUIDA"));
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
