// The simple register base driven as a user drives it, over a small register of a test
// table edited in its grid: several rows saved at once, deletions, the close question.

#include "gui/controls/AparenciaPrograma.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/cadastro/TfrmPadraoCadastroSimples.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Traducoes.h"
#include "support/CadastroTeste.h"
#include "support/CasoTelaTeste.h"
#include "support/GradeTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <QToolButton>
#include <QDir>
#include <QtTest>

using namespace CadastroTeste;
using GradeTeste::Clica;

namespace {

// Drives a register whose rows are edited directly in the grid, and checks what each action leaves
// on the screen against what it leaves in the table. The small form supplies the key, a filter box
// and the query; Abre shows it and loads the four starting rows. Edits gather in cdsEntrada until
// btnGravar writes them in one transaction, while btnExcluir writes its deletions at once after a
// confirmation. Answers to questions are queued before the click that asks them.
class TfrmCadastroTesteSimples : public TfrmPadraoCadastroSimples {
public:
    explicit TfrmCadastroTesteSimples(Conexao& conexao) : TfrmPadraoCadastroSimples(conexao)
    {
        setObjectName(QStringLiteral("frmCadastroTesteSimples"));
        setWindowTitle(QStringLiteral("Setores de teste"));
        edtFiltroNome = new QLineEdit(gb1);
        edtFiltroNome->setObjectName(QStringLiteral("edtFiltroNome"));
        layoutFiltro()->addWidget(edtFiltroNome);
    }

    QLineEdit* edtFiltroNome;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDTESTE"); }
    void MontaFiltro(TQueryDataSet& dataSet) override
    {
        dataSet.DefineComandoTexto(QStringLiteral(
            "SELECT CDTESTE, NOME, PADRAO, CONFERIDO FROM TESTE_CADASTRO WHERE NOME LIKE :NOME ORDER BY CDTESTE"));
        // The text is matched as a prefix: "Al" becomes "Al%" and finds Alfa. An untouched box
        // gives "%", which brings the four rows that Abre expects.
        dataSet.DefineParametro(QStringLiteral("NOME"), edtFiltroNome->text() + u'%');
    }
};

} // namespace

// tela and conexao come from the base class, and init and cleanup run around each test function
// and data row, so no test depends on what another one saved.
class tst_TfrmPadraoCadastroSimples : public QObject, public CasoCadastroTeste<TfrmCadastroTesteSimples> {
    Q_OBJECT


    void Marca(int linha) { GradeTeste::Marca(tela->gridEntrada, linha); }

    void Digita(int linha, const QString& texto)
    {
        QVERIFY(GradeTeste::Digita(tela->gridEntrada, linha, "NOME", texto));
    }

    // Reads the name as shown, whereas NomeNoBanco reads it from the table; comparing the two
    // tells a pending edit from a stored one.
    QString NaGrade(int linha) const { return GradeTeste::Texto(tela->gridEntrada, linha, "NOME"); }

    void Abre()
    {
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        Clica(tela->btnFiltrar);
        // The rows are Alfa, Beta, Gama and Delta with codes 1 to 4, so grid row n holds code n +
        // 1.
        QCOMPARE(tela->modeloEntrada->rowCount(), 4);
    }

private slots:
    void initTestCase() { PreparaPrograma({{"MSG6", QStringLiteral("Erro ao gravar: %s")}}); }

    void init() { Inicia(); }
    void cleanup() { Encerra(); }

    void gravaVariasLinhasNumaTransacao_data()
    {
        QTest::addColumn<QString>("segundoNome");
        QTest::addColumn<bool>("grava");
        QTest::newRow("todas gravam") << QStringLiteral("Beta 2") << true;
        // The second name does not fit the column, so the database refuses that row.
        QTest::newRow("uma recusada desfaz todas") << QStringLiteral("Um nome longo demais para a coluna") << false;
    }

    void gravaVariasLinhasNumaTransacao()
    {
        QFETCH(QString, segundoNome);
        QFETCH(bool, grava);
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Digita(0, QStringLiteral("Alfa 2"));
        // The row that may be refused lies between two good ones, so a save that wrote row by row
        // would leave Alfa changed and Delta not.
        Digita(1, segundoNome);
        Digita(3, QStringLiteral("Delta 2"));
        QVERIFY(tela->btnGravar->isEnabled());
        Clica(tela->btnGravar);
        // Written or refused, the save must not leave a transaction open.
        QVERIFY(!conexao->EmTransacao());
        if (grava) {
            QVERIFY(mensagens.Avisos().isEmpty());
            QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa 2"));
            QCOMPARE(NomeNoBanco(*conexao, 2), QStringLiteral("Beta 2"));
            QCOMPARE(NomeNoBanco(*conexao, 4), QStringLiteral("Delta 2"));
            QVERIFY(!tela->btnGravar->isEnabled());
        } else {
            QCOMPARE(mensagens.Avisos().size(), 1);
            QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa"));
            QCOMPARE(NomeNoBanco(*conexao, 4), QStringLiteral("Delta"));
            // every typed value is still on the screen, ready to be corrected
            QCOMPARE(NaGrade(0), QStringLiteral("Alfa 2"));
            QCOMPARE(NaGrade(1), segundoNome);
            QCOMPARE(NaGrade(3), QStringLiteral("Delta 2"));
            QVERIFY(tela->btnGravar->isEnabled());
            // Only the refused name is typed again. That Alfa 2 is stored by the next save shows
            // that the rows rolled back with it still counted as changed.
            Digita(1, QStringLiteral("Beta 3"));
            Clica(tela->btnGravar);
            QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa 2"));
            QCOMPARE(NomeNoBanco(*conexao, 2), QStringLiteral("Beta 3"));
        }
    }

    void incluiNaGrade()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Clica(tela->btnIncluir);
        QCOMPARE(tela->modeloEntrada->rowCount(), 5);
        QVERIFY(tela->gb1->title().contains("[LISTAGEM ALTERADA]"));
        // The key is set by hand, since this form has no generator hook.
        tela->cdsEntrada->CampoPorNome("CDTESTE").DefineValor(9);
        // The new row is the fifth, so its index is 4.
        Digita(4, QStringLiteral("Épsilon"));
        Clica(tela->btnGravar);
        QCOMPARE(NomeNoBanco(*conexao, 9), QStringLiteral("Épsilon"));
        QCOMPARE(tela->modeloEntrada->rowCount(), 5);
        QVERIFY(tela->lblTotalRegistros->text().endsWith(": 5"));
    }

    void excluirSemMarcadoOuRespondendoNaoMantemAsEdicoes()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Digita(0, QStringLiteral("Alfa 2"));
        // Nothing is ticked yet, so this click gives only the notice MSG3; the next one, with Beta
        // ticked, asks MSG2 and is answered no.
        Clica(tela->btnExcluir);
        Marca(1);
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        Clica(tela->btnExcluir);
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG3", "MSG2"}));
        QCOMPARE(Quantidade(*conexao), 4);
        QCOMPARE(NaGrade(0), QStringLiteral("Alfa 2"));
        QVERIFY(tela->btnGravar->isEnabled());
        Clica(tela->btnGravar);
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa 2"));
    }

    void exclusaoGravaSoAsExclusoes()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Digita(0, QStringLiteral("Alfa 2"));
        Marca(1);  // Beta
        Marca(2);  // Gama, a standard row: stays
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        // Two rows are ticked but the question comes once, for the whole set.
        QCOMPARE(mensagens.Textos(), QStringList{"MSG2"});
        QCOMPARE(NomeNoBanco(*conexao, 2), QStringLiteral("<none>"));
        QCOMPARE(NomeNoBanco(*conexao, 3), QStringLiteral("Gama"));
        // the unrelated edit was not written, and it is still there to be saved
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa"));
        QCOMPARE(tela->modeloEntrada->rowCount(), 3);
        QCOMPARE(NaGrade(0), QStringLiteral("Alfa 2"));
        // No tick is left, not even that of Gama, which was ticked but not deleted.
        QCOMPARE(tela->CheckList.Selecionados(), 0);
        QVERIFY(tela->lblTotalRegistros->text().endsWith(": 3"));
        QVERIFY(tela->btnGravar->isEnabled());
        Clica(tela->btnGravar);
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa 2"));
        QCOMPARE(Quantidade(*conexao), 3);
    }

    void exclusaoRecusadaDevolveAsLinhas()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Digita(0, QStringLiteral("Alfa 2"));
        Marca(1);  // Beta: free
        Marca(3);  // Delta: a lot refers to it
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        // The database refuses Delta, and the user gets a single warning for the whole attempt.
        QCOMPARE(mensagens.Avisos().size(), 1);
        QCOMPARE(Quantidade(*conexao), 4);  // one transaction: Beta is back too
        QVERIFY(!conexao->EmTransacao());
        QCOMPARE(tela->modeloEntrada->rowCount(), 4);
        QCOMPARE(NaGrade(0), QStringLiteral("Alfa 2"));
        // This save must write the edit alone. If the failed deletions were still pending they
        // would be tried again here, so the count has to remain 4.
        Clica(tela->btnGravar);
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa 2"));
        QCOMPARE(Quantidade(*conexao), 4);
    }

    void marcarEDesmarcarNaoDeixaAlteracao()
    {
        Abre();
        Marca(1);
        // The second call on the same row takes the tick off again. Ticks are kept apart from the
        // data, so they must not enable the save.
        Marca(1);
        QVERIFY(!tela->btnGravar->isEnabled());
        QVERIFY(!tela->cdsEntrada->AlteracoesPendentes());
    }

    void colunaBooleanaNaoAbreEditor()
    {
        Abre();
        QVERIFY(!GradeTeste::AbreEditor(tela->gridEntrada, 0, "CONFERIDO"));
        QVERIFY(GradeTeste::AbreEditor(tela->gridEntrada, 0, "NOME"));
        // Opening an editor without typing does not count as a change.
        QVERIFY(!tela->cdsEntrada->AlteracoesPendentes());
    }

    void fecharComAlteracaoPergunta()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Digita(1, QStringLiteral("Beta 2"));
        // The first answer keeps the window and the typed text; the second, Sim, closes it and
        // drops the edit, so the table still says Beta.
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        Clica(tela->btnVoltar);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG1"});
        QVERIFY(tela->isVisible());
        QCOMPARE(NaGrade(1), QStringLiteral("Beta 2"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnVoltar);
        QVERIFY(!tela->isVisible());
        QCOMPARE(NomeNoBanco(*conexao, 2), QStringLiteral("Beta"));
    }

    void popupGravaEDevolveAChave()
    {
        ServicoMensagensRoteirizado mensagens;
        // Runs once AbrePopup has started its event loop. The popup already stands on a new row,
        // so the fields are filled without a click on btnIncluir.
        QTimer::singleShot(0, this, [&] {
            tela->cdsEntrada->CampoPorNome("CDTESTE").DefineValor(7);
            tela->cdsEntrada->CampoPorNome("NOME").DefineValor(QStringLiteral("Zeta"));
            Clica(tela->btnGravar);
        });
        // Ends the popup if the save did not close it, so that a failure shows up in the
        // comparisons below instead of blocking the run.
        QTimer::singleShot(5000, tela.get(), [this] { tela->done(QDialog::Rejected); });  // never hang
        TPopupInclusao argumento;
        argumento.ChaveValor = {QStringLiteral("CDTESTE"), QStringLiteral("NOME")};
        const TPopupInclusao resultado = tela->AbrePopup(argumento);
        QCOMPARE(resultado.ChaveValor.Chave, QStringLiteral("7"));
        QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("Zeta"));
        QCOMPARE(NomeNoBanco(*conexao, 7), QStringLiteral("Zeta"));
    }

    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        Abre();
        Marca(1);
        // With a ticked row and an edited one, the picture shows both states of the grid.
        Digita(0, QStringLiteral("Alfa 2"));
        const QString pastaDocs =
            qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pastaDocs);
        QVERIFY(tela->grab().save(pastaDocs + "/cadastro_simples.png"));
        qApp->setStyleSheet(QString());
    }
};

// Each of the two test sources has its own main, so they are built as separate programs.
QTEST_MAIN(tst_TfrmPadraoCadastroSimples)
#include "tst_TfrmPadraoCadastroSimples.moc"
