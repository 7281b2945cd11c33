/*
 * Exercises the serial port object against a pseudo-terminal, so bytes written to one end arrive
 * at the port as if a reader had sent them. Each test sets the device name and line settings first
 * and then calls Open, because success is judged through Active rather than an exception. Received
 * text is collected by a polling helper, since delivery depends on the event loop. The last test
 * covers the configuration shared through the global port and copied to a second one.
 */
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "support/ParPseudoTerminal.h"

#include <QSignalSpy>
#include <QtTest>


class tst_TComunicaComPortaSerial : public QObject {
    Q_OBJECT

    // Waits until the port has delivered `quantos` identifications.
    static QStringList AguardaIdentificacoes(TComunicaComPortaSerial& porta, int quantos)
    {
        // May return more than asked, because each pass takes everything already complete, or
        // fewer once five seconds have gone by; the caller's comparison then fails instead of
        // hanging.
        QStringList lidas;
        QElapsedTimer tempo;
        tempo.start();
        while (lidas.size() < quantos && tempo.elapsed() < 5000) {
            QSignalSpy sinal(&porta, &TComunicaComPortaSerial::DadosRecebidos);
            // Waiting is skipped when bytes are already there, as their signal may have fired
            // before this spy existed and the wait would then burn its 500 ms.
            if (porta.BytesAguardando() == 0)
                sinal.wait(500);
            lidas << porta.LeIdentificacoes();
        }
        return lidas;
    }

private slots:
    void leEtiquetasDoDispositivo()
    {
        ParPseudoTerminal pty;
        QVERIFY(pty.Valido());
        TComunicaComPortaSerial porta;
        porta.SetDeviceName(pty.Dispositivo());
        porta.SetBaudRate(9600);
        porta.SetDataBits(bdOito);
        porta.SetParity(ptNenhuma);
        porta.SetStopBits(bpUm);
        porta.Open();
        QVERIFY2(porta.Active(), qPrintable(porta.UltimoErro()));

        QVERIFY(pty.Envia("982000123456789\r"));
        QCOMPARE(AguardaIdentificacoes(porta, 1), QStringList{"982000123456789"});

        // A tag split over two writes, then two tags in one write with a blank line.
        QVERIFY(pty.Envia(" 9820001"));
        // Runs the event loop between the writes so that the port can take in the first piece
        // alone; without it both could arrive as a single read.
        QTest::qWait(50);
        // The first part ends the tag begun above (9820001 + 11111111), the empty line yields
        // nothing, and the trailing 98 stays waiting until 2000333333333 completes it as
        // 982000333333333.
        QVERIFY(pty.Envia("11111111 \r\r982000222222222\r98"));
        QCOMPARE(AguardaIdentificacoes(porta, 2), (QStringList{"982000111111111", "982000222222222"}));
        QVERIFY(pty.Envia("2000333333333\r"));
        QCOMPARE(AguardaIdentificacoes(porta, 1), QStringList{"982000333333333"});

        // Opening again closes and reopens it.
        porta.Open();
        QVERIFY(porta.Active());
        porta.Close();
        QVERIFY(!porta.Active());
    }

    // A name without a directory gains the /dev/ prefix, one that has it is left unchanged, and an
    // empty name stays empty instead of becoming /dev/.
    void dispositivoAusenteOuVazio_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("nomeDepois");
        QTest::newRow("vazio") << "" << "";
        QTest::newRow("sem prefixo") << "ttyBovitrakAusente" << "/dev/ttyBovitrakAusente";
        QTest::newRow("com prefixo") << "/dev/ttyBovitrakAusente" << "/dev/ttyBovitrakAusente";
    }
    void dispositivoAusenteOuVazio()
    {
        QFETCH(QString, nome);
        QFETCH(QString, nomeDepois);
        TComunicaComPortaSerial porta;
        porta.SetDeviceName(nome);
        porta.Open(); // never throws
        QVERIFY(!porta.Active());
        QCOMPARE(porta.DeviceName(), nomeDepois);
        QVERIFY(porta.LeIdentificacoes().isEmpty());
        QVERIFY(porta.LeTexto().isEmpty());
    }

    void copiaConfiguracaoReabrePortaAberta()
    {
        ParPseudoTerminal pty;
        QVERIFY(pty.Valido());
        PortaSerial = new TComunicaComPortaSerial;
        PortaSerial->SetDeviceName(pty.Dispositivo());
        PortaSerial->SetBaudRate(19200);
        PortaSerial->SetDataBits(bdSete);
        PortaSerial->SetStopBits(bpDois);
        PortaSerial->SetParity(ptPar);

        TComunicaComPortaSerial* daTela = nullptr;
        // A null pointer makes the function create the port and hand it over; the caller owns it,
        // hence the unique_ptr below.
        CopiaConfiguracaoPortaSerial(daTela);
        QVERIFY(daTela);
        std::unique_ptr<TComunicaComPortaSerial> dono(daTela);
        QCOMPARE(daTela->DeviceName(), pty.Dispositivo());
        QCOMPARE(daTela->BaudRate(), 19200);
        QCOMPARE(daTela->DataBits(), bdSete);
        QCOMPARE(daTela->StopBits(), bpDois);
        QCOMPARE(daTela->Parity(), ptPar);
        QVERIFY(!daTela->Active()); // a new copy is not opened

        daTela->Open();
        QVERIFY(daTela->Active());
        PortaSerial->SetBaudRate(4800);
        // A second pointer to the same port shows whether the call keeps the object it is given or
        // puts another in its place.
        TComunicaComPortaSerial* mesma = daTela;
        CopiaConfiguracaoPortaSerial(mesma);
        QCOMPARE(mesma, daTela);
        QCOMPARE(daTela->BaudRate(), 4800);
        QVERIFY(daTela->Active()); // an open port is opened again
        LiberaPortaSerial();
    }
};

QTEST_MAIN(tst_TComunicaComPortaSerial)
#include "tst_TComunicaComPortaSerial.moc"
