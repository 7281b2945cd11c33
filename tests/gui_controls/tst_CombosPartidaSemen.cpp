/*
 * Checks the combo that lists the semen batches of one bull against a test database: filling it,
 * narrowing it with a data set filter, and reading it again after a row was inserted. One query,
 * with the bull as its parameter, is built once and shared by the tests, so each test loads bull 1
 * into a combo of its own first. A filter or row that a test adds is taken away at its end,
 * because the next user of the query or database would see it.
 */
#include "gui/controls/CombosPartidaSemen.h"
#include "support/FazendaTeste.h"
#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"

#include <QComboBox>
#include <QTest>

class tst_CombosPartidaSemen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void carregaPartidasDoTouro();
    void selecionaDepoisDoFiltro();
    void atualizaMantendoChave();

private:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Keeps a pointer into the database above; declared after it, so it is destroyed first.
    std::unique_ptr<TQueryDataSet> m_partidas;
};

void tst_CombosPartidaSemen::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
    // Bull 2 gets one batch, so a load that ignored the bull would give bull 1 five items instead
    // of four.
    m_banco->C().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) "
                                        "VALUES (90, 1, 2, 'Outro touro')"));
    m_partidas = std::make_unique<TQueryDataSet>(
        &m_banco->C(), QStringLiteral("SELECT CDPARTIDASEMEN, NOME FROM PARTIDASEMEN WHERE CDANIMAL = :CDANIMAL "
                                      "ORDER BY NOME"));
}

void tst_CombosPartidaSemen::carregaPartidasDoTouro()
{
    QComboBox combo;
    // An item already in the combo has to go: if it stayed, the count below would be 5.
    combo.addItem(QStringLiteral("antigo"));
    combo.setCurrentIndex(0);
    CarregaPartidasSemen(1, combo, *m_partidas);
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.itemText(0), QStringLiteral("P3"));
    QCOMPARE(combo.itemData(3).toString(), QStringLiteral("81"));
    CarregaPartidasSemen(2, combo, *m_partidas);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), QStringLiteral("Outro touro"));
}

void tst_CombosPartidaSemen::selecionaDepoisDoFiltro()
{
    QComboBox combo;
    CarregaPartidasSemen(1, combo, *m_partidas);
    // The filter leaves out the batch named by `excluida`, read when the view is rebuilt.
    int excluida = 44;
    m_partidas->DefineAoFiltrarRegistro([&excluida](ConjuntoDados& c) {
        return c.CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).ComoInteiro() != excluida;
    });
    combo.setCurrentIndex(2);   // P45
    // With batch 44 out, P3, P45 and P81 remain. P45 moves from index 2 to 1, so the selection has
    // to follow the key and not the position.
    SelecionaPartidaSemen(combo, *m_partidas, true);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("P45"));
    QCOMPARE(combo.currentIndex(), 1);

    // The batch selected (P3) is left out by the filter now: nothing is selected.
    combo.setCurrentIndex(0);
    // The lambda holds a reference, so the new value counts at the next rebuild without defining
    // the filter again.
    excluida = 3;
    SelecionaPartidaSemen(combo, *m_partidas, true);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(0), QStringLiteral("P44"));
    QCOMPARE(combo.currentIndex(), -1);

    // Without the flag the filter stays off: every batch comes back, P81 still selected.
    combo.setCurrentIndex(2);   // P81
    SelecionaPartidaSemen(combo, *m_partidas, false);
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.currentText(), QStringLiteral("P81"));
    // The filter refers to a local variable and the query outlives this test, so it is removed
    // before the variable goes.
    m_partidas->DefineAoFiltrarRegistro(nullptr);
}

QTEST_MAIN(tst_CombosPartidaSemen)
#include "tst_CombosPartidaSemen.moc"

// A row added underneath: the combo is read again and keeps the batch that was selected,
// now at another position; with nothing selected nothing is.
void tst_CombosPartidaSemen::atualizaMantendoChave()
{
    QComboBox combo;
    CarregaPartidasSemen(1, combo, *m_partidas);
    const int antes = combo.count();
    combo.setCurrentIndex(0);
    const QString chave = combo.itemData(0).toString();
    // The new name sorts before P3 and takes index 0, which pushes P3 to index 1.
    m_banco->C().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) "
                                        "VALUES (91, 1, 1, 'AAA primeira')"));
    AtualizaComboPartida(combo, *m_partidas, QStringLiteral("CDPARTIDASEMEN"));
    QCOMPARE(combo.count(), antes + 1);
    QCOMPARE(combo.itemText(0), QStringLiteral("AAA primeira"));
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.itemData(combo.currentIndex()).toString(), chave);

    combo.setCurrentIndex(-1);
    AtualizaComboPartida(combo, *m_partidas, QStringLiteral("CDPARTIDASEMEN"));
    QCOMPARE(combo.currentIndex(), -1);
    m_banco->C().Executa(QStringLiteral("DELETE FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = 91"));
}
