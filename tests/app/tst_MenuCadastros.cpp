// The registers of persons, stock entries, breed compositions, semen batches and
// sectors are offered by their pictures of the main menu, and each picture opens its
// register on the open farm.
#include "app/RegistroTelasPrograma.h"
#include "app/TfrmPrincipal.h"
#include "core/forms/TImagemBotao.h"
#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

// Runs one case per picture: a fresh installation with farm 12 is prepared, the screens are
// registered, the main window is built and the picture's click is emitted. A timer queued
// beforehand notes the object name of the modal dialog and rejects it, and the test then compares
// that name with the row's.
class tst_MenuCadastros : public QObject {
    Q_OBJECT
private slots:
    void imagensAbremOsCadastros_data()
    {
        QTest::addColumn<QString>("imagem");
        QTest::addColumn<QString>("tela");
        QTest::newRow("pessoas") << "Image8" << "frmCadastroPessoa";
        QTest::newRow("entrada de estoque") << "Image24" << "frmCadastroEntradasEstoque";
        QTest::newRow("composições") << "Image5" << "frmComposicaoRacial";
        QTest::newRow("partidas") << "Image15" << "frmCadastroPartidaSemen";
        QTest::newRow("setor") << "Image14" << "frmCadastroSetor";
    }
    void imagensAbremOsCadastros()
    {
        QFETCH(QString, imagem);
        QFETCH(QString, tela);
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraTelasDoPrograma();
        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        TImagemBotao* figura = janela.ImagemMenu(imagem);
        QVERIFY(figura);
        QVERIFY(figura->isEnabled());
        QString aberta;
        // Queued before the click because the dialog runs its own event loop inside emit: the
        // timer fires in that loop and closes the dialog, which lets emit return. If no modal
        // dialog is up, aberta stays empty and the comparison below fails.
        QTimer::singleShot(0, this, [&aberta] {
            if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                aberta = dialogo->objectName();
                dialogo->reject();
            }
        });
        emit figura->clicked();
        QCOMPARE(aberta, tela);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('\n')));
    }
};

QTEST_MAIN(tst_MenuCadastros)
#include "tst_MenuCadastros.moc"
