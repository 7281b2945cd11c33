/*
 * Checks the image list through its static names, its drawings and the style text kept in the
 * resource. Names are looked up by index without building a list, while drawings need an instance
 * and are asked for at a given size. The tests share no state, so each slot can run alone.
 */
#include "core/forms/TListaImagens.h"

#include <QtTest>

class tst_TListaImagens : public QObject {
    Q_OBJECT
private slots:
    void nomesPelosIndicesOriginais_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("nome");
        QTest::newRow("0") << 0 << "Item 22";
        QTest::newRow("4") << 4 << "Busca_claro";
        QTest::newRow("5") << 5 << "Voltar_claro";
        QTest::newRow("17") << 17 << "fundo";
        QTest::newRow("50") << 50 << "Item 33";
        // Indices 50 and 51 share one name, so a name does not identify an image; the index does.
        QTest::newRow("51") << 51 << "Item 33";
        QTest::newRow("80") << 80 << "ImagemBluetooth";
        QTest::newRow("99") << 99 << "ImagemBovitrakWeb";
        QTest::newRow("105") << 105 << "logoDesktop";
        QTest::newRow("107") << 107 << "Estoque";
        // Valid indices run from 0 to 107, so 108 is the first past the end; there, as at -1, an
        // empty name is expected.
        QTest::newRow("fora") << 108 << "";
        QTest::newRow("negativo") << -1 << "";
    }
    void nomesPelosIndicesOriginais()
    {
        QFETCH(int, indice);
        QFETCH(QString, nome);
        QCOMPARE(TListaImagens::Nome(indice), nome);
    }

    void todaImagemTemDesenho()
    {
        // Every item is drawn at the size asked for, and is not blank (an icon missing
        // from the resource would leave it transparent).
        TListaImagens lista;
        QCOMPARE(lista.Count(), 108);
        for (int i = 0; i < lista.Count(); ++i) {
            const QPixmap p = lista.Bitmap(i, 32, 32);
            QVERIFY2(!p.isNull(), qPrintable(TListaImagens::Nome(i)));
            QCOMPARE(p.size(), QSize(32, 32));
            const QImage imagem = p.toImage();
            bool desenhada = false;
            // The scan stops at the first pixel with alpha above 0, so one visible pixel is
            // enough.
            for (int y = 0; y < imagem.height() && !desenhada; ++y)
                for (int x = 0; x < imagem.width() && !desenhada; ++x)
                    desenhada = qAlpha(imagem.pixel(x, y)) > 0;
            QVERIFY2(desenhada, qPrintable(TListaImagens::Nome(i)));
        }
        QVERIFY(lista.Bitmap(108, 16, 16).isNull());
        // A size that is not square must come back exactly as asked, not fitted to a square.
        QCOMPARE(lista.Bitmap(30, 270, 125).size(), QSize(270, 125));
        QVERIFY(!TListaFundo().Bitmap(TListaFundo::Quantidade - 1, QSize(576, 486)).isNull());
    }

    void estiloNoRecurso()
    {
        const QString estilo = CarregaEstiloTelas();
        QVERIFY(estilo.contains(QLatin1String("StatusBar1")));
        QVERIFY(estilo.contains(QLatin1String("#005673")));
    }
};

QTEST_MAIN(tst_TListaImagens)
#include "tst_TListaImagens.moc"
