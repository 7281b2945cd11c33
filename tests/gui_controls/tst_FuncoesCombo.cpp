// Combo boxes filled from data sets keep each row's key on its item: the key read back is
// the row's, whatever the order of the rows.

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "gui/controls/FuncoesCombo.h"

#include <QComboBox>
#include <QtTest>

namespace {

// Rows (key, name) in key order: 1 Zebu, 2 Angus, 3 Nelore.
void PreencheRacas(ConjuntoDados& conjunto)
{
    conjunto.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
    conjunto.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 30);
    conjunto.AdicionaCampo(QStringLiteral("SIGLA"), TipoDado::Texto, 3);
    conjunto.Abre();
    int chave = 0;
    for (const char* nome : {"Zebu", "Angus", "Nelore"}) {
        conjunto.Adiciona();
        conjunto.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(++chave);
        conjunto.CampoPorNome(QStringLiteral("NOME")).DefineValor(QString::fromLatin1(nome));
        conjunto.CampoPorNome(QStringLiteral("SIGLA")).DefineValor(QString::fromLatin1(nome).left(3).toUpper());
        conjunto.Posta();
    }
}

} // namespace

class tst_FuncoesCombo : public QObject {
    Q_OBJECT

private slots:
    // A closed data set is opened, and its rows come after the items already there.
    void preencheDataSetFechado()
    {
        ConjuntoDados conjunto;
        conjunto.AdicionaCampo(QStringLiteral("CHAVE"), TipoDado::Inteiro);
        conjunto.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 10);
        QComboBox combo;
        PreencheComboLista(combo, TChaveValor{QStringLiteral("0"), QStringLiteral("Todas")});
        PreencheComboDataSet(combo, conjunto, QStringLiteral("CHAVE"), QStringLiteral("NOME"));
        QVERIFY(conjunto.Ativo());
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.itemText(0), QStringLiteral("Todas"));
    }

    void preencheDepoisDosItensExistentes()
    {
        ConjuntoDados conjunto;
        PreencheRacas(conjunto);
        conjunto.DefineNumeroRegistro(2);
        QComboBox combo;
        PreencheComboLista(combo, TChaveValor{QStringLiteral("0"), QStringLiteral("Todas")});
        PreencheComboCampos(combo, conjunto, QStringLiteral("CDRACA"), QStringLiteral("NOME"));
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.itemText(1), QStringLiteral("Zebu"));
        QCOMPARE(combo.itemData(3).toString(), QStringLiteral("3"));
        QCOMPARE(conjunto.NumeroRegistro(), 2);  // the data set stays where it was
    }

    void semSelecaoSemChave()
    {
        QComboBox combo;
        QCOMPARE(RetornaChaveCombo(combo), QString());
        combo.addItem(QStringLiteral("sem chave"));
        combo.setCurrentIndex(0);
        QCOMPARE(RetornaChaveCombo(combo), QString());
        PreencheComboLista(combo, TChaveValor{QStringLiteral("7"), QStringLiteral("sete")});
        combo.setCurrentIndex(-1);
        QCOMPARE(RetornaChaveCombo(combo), QString());
        combo.setCurrentIndex(1);
        QCOMPARE(RetornaChaveCombo(combo), QStringLiteral("7"));
    }

    // Sorted (or filtered) after it filled the combo, the data set's rows no longer stand
    // at the items' positions: the key on the item still finds the right row.
    void dataSetOrdenadoDevolveAChaveCerta()
    {
        ConjuntoDados conjunto;
        PreencheRacas(conjunto);
        QComboBox combo;
        PreencheComboDataSet(combo, conjunto, QStringLiteral("CDRACA"), QStringLiteral("NOME"));
        conjunto.AdicionaIndice(QStringLiteral("NOME__IdxA"), QStringLiteral("NOME"));
        conjunto.DefineIndice(QStringLiteral("NOME__IdxA"));  // Angus, Nelore, Zebu
        combo.setCurrentIndex(0);                              // Zebu
        QCOMPARE(RetornaChaveCombo(combo), QStringLiteral("1"));
        QCOMPARE(RetornaChaveComboDataSet(conjunto, combo, QStringLiteral("SIGLA"), QStringLiteral("CDRACA")),
                 QStringLiteral("ZEB"));
        QCOMPARE(conjunto.CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Zebu"));
        QCOMPARE(RetornaChaveComboDataSet(conjunto, combo, QStringLiteral("CDRACA")), QStringLiteral("1"));

        conjunto.DefineAoFiltrarRegistro([](ConjuntoDados& c) {
            return c.CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro() != 1;
        });
        conjunto.DefineFiltrado(true);
        combo.setCurrentIndex(2);  // Nelore
        QCOMPARE(RetornaChaveComboDataSet(conjunto, combo, QStringLiteral("NOME"), QStringLiteral("CDRACA")),
                 QStringLiteral("Nelore"));
        combo.setCurrentIndex(0);  // Zebu, filtered out: no row, no text
        QCOMPARE(RetornaChaveComboDataSet(conjunto, combo, QStringLiteral("NOME"), QStringLiteral("CDRACA")),
                 QString());
        combo.setCurrentIndex(-1);
        QCOMPARE(RetornaChaveComboDataSet(conjunto, combo, QStringLiteral("NOME"), QStringLiteral("CDRACA")),
                 QString());
    }

    void selecionaChave()
    {
        QComboBox combo;
        for (const char* chave : {"1", "2", "3"})
            PreencheComboLista(combo, TChaveValor{QString::fromLatin1(chave), QStringLiteral("item")});
        QVERIFY(SelecionaChaveCombo(combo, QStringLiteral("3")));
        QCOMPARE(combo.currentIndex(), 2);
        QVERIFY(!SelecionaChaveCombo(combo, QStringLiteral("9")));
        QCOMPARE(combo.currentIndex(), 2);
        QVERIFY(!SelecionaChaveCombo(combo, QString()));
        QCOMPARE(combo.currentIndex(), -1);
    }
};

QTEST_MAIN(tst_FuncoesCombo)
#include "tst_FuncoesCombo.moc"
