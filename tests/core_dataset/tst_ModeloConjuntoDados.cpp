/*
 * Checks the table model laid over a ConjuntoDados: the text of each role, headers and column
 * choice, editing through setData, and a check column whose state lives outside the data set. Each
 * test builds its own four-row data set with Animais(), puts a ModeloConjuntoDados over it, acts
 * through model indexes, and then looks at the data set's cursor, state and change count. The
 * failure handler of AvisosConjuntoDados is shared by the whole process, so it is reset after each
 * test. Where a test writes through the model, a QAbstractItemModelTester is attached as well, so
 * a broken index or signal contract also fails it.
 */
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QtTest>

namespace {

// Returns an open data set with rows 0 to 3, the cursor on row 0 and nothing in the change log.
// Tests refer to these rows by number and count changes from zero, so a new row belongs at the
// end.
std::unique_ptr<ConjuntoDados> Animais()
{
    auto ds = std::make_unique<ConjuntoDados>();
    ds->AdicionaCampo(QStringLiteral("CDANIMAL"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Código"));
    ds->AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 20).DefineRotulo(QStringLiteral("Número"));
    // No caption is set here, which is what lets colunasECabecalhos see the header fall back to
    // the field name.
    ds->AdicionaCampo(QStringLiteral("PESO"), TipoDado::Decimal).DefineFormatoExibicao(QStringLiteral("#,##0.00"));
    ds->AdicionaCampo(QStringLiteral("NASCIMENTO"), TipoDado::Data);
    // Hidden on purpose: six fields are declared, and a model with default columns must show five.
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
        // An invalid QDate leaves the field unset, so the third row has a null birth date for the
        // "data nula" case.
        if (nascimento.isValid())
            ds->CampoPorNome(QStringLiteral("NASCIMENTO")).DefineValor(nascimento);
        ds->Posta();
    }
    // Accepts the four inserts as the starting data. Without it they would still count as changes,
    // and the tests that expect a count of 0 or 1 would fail.
    ds->ConfirmaAlteracoes();
    // The inserts leave the cursor away from the first row; papeisSeguemOFormatoDoCampo later
    // checks that it is still at 0.
    ds->Primeiro();
    return ds;
}

// The model's rows must be the data set's rows, cell by cell.
void ComparaComConjunto(const ModeloConjuntoDados& modelo, ConjuntoDados& ds)
{
    QCOMPARE(modelo.rowCount(), ds.LinhasVisao());
    const int coluna = modelo.ColunaDoCampo(QStringLiteral("NUMERO"));
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        ConjuntoDados::EscopoLinha escopo(ds, linha);
        QCOMPARE(modelo.data(modelo.index(linha, coluna)).toString(), ds.CampoPorNome(QStringLiteral("NUMERO")).Texto());
    }
}

} // namespace

class tst_ModeloConjuntoDados : public QObject {
    Q_OBJECT

private slots:
    // the data sets' formats are their own, whatever the machine's locale
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Runs after a failed test too. The handler set in editarUmaCelula holds a reference to a
    // local list, so it must not outlive that test.
    void cleanup() { AvisosConjuntoDados::DefineFalha({}); }

    void papeisSeguemOFormatoDoCampo_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("exibicao");
        QTest::addColumn<QString>("edicao");
        // Display applies the field's format, with grouping and two decimals, while the edit text
        // keeps only the digits needed: 1234.5 gives "1.234,50" to read and "1234,5" to type over.
        QTest::newRow("decimal formatado") << "PESO" << 0 << "1.234,50" << "1234,5";
        QTest::newRow("decimal de duas casas") << "PESO" << 2 << "412,25" << "412,25";
        QTest::newRow("data") << "NASCIMENTO" << 1 << "15/01/2021" << "15/01/2021";
        QTest::newRow("data nula") << "NASCIMENTO" << 2 << "" << "";
        QTest::newRow("texto") << "NUMERO" << 3 << "C01" << "C01";
    }
    void papeisSeguemOFormatoDoCampo()
    {
        QFETCH(QString, campo);
        QFETCH(int, linha);
        QFETCH(QString, exibicao);
        QFETCH(QString, edicao);
        auto ds = Animais();
        ModeloConjuntoDados modelo(ds.get());
        const QModelIndex indice = modelo.index(linha, modelo.ColunaDoCampo(campo));
        QCOMPARE(modelo.data(indice, Qt::DisplayRole).toString(), exibicao);
        QCOMPARE(modelo.data(indice, Qt::EditRole).toString(), edicao);
        QCOMPARE(ds->PosicaoAtual(), 0);  // reading rows does not move the cursor
    }

    void colunasECabecalhos()
    {
        auto ds = Animais();
        ModeloConjuntoDados modelo(ds.get());
        QCOMPARE(modelo.columnCount(), 5);  // INTERNO is not visible
        QCOMPARE(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("PESO"));
        // The flag tells the handler which role is asking. Only the display text gets the prefix,
        // so an editor opened on the cell starts from the plain "B07".
        ds->CampoPorNome(QStringLiteral("NUMERO")).AoObterTexto = [](const Campo& c, bool exibicao) {
            return exibicao ? QStringLiteral("nº ") + c.Texto() : c.Texto();
        };
        QCOMPARE(modelo.data(modelo.index(1, 1)).toString(), QStringLiteral("nº B07"));
        QCOMPARE(modelo.data(modelo.index(1, 1), Qt::EditRole).toString(), QStringLiteral("B07"));
        // An explicit list overrides visibility, so the hidden INTERNO gets a column, and a name
        // without a field is dropped: three names give two columns.
        modelo.DefineColunas({QStringLiteral("NUMERO"), QStringLiteral("INTERNO"), QStringLiteral("NAO_EXISTE")});
        QCOMPARE(modelo.columnCount(), 2);
        QCOMPARE(modelo.CampoDaColuna(1)->Nome(), QStringLiteral("INTERNO"));
    }

    void editarUmaCelula()
    {
        auto ds = Animais();
        ModeloConjuntoDados modelo(ds.get());
        QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList falhas;
        AvisosConjuntoDados::DefineFalha([&falhas](const std::exception& e) { falhas << QString::fromUtf8(e.what()); });
        const int peso = modelo.ColunaDoCampo(QStringLiteral("PESO"));
        const int nascimento = modelo.ColunaDoCampo(QStringLiteral("NASCIMENTO"));

        // Writing a cell moves the data set's cursor to that row and opens an edit there, but does
        // not post it. The text is read with a decimal comma, so "450,5" becomes 450.5.
        QVERIFY(modelo.setData(modelo.index(2, peso), QStringLiteral("450,5")));
        QCOMPARE(ds->PosicaoAtual(), 2);
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("PESO")).ComoDouble(), 450.5);
        QCOMPARE(modelo.data(modelo.index(2, peso)).toString(), QStringLiteral("450,50"));

        // another row: the pending change is posted first
        QVERIFY(modelo.setData(modelo.index(0, nascimento), QStringLiteral("02/03/2020")));
        // One change only: the weight of row 2, posted when the edit moved to row 0. The new date
        // is still pending and not yet counted.
        QCOMPARE(ds->QuantidadeAlteracoes(), 1);
        QCOMPARE(ds->PosicaoAtual(), 0);

        // a text that is not a date: refused, reported, field unchanged
        QVERIFY(!modelo.setData(modelo.index(0, nascimento), QStringLiteral("31/02/2020")));
        QCOMPARE(falhas, QStringList{"'31/02/2020' is not a valid date"});
        // The edit opened by the accepted date survives the refused text, and so does its value, 2
        // March 2020.
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NASCIMENTO")).ComoData(), QDate(2020, 3, 2));
        // Back to browsing, so that the next setData has to open a new edit and therefore meets
        // the AntesDeEditar handler.
        ds->Posta();

        // an edit refused by the data set's handler is silent
        ds->AntesDeEditar = [](ConjuntoDados&) { throw AbortoSilencioso(); };
        QVERIFY(!modelo.setData(modelo.index(1, peso), QStringLiteral("1")));
        // Still the one message from the bad date: AbortoSilencioso makes setData return false
        // without reaching the failure handler.
        QCOMPARE(falhas.size(), 1);
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);

        // Read-only on a field closes its own column and leaves the others editable; read-only on
        // the model, set further down, closes the weight column as well and makes setData refuse.
        ds->CampoPorNome(QStringLiteral("NUMERO")).DefineSomenteLeitura(true);
        QVERIFY(!(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(modelo.flags(modelo.index(0, peso)) & Qt::ItemIsEditable);
        modelo.DefineSomenteLeitura(true);
        QVERIFY(!(modelo.flags(modelo.index(0, peso)) & Qt::ItemIsEditable));
        QVERIFY(!modelo.setData(modelo.index(0, peso), QStringLiteral("1")));
    }

    void colunaDeMarcacaoUsaALista()
    {
        auto ds = Animais();
        // Keyed by the text of CDANIMAL. Key 3 is left out so that the third row has no item to
        // tick.
        QMap<QString, bool> lista{{"1", false}, {"2", true}, {"4", false}};
        QStringList invertidos;
        ModeloConjuntoDados modelo(ds.get());
        // The model gets the check field, the key field, a reader and a toggler. The reader's
        // nullopt means "no item for this row", which is different from an unticked one.
        modelo.DefineMarcacao({QStringLiteral("CHECK"), QStringLiteral("CDANIMAL"),
                               [&lista](const QString& chave) -> std::optional<bool> {
                                   if (!lista.contains(chave))
                                       return std::nullopt;
                                   return lista.value(chave);
                               },
                               [&](const QString& chave) {
                                   invertidos << chave;
                                   // This inverts and does not set, so the model has to compare
                                   // the wanted state with the current one before calling it; a
                                   // call for an item already in that state would untick it.
                                   lista[chave] = !lista.value(chave);
                               }});
        QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int coluna = modelo.ColunaDoCampo(QStringLiteral("CHECK"));
        QVERIFY(modelo.EhColunaMarcacao(coluna));
        QVERIFY(modelo.flags(modelo.index(0, coluna)) & Qt::ItemIsUserCheckable);
        // Ticking goes through CheckStateRole, so the cell offers a check box and no text editor.
        QVERIFY(!(modelo.flags(modelo.index(0, coluna)) & Qt::ItemIsEditable));
        QCOMPARE(modelo.data(modelo.index(0, coluna), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(modelo.data(modelo.index(1, coluna), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!modelo.data(modelo.index(2, coluna), Qt::CheckStateRole).isValid());  // row without an item
        QVERIFY(!modelo.data(modelo.index(0, coluna), Qt::DisplayRole).isValid());

        QVERIFY(modelo.setData(modelo.index(0, coluna), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(modelo.setData(modelo.index(1, coluna), Qt::Checked, Qt::CheckStateRole));  // already ticked
        QVERIFY(!modelo.setData(modelo.index(2, coluna), Qt::Checked, Qt::CheckStateRole));
        // Key 2 was already ticked: its setData succeeded without calling the toggler. Key 3 has
        // no item and was refused, which leaves "1" as the single inversion.
        QCOMPARE(invertidos, QStringList{"1"});
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);  // ticking is not an edit
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
    }
};

QTEST_MAIN(tst_ModeloConjuntoDados)
#include "tst_ModeloConjuntoDados.moc"
