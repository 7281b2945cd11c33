// The main menu's pictures of the animal, model and insemination registers: enabled once
// the screens are registered and a farm is open, each opening its screen in its mode.

#include "app/RegistroTelasPrograma.h"
#include "app/TfrmPrincipal.h"
#include "cadastros2/TfrmCadastroAnimal.h"
#include "cadastros2/TfrmIAConvencional.h"
#include "cadastros2/TfrmModeloManejo.h"
#include "core/forms/TImagemBotao.h"
#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

// Every row prepares its own installation, farm and main window, so a screen opened by one picture
// leaves no window behind for the next.
class tst_MenuCadastros2 : public QObject {
    Q_OBJECT
private slots:
    // Two pictures open the same class, and the title tells their modes apart. An empty title
    // means that the title is not compared.
    void figurasAbremAsTelas_data()
    {
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("matrizes") << "Image6" << "TfrmCadastroAnimal" << "Matrizes";
        QTest::newRow("reprodutores") << "Image7" << "TfrmCadastroAnimal" << "Reprodutores";
        QTest::newRow("modelos") << "Image16" << "TfrmModeloManejo" << "Cadastro de modelo de manejo";
        QTest::newRow("ia convencional") << "imgIaConvencional" << "TfrmIAConvencional" << "IA Convencional";
        QTest::newRow("parametros") << "Image10" << "TfrmConfiguracoes" << QString();
        QTest::newRow("backup") << "Image17" << "TfrmBackupFazenda" << QString();
    }
    void figurasAbremAsTelas()
    {
        QFETCH(QString, figura);
        QFETCH(QString, classe);
        QFETCH(QString, titulo);
        // Declared before the window, so the installation and the message service are destroyed
        // after it.
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);
        TImagemBotao* imagem = janela.ImagemMenu(figura);
        QVERIFY(imagem);
        QVERIFY(imagem->isEnabled());
        QString aberta, tituloVisto;
        // Queued before the click because a modal screen holds clicked() until it closes. The
        // timer fires inside the screen's own event loop, notes its class and title and rejects
        // it. If no modal screen opened, the class stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* tela = QApplication::activeModalWidget()) {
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
        // The mode of the animal register is a global; it must be back at -1 once the screen has
        // closed, for the other registers as well.
        QCOMPARE(TipoCadastroAnimal, -1);
    }
};

QTEST_MAIN(tst_MenuCadastros2)
#include "tst_MenuCadastros2.moc"
