// The master/detail register base driven through a small register of the test tables
// (a TESTE_CADASTRO row and its TESTE_ITEM rows): saves in a row write each change once;
// detail rows are deleted by their key; leaving the record page with changes asks first;
// the detail takes rows only through its own "Incluir"; popup mode.

#include "gui/controls/AparenciaPrograma.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/cadastro/TfrmPadraoCadastroCompletoMestreDetalhe.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Traducoes.h"
#include "support/CadastroTeste.h"
#include "support/CasoTelaTeste.h"
#include "support/GradeTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDir>
#include <QtTest>

using namespace CadastroTeste;
using namespace GradeTeste;

namespace {

// Drives a master/detail register from the screen to the tables and back. A small concrete form
// supplies the two key names, the list query and the detail query; the test class then clicks the
// form's own buttons, tabs and grids and compares the screen with what the database holds.
// cdsEntrada carries the master record and cdsItem its rows, and btnGravar writes both. Apart from
// the popup test, each test starts from AbreGama, which opens the record page. An answer to a
// question has to be queued in ServicoMensagensRoteirizado before the click that raises it.
class TfrmCadastroTesteMestreDetalhe : public TfrmPadraoCadastroCompletoMestreDetalhe {
public:
    explicit TfrmCadastroTesteMestreDetalhe(Conexao& conexao) : TfrmPadraoCadastroCompletoMestreDetalhe(conexao)
    {
        setObjectName(QStringLiteral("frmCadastroTesteMestreDetalhe"));
        setWindowTitle(QStringLiteral("Composições de teste"));
        edtNome = new QLineEdit(gb3);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        layoutMestre()->addWidget(edtNome);
        new LigacaoEdit(cdsEntrada.get(), QStringLiteral("NOME"), edtNome);
        // The master's key comes from the generator when the row is added, so that its
        // detail rows carry it from their first post.
        cdsEntrada->AposInserir = [this, anterior = cdsEntrada->AposInserir](ConjuntoDados& mestre) {
            // The capture takes a copy of the handler already set before the assignment replaces
            // it, and that handler runs first, so this hook adds to the base form's behaviour
            // instead of switching it off.
            if (anterior)
                anterior(mestre);
            // The tests that add a master expect the generator to hand out 10 here, clear of the
            // existing codes 1 to 4.
            mestre.CampoPorNome("CDTESTE").DefineValor(RetornaProximoCodigo(ConexaoTela(), "GEN_TESTE_CADASTRO"));
        };
        // The link to the master is filled in when the row is posted, whichever action causes the
        // post, so the tests set only CDITEM and NOME.
        cdsItem->AntesDePostar = [this, anterior = cdsItem->AntesDePostar](ConjuntoDados& item) {
            if (anterior)
                anterior(item);
            // Only a new row takes the master's key; a row being edited already carries it. With
            // the new master 10 open, item 4 named D is stored as 4|10|D.
            if (item.Estado() == EstadoConjunto::Insercao)
                item.CampoPorNome("CDTESTE").DefineValor(cdsEntrada->CampoPorNome("CDTESTE").Valor());
        };
    }

    QLineEdit* edtNome;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDTESTE"); }
    QString RetornaCampoChaveDetalhe() override { return QStringLiteral("CDITEM"); }
    void MontaFiltro(TQueryDataSet& dataSet) override
    {
        // The order by key fixes the list positions that the tests rely on: row 2, counted from
        // zero, is code 3, Gama.
        dataSet.DefineComandoTexto(QStringLiteral("SELECT CDTESTE, NOME FROM TESTE_CADASTRO ORDER BY CDTESTE"));
    }
    void CarregaDetalhe() override
    {
        // Shown by name, descending: a row's position is not its key's order.
        cdsItem->Fecha();
        // The set is closed before its command is replaced. For Gama this order gives B (key 2) in
        // row 0 and A (key 1) in row 1.
        cdsItem->DefineComandoTexto(QStringLiteral("SELECT CDITEM, CDTESTE, NOME, CONFERIDO FROM TESTE_ITEM "
                                                   "WHERE CDTESTE = :CDTESTE ORDER BY NOME DESC"));
        // The value comes from the master's current row, so cdsEntrada must already stand on the
        // wanted record when the detail is loaded.
        cdsItem->DefineParametro(QStringLiteral("CDTESTE"), cdsEntrada->CampoPorNome("CDTESTE").Valor());
        cdsItem->Abre();
    }
};

} // namespace

// The base class supplies tela and conexao, and Inicia and Encerra run around each test function
// and each data row. The expected values assume the same starting point every time: four masters,
// and the items 1|3|A and 2|3|B, both under Gama. QObject has to stay the first base, as moc
// requires.
class tst_TfrmPadraoCadastroCompletoMestreDetalhe : public QObject, public CasoCadastroTeste<TfrmCadastroTesteMestreDetalhe> {
    Q_OBJECT


    void IncluiDetalhe(int chave, const QString& nome)
    {
        Clica(tela->btnIncluirDetalhe);
        // A failed check here returns from this helper alone and the calling test goes on. On
        // success the row is left unposted in Insercao, so the caller decides what ends the
        // insert: a save, a move to another row, Esc or another insert.
        QVERIFY(tela->cdsItem->Estado() == EstadoConjunto::Insercao);
        tela->cdsItem->CampoPorNome("CDITEM").DefineValor(chave);
        tela->cdsItem->CampoPorNome("NOME").DefineValor(nome);
    }

    // Gama on the record page, its rows B and A in the detail grid.
    void AbreGama()
    {
        tela->show();
        // Mouse and key events are sent to real widgets, so the window has to be on the screen
        // before the first click.
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        Clica(tela->btnFiltrar);
        AbreLinha(tela->gridListagem, 2);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
    }

    void ClicaAbaListagem()
    {
        QTabBar* abas = tela->tabControl->tabBar();
        // The tab is clicked instead of set by index, so that leaving the page takes the user's
        // route and can be refused. The position is looked up from the page itself and survives a
        // change in the tab order.
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(tela->tabControl->indexOf(tela->tabListagem)).center());
    }

private slots:
    void initTestCase() { PreparaPrograma({{"MSG6", QStringLiteral("Erro ao gravar: %s")}}); }

    void init() { Inicia(); }
    void cleanup() { Encerra(); }

    void gravaDuasVezesEExcluiPelaChave()
    {
        ServicoMensagensRoteirizado mensagens;
        AbreGama();
        IncluiDetalhe(3, QStringLiteral("C"));
        // The new row has not been posted yet; being in the middle of an insert must be enough to
        // enable the save.
        QVERIFY(tela->btnGravar->isEnabled());
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        // Each entry reads item key, master key, name: 3|3|C is item 3 of master 3.
        QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B", "3|3|C"}));
        QVERIFY(!tela->btnGravar->isEnabled());
        // a second save after a change of the master writes only that change
        tela->edtNome->setFocus();
        QTest::keyClicks(tela->edtNome, QStringLiteral(" 2"));
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B", "3|3|C"}));
        QCOMPARE(NomeNoBanco(*conexao, 3), QStringLiteral("Gama 2"));
        // rows shown B, A, then the added C
        QCOMPARE(Texto(tela->gridDetalhe, 1, "NOME"), QStringLiteral("A"));
        Marca(tela->gridDetalhe, 1);  // A
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluirDetalhe);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        // The deletion has left the grid at once, but the table is compared only after this save,
        // which writes it.
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        QCOMPARE(Itens(*conexao), (QStringList{"2|3|B", "3|3|C"}));
        // With nothing left to save, another click must neither repeat the deletion nor raise a
        // warning.
        Clica(tela->btnGravar);
        QCOMPARE(Itens(*conexao), (QStringList{"2|3|B", "3|3|C"}));
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // A detail row clicked in its grid moves the detail's cursor; the master stays.
    void gradeDoDetalheMoveOCursorDoDetalhe()
    {
        ServicoMensagensRoteirizado mensagens;
        AbreGama();
        GradeTeste::ClicaCelula(tela->gridDetalhe, 1, QStringLiteral("NOME"));
        QCOMPARE(tela->cdsItem->PosicaoAtual(), 1);
        QCOMPARE(tela->cdsItem->CampoPorNome("NOME").Texto(), QStringLiteral("A"));
        GradeTeste::ClicaCelula(tela->gridDetalhe, 0, QStringLiteral("NOME"));
        QCOMPARE(tela->cdsItem->CampoPorNome("NOME").Texto(), QStringLiteral("B"));
        QCOMPARE(tela->cdsEntrada->CampoPorNome("NOME").Texto(), QStringLiteral("Gama"));
        QVERIFY(mensagens.Textos().isEmpty());
    }

    void excluiPelaChaveDepoisDeReordenar()
    {
        // Sorting the grid moves its rows but not the ticks' list: the ticked row's
        // position in the list (2) is no longer its row number (1).
        ServicoMensagensRoteirizado mensagens;
        AbreGama();
        // One click on the header sorts by name ascending, turning B, A into A, B.
        ClicaCabecalho(tela->gridDetalhe, "NOME");
        QCOMPARE(Texto(tela->gridDetalhe, 0, "NOME"), QStringLiteral("A"));
        Marca(tela->gridDetalhe, 0);  // A
        QCOMPARE(tela->CheckListItem.Selecionados(), 1);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluirDetalhe);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 1);
        QCOMPARE(Texto(tela->gridDetalhe, 0, "NOME"), QStringLiteral("B"));
        Clica(tela->btnGravar);
        // Had the grid's row number been used on the unsorted rows, row 0 would have been B and
        // 1|3|A would be left here instead.
        QCOMPARE(Itens(*conexao), QStringList{"2|3|B"});
    }

    void sairDaPaginaComAlteracaoPergunta_data()
    {
        QTest::addColumn<bool>("descarta");
        QTest::newRow("não: fica") << false;
        QTest::newRow("sim: descarta") << true;
    }

    void sairDaPaginaComAlteracaoPergunta()
    {
        QFETCH(bool, descarta);
        ServicoMensagensRoteirizado mensagens;
        AbreGama();
        IncluiDetalhe(3, QStringLiteral("C"));
        ClicaCelula(tela->gridDetalhe, 0, "NOME");  // moving off the new row posts it
        QCOMPARE(tela->cdsItem->Estado(), EstadoConjunto::Navegacao);
        // Posting puts the row into the data set only; it still counts as pending until btnGravar
        // writes it.
        QVERIFY(tela->cdsItem->AlteracoesPendentes());
        // Sim drops the changes and lets the page change; Nao cancels the change of page and keeps
        // everything as it was.
        mensagens.RespondeMensagem(descarta ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        ClicaAbaListagem();
        QCOMPARE(mensagens.Textos(), QStringList{"MSG1"});
        if (!descarta) {
            QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
            QCOMPARE(tela->modeloDetalhe->rowCount(), 3);
            QVERIFY(tela->btnGravar->isEnabled());
            // After a refusal the kept row must still be savable, not merely visible.
            Clica(tela->btnGravar);
            QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B", "3|3|C"}));
            return;
        }
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabListagem);
        QVERIFY(!tela->cdsItem->AlteracoesPendentes());
        // The tick list has one entry for each detail row, so discarding an added row has to
        // shrink both together.
        QCOMPARE(tela->CheckListItem.Count(), tela->modeloDetalhe->rowCount());
        QVERIFY(!tela->btnGravar->isEnabled());
        QVERIFY(tela->btnIncluir->isEnabled());
        // Opening Gama again loads its rows afresh: two of them, since C never reached the table.
        AbreLinha(tela->gridListagem, 2);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B"}));
    }

    void incluirMestreNovoComDetalhes()
    {
        ServicoMensagensRoteirizado mensagens;
        AbreGama();
        QVERIFY(tela->btnIncluir->isEnabled());
        IncluiDetalhe(3, QStringLiteral("C"));
        // unsaved changes: no new master until they are saved or dropped
        QVERIFY(!tela->btnIncluir->isEnabled());
        Clica(tela->btnGravar);
        QVERIFY(tela->btnIncluir->isEnabled());
        Clica(tela->btnIncluir);
        QCOMPARE(tela->cdsEntrada->Estado(), EstadoConjunto::Insercao);
        QVERIFY(tela->Inserindo);  // the master's flag, for the register's own rules
        QVERIFY(!tela->cdsItem->Ativo());  // the previous master's rows are not shown
        QCOMPARE(tela->modeloDetalhe->rowCount(), 0);
        QTest::keyClicks(tela->edtNome, QStringLiteral("Nelore"));
        IncluiDetalhe(4, QStringLiteral("D"));
        // D is still being inserted when this second insert begins; starting E must keep it, which
        // the row count below confirms.
        IncluiDetalhe(5, QStringLiteral("E"));
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        // one transaction: the master first, then its rows
        QCOMPARE(NomeNoBanco(*conexao, 10), QStringLiteral("Nelore"));
        // D and E carry 10, the key the master received on insertion, while the rows of Gama keep
        // their 3.
        QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B", "3|3|C", "4|10|D", "5|10|E"}));
        QVERIFY(!tela->Inserindo);
    }

    void detalheSoRecebeLinhasPeloSeuIncluir()
    {
        AbreGama();
        // Adding straight to the data set, without the button, is refused by an exception that
        // shows no message, and the set has to be left in Navegacao with its two rows.
        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, tela->cdsItem->Adiciona());
        QCOMPARE(tela->cdsItem->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        Clica(tela->btnIncluirDetalhe);
        QCOMPARE(tela->cdsItem->Estado(), EstadoConjunto::Insercao);
        // The flag must be down again once the click has been handled, although the row itself is
        // still in Insercao.
        QVERIFY(!tela->InserindoDetalhe);  // one insert for one click
    }

    void escNaGradeDesfazSemPerguntar()
    {
        ServicoMensagensRoteirizado mensagens;
        AbreGama();
        IncluiDetalhe(3, QStringLiteral("C"));
        QCOMPARE(tela->modeloDetalhe->rowCount(), 3);
        tela->gridDetalhe->setFocus();
        // In a dialog Esc normally rejects the window. Here the grid has to use it up to cancel
        // the unposted row, so the form stays visible and the tick list goes back from 3 entries
        // to 2.
        QTest::keyClick(tela->gridDetalhe, Qt::Key_Escape);
        QVERIFY(mensagens.Textos().isEmpty());
        QVERIFY(tela->isVisible());
        QCOMPARE(tela->cdsItem->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        QCOMPARE(tela->CheckListItem.Count(), 2);
    }

    void colunaBooleanaNaoAbreEditor()
    {
        AbreGama();
        QVERIFY(!AbreEditor(tela->gridDetalhe, 0, "CONFERIDO"));
        // The text column is the counterpart: it shows that AbreEditor does report an editor where
        // one is allowed.
        QVERIFY(AbreEditor(tela->gridDetalhe, 0, "NOME"));
    }

    void popupComDetalhe_data()
    {
        QTest::addColumn<bool>("grava");
        QTest::newRow("grava") << true;
        QTest::newRow("volta") << false;
    }

    void popupComDetalhe()
    {
        QFETCH(bool, grava);
        ServicoMensagensRoteirizado mensagens;
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        bool detalheLiberado = false;
        // AbrePopup returns only when the popup closes, so the user's steps are scheduled first
        // and run inside its event loop. The locals captured by reference outlive it. The state is
        // stored and checked afterwards, because a failed check in here would leave only the
        // lambda and keep the popup open.
        QTimer::singleShot(0, this, [&] {
            detalheLiberado = tela->btnIncluirDetalhe->isEnabled() && !tela->btnExcluir->isEnabled()
                              && tela->tabControl->currentWidget() == tela->tabCadastro;
            tela->edtNome->setFocus();
            QTest::keyClicks(tela->edtNome, QStringLiteral("Gir"));
            IncluiDetalhe(6, QStringLiteral("F"));
            Clica(grava ? tela->btnGravar : tela->btnVoltar);
        });
        // Closes the popup after five seconds if the steps above did not. The form is the timer's
        // context, so the timer dies with it when the test ends sooner.
        QTimer::singleShot(5000, tela.get(), [this] { tela->done(QDialog::Rejected); });  // never hang
        TPopupInclusao argumento;
        // Going in, the pair names the key field and the text field; coming back it holds their
        // values, such as 10 and Gir.
        argumento.ChaveValor = {QStringLiteral("CDTESTE"), QStringLiteral("NOME")};
        const TPopupInclusao resultado = tela->AbrePopup(argumento);
        QVERIFY(detalheLiberado);
        if (grava) {
            QCOMPARE(resultado.ChaveValor.Chave, QStringLiteral("10"));
            QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("Gir"));
            QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B", "6|10|F"}));
        } else {
            // Leaving without saving returns an empty pair, and neither the master nor its item F
            // may reach the tables.
            QCOMPARE(resultado.ChaveValor.Chave, QString());
            QCOMPARE(resultado.ChaveValor.Valor, QString());
            QCOMPARE(Quantidade(*conexao), 4);
            QCOMPARE(Itens(*conexao), (QStringList{"1|3|A", "2|3|B"}));
        }
    }

    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        AbreGama();
        Marca(tela->gridDetalhe, 1);
        // The environment variable chooses the folder for the picture; without it, a folder named
        // capturas under the current directory is used.
        const QString pastaDocs =
            qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pastaDocs);
        QVERIFY(tela->grab().save(pastaDocs + "/cadastro_mestre_detalhe.png"));
        // The style sheet belongs to the whole application, so it is cleared to keep the look from
        // outlasting this test.
        qApp->setStyleSheet(QString());
    }
};

// Supplies main and the QApplication that the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_TfrmPadraoCadastroCompletoMestreDetalhe)
#include "tst_TfrmPadraoCadastroCompletoMestreDetalhe.moc"
