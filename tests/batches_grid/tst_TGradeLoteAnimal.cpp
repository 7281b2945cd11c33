/*
 * Drives the cow grid widget against a real test database and compares three things after each
 * action: the model, the widget's state and the LOTEANIMAL rows read back by SQL. The database is
 * opened once, while init builds a new phase of 30 cows, a message script and a grid for each run,
 * so tests don't depend on each other's edits. Two views, Grid1 and Grid2, show one model and
 * follow one cursor, which lets the tests read the position from the left view even when the focus
 * is in the right one. Tests turn a cow number and a field into a model index, move there or open
 * the editor, send keys, and then check. An index must be taken again after a sort, filter or
 * reload.
 */
#include "gui/controls/AparenciaPrograma.h"
#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/dominio/CamposPorManejo.h"
#include "gui/services/TListaImagens.h"
#include "support/DonoGradeTeste.h"
#include "support/DialogosRoteirizados.h"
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

// The cow grid as a user drives it: keys and clicks on the views found by name, the
// database checked afterwards.
class tst_TGradeLoteAnimal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modeloPassaNoTestador();
    void editaCelulaETabAvanca();
    void escapeCancela();
    void recusaMantemValorEMarca();
    void ordenaPeloNumeroOrdenado();
    void busca_data();
    void busca();
    void tabPercorreACadeia();
    void teclaMoveNaCadeia_data();
    void teclaMoveNaCadeia();
    void enterEmListaSemEscolha();
    void listasRecarregadasMantemEscolhas();
    void contadoresAcompanham();
    void excluiDuasLinhasMarcadas();
    void exportaCsv();
    void retrato();

private:
    QModelIndex Indice(const QString& numero, C campo) const;
    void Edita(TVisaoGradeLoteAnimal* visao, const QModelIndex& indice);
    QString Coluna(const QString& numero, const QString& coluna);
    QStringList NumerosVisiveis() const;
    // The view that shows a cell's column, with the cursor there (its editor open when it has one).
    TVisaoGradeLoteAnimal* VaiPara(const QModelIndex& indice);
    TEnumCampoIatf CampoAtual() const;

    // Members are destroyed in reverse order of declaration, so the database outlives the grid
    // that was built on its connection.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;
    std::unique_ptr<TGradeLoteAnimal> m_grade;
    std::unique_ptr<TDonoGradeTeste> m_dono;
    // Key of the phase made by init; busca needs it to add cows to the same phase.
    int m_fase = 0;
};

void tst_TGradeLoteAnimal::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
    CarregaCamposPorManejo();
    auto& c = m_banco->C();
    // Overwrites the three flags on every product, so the lists depend on this line alone: 1 and 2
    // are implants, 3 and 5 luteolysis, 7 ovulation stimulus. The rows made in init use 1 and 3,
    // so those two must stay in their groups.
    c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = IIF(CDPRODUTO IN (1, 2), 1, 0), "
                             "LUTEOLISE = IIF(CDPRODUTO IN (3, 5), 1, 0), ESTIMULOOVULATORIO = IIF(CDPRODUTO = 7, 1, 0)"));
    // Spreads profiles 2 to 5 over the ten people in turn: persons 1, 5 and 9 get 2, persons 3 and
    // 7 get 4. Person 3 is the inseminator used in init, and the person added in
    // listasRecarregadasMantemEscolhas gets profile 4 too. The keys 501 to 510 leave 777 free for
    // that test.
    for (int pessoa = 1; pessoa <= 10; ++pessoa)
        c.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:K, :P, :F)"),
                  {{QStringLiteral("K"), 500 + pessoa}, {QStringLiteral("P"), pessoa},
                   {QStringLiteral("F"), 2 + (pessoa - 1) % 4}});
    // Moves the generators far above the low keys that tests insert by hand, such as animal 99, so
    // that generated keys don't collide with them.
    c.Executa(QStringLiteral("ALTER SEQUENCE GEN_ANIMAL RESTART WITH 100000"));
    c.Executa(QStringLiteral("ALTER SEQUENCE GEN_LOTEANIMAL RESTART WITH 100000"));
}

// Runs before each test and before each row of a data table, so every row of busca and
// teclaMoveNaCadeia starts from the same 30 cows.
void tst_TGradeLoteAnimal::init()
{
    m_banco->Limpa();
    // Made before the grid and released after it in cleanup, so that it is in place for the grid's
    // whole life.
    m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
    const int estacao = m_banco->Estacao();
    const int lote = m_banco->Lote(estacao);
    const QDate iatf(2024, 10, 20);
    // Luteolysis falls three days before the insemination, on 17 October 2024.
    m_fase = m_banco->Fase(lote, 1, iatf, {{QStringLiteral("DTLUTEOLISE1"), iatf.addDays(-3)}});
    // 30 cows numbered 1 to 30, ordered by number as numbers; the odd ones inseminated.
    for (int i = 1; i <= 30; ++i) {
        // NUMEROORDENADO is padded to six digits, so cow 7 gets 000007 and sorting the text gives
        // numeric order. The electronic number is eight fixed digits plus seven padded ones: cow
        // 30 gets 982000000000030, which exportaCsv expects.
        const int vaca = m_banco->Animal(QString::number(i), 2,
                                         {{QStringLiteral("NUMEROORDENADO"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                                          {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("98200000%1").arg(i, 7, 10, QLatin1Char('0'))},
                                          {QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                          {QStringLiteral("DTNASCIMENTO"), QDate(2019, 1, 1).addDays(i * 11)}});
        // ORDEM runs against the number: cow 30 gets 1 and cow 1 gets 30. Order of inclusion and
        // order by number can therefore be told apart, and before any sort cow n sits on model row
        // 30 - n. The score cycles through 3, 3.25, 3.5 and 3.75.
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
        // The 15 odd cows get bull, semen batch and inseminator. The even ones keep them null,
        // which the tests on empty lists and on the counters rely on.
        if (i % 2) {
            valores.insert(QStringLiteral("CDREPRODUTORIATF"), 1);
            valores.insert(QStringLiteral("CDPARTIDASEMENIATF"), 44);
            valores.insert(QStringLiteral("CDINSEMINADORIATF"), 3);
        }
        m_banco->Linha(m_fase, vaca, valores);
    }
    // The cows are already in the database at this point. busca, which adds cows later, has to
    // call Recarrega to see them.
    m_grade = std::make_unique<TGradeLoteAnimal>(m_banco->C(), m_fase);
    m_dono = std::make_unique<TDonoGradeTeste>(m_grade->Motor());
    m_dono->TodasAsEtapas();
    m_grade->resize(1200, 560);
    m_grade->show();
    // The tests send keys to the widget that has the focus, so the window must be on screen before
    // they start.
    QVERIFY(QTest::qWaitForWindowExposed(m_grade.get()));
}

void tst_TGradeLoteAnimal::cleanup()
{
    // The owner was built on the grid's engine, so it goes first, then the grid, then the message
    // script.
    m_dono.reset();
    m_grade.reset();
    m_mensagens.reset();
}

// Goes from number to engine line and from there to model row, because the two differ once the
// grid is sorted: the engine keeps the order in which rows were made. The result is a plain index,
// not a persistent one, so it must not be kept across a change of order or a reload.
QModelIndex tst_TGradeLoteAnimal::Indice(const QString& numero, C campo) const
{
    const auto& modelo = m_grade->Modelo();
    const int linha = modelo.LinhaModelo(m_grade->Motor().RetornaIndexLinhaAnimal(numero));
    return modelo.index(linha, TModeloGradeLoteAnimal::ColunaDoCampo(campo));
}

// F2 opens the editor of the current cell, so the cell has to be made current before the key is
// sent. Callers then find the editor by its object name among the view's children.
void tst_TGradeLoteAnimal::Edita(TVisaoGradeLoteAnimal* visao, const QModelIndex& indice)
{
    visao->setFocus();
    visao->setCurrentIndex(indice);
    visao->scrollTo(indice);
    QTest::keyClick(visao, Qt::Key_F2);
}

// Reads one LOTEANIMAL column of a cow through the same connection the grid uses. The cast lets
// numbers, hours and codes all be compared as text. A database null comes back as the word null,
// while a cow with no row in the table gives an empty string. A column name can't be a bound
// parameter, so it is put into the text of the query.
QString tst_TGradeLoteAnimal::Coluna(const QString& numero, const QString& coluna)
{
    return LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT CAST(LA.%1 AS VARCHAR(40)) FROM LOTEANIMAL LA JOIN "
                                                         "ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '%2'")
                                              .arg(coluna, numero))
        .value(0);
}

void tst_TGradeLoteAnimal::modeloPassaNoTestador()
{
    // Must exist before the changes below: it listens to the model's signals and checks its
    // consistency during each sort, reload, filter and insertion. In QtTest mode a broken rule
    // fails this test.
    QAbstractItemModelTester testador(&m_grade->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_grade->Modelo().rowCount(), 30);
    m_grade->Motor().OrdenaPelaColuna(C::NumeroAnimal);
    m_grade->Modelo().Recarrega();
    m_grade->edtBuscaDados->setText(QStringLiteral("2"));
    // The filter is lifted before the row is added, so the count that follows covers all 30 cows
    // plus the new one.
    m_grade->edtBuscaDados->clear();
    QTest::mouseClick(m_grade->btnAcrescentarLinha, Qt::LeftButton);
    QCOMPARE(m_grade->Modelo().rowCount(), 31);
    // The index is looked up here, after the sort and the insertion, since an earlier one could
    // point to another row.
    QVERIFY(m_grade->Modelo().setData(Indice(QStringLiteral("5"), C::Observacao), QStringLiteral("ok")));
}

void tst_TGradeLoteAnimal::editaCelulaETabAvanca()
{
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    QVERIFY(direita);
    const QModelIndex hora = Indice(QStringLiteral("7"), C::HrRetirada);
    Edita(direita, hora);
    auto* edit = direita->findChild<QLineEdit*>(QStringLiteral("edtHrRet"));
    QVERIFY(edit);
    // Only the digits are typed; the editor puts in the colon, so 0945 reads 09:45 before anything
    // is saved.
    QTest::keyClicks(edit, QStringLiteral("0945"));
    QCOMPARE(edit->text(), QStringLiteral("09:45"));
    // Tab both saves the value and moves the cursor: the database is checked first, then the same
    // row and the next column.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("7"), QStringLiteral("HRRETIRADA")), QStringLiteral("09:45"));
    QCOMPARE(direita->currentIndex().row(), hora.row());
    QCOMPARE(direita->currentIndex().column(), hora.column() + 1);

    // The last cell of the cow's side goes on into the steps of the same row.
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    const QModelIndex ciclicidade = Indice(QStringLiteral("7"), C::Ciclicidade);
    Edita(esquerda, ciclicidade);
    auto* combo = esquerda->findChild<QComboBox*>(QStringLiteral("cbbCiclicidadeItem"));
    QVERIFY(combo);
    // Typing picks the item by its first letters, whatever the case. The list shows N/I, but the
    // column stores NI.
    QTest::keyClicks(combo, QStringLiteral("n/"));
    QCOMPARE(combo->currentText(), QStringLiteral("N/I"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("7"), QStringLiteral("CICLICIDADE")), QStringLiteral("NI"));
    // The focus passes from one view to the other, which may take a turn of the event loop, so the
    // check is retried instead of made once. The editor is a descendant of the view, hence the
    // test through isAncestorOf.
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
    // Both sides are checked: the word null stands for an untouched database column, and the empty
    // text shows that the model didn't keep what was typed.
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
    // Picks the item with code 1, while init gave every cow situation 2.
    QTest::keyClicks(combo, QStringLiteral("nao se"));
    QTest::keyClick(combo, Qt::Key_Return);
    // Retried, because the message may come only after the event loop has run.
    QTRY_VERIFY(m_mensagens->Textos().contains(QStringLiteral("MSG117")));
    // After a refusal the model and the database differ on purpose: the row still holds 2, while
    // the cell holds the refused 1 with a background and a tooltip that carries the message code.
    QCOMPARE(Coluna(QStringLiteral("4"), QStringLiteral("CDSITUACAOANIMAL")), QStringLiteral("2"));
    QCOMPARE(sit.data(Qt::EditRole).toString(), QStringLiteral("1"));
    QVERIFY(sit.data(Qt::BackgroundRole).isValid());
    QCOMPARE(sit.data(Qt::ToolTipRole).toString(), QStringLiteral("MSG117"));
    // The refused cell keeps the cursor, for the user to correct it.
    QCOMPARE(esquerda->currentIndex(), sit);
}

void tst_TGradeLoteAnimal::ordenaPeloNumeroOrdenado()
{
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    // By inclusion first: ORDEM puts cow 30 on top.
    QCOMPARE(m_grade->Modelo().index(0, 2).data().toString(), QStringLiteral("30"));
    QHeaderView* cabecalho = esquerda->horizontalHeader();
    const int coluna = TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal);
    // sectionViewportPosition already allows for scrolling and gives viewport coordinates, so the
    // click must go to the header's viewport. The point lies 5 pixels inside the section, and it
    // serves again for the second click because sorting moves rows, not columns.
    const QPoint ponto(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() - 5);
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
    QStringList numeros;
    // Twelve rows are enough to tell the orders apart: sorted as text, the list would begin 1, 10,
    // 11.
    for (int r = 0; r < 12; ++r)
        numeros << m_grade->Modelo().index(r, coluna).data().toString();
    QCOMPARE(numeros.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));   // as numbers, not as text
    // Sorting by a column leaves the order of inclusion, and the radio button has to show it.
    QVERIFY(!m_grade->rbOrdenacaoInclusaoDados->isChecked());
    // A second click on the same header turns the order round, from 1 first to 30 first.
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(m_grade->Modelo().index(0, coluna).data().toString(), QStringLiteral("30"));
    QTest::mouseClick(m_grade->rbOrdenacaoInclusaoDados, Qt::LeftButton);
    QVERIFY(m_grade->rbOrdenacaoInclusaoDados->isChecked());
    QCOMPARE(m_grade->Modelo().index(29, coluna).data().toString(), QStringLiteral("1"));
}

// Lists the numbers that pass the current filter. They are sorted as text so that the result
// doesn't depend on the grid's order, which means expected lists must be in text order too: 12,
// 120, 312.
QStringList tst_TGradeLoteAnimal::NumerosVisiveis() const
{
    QStringList numeros;
    const int coluna = TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal);
    for (int r = 0; r < m_grade->Modelo().rowCount(); ++r)
        numeros << m_grade->Modelo().index(r, coluna).data().toString();
    numeros.sort();
    return numeros;
}

// Each row gives the text typed, the cows shown while typing and the cows left once the search is
// confirmed.
void tst_TGradeLoteAnimal::busca_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("digitando");
    QTest::addColumn<QStringList>("confirmado");
    // Cows 1 to 30, 120 and 312.
    QTest::newRow("exata entre parciais") << "12" << QStringList{"12", "120", "312"} << QStringList{"12"};
    // No cow is number 31, so confirming has no exact match to narrow to and keeps 312, which
    // contains the text.
    QTest::newRow("sem exata, as parciais") << "31" << QStringList{"312"} << QStringList{"312"};
    // The spaces around the number are ignored, both while typing and on confirming.
    QTest::newRow("maiusculas e espacos") << " 120 " << QStringList{"120"} << QStringList{"120"};
    QTest::newRow("nenhuma") << "99" << QStringList{} << QStringList{};
}

void tst_TGradeLoteAnimal::busca()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, digitando);
    QFETCH(QStringList, confirmado);
    // These two cows enter the phase after the grid was built, hence the reload; 30 and 2 make the
    // 32 rows checked next.
    for (const char* numero : {"120", "312"})
        m_banco->Linha(m_fase, m_banco->Animal(QLatin1String(numero), 2), {{QStringLiteral("CDTIPOANIMAL"), 2}});
    m_grade->Recarrega();
    QCOMPARE(m_grade->Modelo().rowCount(), 32);

    // Typed: every number that holds the text.
    m_grade->edtBuscaDados->setFocus();
    QTest::keyClicks(m_grade->edtBuscaDados, texto);
    QCOMPARE(NumerosVisiveis(), digitando);
    // Enter: the number itself when a cow has it; Enter stays in the search box.
    QTest::keyClick(m_grade->edtBuscaDados, Qt::Key_Return);
    QCOMPARE(NumerosVisiveis(), confirmado);
    // With no match there is no row for the cursor to stand on. Otherwise it must be on the first
    // row shown, whichever column it is in, so the number is read from the same row.
    if (!confirmado.isEmpty()) {
        auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
        QCOMPARE(esquerda->currentIndex().siblingAtColumn(TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal)).data().toString(),
                 m_grade->Modelo().index(0, TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal)).data().toString());
    }
    // One more character typed is a partial search again; leaving the box confirms it.
    QTest::keyClick(m_grade->edtBuscaDados, Qt::Key_Backspace);
    // The text is now the same as when it was confirmed, yet the search is partial again: for 12
    // the grid goes back from one cow to three. What counts is the editing, not the text.
    QTest::keyClicks(m_grade->edtBuscaDados, texto.right(1));
    QCOMPARE(NumerosVisiveis(), digitando);
    // Giving the focus to the grid confirms the search just as Enter does.
    m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"))->setFocus();
    QCOMPARE(NumerosVisiveis(), confirmado);
    // Emptied: every row.
    m_grade->edtBuscaDados->setFocus();
    m_grade->edtBuscaDados->selectAll();
    QTest::keyClick(m_grade->edtBuscaDados, Qt::Key_Backspace);
    QCOMPARE(m_grade->Modelo().rowCount(), 32);
}

// The column's Esquerda flag picks the view; the same row and column numbers serve both, as they
// share one model. The index must be valid, because its column is used directly as a position in
// Colunas().
TVisaoGradeLoteAnimal* tst_TGradeLoteAnimal::VaiPara(const QModelIndex& indice)
{
    const bool esquerda = TModeloGradeLoteAnimal::Colunas()[indice.column()].Esquerda;
    auto* visao = m_grade->findChild<TVisaoGradeLoteAnimal*>(esquerda ? QStringLiteral("Grid1") : QStringLiteral("Grid2"));
    visao->VaiPara(indice.row(), indice.column());
    return visao;
}

// Reads the left view even when the focus is in the right one, since the cursor is common to both.
// A column that isn't of type tcCampo gives -1, as a mark for no field.
TEnumCampoIatf tst_TGradeLoteAnimal::CampoAtual() const
{
    const QModelIndex atual = m_grade->VisaoEsquerda()->currentIndex();
    const auto& coluna = TModeloGradeLoteAnimal::Colunas()[atual.column()];
    return coluna.Tipo == TModeloGradeLoteAnimal::TTipoColuna::tcCampo ? coluna.Campo : TEnumCampoIatf(-1);
}

void tst_TGradeLoteAnimal::tabPercorreACadeia()
{
    // From the number of the first row, Tab after Tab: the cow's data, the steps in their
    // order, the observation, then the next row's number. The cells left out of the chain
    // (IATF hour, GnRH, cull cow, heat, early implant, the IATF order) are never visited.
    const QList<C> esperado{
        C::IdentEletronica,    C::ComposicaoRacial,   C::DataNascimento,    C::TipoNascimento,   C::Categoria,
        C::SituacaoAnimal,     C::DataUltimoParto,    C::Escore,            C::Ciclicidade,      C::HrImplante,
        C::ProdutoImplante,    C::EstrogenioImplante, C::DoseEstrogenio,    C::UsoImplante,      C::ResponsavelImplante,
        C::ProdutoLuteolise1,  C::DoseLuteolise1,     C::ProdutoLuteolise2, C::DoseLuteolise2,   C::Rbe,
        C::Ecg,                C::ProdutoEstimuloDes, C::DoseEstimuloDes,   C::ProdutoEstimuloOvu, C::DoseEstimuloOvu,
        C::HrRetirada,         C::ResponsavelRetirada, C::StatusImpRetirada, C::ReprodutorIATF,  C::PartidaSemenIATF,
        C::InseminadorIATF,    C::TecnicoIATF,        C::TemperaturaRetal,  C::DescongeladorIATF, C::VacinaReprodutivaIATF,
        C::SupGorduraIATF,     C::SuplementoVitaminico, C::SuplementoP4,    C::Observacao,       C::NumeroAnimal};
    // Row 0 is cow 30, the first by inclusion. The start cell isn't in the expected list; the list
    // ends with the number cell of the next row.
    const QModelIndex inicio = m_grade->Modelo().index(0, TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal));
    VaiPara(inicio);
    QList<C> visitados;
    for (int i = 0; i < esperado.size(); ++i) {
        // Fetched again on each turn: Tab can close one editor and open another, so the widget
        // that took the last key may no longer be the one with the focus.
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        QTest::keyClick(foco, Qt::Key_Tab);
        visitados.append(CampoAtual());
    }
    QCOMPARE(visitados, esperado);
    QCOMPARE(m_grade->VisaoEsquerda()->currentIndex().row(), 1);
    // A cell with an editor has it open, with the focus.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtNumero"));
    // Walking changed nothing: no row was written.
    QCOMPARE(Coluna(QStringLiteral("30"), QStringLiteral("OBSERVACAO")), QStringLiteral("null"));
    QCOMPARE(m_mensagens->Textos(), QStringList());
}

// Each row says from which field, with which key, to which field the cursor goes, and how many
// rows down. The fields and keys travel as int and are cast back in the test.
void tst_TGradeLoteAnimal::teclaMoveNaCadeia_data()
{
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("linhas");   // rows down
    QTest::newRow("Enter na observacao") << int(C::Observacao) << int(Qt::Key_Return) << int(C::NumeroAnimal) << 1;
    QTest::newRow("Tab na observacao") << int(C::Observacao) << int(Qt::Key_Tab) << int(C::NumeroAnimal) << 1;
    QTest::newRow("Enter numa hora") << int(C::HrImplante) << int(Qt::Key_Enter) << int(C::ProdutoImplante) << 0;
    QTest::newRow("Enter numa lista") << int(C::Categoria) << int(Qt::Key_Return) << int(C::SituacaoAnimal) << 0;
    // Leaves the left view for the right one, on the same row.
    QTest::newRow("Enter na ciclicidade passa para o implante") << int(C::Ciclicidade) << int(Qt::Key_Return)
                                                                << int(C::HrImplante) << 0;
    QTest::newRow("Enter num tique") << int(C::DescongeladorIATF) << int(Qt::Key_Return) << int(C::VacinaReprodutivaIATF) << 0;
    QTest::newRow("vitaminico antes do P4") << int(C::SupGorduraIATF) << int(Qt::Key_Tab) << int(C::SuplementoVitaminico) << 0;
    QTest::newRow("P4 para a observacao") << int(C::SuplementoP4) << int(Qt::Key_Tab) << int(C::Observacao) << 0;
    // A cell outside the chain still leads back into it: GnRH goes to the observation of the same
    // row, while the cull and IATF hour cells go on to the next row's number.
    QTest::newRow("GnRH fora da cadeia") << int(C::UsouGnRH) << int(Qt::Key_Tab) << int(C::Observacao) << 0;
    QTest::newRow("refugo fora da cadeia") << int(C::VacaRefugo) << int(Qt::Key_Tab) << int(C::NumeroAnimal) << 1;
    QTest::newRow("hora da IATF fora da cadeia") << int(C::HrIATF) << int(Qt::Key_Tab) << int(C::NumeroAnimal) << 1;
    // Shift+Tab reaches a widget as Key_Backtab, so that is the key sent. This case crosses from
    // the right view back to the left one.
    QTest::newRow("Shift+Tab volta ao lado da vaca") << int(C::HrImplante) << int(Qt::Key_Backtab) << int(C::Ciclicidade) << 0;
    // The number begins the chain, and going back from it doesn't climb to the previous row.
    QTest::newRow("Shift+Tab no numero fica") << int(C::NumeroAnimal) << int(Qt::Key_Backtab) << int(C::NumeroAnimal) << 0;
}

void tst_TGradeLoteAnimal::teclaMoveNaCadeia()
{
    QFETCH(int, de);
    QFETCH(int, tecla);
    QFETCH(int, para);
    QFETCH(int, linhas);
    // Cow 20 has ORDEM 11 and so sits on row 10, with rows above and below it to move to. Being
    // even, it has no bull, batch or inseminator.
    const QModelIndex inicio = Indice(QStringLiteral("20"), C(de));
    VaiPara(inicio);
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, Qt::Key(tecla));
    QCOMPARE(int(CampoAtual()), para);
    QCOMPARE(m_grade->VisaoEsquerda()->currentIndex().row(), inicio.row() + linhas);
    // Nothing typed, nothing saved, no box.
    QCOMPARE(m_mensagens->Textos(), QStringList());

    // On the last row the observation leads nowhere.
    if (de == int(C::Observacao)) {
        // Cow 1 is on this row, 29, with no next number to go to, so the cursor must stay where it
        // is.
        const int ultima = m_grade->Modelo().rowCount() - 1;
        VaiPara(m_grade->Modelo().index(ultima, TModeloGradeLoteAnimal::ColunaDoCampo(C::Observacao)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        QCOMPARE(CampoAtual(), C::Observacao);
        QCOMPARE(m_grade->VisaoEsquerda()->currentIndex().row(), ultima);
    }
}

void tst_TGradeLoteAnimal::enterEmListaSemEscolha()
{
    // Enter on a list cell with nothing chosen does nothing: the list stays open there.
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    const QModelIndex touro = Indice(QStringLiteral("2"), C::ReprodutorIATF);   // an even cow: no bull
    VaiPara(touro);
    auto* combo = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QVERIFY(combo);
    // An index of -1 is a combo box with nothing chosen, the precondition of this case.
    QCOMPARE(combo->currentIndex(), -1);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(CampoAtual(), C::ReprodutorIATF);
    // Searched for again, to show that Enter didn't close the editor.
    QVERIFY(direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor")));
    // Chosen, Enter saves it and moves on to the semen batch.
    QTest::keyClicks(combo, QStringLiteral("t2"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(Coluna(QStringLiteral("2"), QStringLiteral("CDREPRODUTORIATF")), QStringLiteral("2"));
    QCOMPARE(CampoAtual(), C::PartidaSemenIATF);

    // Typing drops the list, which then takes the keys: Enter there chooses the item, saves
    // and moves on at once.
    VaiPara(Indice(QStringLiteral("4"), C::ReprodutorIATF));
    // Closed editors are deleted later, by a posted event. Without this the search by name could
    // return the editor of cow 2 instead of the one just opened for cow 4.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    combo = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QVERIFY(combo);
    QTest::keyClicks(combo, QStringLiteral("t3"));
    QVERIFY(combo->view()->isVisible());
    // The key goes to the open list, not to the combo box, as it would from a real keyboard while
    // the list is down.
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(Coluna(QStringLiteral("4"), QStringLiteral("CDREPRODUTORIATF")), QStringLiteral("3"));
    QCOMPARE(CampoAtual(), C::PartidaSemenIATF);
}

void tst_TGradeLoteAnimal::listasRecarregadasMantemEscolhas()
{
    // A person, a bull and its semen batch registered elsewhere while the phase is open.
    auto& c = m_banco->C();
    // Undoes the inserts from its destructor, because a failed QVERIFY or QCOMPARE returns from
    // the test at once. The order matters: the cows let go of the bull and batch before the batch
    // is deleted, and the profile goes before its person.
    struct TLimpeza {
        Conexao& c;
        ~TLimpeza()
        {
            for (const char* comando : {"UPDATE LOTEANIMAL SET CDREPRODUTORIATF = NULL, CDPARTIDASEMENIATF = NULL "
                                        "WHERE CDREPRODUTORIATF = 99",
                                        "DELETE FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = 990",
                                        "DELETE FROM PESSOAPERFIL WHERE CDPESSOA = 77", "DELETE FROM PESSOA WHERE CDPESSOA = 77"})
                c.Executa(QLatin1String(comando));
        }
    } limpeza{c};
    c.Executa(QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (77, 'Nova pessoa', 1)"));
    // Profile 4 is the one initTestCase gives to person 3, the inseminator of the odd cows.
    c.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (777, 77, 4)"));
    c.Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) VALUES (99, 1, 'T99', 6)"));
    c.Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME, ATIVA) VALUES "
                             "(990, 1, 99, 'P990', 1)"));
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    // Opens the cell's editor and tells whether its list holds the key. The control's name comes
    // from the field's reference, so one function serves people and bulls. Escape closes the
    // editor with nothing chosen; a cell without a combo box counts as not offering.
    auto oferece = [&](const QString& numero, C campo, const QString& chave) {
        VaiPara(Indice(numero, campo));
        auto* combo = direita->findChild<QComboBox*>(ReferenciaCampo(campo).NomeControle);
        const bool ofereceu = combo && combo->findData(chave) >= 0;
        if (combo)
            QTest::keyClick(combo, Qt::Key_Escape);
        // The closed editor goes for good, so that the next search finds the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ofereceu;
    };
    // The new records are in the database already, but the grid still works with the lists it had,
    // so neither is offered until the two updates below.
    QVERIFY(!oferece(QStringLiteral("2"), C::InseminadorIATF, QStringLiteral("77")));
    QVERIFY(!oferece(QStringLiteral("2"), C::ReprodutorIATF, QStringLiteral("99")));
    // Cow 1 is odd and has an inseminator and a batch. Their texts are kept from before the
    // update, and checked not to be empty, so that the later comparison means something.
    const QString inseminadorDe1 = Indice(QStringLiteral("1"), C::InseminadorIATF).data().toString();
    const QString partidaDe1 = Indice(QStringLiteral("1"), C::PartidaSemenIATF).data().toString();
    QVERIFY(!inseminadorDe1.isEmpty());
    QVERIFY(!partidaDe1.isEmpty());

    m_grade->AtualizaPessoasGrid();
    m_grade->AtualizaReprodutoresGrid();
    QVERIFY(oferece(QStringLiteral("2"), C::InseminadorIATF, QStringLiteral("77")));
    QVERIFY(oferece(QStringLiteral("2"), C::ReprodutorIATF, QStringLiteral("99")));
    // Every row keeps what it had chosen.
    QCOMPARE(Indice(QStringLiteral("1"), C::InseminadorIATF).data().toString(), inseminadorDe1);
    QCOMPARE(Indice(QStringLiteral("1"), C::PartidaSemenIATF).data().toString(), partidaDe1);

    // The new bull chosen on a row offers its new semen batch; both are saved.
    VaiPara(Indice(QStringLiteral("2"), C::ReprodutorIATF));
    auto* touro = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QTest::keyClicks(touro, QStringLiteral("t99"));
    // Tab saves the bull and opens the batch cell's editor, which is why cbPartida can be looked
    // up straight away. Its list must follow the bull just chosen.
    QTest::keyClick(touro, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("2"), QStringLiteral("CDREPRODUTORIATF")), QStringLiteral("99"));
    auto* partida = direita->findChild<QComboBox*>(QStringLiteral("cbPartida"));
    QVERIFY(partida);
    QVERIFY(partida->findData(QStringLiteral("990")) >= 0);
    QTest::keyClicks(partida, QStringLiteral("p990"));
    QTest::keyClick(partida, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("2"), QStringLiteral("CDPARTIDASEMENIATF")), QStringLiteral("990"));
    QCOMPARE(Indice(QStringLiteral("2"), C::PartidaSemenIATF).data().toString(), QStringLiteral("P990"));
}

void tst_TGradeLoteAnimal::contadoresAcompanham()
{
    // Fifteen of each, as init gave a bull to the odd cows only.
    QCOMPARE(m_grade->LblMatrizesInseminadas->text(), QStringLiteral("Inseminadas 15"));
    QCOMPARE(m_grade->LblMatrizesNaoInseminadas->text(), QString::fromUtf8("Não inseminadas 15"));
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    // Cow 2 receives a bull and nothing else, and that is enough to move the counter from 15 to
    // 16; the total stays at 30.
    Edita(direita, Indice(QStringLiteral("2"), C::ReprodutorIATF));
    auto* combo = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QVERIFY(combo);
    QTest::keyClicks(combo, QStringLiteral("t2"));
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Coluna(QStringLiteral("2"), QStringLiteral("CDREPRODUTORIATF")), QStringLiteral("2"));
    QCOMPARE(m_grade->LblMatrizesInseminadas->text(), QStringLiteral("Inseminadas 16"));
    QCOMPARE(m_grade->lblTotalLinhas->text(), QStringLiteral("Total 30"));
    QTest::mouseClick(m_grade->btnAcrescentarLinha, Qt::LeftButton);
    // The added row has no number yet: it counts as missing and also enters the total.
    QCOMPARE(m_grade->lblMatrizesFaltantes->text(), QStringLiteral("Faltantes 1"));
    QCOMPARE(m_grade->lblTotalLinhas->text(), QStringLiteral("Total 31"));
}

void tst_TGradeLoteAnimal::excluiDuasLinhasMarcadas()
{
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    for (const char* numero : {"5", "6"}) {
        const QModelIndex indice = Indice(QString::fromLatin1(numero), C::NumeroAnimal);
        // Column 0 holds the tick, which Space turns on once the cell is current.
        const QModelIndex marca = indice.siblingAtColumn(0);
        esquerda->setFocus();
        esquerda->setCurrentIndex(marca);
        QTest::keyClick(esquerda->viewport(), Qt::Key_Space);
        QCOMPARE(marca.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
    QTest::mouseClick(m_grade->btnExcluirLinha, Qt::LeftButton);
    QCOMPARE(LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                           "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO IN ('5', '6')")),
             QStringList{QStringLiteral("0")});
    // 30 cows less the two ticked leave 28.
    QCOMPARE(m_grade->Modelo().rowCount(), 28);
    QCOMPARE(m_mensagens->Textos().last(), QString::fromUtf8("Exclusão realizada com sucesso."));
    QCOMPARE(m_grade->lblTotalLinhas->text(), QStringLiteral("Total 28"));
    // With nothing ticked the user is told so and nothing goes.
    QTest::mouseClick(m_grade->btnExcluirLinha, Qt::LeftButton);
    QCOMPARE(m_mensagens->Textos().last(), QStringLiteral("MSG3"));
}

void tst_TGradeLoteAnimal::exportaCsv()
{
    // Shown by number (1 first), written in the order the rows were made (by inclusion:
    // cow 30 first), with a row added afterwards last.
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    QHeaderView* cabecalho = esquerda->horizontalHeader();
    const int coluna = TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal);
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                      QPoint(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() - 5));
    QCOMPARE(m_grade->Modelo().index(0, coluna).data().toString(), QStringLiteral("1"));
    QTest::mouseClick(m_grade->btnAcrescentarLinha, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // its number's editor, left empty
    // The new row is the engine's last line wherever the sorted grid shows it, so it is reached by
    // position: 31 lines, position 30. The number is set straight in the engine, without an
    // editor.
    m_grade->Motor().DefineValor(m_grade->Motor().Linha(m_grade->Motor().TotalLinhas() - 1), C::NumeroAnimal,
                                 QStringLiteral("31"));

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("IATF.csv"));
    {
        // The file dialog is answered by script, with the reply given before the click that opens
        // it. The block ends the script as soon as the export is done.
        DialogosRoteirizados seletor;
        seletor.Responde(arquivo);
        QTest::mouseClick(m_grade->btnCsv, Qt::LeftButton);
    }
    // The whole list is compared, so adding the row and setting its number must have raised no
    // message of their own.
    QCOMPARE(m_mensagens->Textos(), QStringList{QStringLiteral("MSG169")});
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QByteArray> linhas = bytes.split('\n');
    QCOMPARE(linhas.size(), 34);   // title, header, 31 rows, and the end after the last CR LF
    QVERIFY(linhas[2].startsWith("30;982000000000030;Nelore;"));
    // Takes the number of each cow, the text before the first semicolon. It starts at 2 to pass
    // over title and header, and stops before the empty piece that follows the last line end.
    QByteArrayList ordem;
    for (int i = 2; i < linhas.size() - 1; ++i)
        ordem << linhas[i].left(linhas[i].indexOf(';'));
    QByteArrayList esperada;
    // Expects 30 down to 1, the order of inclusion, although the grid was showing 1 first.
    for (int i = 30; i >= 1; --i)
        esperada << QByteArray::number(i);
    esperada << "31";
    QCOMPARE(ordem, esperada);
}

void tst_TGradeLoteAnimal::retrato()
{
    // A phase of 30 cows: the cow's side frozen, the steps scrolled to the insemination, the
    // bull's list open on a row.
    InicializaRecursosInterface();
    AplicaAparenciaPrograma();
    m_grade->resize(1366, 620);
    // Ticks two rows through the engine, so that the picture shows marked rows as well.
    for (const char* numero : {"27", "26"})
        m_grade->Motor().MarcaLinha(m_grade->Motor().Linha(m_grade->Motor().RetornaIndexLinhaAnimal(QLatin1String(numero))), true);
    auto* direita = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
    const QModelIndex touro = Indice(QStringLiteral("23"), C::ReprodutorIATF);
    direita->scrollTo(touro, QAbstractItemView::PositionAtCenter);
    // Multiplies before dividing, as the arithmetic is in integers: a maximum of 900 gives 600.
    // Edita scrolls to the cell afterwards, so the position is checked again below.
    direita->horizontalScrollBar()->setValue(direita->horizontalScrollBar()->maximum() * 2 / 3);
    Edita(direita, touro);
    auto* combo = direita->findChild<QComboBox*>(QStringLiteral("cbReprodutor"));
    QVERIFY(combo);
    QVERIFY(direita->horizontalScrollBar()->value() > 0);
    auto* esquerda = m_grade->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
    // The two views must scroll down together, or a cow's data would stand beside another cow's
    // steps.
    QCOMPARE(esquerda->verticalScrollBar()->value(), direita->verticalScrollBar()->value());
    // Gives the open list and the pending repaints time to finish before the picture is taken.
    QTest::qWait(50);
    // The environment variable chooses the folder; without it the pictures go to capturas under
    // the current directory. The folder is created first, because saving doesn't create it.
    const QString pastaCapturas =
        qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pastaCapturas);
    QVERIFY(m_grade->grab().save(pastaCapturas + QStringLiteral("/grade_lote_animal.png")));
    // The style sheet belongs to the whole application, so it is cleared to keep it from
    // outlasting this test.
    qApp->setStyleSheet(QString());
}

// Supplies main with a QApplication and runs the private slots in the order they are declared. The
// moc include after it is needed because a class with Q_OBJECT is defined in a source file, not in
// a header.
QTEST_MAIN(tst_TGradeLoteAnimal)
#include "tst_TGradeLoteAnimal.moc"
