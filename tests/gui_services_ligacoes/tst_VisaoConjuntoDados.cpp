// The data set's table view: the data set behind a grid (ConjuntoDaVisao), the model under a
// view through every operation, and the check of pending changes when a register screen is
// left (VerificaAlteracoesPendentes).
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Excecoes.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "gui/services/ligacoes/VisaoConjuntoDados.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Builds four animals numbered 1 to 4 in insertion order, so row r holds CDANIMAL r + 1. Their
// NUMERO values are not in order (A10, B07, A02, C01), so an index on NUMERO really rearranges
// them: A02, A10, B07, C01.
std::unique_ptr<ConjuntoDados> Animais()
{
    auto ds = std::make_unique<ConjuntoDados>();
    ds->AdicionaCampo(QStringLiteral("CDANIMAL"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Código"));
    ds->AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 20).DefineRotulo(QStringLiteral("Número"));
    ds->AdicionaCampo(QStringLiteral("PESO"), TipoDado::Decimal).DefineFormatoExibicao(QStringLiteral("#,##0.00"));
    ds->AdicionaCampo(QStringLiteral("NASCIMENTO"), TipoDado::Data);
    // The only hidden field: of the six fields five become columns of the model, the count
    // expected after reopening.
    ds->AdicionaCampo(QStringLiteral("INTERNO"), TipoDado::Inteiro).DefineVisivel(false);
    ds->AdicionaCampo(QStringLiteral("CHECK"), TipoDado::Booleano, 0, NaturezaCampo::Calculado);
    ds->Abre();
    const QList<std::tuple<int, QString, double, QDate>> linhas{
        {1, "A10", 1234.5, QDate(2020, 5, 1)}, {2, "B07", 380.0, QDate(2021, 1, 15)},
        {3, "A02", 412.25, QDate()}, {4, "C01", 290.0, QDate(2022, 12, 31)}};
    for (const auto& [cd, numero, peso, nascimento] : linhas) {
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(cd);
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(numero);
        ds->CampoPorNome(QStringLiteral("PESO")).DefineValor(peso);
        // Animal 3 has an invalid date, so its NASCIMENTO is never assigned.
        if (nascimento.isValid())
            ds->CampoPorNome(QStringLiteral("NASCIMENTO")).DefineValor(nascimento);
        ds->Posta();
    }
    // Makes these four rows the state that CancelaAlteracoes goes back to.
    ds->ConfirmaAlteracoes();
    ds->Primeiro();
    return ds;
}

// The model's rows must be the data set's rows, cell by cell.
void ComparaComConjunto(const ModeloConjuntoDados& modelo, ConjuntoDados& ds)
{
    // A failed QCOMPARE leaves only this helper; the calling test goes on to its next line.
    QCOMPARE(modelo.rowCount(), ds.LinhasVisao());
    const int coluna = modelo.ColunaDoCampo(QStringLiteral("NUMERO"));
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        // The scope lasts one turn of the loop and lets the fields be read at that row. The cursor
        // must be back afterwards, since a caller sets a field of its newly inserted row right
        // after a comparison.
        ConjuntoDados::EscopoLinha escopo(ds, linha);
        QCOMPARE(modelo.data(modelo.index(linha, coluna)).toString(), ds.CampoPorNome(QStringLiteral("NUMERO")).Texto());
    }
}

// Three sectors, "Setor 1" to "Setor 3", confirmed and placed on the first. Each call gives an
// independent data set, so one test can use two.
std::unique_ptr<ConjuntoDados> Setores()
{
    auto ds = std::make_unique<ConjuntoDados>();
    ds->AdicionaCampo(QStringLiteral("CDSETOR"), TipoDado::Inteiro);
    ds->AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 60);
    ds->AdicionaCampo(QStringLiteral("CHECK"), TipoDado::Booleano, 0, NaturezaCampo::Calculado);
    ds->Abre();
    for (int i = 1; i <= 3; ++i) {
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CDSETOR")).DefineValor(i);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Setor %1").arg(i));
        ds->Posta();
    }
    ds->ConfirmaAlteracoes();
    ds->Primeiro();
    return ds;
}

} // namespace

// Each test builds its own data set in memory and puts a model, and where needed a view or a small
// form, on top of it. The callback set before each test answers questions from m_resposta and
// keeps their keys in m_perguntas, so a test can check both what was asked and that nothing was.
class tst_VisaoConjuntoDados : public QObject {
    Q_OBJECT

    QStringList m_perguntas;
    // Not reset between tests: set it before any step that may ask.
    bool m_resposta = false;

private slots:
    // the data sets' formats are their own, whatever the machine's locale
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_perguntas.clear();
        AvisosConjuntoDados::DefinePergunta([this](const QString& chave) {
            m_perguntas << chave;
            return m_resposta;
        });
    }
    void cleanup()
    {
        // The question callback captures this fixture, so it is taken out before the fixture can
        // go away.
        AvisosConjuntoDados::DefineFalha({});
        AvisosConjuntoDados::DefinePergunta({});
    }

    // Runs one long chain of operations, each starting from the rows the last one left. The tester
    // checks the model's signals as they come, and the comparisons check the resulting rows.
    void passaNoTesterDuranteAsOperacoes()
    {
        auto ds = Animais();
        ModeloConjuntoDados modelo(ds.get());
        QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView visao;
        visao.setModel(&modelo);
        auto clone = ds->ClonaCursor();
        ComparaComConjunto(modelo, *ds);

        ds->AdicionaIndice(QStringLiteral("NUMERO"), QStringLiteral("NUMERO"));
        ds->DefineIndice(QStringLiteral("NUMERO"));
        ComparaComConjunto(modelo, *ds);
        ds->DefineNumeroRegistro(2);
        ds->Insere();
        ComparaComConjunto(modelo, *ds);
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QStringLiteral("Z99"));
        ComparaComConjunto(modelo, *ds);
        ds->Posta();  // moves to the end under the index
        ComparaComConjunto(modelo, *ds);
        // Z99 sorts after the four other numbers, so it takes zero-based row 4.
        QCOMPARE(ds->PosicaoAtual(), 4);
        ds->Primeiro();
        ds->Edita();
        // The first row is A02. As B50 it goes to row 2: A10, B07, B50, C01, Z99.
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QStringLiteral("B50"));
        ds->Posta();  // moves down
        ComparaComConjunto(modelo, *ds);
        ds->Adiciona();
        ds->Cancela();
        ComparaComConjunto(modelo, *ds);
        ds->Ultimo();
        // Removes Z99, leaving A10, B07, B50 and C01.
        ds->Exclui();
        ComparaComConjunto(modelo, *ds);
        ds->DefineFiltro(QStringLiteral("NUMERO = 'B*'"));
        ds->DefineFiltrado(true);
        ComparaComConjunto(modelo, *ds);
        ds->Primeiro();
        ds->Edita();
        // The filter shows B07 and B50; renaming B07 to X1 leaves B50 alone in the view.
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QStringLiteral("X1"));
        ds->Posta();  // leaves the filtered view
        ComparaComConjunto(modelo, *ds);
        ds->DefineFiltrado(false);
        // Deletions and an insertion happen while controls are disabled, so the model is compared
        // only once they are enabled again.
        ds->DesabilitaControles();
        for (ds->Primeiro(); !ds->Eof(); ds->Proximo())
            ds->Exclui();
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QStringLiteral("N1"));
        ds->Posta();
        ds->HabilitaControles();
        ComparaComConjunto(modelo, *ds);
        // a change through another cursor on the same rows
        clone->Primeiro();
        clone->Exclui();
        ComparaComConjunto(modelo, *ds);
        // Undoes everything since the rows were confirmed, the deletion made through the clone
        // included, hence four rows again.
        ds->CancelaAlteracoes();
        ComparaComConjunto(modelo, *ds);
        QCOMPARE(modelo.rowCount(), 4);
        ds->Fecha();
        QCOMPARE(modelo.rowCount(), 0);
        QCOMPARE(modelo.columnCount(), 0);
        ds->Abre();
        QCOMPARE(modelo.columnCount(), 5);
    }

    // ConjuntoDaVisao must find the data set through a proxy model, and give null for a view that
    // has no model.
    void conjuntoDaVisaoELinhaAtual()
    {
        auto ds = Animais();
        ModeloConjuntoDados modelo(ds.get());
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&modelo);
        QTableView visao;
        visao.setModel(&proxy);
        QCOMPARE(ConjuntoDaVisao(&visao), ds.get());
        QTableView outra;
        QCOMPARE(ConjuntoDaVisao(&outra), nullptr);

        QSignalSpy linhas(&modelo, &ModeloConjuntoDados::LinhaAtualMudou);
        ds->Proximo();
        ds->Localiza(QStringLiteral("CDANIMAL"), 4);
        // One signal for each move: Proximo goes to row 1 and Localiza to row 3, where CDANIMAL is
        // 4.
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas.last().first().toInt(), 3);

        // Proxy and view still use the model here, so it has to turn empty instead of reading the
        // destroyed rows.
        ds.reset();  // the model lets go of a data set that goes away
        QCOMPARE(modelo.rowCount(), 0);
        QCOMPARE(modelo.Conjunto(), nullptr);
    }

    // The focused widget decides what VerificaAlteracoesPendentes does: outside a grid it concerns
    // the data set passed in, in a grid the one behind that grid.
    void escapeDaTelaDeCadastro()
    {
        // Declared before the form, so both data sets outlive the widgets bound to them.
        auto principal = Setores();
        auto itens = Setores();
        QWidget tela;
        auto* layout = new QVBoxLayout(&tela);
        auto* nome = new QLineEdit(&tela);
        auto* grade = new QTableView(&tela);
        auto* outraGrade = new QTableView(&tela);
        layout->addWidget(nome);
        layout->addWidget(grade);
        layout->addWidget(outraGrade);
        new LigacaoEdit(principal.get(), QStringLiteral("NOME"), nome);
        ModeloConjuntoDados modelo(itens.get());
        grade->setModel(&modelo);
        QStandardItemModel semConjunto(2, 2);
        outraGrade->setModel(&semConjunto);
        tela.show();

        // not editing: nothing happens, nothing is asked
        nome->setFocus();
        VerificaAlteracoesPendentes(&tela, principal.get());
        QVERIFY(m_perguntas.isEmpty());

        // outside a grid the question decides; No is a silent abort
        QTest::keyClicks(nome, QStringLiteral(" novo"));
        // Typing in the bound edit is enough to put the data set in edit.
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);
        m_resposta = false;
        // The refusal reaches the caller as an exception, and both the edit state and the typed
        // text survive it.
        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, VerificaAlteracoesPendentes(&tela, principal.get()));
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(nome->text(), QStringLiteral("Setor 1 novo"));
        m_resposta = true;
        // With Yes the edit is cancelled: the stored name returns to the box and the focus stays
        // there.
        VerificaAlteracoesPendentes(&tela, principal.get());
        QCOMPARE(principal->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(nome->text(), QStringLiteral("Setor 1"));
        QCOMPARE(nome, tela.focusWidget());
        QCOMPARE(m_perguntas, (QStringList{"MSG1", "MSG1"}));

        // in a grid: the grid's data set, without a question
        m_perguntas.clear();
        // The main data set is put in edit too, to show that the grid case cancels only the grid's
        // own.
        principal->Edita();
        // Row 1, column 1 is the name of "Setor 2"; setting it puts the item data set in edit.
        QVERIFY(modelo.setData(modelo.index(1, 1), QStringLiteral("Setor B")));
        grade->setFocus();
        VerificaAlteracoesPendentes(&tela, principal.get());
        QVERIFY(m_perguntas.isEmpty());
        QCOMPARE(itens->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(itens->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Setor 2"));
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);

        // a grid that shows no data set ends the action
        outraGrade->setFocus();
        // The call returns normally, without a question, an exception or a cancelled edit.
        VerificaAlteracoesPendentes(&tela, principal.get());
        QVERIFY(m_perguntas.isEmpty());
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);
    }
};

// Widgets need the QApplication this macro creates. The moc include after it is required because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_VisaoConjuntoDados)
#include "tst_VisaoConjuntoDados.moc"
