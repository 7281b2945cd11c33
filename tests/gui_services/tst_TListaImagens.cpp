/*
 * Checks the pictures and the style sheet that the screens draw with. Pictures are asked for by
 * index and size, and the tests compare their names, sizes and pixels, including those of pictures
 * drawn ahead by PreparaEmSegundoPlano against those drawn on demand by a second list. The style
 * sheet is judged by its effect: two equal group boxes are rendered and only the one with a style
 * name may look different.
 */
#include "gui/services/TListaImagens.h"

#include <QGroupBox>
#include <QStyle>
#include <QtTest>

class tst_TListaImagens : public QObject {
    Q_OBJECT
private slots:
    // Valid indices run from 0 to 107; 108 and -1 give an empty name instead of failing. Names can
    // repeat, as 50 and 51 show, so an index cannot be found back from its name.
    void nomesPelosIndicesOriginais_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("nome");
        QTest::newRow("0") << 0 << "Item 22";
        QTest::newRow("4") << 4 << "Busca_claro";
        QTest::newRow("5") << 5 << "Voltar_claro";
        QTest::newRow("17") << 17 << "fundo";
        QTest::newRow("50") << 50 << "Item 33";
        QTest::newRow("51") << 51 << "Item 33";
        QTest::newRow("80") << 80 << "ImagemBluetooth";
        QTest::newRow("99") << 99 << "ImagemBovitrakWeb";
        QTest::newRow("105") << 105 << "logoDesktop";
        QTest::newRow("107") << 107 << "Estoque";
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
        // Count is one past the last index, which is why Bitmap(108, ...) further down must give a
        // null picture.
        QCOMPARE(lista.Count(), 108);
        for (int i = 0; i < lista.Count(); ++i) {
            const QPixmap p = lista.Bitmap(i, 32, 32);
            QVERIFY2(!p.isNull(), qPrintable(TListaImagens::Nome(i)));
            QCOMPARE(p.size(), QSize(32, 32));
            const QImage imagem = p.toImage();
            // One pixel that is not fully transparent is enough; the flag ends both loops as soon
            // as it is found.
            bool desenhada = false;
            for (int y = 0; y < imagem.height() && !desenhada; ++y)
                for (int x = 0; x < imagem.width() && !desenhada; ++x)
                    desenhada = qAlpha(imagem.pixel(x, y)) > 0;
            QVERIFY2(desenhada, qPrintable(TListaImagens::Nome(i)));
        }
        QVERIFY(lista.Bitmap(108, 16, 16).isNull());
        QCOMPARE(lista.Bitmap(30, 270, 125).size(), QSize(270, 125));
        QVERIFY(!TListaFundo().Bitmap(TListaFundo::Quantidade - 1, QSize(576, 486)).isNull());
    }

    // Pictures drawn beforehand on another thread are the very pictures drawn when asked
    // for; the ones not prepared are drawn as usual.
    void preparadasSaoAsMesmas()
    {
        // Widths cycle through 40, 41 and 42, so a picture handed out for its neighbour would
        // differ in size and fail the comparison.
        QList<std::pair<int, QSize>> itens;
        for (int i = 0; i < TListaImagens::Quantidade; ++i)
            itens.append({i, QSize(40 + i % 3, 30)});
        // Index 17 is already in the list at 42 x 30 (17 % 3 is 2), so the two sizes of one
        // picture must be kept apart.
        itens.append({17, QSize(1024, 768)});
        TListaImagens preparada;
        preparada.PreparaEmSegundoPlano(itens);
        // A separate list that prepares nothing, so its pictures are drawn on demand and serve as
        // the reference.
        TListaImagens direta;
        for (const auto& [indice, tamanho] : itens)
            QVERIFY2(preparada.Bitmap(indice, tamanho).toImage() == direta.Bitmap(indice, tamanho).toImage(),
                     qPrintable(TListaImagens::Nome(indice)));
        // Index 5 was prepared at 42 x 30 only; asking for 20 x 20 must not return that picture.
        QCOMPARE(preparada.Bitmap(5, 20, 20).toImage(), direta.Bitmap(5, 20, 20).toImage());

        for (int cena = 0; cena < TListaFundo::Quantidade; ++cena) {
            TListaFundo fundo;
            fundo.PreparaEmSegundoPlano(cena, QSize(576, 486));
            QCOMPARE(fundo.Bitmap(cena, QSize(576, 486)).toImage(), TListaFundo().Bitmap(cena, QSize(576, 486)).toImage());
        }
        // Scene 0 is prepared but scene 1 is asked for, and at another size: work under way for
        // one scene must not leak into the answer for another.
        TListaFundo outra;
        outra.PreparaEmSegundoPlano(0, QSize(576, 486));
        QCOMPARE(outra.Bitmap(1, QSize(100, 80)).toImage(), TListaFundo().Bitmap(1, QSize(100, 80)).toImage());
    }

    void estiloNoRecurso()
    {
        const QString estilo = CarregaEstiloTelas();
        QVERIFY(estilo.contains(QLatin1String("StatusBar1")));
        QVERIFY(estilo.contains(QLatin1String("#005673")));
    }

    // Each step's group box style gives the group its own colours; a group whose style
    // name is taken away looks like any other group again.
    void estiloDosGruposDasEtapas_data()
    {
        QTest::addColumn<QString>("estilo");
        for (const char* nome : {"groupboxstylelote", "groupboxstyleanimal", "groupboxstylegeralinclusao",
                                 "groupboxstyleimplante", "groupboxstyleluteolise", "groupboxstyleestimulofinal",
                                 "groupboxstyleestimuloovulatorio", "groupboxstyleretirada", "groupboxstyleiatf",
                                 "groupboxstyleimplanteprecoce"})
            QTest::newRow(nome) << QString::fromLatin1(nome);
    }
    void estiloDosGruposDasEtapas()
    {
        QFETCH(QString, estilo);
        QWidget tela;
        tela.setStyleSheet(CarregaEstiloTelas());
        // Both boxes have the same title and size, so any difference between their images comes
        // from the style name alone.
        auto* comum = new QGroupBox(QStringLiteral("Etapa"), &tela);
        auto* etapa = new QGroupBox(QStringLiteral("Etapa"), &tela);
        etapa->setProperty("estiloGrupo", estilo);
        for (QGroupBox* g : {comum, etapa})
            g->setFixedSize(120, 60);
        // There is no layout, so the boxes are placed by hand: the first covers y 0 to 59 and the
        // second starts at 70, clear of it.
        etapa->move(0, 70);
        tela.resize(130, 140);
        tela.show();
        const auto imagem = [](QGroupBox* g) { return g->grab().toImage(); };
        const QImage semEstilo = imagem(comum);
        QVERIFY(imagem(etapa) != semEstilo);
        // The border's colour and the tint inside both change.
        const QImage comEstilo = imagem(etapa);
        // The point is halfway across the 120 x 60 box and below its title, so it reads the inside
        // tint; the comparison of whole images above would also pass on a changed border alone.
        QVERIFY(comEstilo.pixel(60, 40) != semEstilo.pixel(60, 40));
        etapa->setProperty("estiloGrupo", QString());
        // Qt does not match style sheet selectors again when a dynamic property changes. Without
        // unpolish and polish the group would keep the colours of the name just taken away.
        etapa->style()->unpolish(etapa);
        etapa->style()->polish(etapa);
        QCOMPARE(imagem(etapa), semEstilo);
    }
};

QTEST_MAIN(tst_TListaImagens)
#include "tst_TListaImagens.moc"
