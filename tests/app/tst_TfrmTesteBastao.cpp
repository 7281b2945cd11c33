// The reader test screen on a pseudo-terminal pair: every byte the reader sends is shown.
#include "core/inicio/TComunicaComPortaSerial.h"
#include "app/TfrmTesteBastao.h"
#include "support/ParPseudoTerminal.h"

#include <QPlainTextEdit>
#include <QtTest>

class tst_TfrmTesteBastao : public QObject {
    Q_OBJECT

private slots:
    void telaDeTesteMostraCadaByte()
    {
        ParPseudoTerminal pty;
        QVERIFY(pty.Valido());
        TComunicaComPortaSerial porta;
        porta.SetDeviceName(pty.Dispositivo());
        porta.Open();
        QVERIFY(porta.Active());

        TfrmTesteBastao tela;
        tela.DefinePorta(&porta);
        tela.show();
        QVERIFY(pty.Envia("AB12\r"));
        QTRY_COMPARE_WITH_TIMEOUT(tela.memTesteBluetoothPortaCOM->toPlainText().size(), 5, 5000);
        const QString mostrado = tela.memTesteBluetoothPortaCOM->document()->toRawText();
        QVERIFY(mostrado.startsWith(QLatin1String("AB12")));
        QCOMPARE(mostrado.size(), 5); // the carriage return is shown too

        // Once closed, the screen no longer receives what arrives.
        tela.reject();
        QVERIFY(pty.Envia("CD\r"));
        QTest::qWait(200);
        QCOMPARE(tela.memTesteBluetoothPortaCOM->toPlainText().size(), 5);
        QVERIFY(porta.BytesAguardando() > 0);
    }
};

QTEST_MAIN(tst_TfrmTesteBastao)
#include "tst_TfrmTesteBastao.moc"
