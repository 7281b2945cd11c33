/*
 * Binds form widgets to fields of an in-memory data set and checks that both stay in step: moving
 * the cursor refreshes the widget, and user input puts the row in edit and reaches the field. Each
 * test takes the same three rows from Vacas, binds its widgets, then compares widget, field and
 * data set state. Errors raised while a widget's signal is handled arrive through the
 * AvisosConjuntoDados handler and are gathered in m_falhas. The data set is declared before its
 * widgets, so it outlives them, except in the last test, which destroys it early.
 */
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/ConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoCheckBox.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"
#include "gui/services/ligacoes/LigacaoData.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "gui/services/ligacoes/LigacaoGrupoRadio.h"
#include "core/db/Excecoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Cows: CD, NUMERO, PESO, CDRACA, ATIVO (0/1), CICLICIDADE (0 S, 1 N, 2 NI), NASCIMENTO.
std::unique_ptr<ConjuntoDados> Vacas()
{
    auto ds = std::make_unique<ConjuntoDados>();
    ds->AdicionaCampo(QStringLiteral("CD"), TipoDado::Inteiro);
    ds->AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 20);
    ds->AdicionaCampo(QStringLiteral("PESO"), TipoDado::Decimal);
    ds->AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
    ds->AdicionaCampo(QStringLiteral("ATIVO"), TipoDado::InteiroCurto);
    ds->AdicionaCampo(QStringLiteral("CICLICIDADE"), TipoDado::Inteiro);
    ds->AdicionaCampo(QStringLiteral("NASCIMENTO"), TipoDado::Data);
    ds->Abre();
    // Values follow the order of the fields above, since they are assigned by index. The gaps are
    // deliberate: row 2 has no weight or birth date, and row 3 has no flag or cyclicity code and a
    // breed, 9, that the combos do not offer.
    const QList<QVariantList> linhas{{1, "A10", 410.5, 2, 1, 0, QDate(2020, 5, 1)},
                                     {2, "B07", QVariant(), 3, 0, 2, QVariant()},
                                     {3, "C01", 380.0, 9, QVariant(), QVariant(), QDate(2021, 1, 2)}};
    for (const QVariantList& linha : linhas) {
        ds->Adiciona();
        for (int i = 0; i < linha.size(); ++i)
            ds->CampoEm(i).DefineValor(linha[i]);
        ds->Posta();
    }
    // Without this the three inserted rows would count as pending changes, and the tests could not
    // expect QuantidadeAlteracoes to report just their own.
    ds->ConfirmaAlteracoes();
    // Posting leaves the cursor on the last row added, while the tests expect to start at cow A10.
    ds->Primeiro();
    return ds;
}

// The item chosen as a user chooses it (the list's click ends in `activated`).
void Escolhe(QComboBox& combo, int indice)
{
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user.
    // That is how the tests tell a choice from a selection made by code.
    combo.setCurrentIndex(indice);
    emit combo.activated(indice);
}

} // namespace

class tst_LigacaoCampo : public QObject {
    Q_OBJECT

    QStringList m_falhas;

private slots:
    void init()
    {
        m_falhas.clear();
        // The handler is global and captures this test object, so it has to be taken out again in
        // cleanup before the object goes away.
        AvisosConjuntoDados::DefineFalha([this](const std::exception& e) { m_falhas << QString::fromUtf8(e.what()); });
    }
    void cleanup() { AvisosConjuntoDados::DefineFalha({}); }

    void editSegueOCursorEEscreveAoPostar()
    {
        auto ds = Vacas();
        QLineEdit numero;
        QLineEdit peso;
        new LigacaoEdit(ds.get(), QStringLiteral("NUMERO"), &numero);
        new LigacaoEdit(ds.get(), QStringLiteral("PESO"), &peso);
        QCOMPARE(numero.text(), QStringLiteral("A10"));
        // The number 410.5 is shown with a decimal comma, and the null weight of the next row as
        // an empty text.
        QCOMPARE(peso.text(), QStringLiteral("410,5"));
        ds->Proximo();
        QCOMPARE(numero.text(), QStringLiteral("B07"));
        QCOMPARE(peso.text(), QString());

        QTest::keyClicks(&numero, QStringLiteral("X"));
        // The first key already puts the row in edit, though the typed text stays in the widget
        // for now.
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NUMERO")).Texto(), QStringLiteral("B07"));  // not before leaving
        // No editingFinished was emitted, so Posta itself must collect the pending text: B07
        // becomes B07X.
        ds->Posta();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NUMERO")).Texto(), QStringLiteral("B07X"));

        // a text that is not a number: reported on leaving, and it stops the post
        QTest::keyClicks(&peso, QStringLiteral("12.5"));
        // Emitted by hand because the edit is never shown or focused, so there is no real leaving.
        // The point is not accepted as decimal separator, hence the failure.
        emit peso.editingFinished();
        QCOMPARE(m_falhas, QStringList{"'12.5' is not a valid floating point value"});
        // The rejected text is still in the edit, so the post tries it again, throws and leaves
        // the row in edit.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->Posta());
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        peso.setText(QStringLiteral("12,5"));
        // setText does not emit textEdited, so this signal is what makes the new text look typed.
        emit peso.textEdited(peso.text());
        emit peso.editingFinished();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("PESO")).ComoDouble(), 12.5);
        ds->Posta();
        // The row has been posted twice by now, first for NUMERO and then for PESO, yet it counts
        // as one change.
        QCOMPARE(ds->QuantidadeAlteracoes(), 1);

        // cancel shows the old values again
        QTest::keyClicks(&numero, QStringLiteral("Y"));
        emit numero.editingFinished();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NUMERO")).Texto(), QStringLiteral("B07XY"));
        // Goes back to the last posted value, B07X, and not to the B07 the row was created with.
        ds->Cancela();
        QCOMPARE(numero.text(), QStringLiteral("B07X"));
        // what is typed goes into its row before the cursor moves
        QTest::keyClicks(&numero, QStringLiteral("Z"));
        // The row is in edit with Z still only in the widget. Moving away keeps the edit without
        // an explicit Posta, as coming back shows.
        ds->Proximo();
        QCOMPARE(numero.text(), QStringLiteral("C01"));
        ds->Anterior();
        QCOMPARE(numero.text(), QStringLiteral("B07XZ"));
    }

    void edicaoRecusadaVoltaAoValor()
    {
        auto ds = Vacas();
        // Refuses the edit by throwing a silent abort. The binding must then restore the field's
        // text and report nothing, so m_falhas stays empty.
        ds->AntesDeEditar = [](ConjuntoDados&) { throw AbortoSilencioso(); };
        QLineEdit numero;
        new LigacaoEdit(ds.get(), QStringLiteral("NUMERO"), &numero);
        QTest::keyClicks(&numero, QStringLiteral("X"));
        QCOMPARE(numero.text(), QStringLiteral("A10"));
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
        QVERIFY(m_falhas.isEmpty());

        // The refusal has to be lifted first, or the explicit Edita below would be aborted too.
        ds->AntesDeEditar = nullptr;
        // The new edit is a child of numero and is destroyed with it.
        LigacaoEdit* semEdicao = new LigacaoEdit(ds.get(), QStringLiteral("NUMERO"), new QLineEdit(&numero));
        semEdicao->DefineEdicaoAutomatica(false);
        // With automatic editing off, the binding does not start an edit while the row is only
        // being browsed.
        QVERIFY(!semEdicao->Edita());
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineSomenteLeitura(true);
        // The data set is now in edit by explicit request, so the second refusal comes from the
        // read-only field and not from the state.
        ds->Edita();
        QVERIFY(!semEdicao->Edita());
    }

    void comboComChaves()
    {
        auto ds = Vacas();
        QComboBox racas;
        // Keys are stored as text while CDRACA is an integer, so the binding has to match across
        // types: the first row's 2 finds "2" at index 1.
        racas.addItem(QStringLiteral("Nelore"), QStringLiteral("1"));
        racas.addItem(QStringLiteral("Angus"), QStringLiteral("2"));
        racas.addItem(QStringLiteral("Gir"), QStringLiteral("3"));
        new LigacaoComboChave(ds.get(), QStringLiteral("CDRACA"), &racas);
        QCOMPARE(racas.currentIndex(), 1);
        ds->Proximo();
        QCOMPARE(racas.currentIndex(), 2);
        ds->Proximo();
        QCOMPARE(racas.currentIndex(), -1);  // 9 is no item's key
        // Showing no item for an unknown key must not write to the field, or mere browsing would
        // lose the 9.
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);

        Escolhe(racas, 0);
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro(), 1);
        racas.setCurrentIndex(-1);  // code, not the user: the field keeps its value
        QCOMPARE(ds->CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro(), 1);
        // An item with an invalid QVariant as its key stands for no value, and choosing it writes
        // null.
        racas.addItem(QString(), QVariant());
        Escolhe(racas, 3);  // the blank item
        QVERIFY(ds->CampoPorNome(QStringLiteral("CDRACA")).EhNulo());
        // The field returns to 9, which again matches no item. Moving to the first row then shows
        // Angus for key 2.
        ds->Cancela();
        QCOMPARE(racas.currentIndex(), -1);
        ds->Primeiro();
        QCOMPARE(racas.currentText(), QStringLiteral("Angus"));
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
    }

    // A screen emptying and refilling a bound combo, and choosing the item the row already
    // holds, write nothing: the row stays browsing and the combo shows its value again.
    void comboRecarregadoNaoAltera_data()
    {
        QTest::addColumn<bool>("comValor");
        QTest::newRow("linha com raça") << true;
        QTest::newRow("linha sem raça") << false;
    }
    void comboRecarregadoNaoAltera()
    {
        QFETCH(bool, comValor);
        auto ds = Vacas();
        if (!comValor) {
            ds->Proximo();
            ds->Proximo();  // CDRACA 9, no item's key
        }
        // Holds 2 for the row with a breed and 9 for the other.
        const QVariant antes = ds->CampoPorNome(QStringLiteral("CDRACA")).Valor();
        QComboBox racas;
        new LigacaoComboChave(ds.get(), QStringLiteral("CDRACA"), &racas);
        // Done twice because the first clear meets an empty combo; the second one removes items
        // that are already bound.
        for (int vez = 0; vez < 2; ++vez) {
            racas.clear();
            racas.addItem(QStringLiteral("Nelore"), QStringLiteral("1"));  // an empty combo selects its first item
            racas.addItem(QStringLiteral("Angus"), QStringLiteral("2"));
            racas.setCurrentIndex(-1);
        }
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("CDRACA")).Valor(), antes);
        racas.addItem(QStringLiteral("Gir"), QStringLiteral("3"));
        // The last selection made by code was -1, yet the combo shows the row's value again: index
        // 1 for key 2, and still none for 9.
        QCOMPARE(racas.currentIndex(), comValor ? 1 : -1);
        if (comValor) {
            // Choosing what the row already holds must not start an edit, even though activated is
            // emitted.
            Escolhe(racas, 1);  // the item shown
            QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
        }
        QVERIFY(!ds->AlteracoesPendentes());
    }

    void checkBoxDeFlag()
    {
        auto ds = Vacas();
        QCheckBox ativo;
        new LigacaoCheckBox(ds.get(), QStringLiteral("ATIVO"), &ativo);
        QVERIFY(ativo.isChecked());
        ds->Proximo();
        QVERIFY(!ativo.isChecked());
        ds->Proximo();
        QVERIFY(!ativo.isChecked());  // a null flag is not ticked
        // click() toggles the box as a user would. From null, the first click writes 1 and the
        // second writes 0, not null again.
        ativo.click();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("ATIVO")).Valor(), QVariant(1));
        ativo.click();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("ATIVO")).Valor(), QVariant(0));
        ds->Posta();
        // The flag went from null to 0, which is a different value, so the row counts as changed.
        QCOMPARE(ds->QuantidadeAlteracoes(), 1);
    }

    void grupoDeRadiosComCodigos()
    {
        auto ds = Vacas();
        QWidget grupo;
        auto* sim = new QRadioButton(QStringLiteral("Sim"), &grupo);
        auto* nao = new QRadioButton(QStringLiteral("Não"), &grupo);
        auto* ni = new QRadioButton(QStringLiteral("N/I"), &grupo);
        // Each button is paired with the code it writes and is ticked for. Row 1 has 0 and ticks
        // the first button; row 2 has 2 and ticks the third.
        new LigacaoGrupoRadio(ds.get(), QStringLiteral("CICLICIDADE"), &grupo, {{sim, 0}, {nao, 1}, {ni, 2}});
        QVERIFY(sim->isChecked());
        ds->Proximo();
        QVERIFY(ni->isChecked() && !sim->isChecked());
        ds->Proximo();
        // Qt makes radio buttons under one parent exclusive and keeps one ticked once a choice
        // exists, yet a null code has to show none.
        QVERIFY(!sim->isChecked() && !nao->isChecked() && !ni->isChecked());
        nao->click();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("CICLICIDADE")).Valor(), QVariant(1));
        // Choosing one button also unticks the other. Only the newly ticked one may set the field,
        // so the result is 0.
        sim->click();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("CICLICIDADE")).Valor(), QVariant(0));
        QVERIFY(!nao->isChecked());
    }

    void dataDoQuadroDeData()
    {
        auto ds = Vacas();
        QLineEdit data;
        new LigacaoData(ds.get(), QStringLiteral("NASCIMENTO"), &data);
        QCOMPARE(data.text(), QStringLiteral("01/05/2020"));
        ds->Proximo();
        QCOMPARE(data.text(), QString());

        // Here setText alone is enough to write, with no textEdited emitted by hand as for the
        // weight. Day comes first: 05/06/2024 is 5 June.
        data.setText(QStringLiteral("05/06/2024"));  // a date picked from the calendar
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NASCIMENTO")).ComoData(), QDate(2024, 6, 5));

        // Selecting the old date makes the typed text replace it instead of being added to it.
        data.selectAll();
        QTest::keyClicks(&data, QStringLiteral("1/1"));  // not a date yet: nothing written
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NASCIMENTO")).ComoData(), QDate(2024, 6, 5));
        // Leaving with an unfinished date reports it but keeps the text, so typing can go on from
        // "1/1".
        emit data.editingFinished();
        QCOMPARE(m_falhas, QStringList{"'1/1' is not a valid date"});
        QTest::keyClicks(&data, QStringLiteral("/2023"));
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NASCIMENTO")).ComoData(), QDate(2023, 1, 1));
        // Once the text forms a whole date it is written and shown again with two-digit day and
        // month, so 1/1/2023 becomes 01/01/2023.
        QCOMPARE(data.text(), QStringLiteral("01/01/2023"));
        data.clear();
        // An empty text is a valid entry and stands for null.
        QVERIFY(ds->CampoPorNome(QStringLiteral("NASCIMENTO")).EhNulo());
        ds->Posta();
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);  // back to its old value: nothing to log
    }

    // Follows one binding through closing, reopening and destroying its data set while the edit
    // lives on.
    void sobreviveAoFechamentoEAoFimDoConjunto()
    {
        auto ds = Vacas();
        QLineEdit numero;
        new LigacaoEdit(ds.get(), QStringLiteral("NUMERO"), &numero);
        ds->Fecha();
        QCOMPARE(numero.text(), QString());
        ds->Abre();  // an in-memory data set opens empty again
        QCOMPARE(numero.text(), QString());
        ds->Adiciona();
        // A value set by code on the field shows in the edit at once, without a post or a cursor
        // move.
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QStringLiteral("N1"));
        QCOMPARE(numero.text(), QStringLiteral("N1"));
        ds.reset();  // the binding lets go: the edit shows nothing and takes nothing
        // With no data set left to receive it, the typed key must not stay in the edit, and
        // handling it must not touch the destroyed object.
        QTest::keyClicks(&numero, QStringLiteral("X"));
        QCOMPARE(numero.text(), QString());
    }
};

QTEST_MAIN(tst_LigacaoCampo)
#include "tst_LigacaoCampo.moc"
