/*
 * Runs a two-part cow grid against a real database through Qt Test, sending keys and clicks to its
 * widgets and then comparing model, labels and stored rows. One database serves the whole run,
 * while the message service and the grid are built afresh for each test from the same thirty cows.
 * Tests share two steps: they turn a cow number into a model index, then focus that cell and press
 * F2 to open its editor. What was saved is read back by SQL, so a value shown on screen and a
 * value stored are checked apart. Expected counts and orders in the tests come from the fixture's
 * formulas, so changing one means changing the other.
 */
#include "batches/ModeloGradeLoteAnimal.h"
#include "batches/TGradeLoteAnimal.h"
#include "batches/VisaoGradeLoteAnimal.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/forms/TListaImagens.h"
#include "core/forms/DialogosEscolha.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using C = TEnumCampoIatf;

namespace {

// Stands in for the file dialogs so that a test never blocks on a window. The save question gets
// the path in arquivo; the folder and text questions get a null string.
class SeletorFixo : public IDialogosEscolha {
public:
    QString arquivo;
    QString EscolhePasta(QWidget*, const QString&, const QString&) override { return {}; }
    QString ArquivoParaSalvar(QWidget*, const QString&, const QString&, const QString&) override { return arquivo; }
    QString PedeTexto(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

// The cow grid as a user drives it: keys and clicks on the views found by name, the
// database checked afterwards.
class tst_TGradeLoteAnimal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init before and cleanup after each test slot, but initTestCase once. A new
    // private slot is run as a test by itself, with no registration.
    void init();
    void cleanup();
    void modeloPassaNoTestador();
    void editaCelulaETabAvanca();
    void escapeCancela();
    void recusaMantemValorEMarca();
    void ordenaPeloNumeroOrdenado();
    void buscaPulaParaAVaca();
    void contadoresAcompanham();
    void excluiDuasLinhasMarcadas();
    void exportaCsv();
    void retrato();

private:
    // The result is a plain index, not a persistent one: take it again after a sort, a filter or a
    // change in the rows.
    QModelIndex Indice(const QString& numero, C campo) const;
    void Edita(TVisaoGradeLoteAnimal* visao, const QModelIndex& indice);
    QString Coluna(const QString& numero, const QString& coluna);

    // Members are destroyed in reverse order, so the grid goes before the message service and the
    // database whose connection it was given. Keep the grid declared after both.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;
    std::unique_ptr<TGradeLoteAnimal> m_grade;
    int m_fase = 0;
};

void tst_TGradeLoteAnimal::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
    CarregaCamposPorManejo();
    auto& c = m_banco->C();
    // Sets all three flags on each product, clearing them where the product is not named. The
    // fixture below relies on this: its implant is product 1 and its luteolysis product is 3.
    c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = IIF(CDPRODUTO IN (1, 2), 1, 0), "
                             "LUTEOLISE = IIF(CDPRODUTO IN (3, 5), 1, 0), ESTIMULOOVULATORIO = IIF(CDPRODUTO = 7, 1, 0)"));
    // Spreads ten people over profiles 2 to 5 in turn: person 1 gets 2 + 0 % 4 = 2, person 4 gets
    // 5 and person 5 is back at 2. Keys run from 501 to 510.
    for (int pessoa = 1; pessoa <= 10; ++pessoa)
        c.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:K, :P, :F)"),
                  {{QStringLiteral("K"), 500 + pessoa}, {QStringLiteral("P"), pessoa},
                   {QStringLiteral("F"), 2 + (pessoa - 1) % 4}});
    c.Executa(QStringLiteral("ALTER SEQUENCE GEN_ANIMAL RESTART WITH 100000"));
    c.Executa(QStringLiteral("ALTER SEQUENCE GEN_LOTEANIMAL RESTART WITH 100000"));
}

void tst_TGradeLoteAnimal::init()
{
    // Starts each test from a cleared state. The product flags and profiles from initTestCase are
    // not written again here, so they have to outlast this call.
    m_banco->Limpa();
    m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
    const int estacao = m_banco->Estacao();
    const int lote = m_banco->Lote(estacao);
    const QDate iatf(2024, 10, 20);
    // The luteolysis date falls three days before the insemination, here 17 October 2024.
    m_fase = m_banco->Fase(lote, 1, iatf, {{QStringLiteral("DTLUTEOLISE1"), iatf.addDays(-3)}});
    // 30 cows numbered 1 to 30, ordered by number as numbers; the odd ones inseminated.
    for (int i = 1; i <= 30; ++i) {
        // The sort number is padded to six digits, so that text order equals numeric order: cow 7
        // gets 000007, which sorts before 000010. The electronic tag is padded to seven digits
        // after its prefix, giving cow 30 the 982000000000030 that the CSV test expects.
        const int vaca = m_banco->Animal(QString::number(i), 2,
                                         {{QStringLiteral("NUMEROORDENADO"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                                          {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("98200000%1").arg(i, 7, 10, QLatin1Char('0'))},
                                          {QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                          {QStringLiteral("DTNASCIMENTO"), QDate(2019, 1, 1).addDays(i * 11)}});
        // ORDEM runs against the cow number: cow 30 gets 1 and cow 1 gets 30. Inclusion order and
        // ascending number order therefore differ, which the sort test needs. The score cycles
        // from 3.00 to 3.75, so cow 7 has 3 + 3 * 0.25 = 3.75.
        QVariantMap valores{{QStringLiteral("ORDEM"), 31 - i},
                            {QStringLiteral("CDTIPOANIMAL"), 2},
                            {QStringLiteral("CDSITUACAOANIMAL"), 2},
                            {QStringLiteral("CDPRODUTOIMPLANTE"), 1},
                            {QStringLiteral("HRIMPLANTE"), QStringLiteral("07:30")},
                            {QStringLiteral("CDRESPONSAVELIMPLANTE"), 1},
                            {QStringLiteral("CDPRODUTOLUTEOLISE1"), 3},
                            {QStringLiteral("DOSELUTEOLISE1"), 2},
                            {QStringLiteral("ESCORE"), 3 + (i % 4) * 0.25},
                            {QStringLiteral("CICLICIDADE"), QStringLiteral("S")}};
        // Fifteen of the thirty cows get a bull, a semen batch and an inseminator. The counter
        // test starts from this 15 to 15 split and gives a bull to cow 2, which has none.
        if (i % 2) {
            valores.insert(QStringLiteral("CDREPRODUTORIATF"), 1);
            valores.insert(QStringLiteral("CDPARTIDASEMENIATF"), 44);
            valores.insert(QStringLiteral("CDINSEMINADORIATF"), 3);
        }
        m_banco->Linha(m_fase, vaca, valores);
    }
    m_grade = std::make_unique<TGradeLoteAnimal>(m_banco->C(), m_fase);
    // Answers the phase selection by returning the set it was offered, so no test has to handle
    // that question.
    m_grade->Motor().SelecaoFasesDoLote = [](TTipoManejoSet h) { return std::optional<TTipoManejoSet>(h); };
    m_grade->resize(1200, 560);
    m_grade->show();
    // Clicks by position and scrolling need real geometry, so the window must be on screen first.
    // A failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_grade.get()));
}

void tst_TGradeLoteAnimal::cleanup()
{
    // The grid goes first, while the message service and the database still exist. The database
    // stays for the next test.
    m_grade.reset();
    m_mensagens.reset();
}

QModelIndex tst_TGradeLoteAnimal::Indice(const QString& numero, C campo) const
{
    const auto& modelo = m_grade->Modelo();
    // Two lookups are needed: the cow number gives a row in the engine, and LinhaModelo turns that
    // into a row of the model. The two need not agree once the grid is sorted or filtered.
    const int linha = modelo.LinhaModelo(m_grade->Motor().RetornaIndexLinhaAnimal(numero));
    return modelo.index(linha, TModeloGradeLoteAnimal::ColunaDoCampo(campo));
}

void tst_TGradeLoteAnimal::Edita(TVisaoGradeLoteAnimal* visao, const QModelIndex& indice)
{
    // The view needs focus and a current cell before F2, since the key opens the editor of the
    // current cell. Callers then find that editor by object name among the view's children.
    visao->setFocus();
    visao->setCurrentIndex(indice);
    visao->scrollTo(indice);
    QTest::keyClick(visao, Qt::Key_F2);
}

QString tst_TGradeLoteAnimal::Coluna(const QString& numero, const QString& coluna)
{
    // The cast lets dates, numbers and text be compared as strings. A NULL comes back as the word
    // null, while a cow without a row gives an empty string through value(0).
    return LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT CAST(LA.%1 AS VARCHAR(40)) FROM LOTEANIMAL LA JOIN "
                                                         "ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '%2'")
                                              .arg(coluna, numero))
        .value(0);
}

void tst_TGradeLoteAnimal::modeloPassaNoTestador()
{
    // The tester listens to the model's signals and checks its consistency as rows change,
    // reporting faults as test failures. It must exist before the changes below.
    QAbstractItemModelTester testador(&m_grade->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_grade->Modelo().rowCount(), 30);
    // Sorting through the engine bypasses the header click, so the model is reloaded by hand
    // afterwards.
    m_grade->Motor().OrdenaPelaColuna(C::NumeroAnimal);
    m_grade->Modelo().Recarrega();
    // Narrows the rows and then restores them, so the tester sees the model both shrink and grow.
    m_grade->edtBuscaDados->setText(QStringLiteral("2"));
    m_grade->edtBuscaDados->clear();
    QTest::mouseClick(m_grade->btnAcrescentarLinha, Qt::LeftButton);
    QCOMPARE(m_grade->Modelo().rowCount(), 31);
    QVERIFY(m_grade->Modelo().setData(Indice(QStringLiteral("5"), C::Observacao), QStringLiteral("ok")));
}

void tst_TGradeLoteAnimal::editaCelulaETabAvanca()
{
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    QVERIFY(direita);
    const QModelIndex hora = Indice(QStringLiteral("7"), C::HrIATF);
    Edita(direita, hora);
    auto* edit = direita->findChild<QLineEdit*>(QStringLiteral("edtHrIATF"));
    QVERIFY(edit);
    // Only digits are typed; the editor supplies the colon, turning 0945 into 09:45.
    QTest::keyClicks(edit, QStringLiteral("0945"));
    QCOMPARE(edit->text(), QStringLiteral("09:45"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // Tab has already written the value by the time keyClick returns: no separate save step comes
    // between the key and this query.
    QCOMPARE(Coluna(QStringLiteral("7"), QStringLiteral("HRIATF")), QStringLiteral("09:45"));
    QCOMPARE(direita->currentIndex().row(), hora.row());
    QCOMPARE(direita->currentIndex().column(), hora.column() + 1);
    QTRY_VERIFY(direita->findChild<QWidget*>(QStringLiteral("chkCio36")) == nullptr);   // a check cell has no editor

    // The last cell of the cow's side goes on into the steps of the same row.
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    const QModelIndex ciclicidade = Indice(QStringLiteral("7"), C::Ciclicidade);
    Edita(esquerda, ciclicidade);
    auto* combo = esquerda->findChild<QComboBox*>(QStringLiteral("cbbCiclicidadeItem"));
    QVERIFY(combo);
    // Typing selects the entry by its visible text, N/I, but the column stores NI, so the two
    // checks below expect different strings.
    QTest::keyClicks(combo, QStringLiteral("n/"));
    QCOMPARE(combo->currentText(), QStringLiteral("N/I"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("7"), QStringLiteral("CICLICIDADE")), QStringLiteral("NI"));
    // Waits for the focus to cross from the left view to the right one. The focused widget must
    // then be an open editor, not just the view, with the first visible column current.
    QTRY_VERIFY(QApplication::focusWidget() && direita->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtHrImp"));
    QCOMPARE(direita->currentIndex().column(), direita->PrimeiraColunaVisivel());
}

void tst_TGradeLoteAnimal::escapeCancela()
{
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    const QModelIndex obs = Indice(QStringLiteral("3"), C::Observacao);
    Edita(direita, obs);
    auto* edit = direita->findChild<QLineEdit*>(QStringLiteral("edtObs"));
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("nada"));
    QTest::keyClick(edit, Qt::Key_Escape);
    // The fixture sets no OBSERVACAO, so null shows that the typed text was not written, not even
    // as an empty string.
    QCOMPARE(Coluna(QStringLiteral("3"), QStringLiteral("OBSERVACAO")), QStringLiteral("null"));
    QCOMPARE(obs.data().toString(), QString());
}

void tst_TGradeLoteAnimal::recusaMantemValorEMarca()
{
    // Situation 1 does not go with category 2: refused, typed value kept and marked, told.
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    const QModelIndex sit = Indice(QStringLiteral("4"), C::SituacaoAnimal);
    Edita(esquerda, sit);
    auto* combo = esquerda->findChild<QComboBox*>(QStringLiteral("cbSit"));
    QVERIFY(combo);
    // The typed prefix selects the entry whose key is 1, while the fixture stored situation 2 for
    // this cow.
    QTest::keyClicks(combo, QStringLiteral("nao se"));
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_VERIFY(m_mensagens->Textos().contains(QStringLiteral("MSG117")));
    // After a refusal the database and the model differ on purpose: 2 stays stored while the cell
    // holds 1. The cell's background and tooltip carry the mark and the reason.
    QCOMPARE(Coluna(QStringLiteral("4"), QStringLiteral("CDSITUACAOANIMAL")), QStringLiteral("2"));
    QCOMPARE(sit.data(Qt::EditRole).toString(), QStringLiteral("1"));
    QVERIFY(sit.data(Qt::BackgroundRole).isValid());
    QCOMPARE(sit.data(Qt::ToolTipRole).toString(), QStringLiteral("MSG117"));
}

void tst_TGradeLoteAnimal::ordenaPeloNumeroOrdenado()
{
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    // By inclusion first: ORDEM puts cow 30 on top.
    QCOMPARE(m_grade->Modelo().index(0, 2).data().toString(), QStringLiteral("30"));
    QHeaderView* cabecalho = esquerda->horizontalHeader();
    const int coluna = TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal);
    // The section position is relative to the header's viewport and takes scrolling into account.
    // The click must go to that viewport as well, since it is the widget that receives the mouse.
    const QPoint ponto(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() - 5);
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
    QStringList numeros;
    // Twelve rows are enough to tell the orders apart: as text, 10, 11 and 12 would come straight
    // after 1.
    for (int r = 0; r < 12; ++r)
        numeros << m_grade->Modelo().index(r, coluna).data().toString();
    QCOMPARE(numeros.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));   // as numbers, not as text
    QVERIFY(!m_grade->rbOrdenacaoInclusaoDados->isChecked());
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(m_grade->Modelo().index(0, coluna).data().toString(), QStringLiteral("30"));
    QTest::mouseClick(m_grade->rbOrdenacaoInclusaoDados, Qt::LeftButton);
    QVERIFY(m_grade->rbOrdenacaoInclusaoDados->isChecked());
    QCOMPARE(m_grade->Modelo().index(29, coluna).data().toString(), QStringLiteral("1"));
}

void tst_TGradeLoteAnimal::buscaPulaParaAVaca()
{
    // Keys arrive one at a time, so the search runs for 1 and then for 12. One row remains, and
    // its number cell becomes current in the left view.
    QTest::keyClicks(m_grade->edtBuscaDados, QStringLiteral("12"));
    QCOMPARE(m_grade->Modelo().rowCount(), 1);
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    QCOMPARE(esquerda->currentIndex().data().toString(), QStringLiteral("12"));
    m_grade->edtBuscaDados->clear();
    // An exact number wins over a partial match: 12 and 20 to 29 also contain a 2, yet one row is
    // left. Typing 9 next extends the text to 29.
    QTest::keyClicks(m_grade->edtBuscaDados, QStringLiteral("2"));
    QCOMPARE(m_grade->Modelo().rowCount(), 1);   // the cow numbered 2 exactly
    QTest::keyClicks(m_grade->edtBuscaDados, QStringLiteral("9"));
    QCOMPARE(m_grade->Modelo().rowCount(), 1);   // 29
    // clear() emits textChanged but not textEdited, so the search has to follow changes made by
    // code for all thirty rows to return.
    m_grade->edtBuscaDados->clear();
    QCOMPARE(m_grade->Modelo().rowCount(), 30);
}

void tst_TGradeLoteAnimal::contadoresAcompanham()
{
    QCOMPARE(m_grade->LblMatrizesInseminadas->text(), QStringLiteral("Inseminadas 15"));
    QCOMPARE(m_grade->LblMatrizesNaoInseminadas->text(), QString::fromUtf8("Não inseminadas 15"));
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    // Cow 2 is even and starts without a bull. Choosing one moves the count from 15 to 16 and
    // leaves the total at 30.
    Edita(direita, Indice(QStringLiteral("2"), C::ReprodutorIATF));
    auto* combo = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QVERIFY(combo);
    QTest::keyClicks(combo, QStringLiteral("t2"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("2"), QStringLiteral("CDREPRODUTORIATF")), QStringLiteral("2"));
    QCOMPARE(m_grade->LblMatrizesInseminadas->text(), QStringLiteral("Inseminadas 16"));
    QCOMPARE(m_grade->lblTotalLinhas->text(), QStringLiteral("Total 30"));
    // The new row has no cow yet, so it counts as missing and still adds to the total: 1 and 31.
    QTest::mouseClick(m_grade->btnAcrescentarLinha, Qt::LeftButton);
    QCOMPARE(m_grade->lblMatrizesFaltantes->text(), QStringLiteral("Faltantes 1"));
    QCOMPARE(m_grade->lblTotalLinhas->text(), QStringLiteral("Total 31"));
}

void tst_TGradeLoteAnimal::excluiDuasLinhasMarcadas()
{
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    for (const char* numero : {"5", "6"}) {
        const QModelIndex indice = Indice(QString::fromLatin1(numero), C::NumeroAnimal);
        // The tick lives in column 0 of the same row, where Space toggles it.
        const QModelIndex marca = indice.siblingAtColumn(0);
        esquerda->setFocus();
        esquerda->setCurrentIndex(marca);
        QTest::keyClick(esquerda->viewport(), Qt::Key_Space);
        QCOMPARE(marca.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }
    // The answer is queued before the click, because the confirmation is asked while the click is
    // being handled.
    m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
    QTest::mouseClick(m_grade->btnExcluirLinha, Qt::LeftButton);
    QCOMPARE(LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                           "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO IN ('5', '6')")),
             QStringList{QStringLiteral("0")});
    QCOMPARE(m_grade->Modelo().rowCount(), 28);
    QCOMPARE(m_mensagens->Textos().last(), QString::fromUtf8("Exclusão realizada com sucesso."));
    QCOMPARE(m_grade->lblTotalLinhas->text(), QStringLiteral("Total 28"));
    // With nothing ticked the user is told so and nothing goes.
    QTest::mouseClick(m_grade->btnExcluirLinha, Qt::LeftButton);
    QCOMPARE(m_mensagens->Textos().last(), QStringLiteral("MSG3"));
}

void tst_TGradeLoteAnimal::exportaCsv()
{
    QTemporaryDir pasta;
    SeletorFixo seletor;
    seletor.arquivo = pasta.filePath(QStringLiteral("IATF.csv"));
    // The call returns the dialogs in use before. They are put back ahead of the checks, since a
    // failing check returns at once and would leave a pointer to the local seletor behind.
    IDialogosEscolha* anterior = DefineDialogosEscolha(&seletor);
    QTest::mouseClick(m_grade->btnCsv, Qt::LeftButton);
    DefineDialogosEscolha(anterior);
    QFile f(seletor.arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    QCOMPARE(linhas.size(), 33);   // title, header, 30 cows, and the end after the last CR LF
    // Rows are exported in inclusion order here, so the first one after title and header is cow
    // 30, whose ORDEM is 1.
    QVERIFY(linhas[2].startsWith("30;982000000000030;Nelore;"));
}

void tst_TGradeLoteAnimal::retrato()
{
    // A phase of 30 cows: the cow's side frozen, the steps scrolled to the insemination, the
    // bull's list open on a row.
    InicializaRecursosInterface();
    qApp->setStyleSheet(CarregaEstiloTelas());
    m_grade->resize(1366, 620);
    for (const char* numero : {"27", "26"})
        m_grade->Motor().MarcaLinha(m_grade->Motor().Linha(m_grade->Motor().RetornaIndexLinhaAnimal(QLatin1String(numero))), true);
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    const QModelIndex touro = Indice(QStringLiteral("23"), C::ReprodutorIATF);
    // Centres the row first, then sets the horizontal position. Edita scrolls again, but Qt's
    // default hint moves the view no more than is needed to show the cell.
    direita->scrollTo(touro, QAbstractItemView::PositionAtCenter);
    direita->horizontalScrollBar()->setValue(direita->horizontalScrollBar()->maximum() * 2 / 3);
    Edita(direita, touro);
    auto* combo = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QVERIFY(combo);
    QVERIFY(direita->horizontalScrollBar()->value() > 0);
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    // The two views must stay on the same vertical position, or a cow's left and right halves
    // would no longer line up.
    QCOMPARE(esquerda->verticalScrollBar()->value(), direita->verticalScrollBar()->value());
    // Runs the event loop briefly so that pending layout and painting finish before the grab.
    QTest::qWait(50);
    // The environment variable chooses the folder for the picture; without it, capturas under the
    // current directory is used. mkpath creates missing parents and accepts a folder that already
    // exists.
    const QString pastaCapturas =
        qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pastaCapturas);
    QVERIFY(m_grade->grab().save(pastaCapturas + QStringLiteral("/grade_lote_animal.png")));
    qApp->setStyleSheet(QString());
}

// Supplies main with a QApplication, which widgets need. The moc include must follow because the
// Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(tst_TGradeLoteAnimal)
#include "tst_TGradeLoteAnimal.moc"
