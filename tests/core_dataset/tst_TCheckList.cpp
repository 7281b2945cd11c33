/*
 * Checks TCheckList, an ordered list of keyed items that can be ticked: look-up by key, the list
 * of ticked keys, change notices and the freeing of items. Positions count from 1, and keys may
 * repeat. The list owns its items, while an item's parent is only the list it reports its changes
 * to, so the two can differ; several tests turn on that difference. The look-up by key has to stay
 * right through each kind of change, including one reported to another list.
 */
#include "core/dataset/TCheckList.h"

#include <QTest>

// Counts how often an object is destroyed, to see that the list frees each item once.
class CheckContado : public TCheck {
public:
    CheckContado(const QString& chave, int& destruicoes) : TCheck(chave), m_destruicoes(destruicoes) {}
    // Runs when the list deletes the object through a TCheck pointer, which works because the base
    // destructor is virtual.
    ~CheckContado() override { ++m_destruicoes; }

private:
    // Held by reference, so the counter must outlive the items; liberaCadaItemUmaVez declares it
    // outside the list's block.
    int& m_destruicoes;
};

class tst_TCheckList : public QObject {
    Q_OBJECT
private slots:
    void listaVazia();
    void marcadosEMarcaTodos();
    void getItemExatoEPrimeiro();
    void getItemSegueAsMudancas_data();
    void getItemSegueAsMudancas();
    void posicoesComecamEmUm();
    void notificacoes();
    void notificacaoSoQuandoMuda();
    void chavesNaoInteirasFicamDeFora();
    void liberaCadaItemUmaVez();
};

void tst_TCheckList::listaVazia()
{
    TCheckList lista(QStringLiteral("CDLOTE"));
    QCOMPARE(lista.Count(), 0);
    QCOMPARE(lista.Selecionados(), 0);
    // Comparing 0 ticked with 0 items would say yes, so an empty list has to be handled as "not
    // all selected".
    QVERIFY(!lista.TodosSelecionados());
    QCOMPARE(lista.RetornaMarcadosSeparadosPorVirgula(), QString());
    QVERIFY(lista.RetornaMarcados().isEmpty());
    QCOMPARE(lista.CampoChave(), QStringLiteral("CDLOTE"));
}

void tst_TCheckList::marcadosEMarcaTodos()
{
    TCheckList lista;
    for (const char* chave : {"1", "2", "3"})
        lista.InsereItem(QLatin1String(chave));
    lista.Itens(2)->SetChecked(true);
    QCOMPARE(lista.RetornaMarcadosSeparadosPorVirgula(), QStringLiteral("2"));
    QVERIFY(!lista.TodosSelecionados());

    lista.MarcaTodos();
    QCOMPARE(lista.RetornaMarcadosSeparadosPorVirgula(), QStringLiteral("1,2,3"));
    QVERIFY(lista.TodosSelecionados());
    QCOMPARE(lista.Selecionados(), 3);

    lista.Itens(3)->SetChecked(false);
    // Removes the ticked items themselves, not just their ticks. Items 1 and 2 go, and the
    // unticked "3" moves up to position 1.
    lista.LimpaSelecionados();
    QCOMPARE(lista.Count(), 1);
    QCOMPARE(lista.Itens(1)->Chave(), QStringLiteral("3"));
    QVERIFY(!lista.Itens(1)->Checked());

    lista.MarcaTodos();
    lista.LimpaSelecionados();
    QCOMPARE(lista.Count(), 0);
}

// Keys are compared as exact text, so "010" is not "10" and "abc" is not "ABC". Where a key
// repeats, the first item in list order answers.
void tst_TCheckList::getItemExatoEPrimeiro()
{
    TCheckList lista;
    lista.InsereItem(QStringLiteral("010"));
    TCheck* primeiro = lista.InsereItem(QStringLiteral("5"));
    lista.InsereItem(QStringLiteral("5"));
    lista.InsereItem(QStringLiteral("abc"));

    QVERIFY(!lista.GetItem(QStringLiteral("10")));
    QVERIFY(lista.GetItem(QStringLiteral("010")));
    QCOMPARE(lista.GetItem(QStringLiteral("5")), primeiro);
    QVERIFY(!lista.GetItem(QStringLiteral("ABC")));

    // Deletes only the first match: four items become three, and the second "5" now answers for
    // the key.
    lista.Delete(QStringLiteral("5"));
    QCOMPARE(lista.Count(), 3);
    QVERIFY(lista.GetItem(QStringLiteral("5")) != primeiro);
    lista.Delete(QStringLiteral("nada"));
    QCOMPARE(lista.Count(), 3);
}

// The look-up by key is asked once before each change, so that what it answers after
// the change cannot come from what it found before.
void tst_TCheckList::getItemSegueAsMudancas_data()
{
    // Selects the branch of the switch in getItemSegueAsMudancas. The starting keys are 1, 2, 2,
    // 3, and the expected position refers to the list after the change.
    QTest::addColumn<int>("mudanca");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("posicaoEsperada"); // counted from 1; 0: none
    QTest::newRow("a key changed to one further on") << 0 << QStringLiteral("3") << 1;
    QTest::newRow("a key changed away") << 0 << QStringLiteral("1") << 0;
    // With the first "2" gone, the second moves from position 3 to 2.
    QTest::newRow("the first of a key deleted") << 1 << QStringLiteral("2") << 2;
    QTest::newRow("an item replaced") << 2 << QStringLiteral("x") << 1;
    QTest::newRow("the replaced key gone") << 2 << QStringLiteral("1") << 0;
    QTest::newRow("an item appended after a key it repeats") << 3 << QStringLiteral("2") << 2;
    // Four items plus two appended ones put "9" at position 6, behind the repeated "2".
    QTest::newRow("an appended key") << 3 << QStringLiteral("9") << 6;
    QTest::newRow("ticked items cleared") << 4 << QStringLiteral("2") << 0;
    QTest::newRow("an item of another list, its key changed") << 5 << QStringLiteral("y") << 1;
    QTest::newRow("an item given to another list, its key changed") << 6 << QStringLiteral("z") << 1;
    QTest::newRow("the list emptied and filled again") << 7 << QStringLiteral("3") << 1;
}

void tst_TCheckList::getItemSegueAsMudancas()
{
    QFETCH(int, mudanca);
    QFETCH(QString, chave);
    QFETCH(int, posicaoEsperada);
    TCheckList lista;
    TCheckList outra;
    for (const char* c : {"1", "2", "2", "3"})
        lista.InsereItem(QLatin1String(c));
    QCOMPARE(lista.GetItem(QStringLiteral("2")), lista.Itens(2));
    switch (mudanca) {
    case 0:
        // Two data rows share this branch. Looking for "1" needs the item to lose that key, so it
        // becomes "7"; otherwise the item takes the key sought, "3", and comes before the item
        // that already had it.
        lista.Itens(1)->SetChave(chave == QLatin1String("1") ? QStringLiteral("7") : chave);
        break;
    case 1:
        lista.Delete(2);
        break;
    case 2:
        lista.SetItens(1, std::make_unique<TCheck>(QStringLiteral("x")));
        // SetItens leaves the new item's parent as it was, here none, so it is set by hand to make
        // later changes reach this list.
        lista.Itens(1)->SetParent(&lista);
        break;
    case 3:
        lista.InsereItem(QStringLiteral("2"));
        lista.InsereItem(QStringLiteral("9"));
        break;
    case 4:
        lista.Itens(2)->SetChecked(true);
        lista.Itens(3)->SetChecked(true);
        lista.LimpaSelecionados();
        break;
    case 5: {
        // An item whose parent is another list tells that list, not this one.
        auto alheio = std::make_unique<TCheck>(QStringLiteral("1"));
        alheio->SetParent(&outra);
        lista.SetItens(1, std::move(alheio));
        // Looks up "1" while it is still valid, so a remembered answer exists when the key
        // changes. The change is reported to the other list, and this one must still not give a
        // stale result.
        QCOMPARE(lista.GetItem(QStringLiteral("1")), lista.Itens(1));
        lista.Itens(1)->SetChave(QStringLiteral("y"));
        break;
    }
    case 6:
        // Only the receiver of the notices changes; the item remains in this list and is still
        // owned by it.
        lista.Itens(1)->SetParent(&outra);
        lista.Itens(1)->SetChave(QStringLiteral("z"));
        break;
    case 7:
        lista.LimpaLista();
        QVERIFY(!lista.GetItem(QStringLiteral("2")));
        lista.InsereItem(QStringLiteral("3"));
        break;
    }
    QCOMPARE(lista.GetItem(chave), posicaoEsperada > 0 ? lista.Itens(posicaoEsperada) : nullptr);
}

void tst_TCheckList::posicoesComecamEmUm()
{
    TCheckList lista;
    for (const char* chave : {"a", "b", "c"})
        lista.InsereItem(QLatin1String(chave));
    QCOMPARE(lista.Itens(1)->Chave(), QStringLiteral("a"));
    QCOMPARE(lista.Itens(lista.Count())->Chave(), QStringLiteral("c"));
    // Positions outside 1 to Count() give null: 0 is one too low, and 4 is one past the three
    // items.
    QVERIFY(!lista.Itens(0));
    QVERIFY(!lista.Itens(4));
    QCOMPARE(lista.Itens(1)->Parent(), &lista);

    lista.Delete(1);
    QCOMPARE(lista.Count(), 2);
    QCOMPARE(lista.Itens(1)->Chave(), QStringLiteral("b"));
    // With two items left, 0 and 3 are both out of range, and deleting there does nothing.
    lista.Delete(0);
    lista.Delete(3);
    QCOMPARE(lista.Count(), 2);
}

void tst_TCheckList::notificacoes()
{
    TCheckList lista;
    int chamadas = 0;
    TCheckList* remetente = nullptr;
    lista.SetOnChange([&](TCheckList* l) { ++chamadas; remetente = l; });
    TCheck* item = lista.InsereItem(QStringLiteral("1"));

    item->Inverte();
    item->Inverte();
    // Two calls for two inversions: the insertion, made after the handler was set, did not notify.
    QCOMPARE(chamadas, 2);
    QCOMPARE(remetente, &lista);

    lista.SetDisableChange(true);
    // While notices are off, OnChange() reads as empty, but the handler is kept and returns when
    // they are turned on again. Changes made in between are not reported later.
    QVERIFY(!lista.OnChange());
    item->Inverte();
    item->Inverte();
    QCOMPARE(chamadas, 2);
    lista.SetDisableChange(false);
    QVERIFY(lista.OnChange());

    // An item without a parent never notifies.
    TCheck solto(QStringLiteral("9"));
    solto.Inverte();
    QCOMPARE(chamadas, 2);
}

void tst_TCheckList::notificacaoSoQuandoMuda()
{
    TCheckList lista;
    int chamadas = 0;
    lista.SetOnChange([&](TCheckList*) { ++chamadas; });
    for (const char* chave : {"1", "2", "3"})
        lista.InsereItem(QLatin1String(chave));
    lista.Itens(2)->SetChecked(true);
    // Discards the notice from ticking item 2, so the counts below start at zero.
    chamadas = 0;

    lista.Itens(2)->SetChecked(true);   // same value again
    QCOMPARE(chamadas, 0);
    lista.MarcaTodos();                 // only items 1 and 3 change
    QCOMPARE(chamadas, 2);
    lista.LimpaCheckBox();
    // Each item that changes gives its own notice: 2 from MarcaTodos, then 3 as all three are
    // unticked.
    QCOMPARE(chamadas, 5);
    QCOMPARE(lista.Selecionados(), 0);
}

void tst_TCheckList::chavesNaoInteirasFicamDeFora()
{
    TCheckList lista;
    // All six are ticked, yet only keys that read as one whole number may come back. The empty
    // key, "2,3" and the text with brackets are left out, the negative stays, and 12345678901
    // needs 64 bits.
    for (const char* chave : {"7", "1) OR (1=1", "", "2,3", "-4", "12345678901"})
        lista.InsereItem(QLatin1String(chave));
    lista.MarcaTodos();
    QCOMPARE(lista.RetornaMarcados(), (TListaChaves{7, -4, 12345678901LL}));
    QCOMPARE(lista.RetornaMarcadosSeparadosPorVirgula(), QStringLiteral("7,-4,12345678901"));
}

void tst_TCheckList::liberaCadaItemUmaVez()
{
    int destruicoes = 0;
    {
        TCheckList lista;
        lista.Add(std::make_unique<CheckContado>(QStringLiteral("1"), destruicoes));
        lista.Add(std::make_unique<CheckContado>(QStringLiteral("2"), destruicoes));
        lista.Add(std::make_unique<CheckContado>(QStringLiteral("3"), destruicoes));
        lista.Add(std::make_unique<CheckContado>(QStringLiteral("4"), destruicoes));

        // Replacing an item frees the one it replaces; the new one keeps its own parent.
        lista.SetItens(1, std::make_unique<CheckContado>(QStringLiteral("10"), destruicoes));
        // The list now holds 10, 2, 3 and 4; the object replaced was "1".
        QCOMPARE(destruicoes, 1);
        QCOMPARE(lista.Itens(1)->Chave(), QStringLiteral("10"));
        QVERIFY(!lista.Itens(1)->Parent());

        lista.Delete(2);
        QCOMPARE(destruicoes, 2);
        lista.Delete(QStringLiteral("3"));
        QCOMPARE(destruicoes, 3);
        lista.Itens(1)->SetChecked(true);
        // Ticking "10" and clearing leaves only "4", which the list frees when the block ends.
        lista.LimpaSelecionados();
        QCOMPARE(destruicoes, 4);
        QCOMPARE(lista.Count(), 1);
    }
    // Four items added plus one replacement make five objects, each destroyed once; a double free
    // or a leak would change the count.
    QCOMPARE(destruicoes, 5);
}

QTEST_GUILESS_MAIN(tst_TCheckList)
#include "tst_TCheckList.moc"
