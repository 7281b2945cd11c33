// The main menu's pictures of the registered screens: enabled once a farm is open, each
// opening its screen (the animal register in the mode of its picture, cleared after).
#include "app/RegistroTelasPrograma.h"
#include "app/TfrmPrincipal.h"
#include "gui/controls/TImagemBotao.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/InstalacaoTelasTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

// Each row names a picture, the class of the screen it must open and, for some, the window title.
// The test builds farm 12 and the main window, clicks the picture, and a queued timer reads class
// and title from the active modal widget before closing it. The checks run after the click
// returns, so they also cover the state that the closed screen leaves behind.
class tst_MenuTelas : public QObject {
    Q_OBJECT
private slots:
    void figurasAbremAsTelas_data()
    {
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titulo");  // empty: not checked
        // This row and the next open the same class, so only the title tells the two modes apart.
        QTest::newRow("matrizes") << "Image6" << "TfrmCadastroAnimal" << "Matrizes";
        QTest::newRow("reprodutores") << "Image7" << "TfrmCadastroAnimal" << "Reprodutores";
        QTest::newRow("modelos") << "Image16" << "TfrmModeloManejo" << "Cadastro de modelo de manejo";
        QTest::newRow("ia convencional") << "imgIaConvencional" << "TfrmIAConvencional" << "IA Convencional";
        QTest::newRow("manejos por matriz") << "imgIATFsPorMatriz" << "TfrmIATFIndividual" << "Manejos por matriz";
        QTest::newRow("pessoas") << "Image8" << "TfrmCadastroPessoa" << QString();
        QTest::newRow("entrada de estoque") << "Image24" << "TfrmCadastroEntradasEstoque" << QString();
        QTest::newRow("composições") << "Image5" << "TfrmComposicaoRacial" << QString();
        QTest::newRow("partidas") << "Image15" << "TfrmCadastroPartidaSemen" << QString();
        QTest::newRow("setor") << "Image14" << "TfrmCadastroSetor" << QString();
        QTest::newRow("parâmetros") << "Image10" << "TfrmConfiguracoes" << QString();
        QTest::newRow("backup") << "Image17" << "TfrmBackupFazenda" << QString();
        QTest::newRow("sincronização") << "Image11" << "TfrmLoginSincronizacaoWeb" << "Sincronização";
        QTest::newRow("resumo DGs") << "Image9" << "TfrmFiltroRelatorioDGs" << "Resumo DGs";
        QTest::newRow("resumo atividades") << "Image4" << "TfrmFiltroResumoAtividades" << "Resumo de atividades";
    }
    void figurasAbremAsTelas()
    {
        QFETCH(QString, figura);
        QFETCH(QString, classe);
        QFETCH(QString, titulo);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        TImagemBotao* imagem = janela.ImagemMenu(figura);
        QVERIFY(imagem);
        QVERIFY(imagem->isEnabled());
        QString aberta, tituloVisto;
        // Has to be queued first, since the click does not return while the modal screen is open.
        // With no screen up, both texts stay empty and the class comparison fails.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* tela = QApplication::activeModalWidget()) {
                // The class name comes from the meta-object, so it is that of the nearest class
                // declaring Q_OBJECT, whatever object name the screen carries.
                aberta = QString::fromLatin1(tela->metaObject()->className());
                tituloVisto = tela->windowTitle();
                if (auto* dialogo = qobject_cast<QDialog*>(tela))
                    dialogo->done(QDialog::Rejected);
            }
        });
        emit imagem->clicked();
        QCOMPARE(aberta, classe);
        if (!titulo.isEmpty())
            QCOMPARE(tituloVisto, titulo);
        // Checked for every row, not just the two animal ones: after any screen closes, the global
        // mode must be back at -1, or the next opening could start in a stale mode.
        QCOMPARE(TipoCadastroAnimal, -1);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('\n')));
    }
};

QTEST_MAIN(tst_MenuTelas)
#include "tst_MenuTelas.moc"
