// The animal search list under an entry field: what it lists for a typed text, packets of
// 20 rows fetched as the user moves down, the choice by Enter or double click.

#include "batches/editor/TfraPesqAnimais.h"
#include "support/FazendaTeste.h"

#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

// The database is filled once in initTestCase and the cases only search it, each through frames of
// its own. An animal added there may change the expected lists: the "12" and "2" searches expect
// four cows, and "z" expects the 45 numbered by Paginado.
class tst_TfraPesqAnimais : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;

    // The 45 cows of the packet test: "ZAA", "ZAB", ... (no digits, so they match no other case).
    static QString Paginado(int i)
    {
        // Counts from 1 with 26 numbers per middle letter: 1 gives ZAA, 26 gives ZAZ, 27 gives ZBA
        // and 45 gives ZBS. The text order thus follows i, which lets the packet case name the row
        // it expects.
        return QStringLiteral("Z") + QChar(u'A' + (i - 1) / 26) + QChar(u'A' + (i - 1) % 26);
    }

    // The numbers of the rows loaded so far, in the order listed; rows of packets not yet fetched
    // are not among them.
    QStringList Numeros(const TfraPesqAnimais& frame)
    {
        QStringList n;
        for (const TAnimalPesquisado& a : frame.Animais())
            n << a.Numero;
        return n;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        auto& b = *m_banco;
        // 5XA and 6XB are there to be left out: they would match "5%" and "6_" if those characters
        // worked as SQL wildcards.
        for (const char* numero : {"12", "112", "120", "A12", "7", "5%A", "5XA", "6_B", "6XB", "O'B", "Ávila"})
            b.Animal(QString::fromUtf8(numero), 1, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        // A bull and a written-off cow that contain "12" are never listed.
        b.Animal(QStringLiteral("T12"), 6, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        b.Animal(QStringLiteral("912"), 1, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                            {QStringLiteral("DTBAIXA"), QDate(2024, 1, 1)}});
        b.Animal(QStringLiteral("88"), 1, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                           {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("982000000000888")}});
        // Two full packets of 20 and a last one of 5.
        for (int i = 1; i <= 45; ++i)
            b.Animal(Paginado(i), 1, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
    }
    void cleanupTestCase() { m_banco.reset(); }

    void listaExatoPrimeiroDepoisContendo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<bool>("selecionado");
        // The search type travels through the data table as an int, which needs no metatype
        // registration, and is cast back when the search is made.
        const int numero = int(TEnumTipoBuscaAnimal::tpaBuscaPeloNumero);
        QTest::newRow("exato e contendo") << "12" << numero << QStringList{"12", "112", "120", "A12"} << true;
        // All four numbers contain "2" but none equals it, so rows are listed and none is
        // selected.
        QTest::newRow("só contendo") << "2" << numero << QStringList{"12", "112", "120", "A12"} << false;
        QTest::newRow("caixa e acento") << "avila" << numero << QStringList{QString::fromUtf8("Ávila")} << true;
        QTest::newRow("por cento literal") << "5%" << numero << QStringList{"5%A"} << false;
        QTest::newRow("sublinhado literal") << "6_" << numero << QStringList{"6_B"} << false;
        QTest::newRow("aspa simples") << "O'B" << numero << QStringList{"O'B"} << true;
        // A character that Latin-1 lacks must give an empty list, not the cows that match the "12"
        // before it. Blank text likewise lists nothing instead of the whole herd.
        QTest::newRow("fora do Latin-1") << QString::fromUtf8("12Ж") << numero << QStringList{} << false;
        QTest::newRow("em branco") << "   " << numero << QStringList{} << false;
        QTest::newRow("nenhum") << "xyz" << numero << QStringList{} << false;
        QTest::newRow("pela etiqueta") << "0888" << int(TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr) << QStringList{"88"}
                                       << false;
    }
    void listaExatoPrimeiroDepoisContendo()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(QStringList, esperados);
        QFETCH(bool, selecionado);
        TfraPesqAnimais frame(m_banco->C());
        frame.PesquisaAnimal(texto, TEnumTipoBuscaAnimal(tipo));
        QStringList obtidos = Numeros(frame);
        // The exact match comes first; the order of the others is the sortable number's.
        if (selecionado)
            QCOMPARE(obtidos.value(0), esperados.value(0));
        // Both lists are sorted because the table fixes which cows appear, not their order; the
        // exact match's first place was checked just above.
        std::sort(obtidos.begin(), obtidos.end());
        std::sort(esperados.begin(), esperados.end());
        QCOMPARE(obtidos, esperados);
        QCOMPARE(frame.AnimalAtual() != nullptr, selecionado);
        QCOMPARE(frame.Grid1->model()->rowCount(), esperados.size());
    }

    // Walks the packets from 20 to 40 to 45 rows. Twenty Downs end on row 20 because the first one
    // only selects row 1, and the next Down finds no loaded row and fetches. PageDown stops at the
    // last loaded row, 40, without fetching.
    void baixoNaUltimaLinhaBuscaOProximoPacote()
    {
        TfraPesqAnimais frame(m_banco->C());
        frame.resize(700, 300);
        frame.FrameShow();
        frame.PesquisaAnimal(QStringLiteral("z"), TEnumTipoBuscaAnimal::tpaBuscaPeloNumero);
        QCOMPARE(frame.QuantidadeLinhas(), 20);
        QVERIFY(!frame.AnimalAtual());
        // The first Down selects the first row; the one past the 20th fetches the next 20.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(frame.Grid1, Qt::Key_Down);
        QCOMPARE(frame.QuantidadeLinhas(), 20);
        QCOMPARE(frame.AnimalAtual()->Numero, Paginado(20));
        QTest::keyClick(frame.Grid1, Qt::Key_Down);
        QCOMPARE(frame.QuantidadeLinhas(), 40);
        QCOMPARE(frame.AnimalAtual()->Numero, Paginado(21));
        QTest::keyClick(frame.Grid1, Qt::Key_PageDown);
        QCOMPARE(frame.QuantidadeLinhas(), 40);
        QCOMPARE(frame.AnimalAtual()->Numero, Paginado(40));
        QTest::keyClick(frame.Grid1, Qt::Key_Down);
        QCOMPARE(frame.QuantidadeLinhas(), 45);
        QVERIFY(frame.Completo());
        QCOMPARE(frame.AnimalAtual()->Numero, Paginado(41));
    }

    // The window owns both frames and deletes them. The second FrameShow hides the first frame, so
    // the order of the two calls decides which stays visible.
    void enterOuDuploCliqueEscolhemEEscondem()
    {
        QWidget janela;
        auto* frame = new TfraPesqAnimais(m_banco->C(), &janela);
        auto* outro = new TfraPesqAnimais(m_banco->C(), &janela);
        frame->setGeometry(0, 0, 700, 300);
        janela.resize(800, 400);
        janela.show();
        outro->FrameShow();
        frame->FrameShow();
        QVERIFY(frame->isVisible());
        QVERIFY(!outro->isVisible()); // showing one hides the window's others
        QSignalSpy escolhido(frame, &TfraPesqAnimais::AnimalEscolhido);
        frame->PesquisaAnimal(QStringLiteral("12"), TEnumTipoBuscaAnimal::tpaBuscaPeloNumero);
        QTest::keyClick(frame->Grid1, Qt::Key_Down);
        QCOMPARE(frame->AnimalAtual()->Numero, QStringLiteral("112"));
        QTest::keyClick(frame->Grid1, Qt::Key_Return);
        QCOMPARE(escolhido.count(), 1);
        QVERIFY(!frame->isVisible());

        frame->FrameShow();
        frame->PesquisaAnimal(QStringLiteral("12"), TEnumTipoBuscaAnimal::tpaBuscaPeloNumero);
        // Pending layout work has to run first, or visualRect could give a position that the row
        // no longer has when the click arrives.
        QCoreApplication::processEvents();
        const QRect celula = frame->Grid1->visualRect(frame->Grid1->model()->index(3, 0));
        QTest::mouseClick(frame->Grid1->viewport(), Qt::LeftButton, {}, celula.center());
        // The count goes from 1 to 2 over the click and the double click together, so the choice
        // is reported once. Row index 3 is the fourth cow, A12, and she stays current after the
        // list is hidden.
        QTest::mouseDClick(frame->Grid1->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(escolhido.count(), 2);
        QCOMPARE(frame->AnimalAtual()->Numero, QStringLiteral("A12"));
        QVERIFY(!frame->isVisible());
    }
};

// Includes the generated .moc because the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_TfraPesqAnimais)
#include "tst_TfraPesqAnimais.moc"
