/*
 * Checks the helpers that work on a whole data set: filling a check list from a key column,
 * turning the rows into semicolon-separated text, and lifting the required mark from the fields.
 * The sets are built by hand, without a database. Both walking helpers move the set's cursor, so
 * the tests also look at what they leave behind: the cursor on the first record, the controls
 * enabled again and, for the list, no movement heard by a listener.
 */
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/TextoCsv.h"
#include "core/dataset/TCheckList.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/LigacaoDados.h"

#include <QTest>

namespace {

// Counts what the data set's controls hear.
class Ouvinte : public LigacaoDados {
public:
    int alteracoes = 0;
    int movimentos = 0;
    void DadosAlterados() override { ++alteracoes; }
    void RegistroAtualMudou() override { ++movimentos; }
};

// Builds an open set of five fields and posts one record per list. Values go in by position, so a
// list may stop early and the remaining fields stay null, but it must not hold more than five
// values.
std::unique_ptr<ConjuntoDados> Conjunto(const QList<QVariantList>& linhas)
{
    auto c = std::make_unique<ConjuntoDados>();
    c->AdicionaCampo(QStringLiteral("CDLOTE"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Código"));
    c->AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 100).DefineRotulo(QStringLiteral("Nome"));
    // This field and the next are left out of the text for different reasons: one is hidden, the
    // other has a label of blanks only.
    c->AdicionaCampo(QStringLiteral("OCULTO"), TipoDado::Texto, 10).DefineVisivel(false);
    c->AdicionaCampo(QStringLiteral("SEMROTULO"), TipoDado::Texto, 10).DefineRotulo(QStringLiteral("  "));
    c->AdicionaCampo(QStringLiteral("ESCORE"), TipoDado::Decimal).DefineRotulo(QStringLiteral("Escore"));
    c->Abre();
    for (const QVariantList& linha : linhas) {
        c->Adiciona();
        for (int i = 0; i < linha.size(); ++i)
            c->CampoEm(i).DefineValor(linha[i]);
        c->Posta();
    }
    return c;
}

} // namespace

class tst_DataSetDominio : public QObject {
    Q_OBJECT
private slots:
    void preencheListaConjuntoFechado();
    void preencheListaConjuntoAberto();
    void preencheListaCampoInexistente();
    void dataSetParaTextoSemLinhas();
    void dataSetParaTexto();
    void valoresComSeparadores_data();
    void valoresComSeparadores();
    void desmarcaObrigatorios();
};

// Filling from a closed set still empties the list, so the old item "9" goes, and it does not open
// the set.
void tst_DataSetDominio::preencheListaConjuntoFechado()
{
    ConjuntoDados conjunto;
    conjunto.AdicionaCampo(QStringLiteral("CDLOTE"), TipoDado::Inteiro);
    TCheckList lista(QStringLiteral("CDLOTE"));
    lista.InsereItem(QStringLiteral("9"));
    lista.PreencheLista(conjunto);
    QCOMPARE(lista.Count(), 0);
    QVERIFY(!conjunto.Ativo());
}

void tst_DataSetDominio::preencheListaConjuntoAberto()
{
    auto conjunto = Conjunto({{10, "a"}, {20, "b"}, {30, "c"}});
    Ouvinte ouvinte;
    conjunto->AdicionaLigacao(&ouvinte);
    // Starts on the last record, so the three items prove that the walk goes back to the first by
    // itself.
    conjunto->Ultimo();
    // Written in lower case on purpose: the field is CDLOTE, and the lookup has to ignore case.
    TCheckList lista(QStringLiteral("cdlote"));
    lista.InsereItem(QStringLiteral("9"));
    lista.PreencheLista(*conjunto);
    QCOMPARE(lista.Count(), 3);
    // Itens() counts from 1, so the keys 10, 20 and 30 are items 1 to 3.
    QCOMPARE(lista.Itens(1)->Chave(), QStringLiteral("10"));
    QCOMPARE(lista.Itens(3)->Chave(), QStringLiteral("30"));
    QCOMPARE(lista.Itens(2)->Parent(), &lista);
    QCOMPARE(lista.Selecionados(), 0);
    QCOMPARE(conjunto->NumeroRegistro(), 1);
    QVERIFY(!conjunto->ControlesDesabilitados());
    QCOMPARE(ouvinte.movimentos, 0);   // the walk was not shown
    // The listener is declared after the set and destroyed before it; removing it here leaves the
    // set no pointer to it.
    conjunto->RemoveLigacao(&ouvinte);
}

// An unknown key field throws, and even then the controls must not stay disabled, or the screens
// bound to the set would stop updating.
void tst_DataSetDominio::preencheListaCampoInexistente()
{
    auto conjunto = Conjunto({{1, "a"}});
    TCheckList lista(QStringLiteral("NAOEXISTE"));
    QVERIFY_THROWS_EXCEPTION(std::exception, lista.PreencheLista(*conjunto));
    QVERIFY(!conjunto->ControlesDesabilitados());
    QCOMPARE(lista.Count(), 0);
}

void tst_DataSetDominio::dataSetParaTextoSemLinhas()
{
    auto conjunto = Conjunto({});
    // Each cell ends with a semicolon, the last one included.
    QCOMPARE(DataSetParaTexto(*conjunto), QStringList{QStringLiteral("Código;Nome;Escore;")});
}

void tst_DataSetDominio::dataSetParaTexto()
{
    // The "x" and "y" fall in the two fields that are left out, so they must not appear. Nulls
    // become empty cells, and 3.5 is written with a decimal comma.
    auto conjunto = Conjunto({{1, "Lote A", "x", "y", 3.5}, {2, QVariant(), "x", "y", QVariant()}});
    conjunto->Ultimo();
    const QStringList linhas = DataSetParaTexto(*conjunto);
    QCOMPARE(linhas, (QStringList{QStringLiteral("Código;Nome;Escore;"), QStringLiteral("1;Lote A;3,5;"),
                                  QStringLiteral("2;;;")}));
    QCOMPARE(conjunto->NumeroRegistro(), 1);
    QVERIFY(!conjunto->ControlesDesabilitados());
}

void tst_DataSetDominio::valoresComSeparadores_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("celula");
    // A CR LF pair disappears whole, while a lone CR or LF turns into one space; the pair has to
    // be treated first, or it would leave spaces behind.
    QTest::newRow("CR LF removed") << "linha1\r\nlinha2" << "linha1linha2";
    QTest::newRow("lone LF") << "a\nb" << "a b";
    QTest::newRow("lone CR") << "a\rb" << "a b";
    QTest::newRow("semicolon") << "a;b" << "\"a;b\"";
    // Quotes inside the value are doubled and the cell is quoted: o "x" becomes "o ""x""".
    QTest::newRow("quotes") << "o \"x\"" << "\"o \"\"x\"\"\"";
    QTest::newRow("plain") << "Fazenda São José" << "Fazenda São José";
}

void tst_DataSetDominio::valoresComSeparadores()
{
    QFETCH(QString, valor);
    QFETCH(QString, celula);
    auto conjunto = Conjunto({{7, valor}});
    const QStringList linhas = DataSetParaTexto(*conjunto);
    QCOMPARE(linhas.size(), 2);
    // Only two values are given, so the null ESCORE adds the empty cell behind the last semicolon.
    QCOMPARE(linhas[1], QStringLiteral("7;") + celula + QStringLiteral(";;"));
    QVERIFY(!linhas[1].contains(QLatin1Char('\n')));
    QVERIFY(!linhas[1].contains(QLatin1Char('\r')));
}

void tst_DataSetDominio::desmarcaObrigatorios()
{
    ConjuntoDados conjunto;
    conjunto.AdicionaCampo(QStringLiteral("A"), TipoDado::Inteiro).DefineRequerido(true);
    conjunto.AdicionaCampo(QStringLiteral("B"), TipoDado::Texto, 5).DefineRequerido(true);
    // With this check on, posting a record of nulls would fail on A and B; Posta() below passes
    // only because the marks were lifted.
    conjunto.DefineChecaRequeridos(true);
    DesmarcaCamposObrigatorios(conjunto);
    QVERIFY(!conjunto.CampoPorNome(QStringLiteral("A")).Requerido());
    QVERIFY(!conjunto.CampoPorNome(QStringLiteral("B")).Requerido());
    conjunto.Abre();
    conjunto.Adiciona();
    conjunto.Posta();   // nulls accepted
    QCOMPARE(conjunto.QuantidadeRegistros(), 1);
}

QTEST_GUILESS_MAIN(tst_DataSetDominio)
#include "tst_DataSetDominio.moc"
