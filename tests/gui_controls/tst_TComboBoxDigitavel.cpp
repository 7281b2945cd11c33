// The typeable combo box driven from the keyboard.

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Sends a key press that carries its text and no known key code, so characters such as ô or €
// reach the combo whatever the keyboard layout.
void Digita(QWidget* alvo, const QString& texto)
{
    QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &aperta);
}

// A shown window with a focused combo of six items, keyed 1 to 6 in order. The names share
// beginnings and mix accents and case, so that each further letter can change the match.
struct Tela {
    QWidget janela;
    TComboBoxDigitavel* combo;
    Tela()
    {
        auto* layout = new QVBoxLayout(&janela);
        combo = new TComboBoxDigitavel(&janela);
        int chave = 0;
        for (const char* item : {"Brangus", "Açaí Mestiço", "Acácia", "Nelore", "nelore mocho", "Ônix 2/3"})
            PreencheComboLista(*combo, TChaveValor{QString::number(++chave), QString::fromUtf8(item)});
        // Adding the first item to an empty combo selects it; the tests need to start with no
        // choice.
        combo->setCurrentIndex(-1);
        layout->addWidget(combo);
        janela.show();
        combo->setFocus();
    }
    // Typing opens the list, so it may still be open when a test ends; it is closed before the
    // window goes.
    ~Tela() { combo->hidePopup(); }
};

} // namespace

class tst_TComboBoxDigitavel : public QObject {
    Q_OBJECT

private slots:
    void digitaInicio_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("selecionado");
        // Both Açaí Mestiço and Acácia begin with these letters once accents are dropped; the
        // first in list order wins.
        QTest::newRow("sem acento casa com acento") << "aca" << "Açaí Mestiço";
        QTest::newRow("mais letras") << "acac" << "Acácia";
        // Nelore matches up to the sixth letter, but the space and the M fit only the longer name.
        QTest::newRow("maiusculas") << "NELORE M" << "nelore mocho";
        QTest::newRow("minusculas") << "nel" << "Nelore";
        QTest::newRow("acento digitado") << "ôn" << "Ônix 2/3";
        QTest::newRow("barra e digitos") << "onix 2/" << "Ônix 2/3";
    }
    void digitaInicio()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, selecionado);
        Tela tela;
        // One event for each character, so the beginning grows letter by letter as it does for a
        // user.
        for (const QChar c : teclas)
            Digita(tela.combo, QString(c));
        QCOMPARE(tela.combo->currentText(), selecionado);
        QVERIFY(tela.combo->view()->isVisible());  // the list opened
    }

    // A beginning that no item has leaves the selection as it was.
    void semItemMantemSelecao()
    {
        Tela tela;
        QTest::keyClicks(tela.combo, QStringLiteral("bra"));
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Brangus"));
        QTest::keyClicks(tela.combo, QStringLiteral("x"));
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Brangus"));
        // The x stays in the typed beginning although no item matches it, so the letters before it
        // are not tried again.
        QCOMPARE(tela.combo->StringAutoCompleta(), QStringLiteral("BRAX"));
        // a character the databases cannot store finds nothing and does not extend it
        Digita(tela.combo, QStringLiteral("€"));
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Brangus"));
        QCOMPARE(tela.combo->StringAutoCompleta(), QStringLiteral("BRAX"));
        // nor does a character outside the accepted set
        QTest::keyClicks(tela.combo, QStringLiteral(","));
        QCOMPARE(tela.combo->StringAutoCompleta(), QStringLiteral("BRAX"));
    }

    // After a pause of two ticks the typed beginning is forgotten: each letter starts anew.
    void pausaEsqueceInicio()
    {
        Tela tela;
        // A short interval keeps the wait for two ticks near 120 milliseconds.
        tela.combo->DefineIntervaloPausa(60);
        QTest::keyClicks(tela.combo, QStringLiteral("n"));
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Nelore"));
        QTRY_VERIFY_WITH_TIMEOUT(tela.combo->StringAutoCompleta().isEmpty(), 1000);
        QTest::keyClicks(tela.combo, QStringLiteral("a"));
        // Had the n been kept, the beginning would be NA, which no item has, and Nelore would
        // still be selected.
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Açaí Mestiço"));
        QCOMPARE(tela.combo->StringAutoCompleta(), QStringLiteral("A"));
        // without the pause the letters join
        Tela outra;
        QTest::keyClicks(outra.combo, QStringLiteral("ac"));
        QCOMPARE(outra.combo->StringAutoCompleta(), QStringLiteral("AC"));
    }

    void teclasDeNavegacao()
    {
        Tela tela;
        // From no selection, Down goes to the first item.
        QTest::keyClick(tela.combo, Qt::Key_Down);
        QCOMPARE(tela.combo->currentIndex(), 0);
        QTest::keyClicks(tela.combo, QStringLiteral("n"));
        // Letter n selected Nelore at index 3; End goes to the last item, index 5, and also drops
        // the typed beginning.
        QTest::keyClick(tela.combo, Qt::Key_End);
        QCOMPARE(tela.combo->currentIndex(), 5);
        QVERIFY(tela.combo->StringAutoCompleta().isEmpty());
        // The ends do not wrap: Down on the last item and, further on, Up on the first change
        // nothing.
        QTest::keyClick(tela.combo, Qt::Key_Down);
        QCOMPARE(tela.combo->currentIndex(), 5);
        QTest::keyClick(tela.combo, Qt::Key_Up);
        QCOMPARE(tela.combo->currentIndex(), 4);
        QTest::keyClick(tela.combo, Qt::Key_Home);
        QCOMPARE(tela.combo->currentIndex(), 0);
        QTest::keyClick(tela.combo, Qt::Key_Up);
        QCOMPARE(tela.combo->currentIndex(), 0);
        QTest::keyClick(tela.combo, Qt::Key_Delete);
        QCOMPARE(tela.combo->currentIndex(), -1);
    }

    void enterSemSelecaoAbreALista()
    {
        Tela tela;
        QVERIFY(!tela.combo->view()->isVisible());
        // With nothing selected Enter opens the list and chooses no item.
        QTest::keyClick(tela.combo, Qt::Key_Return);
        QVERIFY(tela.combo->view()->isVisible());
        QCOMPARE(tela.combo->currentIndex(), -1);
        // with an item chosen, Enter closes the list
        QTest::keyClicks(tela.combo, QStringLiteral("bra"));
        QTest::keyClick(tela.combo, Qt::Key_Return);
        QVERIFY(!tela.combo->view()->isVisible());
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Brangus"));
    }

    // Bound to a field: what is typed goes into the field; a read-only field takes nothing.
    void ligadoAUmCampo()
    {
        ConjuntoDados conjunto;
        conjunto.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
        conjunto.Abre();
        conjunto.Adiciona();
        conjunto.Posta();
        Tela tela;
        // Declared after the data set and the combo it joins, so it is destroyed before them.
        LigacaoComboChave ligacao(&conjunto, QStringLiteral("CDRACA"), tela.combo);
        tela.combo->DefineLigacao(&ligacao);
        QTest::keyClicks(tela.combo, QStringLiteral("nel"));
        // Nelore is the fourth item, so its key 4 is what reaches the field, without the list
        // being closed first.
        QCOMPARE(conjunto.CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro(), 4);
        // Posts the 4 before the field becomes read-only, so the later keys are tried against a
        // stored value.
        conjunto.Posta();

        conjunto.CampoPorNome(QStringLiteral("CDRACA")).DefineSomenteLeitura(true);
        // Makes NEL expire quickly. Otherwise the b would extend it to NELB, which matches no
        // item, and the check would pass without testing the read-only field.
        tela.combo->DefineIntervaloPausa(1);
        QTRY_VERIFY(tela.combo->StringAutoCompleta().isEmpty());
        tela.combo->DefineIntervaloPausa(TComboBoxDigitavel::IntervaloPausa);
        QTest::keyClicks(tela.combo, QStringLiteral("b"));
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Nelore"));
        // Home would select Brangus, so navigation keys have to respect the read-only field as
        // typing does.
        QTest::keyClick(tela.combo, Qt::Key_Home);
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Nelore"));
        QCOMPARE(conjunto.CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro(), 4);
    }
};

QTEST_MAIN(tst_TComboBoxDigitavel)
#include "tst_TComboBoxDigitavel.moc"
