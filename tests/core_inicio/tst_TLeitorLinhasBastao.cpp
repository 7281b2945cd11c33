/*
 * Checks how a line reader turns arbitrary chunks of bytes into identifications. A carriage return
 * ends a line; each call to Adiciona returns the lines that its chunk completed, and the
 * unfinished tail is kept for the next call. State therefore lives in the reader between calls, so
 * the chunks must be fed in order to one instance.
 */
#include "core/inicio/TLeitorLinhasBastao.h"

#include <QtTest>

class tst_TLeitorLinhasBastao : public QObject {
    Q_OBJECT
private slots:
    // Each case: the reads in order (separated by '|'), the identifications delivered
    // after all of them and what stays waiting for its carriage return.
    void leituras_data()
    {
        QTest::addColumn<QStringList>("leituras");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QByteArray>("pendente");

        QTest::newRow("uma etiqueta") << QStringList{"982000123456789\r"} << QStringList{"982000123456789"}
                                      << QByteArray();
        QTest::newRow("partida em duas leituras") << QStringList{"98200012", "3456789\r"}
                                                  << QStringList{"982000123456789"} << QByteArray();
        // The return alone is enough to release text that was held from the earlier read.
        QTest::newRow("cr sozinho na segunda leitura") << QStringList{"982000123456789", "\r"}
                                                       << QStringList{"982000123456789"} << QByteArray();
        QTest::newRow("duas etiquetas numa leitura") << QStringList{"111\r222\r"} << QStringList{"111", "222"}
                                                     << QByteArray();
        QTest::newRow("cauda incompleta guardada") << QStringList{"111\r22"} << QStringList{"111"}
                                                   << QByteArray("22");
        // Both the empty line and the one with three spaces are dropped, so neither shows up as an
        // empty identification.
        QTest::newRow("linha em branco") << QStringList{"\r   \r333\r"} << QStringList{"333"} << QByteArray();
        // The line feed after the first return belongs to the start of the next line, which is why
        // trimming must cover control characters at both ends: "\n555\x02" gives 555.
        QTest::newRow("espacos e controles aparados") << QStringList{"  444 \t\r\n555\x02\r"}
                                                      << QStringList{"444", "555"} << QByteArray();
        QTest::newRow("lf antes da proxima") << QStringList{"666\r", "\n777\r"} << QStringList{"666", "777"}
                                             << QByteArray();
        QTest::newRow("sem cr nada sai") << QStringList{"888"} << QStringList{} << QByteArray("888");
        QTest::newRow("utf8") << QStringList{QString::fromUtf8("Vaca n\u00BA 1\r")}
                              << QStringList{QString::fromUtf8("Vaca n\u00BA 1")} << QByteArray();
    }
    void leituras()
    {
        QFETCH(QStringList, leituras);
        QFETCH(QStringList, esperadas);
        QFETCH(QByteArray, pendente);
        TLeitorLinhasBastao leitor;
        QStringList obtidas;
        // Results of all reads are joined, so the comparison checks content and order but not
        // which read delivered each identification.
        for (const QString& leitura : leituras)
            obtidas << leitor.Adiciona(leitura.toUtf8());
        QCOMPARE(obtidas, esperadas);
        QCOMPARE(leitor.Pendente(), pendente);
    }

    void caracterMultibytePartido()
    {
        // A two-byte UTF-8 letter split between two reads is decoded whole.
        const QByteArray texto = QString::fromUtf8("Jo\u00E3o\r").toUtf8();
        // "Jo" takes indexes 0 and 1 and the lead byte sits at 2, so meio is 3: the first read
        // ends with 0xC3 and the second starts with its continuation byte. Decoding each read
        // separately would spoil the letter.
        const qsizetype meio = texto.indexOf('\xC3') + 1;
        TLeitorLinhasBastao leitor;
        QVERIFY(leitor.Adiciona(texto.left(meio)).isEmpty());
        QCOMPARE(leitor.Adiciona(texto.mid(meio)), QStringList{QString::fromUtf8("Jo\u00E3o")});
    }
};

// No application object is created; the reader is called directly and needs no event loop.
QTEST_APPLESS_MAIN(tst_TLeitorLinhasBastao)
#include "tst_TLeitorLinhasBastao.moc"
