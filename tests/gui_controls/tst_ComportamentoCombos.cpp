// The behaviour every combo box of the program shares: the wheel and the blank item.

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "gui/controls/AparenciaPrograma.h"
#include "gui/controls/ComportamentoCombos.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A tall form in a scroll area, a bound combo in its middle, as the register and batch
// screens are.
struct Tela {
    // Members are destroyed in reverse order: the binding goes first, while the data set and the
    // combo it joins still exist, and the window goes last, taking the scroll area, the body and
    // the controls with it.
    QWidget janela;
    QScrollArea* rolagem;
    QWidget* corpo;
    QComboBox* combo;
    QLineEdit* outro;
    ConjuntoDados conjunto;
    std::unique_ptr<LigacaoComboChave> ligacao;

    // Builds the form with one posted record whose key is 2, so the bound combo starts at Nelore.
    // The flag picks the typeable combo or a plain one; the rest of the form is the same for both.
    explicit Tela(bool digitavel)
    {
        conjunto.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
        conjunto.Abre();
        conjunto.Adiciona();
        conjunto.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(2);
        conjunto.Posta();
        corpo = new QWidget;
        auto* layout = new QVBoxLayout(corpo);
        outro = new QLineEdit(corpo);
        layout->addWidget(outro);
        // With 600 pixels above and below the combo and a window 300 high, the page can still
        // scroll down when the combo is in view, which the wheel test needs.
        layout->addSpacing(600);
        combo = digitavel ? new TComboBoxDigitavel(corpo) : new QComboBox(corpo);
        int chave = 0;
        // Keys run from 1 in item order, so an item's index is its key less one: Brangus 1, Nelore
        // 2, Angus 3.
        for (const char* item : {"Brangus", "Nelore", "Angus"})
            PreencheComboLista(*combo, TChaveValor{QString::number(++chave), QString::fromUtf8(item)});
        layout->addWidget(combo);
        layout->addSpacing(600);
        rolagem = new QScrollArea(&janela);
        rolagem->setWidget(corpo);
        (new QVBoxLayout(&janela))->addWidget(rolagem);
        janela.resize(400, 300);
        ligacao = std::make_unique<LigacaoComboChave>(&conjunto, QStringLiteral("CDRACA"), combo);
        // The typeable combo is also told of its binding; for a plain combo the cast gives null
        // and the step is skipped.
        if (auto* d = qobject_cast<TComboBoxDigitavel*>(combo))
            d->DefineLigacao(ligacao.get());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        rolagem->ensureWidgetVisible(combo);
        // Focus starts on the line edit, so a test that wants the combo focused has to ask for it.
        outro->setFocus();
    }
    // A test may end with the list still open; it is closed before the members are destroyed.
    ~Tela() { combo->hidePopup(); }
    QVariant Valor() { return conjunto.CampoPorNome(QStringLiteral("CDRACA")).Valor(); }
    // Sends one wheel notch downwards (-120) straight to the combo's centre, without moving the
    // real pointer. The event is handled before sendEvent returns, so callers can check the result
    // at once.
    void Roda()
    {
        const QPointF centro = QRectF(combo->rect()).center();
        QWheelEvent evento(centro, combo->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &evento);
    }
};

} // namespace

class tst_ComportamentoCombos : public QObject {
    Q_OBJECT

private slots:
    // Runs before the first test, so the program's appearance is in force when the first combo is
    // created.
    void initTestCase() { AplicaAparenciaPrograma(); }

    void roda_data()
    {
        QTest::addColumn<bool>("digitavel");
        QTest::addColumn<bool>("comFoco");
        QTest::newRow("sem foco") << false << false;
        QTest::newRow("digitável sem foco") << true << false;
        QTest::newRow("com foco") << false << true;
    }
    void roda()
    {
        QFETCH(bool, digitavel);
        QFETCH(bool, comFoco);
        Tela tela(digitavel);
        // A QComboBox has WheelFocus by default, which lets the wheel itself give it focus;
        // StrongFocus leaves that to Tab and clicks.
        QCOMPARE(tela.combo->focusPolicy(), Qt::StrongFocus);
        if (comFoco)
            tela.combo->setFocus();
        const int antes = tela.rolagem->verticalScrollBar()->value();
        tela.Roda();
        // With focus one notch goes from Nelore to Angus and the field from 2 to 3. Without it the
        // choice and the field stay, and the notch scrolls the page instead.
        QCOMPARE(tela.combo->currentText(), comFoco ? QStringLiteral("Angus") : QStringLiteral("Nelore"));
        QCOMPARE(tela.Valor().toInt(), comFoco ? 3 : 2);
        QCOMPARE(tela.rolagem->verticalScrollBar()->value() > antes, !comFoco);
        QCOMPARE(tela.combo->hasFocus(), comFoco);
    }

    // The list opened by the mouse or the keyboard starts with a blank item; choosing it
    // clears the field, choosing another item takes its key, leaving the list takes nothing;
    // the item is gone once the list is closed.
    void itemEmBranco_data()
    {
        QTest::addColumn<bool>("digitavel");
        QTest::addColumn<bool>("peloTeclado");
        QTest::addColumn<int>("linha");  // in the open list; -1: Escape
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("branco pelo mouse") << false << false << 0 << QVariant();
        QTest::newRow("branco digitável pelo teclado") << true << true << 0 << QVariant();
        // The blank item takes row 0 of the open list, so row 3 is Angus, whose key is 3.
        QTest::newRow("outro item") << true << true << 3 << QVariant(3);
        QTest::newRow("escape") << false << true << -1 << QVariant(2);
    }
    void itemEmBranco()
    {
        QFETCH(bool, digitavel);
        QFETCH(bool, peloTeclado);
        QFETCH(int, linha);
        QFETCH(QVariant, valor);
        Tela tela(digitavel);
        tela.combo->setFocus();
        if (peloTeclado)
            QTest::keyClick(tela.combo, Qt::Key_F4);
        else
            QTest::mouseClick(tela.combo, Qt::LeftButton);
        QAbstractItemView* lista = tela.combo->view();
        QTRY_VERIFY(lista->isVisible());
        QCOMPARE(tela.combo->count(), 4);
        QVERIFY(tela.combo->itemText(0).isEmpty());
        // Adding the blank item shifts Nelore from index 1 to 2, but the choice itself must not
        // change.
        QCOMPARE(tela.combo->currentText(), QStringLiteral("Nelore"));
        if (linha < 0) {
            QTest::keyClick(lista, Qt::Key_Escape);
        } else {
            lista->setCurrentIndex(lista->model()->index(linha, 0));
            QTest::keyClick(lista, Qt::Key_Return);
        }
        QTRY_VERIFY(!lista->isVisible());
        QCOMPARE(tela.combo->count(), 3);
        QCOMPARE(tela.Valor().isNull(), valor.isNull());
        if (!valor.isNull())
            QCOMPARE(tela.Valor().toInt(), valor.toInt());
        // With the blank item gone, index and key are one apart again: key 3 is index 2, and a
        // null field means no selection.
        QCOMPARE(tela.combo->currentIndex(), valor.isNull() ? -1 : valor.toInt() - 1);
    }

    // A combo without a choice, or one that must keep a value, offers no blank item.
    void semItemEmBranco_data()
    {
        QTest::addColumn<bool>("semEscolha");
        QTest::newRow("sem escolha") << true;
        QTest::newRow("valor obrigatório") << false;
    }
    void semItemEmBranco()
    {
        QFETCH(bool, semEscolha);
        Tela tela(false);
        if (semEscolha)
            tela.combo->setCurrentIndex(-1);
        else
            tela.combo->setProperty("semItemEmBranco", true);
        tela.combo->setFocus();
        QTest::mouseClick(tela.combo, Qt::LeftButton);
        QTRY_VERIFY(tela.combo->view()->isVisible());
        QCOMPARE(tela.combo->count(), 3);
    }
};

QTEST_MAIN(tst_ComportamentoCombos)
#include "tst_ComportamentoCombos.moc"
