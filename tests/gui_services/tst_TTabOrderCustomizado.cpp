/*
 * Exercises a custom focus sequence built from pairs of controls. GetProximoCampo and
 * GetCampoAnterior only look up the pairs, while the Focavel variants walk on past controls that
 * cannot take focus. The object also watches the keys of the controls given to it and passes them
 * to two handlers, for release and for press in that order, and a press handler can move the focus
 * through FocaProximoCampo.
 */
#include "gui/services/TTabOrderCustomizado.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class tst_TTabOrderCustomizado : public QObject {
    Q_OBJECT
private slots:
    void parDeDuasVias();
    void parDeUmaVia();
    void semSegundoControle();
    void pulaDesabilitadosEOcultos();
    void ciclosTerminam();
    void teclasChegamAosManipuladores();
    void controleDestruidoSaiDaSequencia();
};

void tst_TTabOrderCustomizado::parDeDuasVias()
{
    // Plain widgets that are never shown will do here, because the lookup of pairs does not ask
    // whether a control can take focus.
    QWidget a, b, c;
    TTabOrderCustomizado ordem(nullptr, nullptr);
    ordem.AddOrdem(&a, &b);
    ordem.AddOrdem(&b, &c);
    QCOMPARE(ordem.GetProximoCampo(&a), &b);
    QCOMPARE(ordem.GetProximoCampo(&b), &c);
    QCOMPARE(ordem.GetCampoAnterior(&c), &b);
    QCOMPARE(ordem.GetCampoAnterior(&b), &a);
    QVERIFY(!ordem.GetProximoCampo(&c));
    QVERIFY(!ordem.GetCampoAnterior(&a));

    // A new pair for a control replaces the old one.
    ordem.AddOrdem(&a, &c);
    QCOMPARE(ordem.GetProximoCampo(&a), &c);
}

void tst_TTabOrderCustomizado::parDeUmaVia()
{
    QWidget a, b;
    TTabOrderCustomizado ordem(nullptr, nullptr);
    // With the third argument true the pair is followed forwards only, so b has no previous
    // control.
    ordem.AddOrdem(&a, &b, true);
    QCOMPARE(ordem.GetProximoCampo(&a), &b);
    QVERIFY(!ordem.GetCampoAnterior(&b));
    QVERIFY(!ordem.CampoAnteriorFocavel(&b));
}

void tst_TTabOrderCustomizado::semSegundoControle()
{
    QLineEdit a;
    int teclas = 0;
    TTabOrderCustomizado ordem(nullptr, [&](QWidget*, QKeyEvent*) { ++teclas; return false; });
    // A control without a successor is still registered, so its keys reach the press handler.
    ordem.AddOrdem(&a, nullptr);
    QVERIFY(!ordem.GetProximoCampo(&a));
    QKeyEvent evento(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the control, so neither a visible window nor focus is needed.
    QCoreApplication::sendEvent(&a, &evento);
    QCOMPARE(teclas, 1);
}

void tst_TTabOrderCustomizado::pulaDesabilitadosEOcultos()
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    QLineEdit* campos[5];
    for (auto*& campo : campos) {
        campo = new QLineEdit(&janela);
        layout->addWidget(campo);
    }
    TTabOrderCustomizado ordem(nullptr, nullptr);
    for (int i = 0; i < 4; ++i)
        ordem.AddOrdem(campos[i], campos[i + 1]);
    // Children of a window that is not shown do not count as visible in Qt, so it is shown before
    // testing which fields are skipped.
    janela.show();
    campos[1]->setEnabled(false);
    campos[2]->hide();

    // The chain is 0, 1, 2, 3, 4 with 1 disabled and 2 hidden, so the walk from 0 lands on 3 and
    // the walk back from 3 lands on 0.
    QCOMPARE(ordem.ProximoCampoFocavel(campos[0]), campos[3]);
    QCOMPARE(ordem.CampoAnteriorFocavel(campos[3]), campos[0]);
    campos[4]->setFocusPolicy(Qt::NoFocus);
    QVERIFY(!ordem.ProximoCampoFocavel(campos[3]));
    QVERIFY(!ordem.FocaProximoCampo(campos[3]));
}

void tst_TTabOrderCustomizado::ciclosTerminam()
{
    QWidget janela;
    QLineEdit a(&janela), b(&janela), c(&janela);
    janela.show();
    TTabOrderCustomizado ordem(nullptr, nullptr);
    ordem.AddOrdem(&a, &b);
    ordem.AddOrdem(&b, &c);
    ordem.AddOrdem(&c, &a);
    b.setEnabled(false);
    c.setEnabled(false);
    // The walk goes from a through b and c back to a and must stop there with null: the starting
    // control is not its own successor.
    QVERIFY(!ordem.ProximoCampoFocavel(&a));
    c.setEnabled(true);
    QCOMPARE(ordem.ProximoCampoFocavel(&a), &c);
}

void tst_TTabOrderCustomizado::teclasChegamAosManipuladores()
{
    QWidget janela;
    QLineEdit a(&janela), b(&janela), fora(&janela);
    QList<QPair<QWidget*, int>> baixadas;
    int soltas = 0;
    // The press handler needs the object whose constructor receives it, so it captures this
    // pointer, which is filled in after construction and before any key is sent.
    TTabOrderCustomizado* ordem = nullptr;
    TTabOrderCustomizado objeto(
        [&](QWidget*, QKeyEvent*) { ++soltas; return false; },
        [&](QWidget* sender, QKeyEvent* e) {
            baixadas.append({sender, e->key()});
            // Returning true keeps the key from the control; returning false lets it through, as
            // the "x" typed below shows.
            if (e->key() == Qt::Key_Return)
                return ordem->FocaProximoCampo(sender);
            return false;
        });
    ordem = &objeto;
    ordem->AddOrdem(&a, &b);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    a.setFocus();

    QTest::keyClick(&a, Qt::Key_Return);
    QCOMPARE(baixadas.size(), 1);
    QCOMPARE(baixadas.first().first, &a);
    QCOMPARE(soltas, 1);
    QVERIFY(b.hasFocus());
    QTest::keyClick(&a, Qt::Key_X);
    QCOMPARE(a.text(), QStringLiteral("x"));   // not handled: the control gets it

    QTest::keyClick(&fora, Qt::Key_Return);   // not in the sequence
    // The two presses are Return and X on a; the one on fora, which is in no pair, adds nothing.
    QCOMPARE(baixadas.size(), 2);
}

void tst_TTabOrderCustomizado::controleDestruidoSaiDaSequencia()
{
    QWidget a;
    auto* b = new QWidget;
    TTabOrderCustomizado ordem(nullptr, nullptr);
    ordem.AddOrdem(&a, b);
    ordem.AddOrdem(b, &a);
    delete b;
    QVERIFY(!ordem.GetProximoCampo(&a));
    QVERIFY(!ordem.GetCampoAnterior(&a));
    // Deleting b removes its own entry and clears it as a neighbour on both sides, while the entry
    // of a stays.
    QVERIFY(ordem.FMapaTabOrder.size() == 1);
}

QTEST_MAIN(tst_TTabOrderCustomizado)
#include "tst_TTabOrderCustomizado.moc"
