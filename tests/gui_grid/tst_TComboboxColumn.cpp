// The lookup-combo column edited in a grid through its delegate.

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/grid/TComboboxColumn.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QtTest>

namespace {

// Cows with a breed key, and the breeds they look their names up in.
struct Dados {
    // Declared before the cows, so it is destroyed after them: their lookup field is given a
    // pointer to this data set.
    ConjuntoDados racas;
    ConjuntoDados vacas;
    Dados()
    {
        racas.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
        racas.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 30);
        racas.Abre();
        for (const auto& [chave, nome] : {std::pair{10, "Nelore"}, {20, "Angus"}, {30, "Brahman"}}) {
            racas.Adiciona();
            racas.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(chave);
            racas.CampoPorNome(QStringLiteral("NOME")).DefineValor(QString::fromLatin1(nome));
            racas.Posta();
        }
        vacas.AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 10);
        vacas.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
        // RACA stores nothing of its own: the row's CDRACA is matched with CDRACA in the breeds
        // and NOME is shown, so cow 101 with key 20 reads "Angus".
        vacas.AdicionaCampoPesquisa(QStringLiteral("RACA"), TipoDado::Texto, 30, &racas, QStringLiteral("CDRACA"),
                                    QStringLiteral("CDRACA"), QStringLiteral("NOME"));
        vacas.Abre();
        // One row for each case: a key that exists, a NULL key, and -1, which no breed has.
        for (const auto& [numero, raca] : {std::pair{"101", QVariant(20)}, {"102", QVariant()}, {"103", QVariant(-1)}}) {
            vacas.Adiciona();
            vacas.CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QString::fromLatin1(numero));
            vacas.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(raca);
            vacas.Posta();
        }
        // Adding rows leaves the last one current; the tests start from cow 101.
        vacas.Primeiro();
    }
    // Reads the key of whichever row is current, so a test has to move the data set to the right
    // row before using it.
    Campo& Chave() { return vacas.CampoPorNome(QStringLiteral("CDRACA")); }
};

} // namespace

// Each test gets its own data, model and shown grid, opens the breed cell's editor through the
// view as a user would, and then checks the key in the data set rather than the text in the cell.
class tst_TComboboxColumn : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Dados> m_dados;
    std::unique_ptr<ModeloConjuntoDados> m_modelo;
    std::unique_ptr<QTableView> m_grade;
    int m_coluna = -1;

    // Makes the cell current before editing it, so that the data set stands on the same row as the
    // editor. Returns null when no editor opened, which callers check first.
    TComboBoxDigitavel* AbreEditor(int linha)
    {
        const QModelIndex indice = m_modelo->index(linha, m_coluna);
        m_grade->setCurrentIndex(indice);
        m_grade->edit(indice);
        auto* combo = qobject_cast<TComboBoxDigitavel*>(m_grade->indexWidget(indice));
        // Falls back to the editor's object name when the view does not report it as the widget of
        // that cell.
        if (!combo)
            combo = m_grade->findChild<TComboBoxDigitavel*>(QStringLiteral("ComboboxColumn"));
        return combo;
    }

private slots:
    void init()
    {
        m_dados = std::make_unique<Dados>();
        m_modelo = std::make_unique<ModeloConjuntoDados>(&m_dados->vacas);
        // CDRACA is left out of the grid; choosing a name in RACA still has to write it.
        m_modelo->DefineColunas({QStringLiteral("NUMERO"), QStringLiteral("RACA")});
        m_grade = std::make_unique<QTableView>();
        m_grade->setModel(m_modelo.get());
        m_coluna = m_modelo->ColunaDoCampo(QStringLiteral("RACA"));
        TComboboxColumn::Instala(m_grade.get(), m_coluna);
        m_grade->resize(400, 200);
        m_grade->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grade.get()));
    }
    void cleanup()
    {
        // The grid points to the model and the model to the data, so they are released in that
        // order.
        m_grade.reset();
        m_modelo.reset();
        m_dados.reset();
    }

    void editorCheioDaPesquisa()
    {
        QVERIFY(m_modelo->flags(m_modelo->index(0, m_coluna)) & Qt::ItemIsEditable);
        TComboBoxDigitavel* combo = AbreEditor(0);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        // The list keeps the order of the breeds data set: sorted by name, "Brahman" would be at
        // position 1.
        QCOMPARE(combo->itemText(2), QStringLiteral("Brahman"));
        QCOMPARE(combo->currentText(), QStringLiteral("Angus"));  // the cell's value
        // Polls while events run, because the list may open only after edit() has returned.
        QTRY_VERIFY(combo->view()->isVisible());                   // and the list opens
        combo->hidePopup();
    }

    // Choosing writes the key at once; emptying writes NULL, never 0.
    void escreveAChaveENuloAoEsvaziar()
    {
        TComboBoxDigitavel* combo = AbreEditor(0);
        QVERIFY(combo);
        combo->hidePopup();
        // "bra" is enough to pick "Brahman", whose key is 30; no Enter is pressed and the row is
        // not posted.
        QTest::keyClicks(combo, QStringLiteral("bra"));
        combo->hidePopup();
        QCOMPARE(m_dados->vacas.NumeroRegistro(), 1);
        QCOMPARE(m_dados->Chave().ComoInteiro(), 30);
        QCOMPARE(m_modelo->index(0, m_coluna).data().toString(), QStringLiteral("Brahman"));
        QTest::keyClick(combo, Qt::Key_Delete);
        QVERIFY(m_dados->Chave().EhNulo());
        QVERIFY(m_dados->vacas.EmEdicao());
        // Leaves the cell, posts and comes back, to show that the NULL survives the closing of the
        // editor and the storing of the row.
        m_grade->setCurrentIndex(m_modelo->index(1, 0));
        m_dados->vacas.Posta();
        m_dados->vacas.Primeiro();
        QVERIFY(m_dados->Chave().EhNulo());
    }

    // A cell without a key, or with -1, opens with no item and the list closed; choosing
    // nothing leaves NULL as it was.
    void celulaSemValor_data()
    {
        QTest::addColumn<int>("linha");
        QTest::newRow("nulo") << 1;
        QTest::newRow("menos um") << 2;
    }
    void celulaSemValor()
    {
        QFETCH(int, linha);
        // Record numbers start at 1 and grid rows at 0: row 1 is record 2, cow 102.
        m_dados->vacas.DefineNumeroRegistro(linha + 1);
        const QVariant antes = m_dados->Chave().Valor();
        TComboBoxDigitavel* combo = AbreEditor(linha);
        QVERIFY(combo);
        QCOMPARE(combo->currentIndex(), -1);
        // Gives a list that opens late the time to appear before checking that it did not.
        QTest::qWait(20);
        QVERIFY(!combo->view()->isVisible());
        m_grade->setCurrentIndex(m_modelo->index(0, 0));  // the editor closes
        // Closing the editor moved to the first row, so the edited one is made current again
        // before comparing. For cow 103 the key must still be -1, not NULL.
        m_dados->vacas.DefineNumeroRegistro(linha + 1);
        QCOMPARE(m_dados->Chave().Valor(), antes);
    }

    // Sorted, the grid's rows are not the data set's first rows: the key goes to the row edited.
    void linhaCertaDepoisDeOrdenar()
    {
        m_dados->vacas.AdicionaIndice(QStringLiteral("NUMERO__IdxD"), QStringLiteral("NUMERO"), true);
        m_dados->vacas.DefineIndice(QStringLiteral("NUMERO__IdxD"));  // 103, 102, 101
        // In descending order grid row 2 is cow 101, the first one added. Its key goes from 20 to
        // 10 when "nel" picks "Nelore"; a write by insertion position would have hit cow 103.
        TComboBoxDigitavel* combo = AbreEditor(2);
        QVERIFY(combo);
        combo->hidePopup();
        QTest::keyClicks(combo, QStringLiteral("nel"));
        QCOMPARE(m_dados->vacas.CampoPorNome(QStringLiteral("NUMERO")).Texto(), QStringLiteral("101"));
        QCOMPARE(m_dados->Chave().ComoInteiro(), 10);
    }
};

QTEST_MAIN(tst_TComboboxColumn)
#include "tst_TComboboxColumn.moc"
