/*
 * Checks the farm selection screen against a small list of farms held in the global ListaFazendas.
 * That list is rebuilt before each test and discarded after it, so a screen must be created inside
 * the test, once the list exists. Filters are typed into the real fields and the outcome is read
 * from the grid's model, while the choice itself is read from what AbreSelecao() returns.
 */
#include "core/dominio/TListaFazendas.h"
#include "app/TfrmSelecaoFazenda.h"
#include "core/dataset/ModeloConjuntoDados.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

class tst_TfrmSelecaoFazenda : public QObject {
    Q_OBJECT

    static void Adiciona(int numero, const QString& nome, const QString& dono)
    {
        TFazenda f;
        // Code and number are given the same value, so the number filter and the returned farm
        // code can be compared with the same figures.
        f.inCdfazenda = numero;
        f.inNumero = numero;
        f.stNome = nome;
        f.stProprietario = dono;
        ListaFazendas->Insere(f);
    }

    static QList<int> Visiveis(const TfrmSelecaoFazenda& tela)
    {
        QList<int> codigos;
        // Rows are read in display order, so comparing the result checks the order as well as the
        // selection.
        for (int i = 0; i < tela.modeloFazendas->rowCount(); ++i)
            codigos << tela.CodigoDaLinha(i);
        return codigos;
    }

private slots:
    void init()
    {
        ListaFazendas = new TListaFazendas;
        Adiciona(12, QStringLiteral("Boa Vista"), QStringLiteral("José Antônio"));
        Adiciona(3, QStringLiteral("São Bento"), QStringLiteral("Maria"));
        Adiciona(112, QStringLiteral("Santa Rita"), QStringLiteral("João"));
        Adiciona(120, QStringLiteral("Água Limpa"), QStringLiteral("Maria José"));
    }
    void cleanup() { DescartaListaFazendas(); }

    void listaEFiltros_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("proprietario");
        QTest::addColumn<QList<int>>("visiveis");
        // Unfiltered farms keep the order in which they were inserted, not numeric or alphabetical
        // order.
        QTest::newRow("sem filtro") << "" << "" << "" << QList<int>{12, 3, 112, 120};
        QTest::newRow("sao sem acento") << "sao" << "" << "" << QList<int>{3};
        QTest::newRow("agua") << "AGUA" << "" << "" << QList<int>{120};
        // The number filter matches anywhere in the number: "12" is found in 12, 112 and 120, but
        // not in 3.
        QTest::newRow("numero 12") << "" << "12" << "" << QList<int>{12, 112, 120};
        QTest::newRow("dono com acento") << "" << "" << "jose" << QList<int>{12, 120};
        // Filters are combined: "12" leaves 12, 112 and 120, and "maria" keeps only 120, owned by
        // Maria José. Farm 3, owned by Maria, fails the number.
        QTest::newRow("dois filtros") << "" << "12" << "maria" << QList<int>{120};
        QTest::newRow("nada") << "xyz" << "" << "" << QList<int>{};
    }
    void listaEFiltros()
    {
        QFETCH(QString, nome);
        QFETCH(QString, numero);
        QFETCH(QString, proprietario);
        QFETCH(QList<int>, visiveis);
        TfrmSelecaoFazenda tela;
        tela.show();
        tela.edtNome->setText(nome);
        tela.edtNumero->setText(numero);
        tela.edtProprietario->setText(proprietario);
        QCOMPARE(Visiveis(tela), visiveis);
        // Filtering alone chooses nothing, even when a single row is left.
        QCOMPARE(tela.CodFazenda, -1);
    }

    void enterNaGradeEscolhe()
    {
        TfrmSelecaoFazenda tela;
        // AbreSelecao() does not return until the screen closes, so the keystrokes are queued
        // first and run from its event loop.
        QTimer::singleShot(0, &tela, [&tela] {
            tela.edtNome->setText(QStringLiteral("santa"));
            tela.Grid1->setFocus();
            // Row 0 counts within the filtered rows. It is farm 112 here, whereas in the
            // unfiltered list it would be 12, so a mix-up of the two would show.
            tela.Grid1->setCurrentIndex(tela.modeloFazendas->index(0, 1));
            QTest::keyClick(tela.Grid1, Qt::Key_Return);
        });
        QCOMPARE(tela.AbreSelecao(), 112);
    }

    void escapeNaoEscolhe()
    {
        TfrmSelecaoFazenda tela;
        QTimer::singleShot(0, &tela, [&tela] {
            // A row is made current first, so -1 proves that Escape discards it rather than that
            // nothing was selected.
            tela.Grid1->setCurrentIndex(tela.modeloFazendas->index(0, 1));
            QTest::keyClick(tela.edtNome, Qt::Key_Escape);
        });
        QCOMPARE(tela.AbreSelecao(), -1);
    }

    void normalizacao()
    {
        // Letters become upper case without accents, one for one, and spaces stay; "ç" gives "C"
        // and "ü" gives "U".
        QCOMPARE(TfrmSelecaoFazenda::NormalizaTexto(QStringLiteral("São João àâêôûãõáéíóúçü")),
                 QStringLiteral("SAO JOAO AAEOUAOAEIOUCU"));
    }
};

QTEST_MAIN(tst_TfrmSelecaoFazenda)
#include "tst_TfrmSelecaoFazenda.moc"
