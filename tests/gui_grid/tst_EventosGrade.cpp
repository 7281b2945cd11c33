// The check column, the header's tick-all and sorting, and the mandatory shading of the
// list grids, on a data-set model.

#include "gui/services/IFormDisableable.h"
#include "core/dataset/TCheckList.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/FuncoesBanco.h"
#include "gui/grid/EventosGrade.h"
#include "support/FazendaTeste.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

// A screen with the disable contract that records its calls and, at enableForm, what the
// header click had done by then.
class JanelaDesabilitavel : public QWidget, public IFormDisableable {
public:
    // Calls in the order they arrive; each "enable" entry also carries the text that estado gave
    // at that moment.
    QStringList chamadas;
    // Optional probe, run inside enableForm. When it is empty the entry is just "enable " with
    // nothing after it, because calling an empty std::function would throw.
    std::function<QString()> estado;
    void disableForm() override { chamadas << QStringLiteral("disable"); }
    void enableForm() override { chamadas << QStringLiteral("enable ") + (estado ? estado() : QString()); }
};

// A window holding a configured grid over four cows. Members are destroyed in reverse order, so
// janela goes first and takes grade, its child, with it; only then go the model, the check list
// and the data set that the view was using. Keep that order when adding members.
struct Grade {
    ConjuntoDados vacas;
    TCheckList lista{QStringLiteral("CDANIMAL")};
    ModeloConjuntoDados modelo;
    JanelaDesabilitavel janela;
    QTableView* grade;

    // The order of the steps matters: fields before Abre, rows before the list is filled, and the
    // model on the view before ConfiguraEventosGrid, which works on the grid as it stands.
    Grade()
    {
        vacas.AdicionaCampo(QStringLiteral("SELECIONADO"), TipoDado::Booleano);
        vacas.AdicionaCampo(QStringLiteral("CDANIMAL"), TipoDado::Inteiro);
        vacas.AdicionaCampo(QStringLiteral("NUMEROMATRIZ"), TipoDado::Texto, 20);
        vacas.AdicionaCampo(QStringLiteral("NUMEROORDENADO"), TipoDado::Texto, 40);
        vacas.Abre();
        // Keys follow insertion, so unsorted row i holds key i + 1: row 1 is key 2, number "10".
        // The numbers are in neither text nor numeric order, so any sort visibly moves rows.
        int chave = 0;
        for (const char* numero : {"9", "10", "100", "2"}) {
            vacas.Adiciona();
            vacas.CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(++chave);
            vacas.CampoPorNome(QStringLiteral("NUMEROMATRIZ")).DefineValor(QString::fromLatin1(numero));
            // Zeros on the left make text order agree with numeric order: "9" becomes "0000000009"
            // and sorts before "0000000010".
            vacas.CampoPorNome(QStringLiteral("NUMEROORDENADO"))
                .DefineValor(QString::fromLatin1(numero).rightJustified(10, u'0'));
            vacas.Posta();
        }
        lista.PreencheLista(vacas);
        modelo.DefineConjunto(&vacas);
        // The two object names matter: colunasObrigatorias finds the grid in its map by their
        // upper-case forms, FRMCADASTROTESTE and GRDVACAS.
        janela.setObjectName(QStringLiteral("frmCadastroTeste"));
        grade = new QTableView(&janela);
        grade->setObjectName(QStringLiteral("grdVacas"));
        grade->setModel(&modelo);
        ConfiguraEventosGrid(grade, true, &lista, QStringLiteral("SELECIONADO"));
        janela.resize(500, 250);
        grade->resize(500, 250);
        janela.show();
    }
    // Reads the numbers through the model, row by row, so the result is the order the grid
    // displays under the current index.
    QStringList Numeros() const
    {
        QStringList numeros;
        const int coluna = modelo.ColunaDoCampo(QStringLiteral("NUMEROMATRIZ"));
        for (int i = 0; i < modelo.rowCount(); ++i)
            numeros << modelo.index(i, coluna).data().toString();
        return numeros;
    }
    // visualRect answers in viewport coordinates, and an item view takes its mouse events on the
    // viewport, so the click goes there and not to the table itself. The row has to fit in the 500
    // by 250 window.
    void Clica(int linha, int coluna)
    {
        const QRect celula = grade->visualRect(modelo.index(linha, coluna));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }
};

} // namespace

class tst_EventosGrade : public QObject {
    Q_OBJECT

private slots:
    // Clicks the same tick cell twice to see it go on and off, then a cell of the next column.
    void colunaDeMarcacao()
    {
        Grade g;
        QVERIFY(PossuiCheckList(g.grade));
        const int coluna = g.modelo.ColunaDoCampo(QStringLiteral("SELECIONADO"));
        QVERIFY(g.modelo.EhColunaMarcacao(coluna));
        QCOMPARE(g.modelo.index(1, coluna).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        g.Clica(1, coluna);
        QVERIFY(g.lista.GetItem(QStringLiteral("2"))->Checked());
        // The click also moved the data set: row 1 is the second record, whose key is 2.
        QCOMPARE(g.vacas.CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro(), 2);
        QCOMPARE(g.lista.Selecionados(), 1);
        g.Clica(1, coluna);
        QCOMPARE(g.lista.Selecionados(), 0);
        // a click elsewhere ticks nothing
        g.Clica(2, coluna + 1);
        QCOMPARE(g.lista.Selecionados(), 0);
    }

    // The data set was moved by code: the click still ticks the row clicked, and the data
    // set and the selection follow it.
    void cliqueComCursorEmOutraLinha()
    {
        Grade g;
        const int coluna = g.modelo.ColunaDoCampo(QStringLiteral("SELECIONADO"));
        g.grade->setCurrentIndex(g.modelo.index(0, 0));
        // Three positions now differ: the view is on row 0, the data set on record 4, and the
        // click will land on row 2. Records count from 1 and rows from 0, so row 2 is record 3 and
        // key "3".
        g.vacas.DefineNumeroRegistro(4);
        g.Clica(2, coluna);
        QVERIFY(g.lista.GetItem(QStringLiteral("3"))->Checked());
        QCOMPARE(g.lista.Selecionados(), 1);
        QCOMPARE(g.vacas.NumeroRegistro(), 3);
        QCOMPARE(g.grade->currentIndex().row(), 2);
    }

    // With some rows unticked the header ticks the rest instead of inverting: 1 of 4 becomes 4.
    // With all ticked it clears to 0, and the next click ticks all again.
    void cabecalhoMarcaTodos()
    {
        Grade g;
        const int coluna = g.modelo.ColunaDoCampo(QStringLiteral("SELECIONADO"));
        auto* cabecalho = qobject_cast<CabecalhoGrade*>(g.grade->horizontalHeader());
        QVERIFY(cabecalho);
        g.lista.GetItem(QStringLiteral("1"))->SetChecked(true);
        // The first click calls the header's handler directly; the two below go through real mouse
        // events, so both ways in are covered.
        cabecalho->ClicaColuna(coluna);
        QVERIFY(g.lista.TodosSelecionados());
        QCOMPARE(g.modelo.index(3, coluna).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The middle of the section keeps the press away from its edges, where a header starts a
        // column resize instead of a click.
        const int x = cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2;
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(x, cabecalho->height() / 2));
        QCOMPARE(g.lista.Selecionados(), 0);
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(x, cabecalho->height() / 2));
        QVERIFY(g.lista.TodosSelecionados());
    }

    // A header click runs between disableForm and enableForm of the grid's screen.
    void cabecalhoDesabilitaATela_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("depois");
        QTest::newRow("marcação") << "SELECIONADO" << "enable 4 marcadas";
        QTest::newRow("ordenação") << "CDANIMAL" << "enable CDANIMAL__IdxA";
    }
    void cabecalhoDesabilitaATela()
    {
        QFETCH(QString, campo);
        QFETCH(QString, depois);
        Grade g;
        // An empty index means no sort has happened, so the count of ticks is reported; otherwise
        // the index name is.
        g.janela.estado = [&g] {
            return g.vacas.Indice().isEmpty() ? QStringLiteral("%1 marcadas").arg(g.lista.Selecionados())
                                              : g.vacas.Indice();
        };
        auto* cabecalho = qobject_cast<CabecalhoGrade*>(g.grade->horizontalHeader());
        const int coluna = g.modelo.ColunaDoCampo(campo);
        const int x = cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2;
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(x, cabecalho->height() / 2));
        // Comparing the whole list proves one call of each, in order, with the work done in
        // between. Had enableForm come too early, the entry would read "enable 0 marcadas" in both
        // rows.
        QCOMPARE(g.janela.chamadas, (QStringList{QStringLiteral("disable"), depois}));
    }

    // A grid without a check list keeps the model's own behaviour.
    void semCheckList()
    {
        ConjuntoDados conjunto;
        conjunto.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 10);
        conjunto.Abre();
        ModeloConjuntoDados modelo(&conjunto);
        QTableView grade;
        grade.setModel(&modelo);
        ConfiguraEventosGrid(&grade, false);
        QVERIFY(!PossuiCheckList(&grade));
        QVERIFY(!qobject_cast<CabecalhoGrade*>(grade.horizontalHeader()));
    }

    // Sorting by the same field again reverses the direction, and an unknown field is refused with
    // false. NUMEROMATRIZ is text, so "100" comes before "2".
    void ordenaDataSet()
    {
        Grade g;
        QVERIFY(OrdenaDataSet(g.vacas, QStringLiteral("NUMEROMATRIZ")));
        QCOMPARE(g.vacas.Indice(), QStringLiteral("NUMEROMATRIZ__IdxA"));
        QCOMPARE(g.Numeros(), (QStringList{"10", "100", "2", "9"}));
        QVERIFY(OrdenaDataSet(g.vacas, QStringLiteral("NUMEROMATRIZ")));
        QCOMPARE(g.Numeros(), (QStringList{"9", "2", "100", "10"}));
        QVERIFY(OrdenaDataSet(g.vacas, QStringLiteral("CDANIMAL")));  // another column starts ascending
        QCOMPARE(g.vacas.Indice(), QStringLiteral("CDANIMAL__IdxA"));
        QVERIFY(!OrdenaDataSet(g.vacas, QStringLiteral("NAOEXISTE")));
    }

    // The cow number sorts by NUMEROORDENADO when the farm orders numbers as numbers.
    void cabecalhoOrdenaPeloNumeroOrdenado()
    {
        // Declared before the grid so that it outlives it: the header is given a pointer to this
        // connection.
        FazendaTeste::Banco banco;
        Grade g;
        const int coluna = g.modelo.ColunaDoCampo(QStringLiteral("NUMEROMATRIZ"));
        ExecutaSQL(banco.C(), QStringLiteral("UPDATE PARAMETRO SET TIPOORDENACAOANIMAL = 'N'"));
        // The header reads the setting on the connection the grid was set up with.
        ConfiguraEventosGrid(g.grade, true, &g.lista, QStringLiteral("SELECIONADO"), &banco.C());
        qobject_cast<CabecalhoGrade*>(g.grade->horizontalHeader())->ClicaColuna(coluna);
        // The click was on NUMEROMATRIZ, but with 'N' the index is built on the zero-padded field,
        // giving 2, 9, 10, 100.
        QCOMPARE(g.vacas.Indice(), QStringLiteral("NUMEROORDENADO__IdxA"));
        QCOMPARE(g.Numeros(), (QStringList{"2", "9", "10", "100"}));
        ExecutaSQL(banco.C(), QStringLiteral("UPDATE PARAMETRO SET TIPOORDENACAOANIMAL = 'A'"));
        // The setting is read again at each sort: with 'A' the same column now sorts by its own
        // text, with no new setup of the grid.
        OrdenaGrid(g.grade, coluna, &banco.C());
        QCOMPARE(g.vacas.Indice(), QStringLiteral("NUMEROMATRIZ__IdxA"));
        QCOMPARE(g.Numeros(), (QStringList{"10", "100", "2", "9"}));
    }

    // Checks the mandatory column twice, by asking the delegate and by looking at a painted pixel.
    void colunasObrigatorias()
    {
        Grade g;
        TMapaCampoObrigatorio mapa;
        // The keys are the screen name, then grid name, dot and field name, all in upper case. The
        // map is defined after the grid was configured, so the delegate has to consult it when
        // asked, not at setup.
        mapa[5][QStringLiteral("FRMCADASTROTESTE")][QStringLiteral("GRDVACAS.NUMEROMATRIZ")] = QStringLiteral("Número");
        DefineMapaCamposObrigatorios(mapa);
        auto* delegado = qobject_cast<DelegadoGrade*>(g.grade->itemDelegate());
        QVERIFY(delegado);
        QVERIFY(delegado->ColunaObrigatoria(g.modelo.ColunaDoCampo(QStringLiteral("NUMEROMATRIZ"))));
        QVERIFY(!delegado->ColunaObrigatoria(g.modelo.ColunaDoCampo(QStringLiteral("CDANIMAL"))));
        const QImage imagem = g.grade->grab().toImage();
        const QRect celula = g.grade->visualRect(g.modelo.index(1, g.modelo.ColunaDoCampo(QStringLiteral("NUMEROMATRIZ"))));
        // The picture covers the whole view, headers included, while the cell rectangle is
        // relative to the viewport, hence the mapping. Two pixels in from the corner lands on the
        // background, clear of the cell's border.
        const QPoint canto = g.grade->viewport()->mapTo(g.grade, celula.topLeft()) + QPoint(2, 2);
        QCOMPARE(imagem.pixel(canto), DelegadoGrade::CorObrigatorioImpar);
        // The map is shared by the whole program, so it is released before another test can see
        // it.
        LiberaMapaCamposObrigatorios();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_EventosGrade)
#include "tst_EventosGrade.moc"
