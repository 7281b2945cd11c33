// The cow grid inside the batch editor with the farm's field catalogue: a cell save refused
// by the header data of the chosen steps, by a half-filled group of mandatory cells, by a
// cell whose header field is mandatory and by a product without its mandatory dose, each
// writing nothing; "Excluir linha(s)" on a carried-over cow not yet stored, and on the
// rows that kept the model chooser and the early implant closed; the default values that
// a new row takes from the entry line.

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfraInclusaoMatriz.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "support/EditorLoteTeste.h"
#include "support/DonoGradeTeste.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/DigitacaoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QtTest>

using C = TEnumCampoIatf;
using M = TEnumTipoManejo;

namespace {

// QVERIFY inside a helper returns from the helper alone, so a disabled box marks the test as
// failed while the caller still runs on to its next line.
void Marca(QCheckBox* caixa, bool marcada)
{
    QVERIFY(caixa->isEnabled());
    // Space toggles the box, so it is pressed just when the state differs; on a box already in the
    // wanted state it would undo it. Going through the keyboard, and not setChecked, needs a box
    // that takes focus and input, as for a user.
    if (caixa->isChecked() != marcada) {
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Space);
    }
    QCOMPARE(caixa->isChecked(), marcada);
}

// The field catalogue of the batch editor with one mandatory field in one group.
void UmCampoObrigatorio(int grupo, const QString& campo, const QString& legenda)
{
    // The map nests group number, then form name, then pairs of control name and label. One entry
    // at a time means that a refusal seen in a test can be traced to that single field.
    DefineMapaCamposObrigatorios({{grupo, {{QStringLiteral("FRMCADASTROLOTECOMSEMIATF"), {{campo, legenda}}}}}});
}

QString Capturas()
{
    // The environment variable wins over the default, a "capturas" folder under the current
    // directory. mkpath also creates the parent folders and succeeds when the folder is already
    // there, so repeated runs share it.
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace

// One database serves the whole class, while init() empties it and stores a fresh season and
// sector before each test or data row. The tests then build their own batch, phase and cows, open
// the editor on them, act through keys and clicks, and read the result back from the database with
// SQL rather than from the screen.
class tst_RegrasGradeCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The source of the active farm that was in force before this class set its own;
    // cleanupTestCase() puts it back.
    std::function<int()> m_fonte;
    // Keys written by init() and read by Lote(), so a batch can be created only after init() has
    // run. They change with each run of init() and must not be kept across tests.
    int m_estacao = 0, m_setor = 0;

    // Valid between initTestCase() and cleanupTestCase(); outside that span m_banco is null and
    // the call would dereference it.
    Conexao& Banco() { return m_banco->C(); }

    int Lote(const QString& nome)
    {
        const int lote = m_banco->Lote(m_estacao, nome);
        // The insert helper is given just the season and the name, so the sector is set by a
        // second statement, using the one init() stored for farm 1.
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), m_setor}, {QStringLiteral("L"), lote}});
        return lote;
    }

    // The editor with every offered step taken for a new cow (its answers go first).
    struct EditorAberto {
        // Members are destroyed in reverse order of declaration. "dono" is built on the engine
        // that belongs to the form's grid, so it has to stay declared after "tela" to be released
        // while that engine still exists.
        std::unique_ptr<TfrmCadastroLoteComSemIATF> tela;
        std::unique_ptr<TDonoGradeTeste> dono;
        TfrmCadastroLoteComSemIATF* operator->() const { return tela.get(); }
        TfrmCadastroLoteComSemIATF& operator*() const { return *tela; }
        TfrmCadastroLoteComSemIATF* get() const { return tela.get(); }
        // False for the empty value that Abre() returns when the window did not become active; the
        // callers check it before they touch the form.
        explicit operator bool() const { return bool(tela); }
    };

    // Opens a stored phase for editing. The parameters have to reach Prepara() before the window
    // is shown, and the steps are answered last, on the engine of the grid that the prepared form
    // holds.
    EditorAberto Abre(int lote, int fase)
    {
        auto tela = std::make_unique<TfrmCadastroLoteComSemIATF>(Banco());
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela->Prepara(p);
        tela->resize(1366, 900);
        tela->show();
        // Simulated keys and focus changes need an active window. On a timeout the half-built form
        // is dropped here and the caller receives an empty value instead of failing later on some
        // unrelated check.
        if (!QTest::qWaitForWindowActive(tela.get()))
            return {};
        auto dono = std::make_unique<TDonoGradeTeste>(tela->Grade()->Motor());
        dono->TodasAsEtapas();
        // Moving the unique_ptr hands over the pointer and leaves the form at its address, so what
        // "dono" was given of the engine stays valid.
        return {std::move(tela), std::move(dono)};
    }

    // Opens the cell's editor with F2, as a user does, on the row of that number (a new
    // blank row when the number is empty).
    QWidget* EditaCelula(TfrmCadastroLoteComSemIATF& tela, const QString& numero, C campo)
    {
        TGradeLoteAnimal& grade = *tela.Grade();
        if (numero.isEmpty()) {
            // The new row opens its number cell at once.
            QTest::mouseClick(grade.btnAcrescentarLinha, Qt::LeftButton);
            // The search covers the left view and the control name of the field passed in, so with
            // an empty number the field has to be the one whose editor the new row opens, the
            // cow's number.
            return grade.VisaoEsquerda()->findChild<QWidget*>(ReferenciaCampo(campo).NomeControle);
        }
        // Three coordinates are involved: the cow's number gives the engine's index, LinhaModelo()
        // turns that index into a model row, and ColunaDoCampo() gives the column. An engine index
        // must not be used directly as a model row.
        const int indice = grade.Motor().RetornaIndexLinhaAnimal(numero);
        auto& modelo = grade.Modelo();
        const QModelIndex celula = modelo.index(modelo.LinhaModelo(indice), TModeloGradeLoteAnimal::ColunaDoCampo(campo));
        // The grid is shown by two views over one model, and a field is edited in the view of its
        // own side. F2 sent to the other view would leave the wanted editor closed.
        TVisaoGradeLoteAnimal* visao = ReferenciaCampo(campo).LadoEsquerdo ? grade.VisaoEsquerda() : grade.VisaoDireita();
        visao->setFocus();
        // F2 edits the current cell, so the focus and the current index are set before the key is
        // sent.
        visao->setCurrentIndex(celula);
        visao->scrollTo(celula);
        QTest::keyClick(visao, Qt::Key_F2);
        // The open editor is a child of the view and is found by its object name. Null means that
        // the cell did not open, which the callers check.
        return visao->findChild<QWidget*>(ReferenciaCampo(campo).NomeControle);
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        CarregaCamposPorManejo();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // Farm 1 is the farm that init() gives its sector. The call returns the previous source,
        // kept so that other code gets it back at the end.
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        // GEN_ID moves the generator on by 100000 as it reads it, so keys drawn afterwards lie
        // well beyond the small fixed keys used here. next() fetches the row, so the expression is
        // really evaluated.
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_ANIMAL"})
            Banco().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
        // These flags sort the products by use for the whole class: 1 and 2 as implants, 3 and 4
        // for luteolysis, 5 as oestrogen. The tests rely on this when they put product 3 in the
        // header and choose 4 in a cell.
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET LUTEOLISE = 1 WHERE CDPRODUTO IN (3, 4)"));
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET ESTROGENIO = 1 WHERE CDPRODUTO = 5"));
    }
    void cleanupTestCase()
    {
        // The source is restored before the database is closed, so nothing set by this class
        // remains in force once its data is gone.
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }
    void init()
    {
        // Rows left by the previous test go first, then the sectors, which batches refer to
        // through CDSETOR. What follows creates one season and one sector, so tests can count rows
        // without allowing for older ones.
        m_banco->Limpa();
        Banco().Executa(QStringLiteral("DELETE FROM SETOR"));
        m_estacao = m_banco->Estacao(QStringLiteral("2024/2025"));
        m_setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                  {{QStringLiteral("NOME"), QStringLiteral("Retiro")}, {QStringLiteral("CDFAZENDA"), 1}});
    }
    // QTest calls this after each test or data row, also when a check failed halfway, so a
    // mandatory field set by one case cannot refuse a save in the next.
    void cleanup() { LiberaMapaCamposObrigatorios(); }

    // Each rule of the catalogue refuses its cell save with its message and writes nothing;
    // without the rule the same edit is written.
    void celulaRecusadaPeloCatalogo_data()
    {
        // The order of the columns has to match the order of the values streamed into each row
        // below, and the types have to match too; that is why the field is passed as an int and
        // cast back to the enum in the test.
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("campoObrigatorio");
        QTest::addColumn<QString>("numero");   // the row edited; empty: a new row
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");    // typed, or the key chosen
        QTest::addColumn<QString>("mensagem"); // empty: saved
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("naoGravado");

        // Two counts in one text: the animal registered and its row in a batch. "1/1" means that
        // both were written, "0/0" neither, and "1/0" would reveal a cow registered although her
        // row was refused.
        const QString novaVaca = QStringLiteral("SELECT (SELECT COUNT(*) FROM ANIMAL WHERE NUMERO = '77') || '/' || "
                                                "(SELECT COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = "
                                                "LA.CDANIMAL WHERE A.NUMERO = '77') FROM RDB$DATABASE");
        // A null observation reads as "-", so an untouched row can be told from one where text was
        // stored.
        const QString observacao = QStringLiteral("SELECT COALESCE(LA.OBSERVACAO, '-') FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                  "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '41'");
        // Cow 41 is stored without a luteolysis product of her own, which reads as 0. The header's
        // product is 3 and the cell's choice is 4, so the three sources cannot be confused.
        const QString luteolise = QStringLiteral("SELECT COALESCE(LA.CDPRODUTOLUTEOLISE1, 0) FROM LOTEANIMAL LA JOIN "
                                                 "ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '41'");
        // The phase is created without an oestrogen product, and the rule of group 10 asks for
        // one. Typing number 77 in a new row must therefore register neither the animal nor her
        // batch row.
        QTest::newRow("etapa sem o dado do cabeçalho")
            << 10 << QStringLiteral("CBESTROGENIOIMPLANTE") << QString() << int(C::NumeroAnimal) << QStringLiteral("77")
            << QStringLiteral("MSG12") << novaVaca << QStringLiteral("1/1") << QStringLiteral("0/0");
        // Cow 41 is stored without a score, and the rule of group 8 demands it. Typing just the
        // observation leaves the group half filled, so the text "pronta" must not reach the
        // database.
        QTest::newRow("grupo da vaca pela metade")
            << 8 << QStringLiteral("EDTESCOREINCLUSAO") << QStringLiteral("41") << int(C::Observacao)
            << QStringLiteral("pronta") << QStringLiteral("MSG42") << observacao << QStringLiteral("pronta")
            << QStringLiteral("-");
        // Here the header does hold the mandatory product, 3. What is refused is the attempt to
        // set 4 in the cow's own cell.
        QTest::newRow("campo obrigatório no cabeçalho")
            << 0 << QStringLiteral("CBPRODUTOLUTEOLISE1") << QStringLiteral("41") << int(C::ProdutoLuteolise1)
            << QStringLiteral("4") << QStringLiteral("MSG118") << luteolise << QStringLiteral("4") << QStringLiteral("0");
        // The mandatory field is the dose that goes with the product. The header carries 2.5, but
        // the row of cow 41 is created without a dose, so choosing product 4 for her is refused.
        QTest::newRow("produto sem a dose obrigatória")
            << 11 << QStringLiteral("EDTDOSELUTEOLISE1") << QStringLiteral("41") << int(C::ProdutoLuteolise1)
            << QStringLiteral("4") << QStringLiteral("MSG12") << luteolise << QStringLiteral("4") << QStringLiteral("0");
    }
    void celulaRecusadaPeloCatalogo()
    {
        QFETCH(int, grupo);
        QFETCH(QString, campoObrigatorio);
        QFETCH(QString, numero);
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, consulta);
        QFETCH(QString, gravado);
        QFETCH(QString, naoGravado);

        // The same edit runs twice, first with the rule and then without. The second pass shows
        // that the edit itself can be saved, so the refusal in the first pass is due to the rule
        // and not to a wrong key or control.
        for (const bool comRegra : {true, false}) {
            m_banco->Limpa();
            // QTest runs init() once per data row, not per turn of this loop. It is called by hand
            // so that the second pass gets its own season and sector, free of the first pass's
            // batch and cow.
            init();
            const int lote = Lote(QStringLiteral("Vacas"));
            const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11),
                                           {{QStringLiteral("QTDEANIMAIS"), 2},
                                            {QStringLiteral("DTLUTEOLISE1"), QDate(2024, 4, 4)},
                                            {QStringLiteral("CDPRODUTOLUTEOLISE1"), 3},
                                            {QStringLiteral("DOSELUTEOLISE1"), 2.5}});
            // The row has an implant product but no observation, score or luteolysis values; the
            // "-" and "0" expected after a refusal are this starting state.
            m_banco->Linha(fase, m_banco->Animal(QStringLiteral("41"), 2),
                           {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                            {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")},
                            {QStringLiteral("CDPRODUTOIMPLANTE"), 1}});
            // The catalogue is set before the editor is built, so the rule is in place from the
            // moment the form loads. The other branch clears the rule that the first pass left
            // behind.
            if (comRegra)
                UmCampoObrigatorio(grupo, campoObrigatorio, QStringLiteral("Campo"));
            else
                LiberaMapaCamposObrigatorios();
            // Declared before the form, so it outlives it and also receives messages raised while
            // the form closes. A new one per pass starts with an empty list of texts.
            ServicoMensagensRoteirizado mensagens;
            auto tela = Abre(lote, fase);
            QVERIFY(tela);

            QWidget* editor = EditaCelula(*tela, numero, C(campo));
            QVERIFY2(editor, qPrintable(ReferenciaCampo(C(campo)).NomeControle));
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                // For a combo the test value is the item's key, not its caption. An unknown key
                // gives index -1, which clears the choice, and the pass without the rule would
                // then fail because 4 was not written.
                combo->setCurrentIndex(combo->findData(valor));
                QTest::keyClick(combo, Qt::Key_Return);
            } else {
                auto* edit = qobject_cast<QLineEdit*>(editor);
                QVERIFY(edit);
                QTest::keyClicks(edit, valor);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            if (comRegra) {
                // The check polls, since the save may finish after the key event returns. Should
                // it time out, the failure text shows both the messages received and what the
                // database holds.
                QTRY_VERIFY2(mensagens.Textos().join(u'|').contains(mensagem), qPrintable(mensagens.Textos().join(u'|') + QStringLiteral(" / ") + Um(Banco(), consulta)));
                // Read after the message has been seen, when the outcome of the edit is already
                // decided; reading it earlier would succeed even if the write were merely late.
                QCOMPARE(Um(Banco(), consulta), naoGravado);
            } else {
                QTRY_COMPARE(Um(Banco(), consulta), gravado);
                QCOMPARE(mensagens.Textos(), QStringList{});
            }
            // Holds for both outcomes: a refused save has to close its transaction just as a
            // completed one does.
            QVERIFY(!Banco().EmTransacao());
        }
    }

    // A carried-over cow deleted before the next phase was stored is not stored with it, and
    // her row of the previous phase no longer offers her; the other cow goes in.
    void vacaTrazidaExcluidaNaoVoltaAoGravar()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = Lote(QStringLiteral("Repasse"));
        // The first phase is 1 February and the diagnosis 1 March. Both cows get a row and a
        // diagnosis there, which makes them the ones carried over to phase 2.
        const int fase1 = m_banco->Fase(lote, 1, QDate(2024, 2, 1),
                                        {{QStringLiteral("CDTIPOANIMAL"), 4}, {QStringLiteral("CDSITUACAOANIMAL"), 2}});
        const int cabecalho = m_banco->Cabecalho(fase1, QDate(2024, 3, 1));
        // Maps each cow's number to the key of her row in phase 1, because the later checks read
        // the flag of that old row and not of a row in the new phase.
        QHash<QString, int> anteriores;
        for (const char* numero : {"81", "82"}) {
            const int vaca = m_banco->Animal(QLatin1String(numero), 4);
            const int linha = m_banco->Linha(fase1, vaca, {{QStringLiteral("CDTIPOANIMAL"), 4},
                                                            {QStringLiteral("CDSITUACAOANIMAL"), 2}});
            m_banco->Diagnostico(m_banco->Vinculo(cabecalho, linha), QDate(2024, 3, 1), 4);
            anteriores.insert(QLatin1String(numero), linha);
        }

        TfrmCadastroLoteComSemIATF tela(Banco());
        TPopupLoteComSemIATFParametros p;
        // The form is opened directly, not through Abre(), which edits a stored phase. Here phase
        // 2 does not exist yet, so its order is given instead of a key.
        p.InclusaoLoteItem = true;
        p.Cdlote = lote;
        p.Ordem = 2;
        tela.Prepara(p);
        tela.resize(1366, 900);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        // The carried-over rows arrive from work still running after the window is shown. Counting
        // before it ends could see an empty or partial grid.
        QTRY_COMPARE(tela.TrabalhosEmAndamento(), 0);
        TGradeLoteAnimal& grade = *tela.Grade();
        // The cows are held twice, as grid rows and in the controller's list. Both counts are
        // taken now because the deletion has to reduce both.
        QCOMPARE(grade.Motor().TotalLinhas(), 2);
        QCOMPARE(tela.Controlador().Estado().ListaAnimaisUltimaIATF.size(), 2);

        // Her tick, then "Excluir linha(s)" and Yes.
        tela.AjustaSecoes(Secao(tela, "expInclusao"), Secao(tela, "expDados"), nullptr);
        // Column 0 holds the tick, which Space toggles on the current cell. The row is found
        // through the cow's number, so the test does not depend on the order in which the two cows
        // were loaded.
        const QModelIndex marca =
            grade.Modelo().index(grade.Modelo().LinhaModelo(grade.Motor().RetornaIndexLinhaAnimal(QStringLiteral("82"))), 0);
        grade.VisaoEsquerda()->setFocus();
        grade.VisaoEsquerda()->setCurrentIndex(marca);
        QTest::keyClick(grade.VisaoEsquerda(), Qt::Key_Space);
        // The answer is queued before the click, because the question is raised while the click is
        // being handled and the test gets no turn until it returns.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(grade.btnExcluirLinha, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), (QStringList{QStringLiteral("MSG2"), QString::fromUtf8("Exclusão realizada com sucesso.")}));
        QCOMPARE(grade.Motor().TotalLinhas(), 1);
        QCOMPARE(tela.Controlador().Estado().ListaAnimaisUltimaIATF.size(), 1);
        const QString replicado = QStringLiteral("SELECT REPLICADOPARAPROXIMAIATF FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1");
        // The flag on her phase 1 row is already 1 here, before phase 2 is saved: the deletion
        // writes it, not the later save.
        QCOMPARE(Um(Banco(), replicado.arg(anteriores.value(QStringLiteral("82")))), QStringLiteral("1"));

        // The phase saved: only the cow left in the grid is carried in.
        mensagens.Limpa();
        // Yes is queued for up to three questions of the save. Which of them are asked is not
        // checked; the stored rows are what counts.
        for (int i = 0; i < 3; ++i)
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Escolhe(tela, "cbProdutoImplante", 1);
        // The dates run in step order and lie after the diagnosis of 1 March: implant on the 10th,
        // removal eight days later, insemination two days after that.
        DigitaData(tela, "frameDataImplante", QStringLiteral("10/03/2024"));
        DigitaData(tela, "frameDataRetirada", QStringLiteral("18/03/2024"));
        DigitaData(tela, "frameDataIATF", QStringLiteral("20/03/2024"));
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        // The new phase's key is not known to the test, so it is reached through the batch and
        // order 2. Cow 82 would show up here if deletion had cleared the grid but not the list.
        QCOMPARE(Um(Banco(), QStringLiteral("SELECT A.NUMERO FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = "
                                            "LA.CDLOTEITEM JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LI.CDLOTE = %1 "
                                            "AND LI.ORDEM = 2 ORDER BY A.NUMERO").arg(lote)),
                 QStringLiteral("81"));
        // Both old rows end with flag 1, by different paths: 82 by her deletion, 81 by being
        // carried into the stored phase.
        QCOMPARE(Um(Banco(), replicado.arg(anteriores.value(QStringLiteral("81")))), QStringLiteral("1"));
    }

    // Deleting the rows with a bull and an early implant opens the model chooser and the
    // early-implant group again.
    void exclusaoReabreModeloEImplantePrecoce()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = Lote(QStringLiteral("Modelo"));
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 2}});
        // Cow 61 alone carries a bull and an early implant date, while 62 below has neither.
        // Removing 61 therefore removes the whole reason for the two controls being closed.
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("61"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("CDREPRODUTORIATF"), 1},
                        {QStringLiteral("DTIMPLANTEPRECOCE"), QDate(2024, 5, 1)}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("62"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2}});
        auto tela = Abre(lote, fase);
        QVERIFY(tela);
        auto* precoce = tela->findChild<QGroupBox*>(QStringLiteral("grbImplantePrecoce"));
        QVERIFY(precoce);
        // The closed state is checked first; without it, the checks after the deletion would also
        // succeed on controls that had never been closed.
        QVERIFY(!Controle<TFrameComboboxPopup>(*tela, "frameModeloDG")->isEnabled());
        QVERIFY(!precoce->isEnabled());

        tela->AjustaSecoes(Secao(*tela, "expInclusao"), Secao(*tela, "expDados"), nullptr);
        TGradeLoteAnimal& grade = *tela->Grade();
        const QModelIndex marca =
            grade.Modelo().index(grade.Modelo().LinhaModelo(grade.Motor().RetornaIndexLinhaAnimal(QStringLiteral("61"))), 0);
        grade.VisaoEsquerda()->setFocus();
        grade.VisaoEsquerda()->setCurrentIndex(marca);
        QTest::keyClick(grade.VisaoEsquerda(), Qt::Key_Space);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(grade.btnExcluirLinha, Qt::LeftButton);
        // Unlike a carried-over cow not yet saved, these cows have stored rows, so the deletion is
        // checked in the table: one of the two rows is left.
        QCOMPARE(Um(Banco(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("1"));
        // The same form is still open, so the controls have to follow the deletion itself and not
        // a fresh load of the phase.
        QVERIFY(Controle<TFrameComboboxPopup>(*tela, "frameModeloDG")->isEnabled());
        QVERIFY(precoce->isEnabled());
    }

    // A cow typed into a new row of the grid takes the entry line's score and observation.
    void linhaDaGradeComPadroesDaInclusao()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = Lote(QStringLiteral("Padrões"));
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11),
                                       {{QStringLiteral("QTDEANIMAIS"), 1}});
        auto tela = Abre(lote, fase);
        QVERIFY(tela);
        QTest::keyClick(tela.get(), Qt::Key_F11);
        // The entry line is filled but its own button is not pressed. The score is typed with a
        // decimal comma and is expected back from the database as 3.5.
        Digita(tela->LinhaEntrada()->edtEscoreInclusao, QStringLiteral("3,5"));
        Digita(tela->LinhaEntrada()->edtObservacaoInclusao, QStringLiteral("mansa"));
        // An empty number asks EditaCelula() for a new row. If its editor did not open, the cast
        // of null gives null and the next check stops the test.
        auto* numero = qobject_cast<QLineEdit*>(EditaCelula(*tela, QString(), C::NumeroAnimal));
        QVERIFY(numero);
        QTest::keyClicks(numero, QStringLiteral("93"));
        QTest::keyClick(numero, Qt::Key_Return);
        // The cow is saved by Return in the number cell alone, so score and observation can have
        // come from nowhere but the entry line. The two columns are compared as one text joined by
        // "|".
        QTRY_COMPARE(Um(Banco(), QStringLiteral("SELECT LA.ESCORE, LA.OBSERVACAO FROM LOTEANIMAL LA "
                                                "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '93'")),
                     QStringLiteral("3.5|mansa"));
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // "Próxima": the hours the entry line gives a cow (the clock's for the step chosen in
    // "Hora automática", else the header's, but never over an hour her row holds), her
    // implant use, the estimated birth-date kind and the line's removal status.
    void horasDaLinhaDeInclusao_data()
    {
        // This is the index set in the "Hora automática" combo, where -1 selects nothing. The two
        // flags say which of the hours must then come from the clock.
        QTest::addColumn<int>("horaAuto");
        QTest::addColumn<bool>("implanteDoRelogio");
        QTest::addColumn<bool>("iatfDoRelogio");
        QTest::newRow("sem hora automática") << -1 << false << false;
        QTest::newRow("implante") << 0 << true << false;
        QTest::newRow("IATF") << 2 << false << true;
    }
    void horasDaLinhaDeInclusao()
    {
        QFETCH(int, horaAuto);
        QFETCH(bool, implanteDoRelogio);
        QFETCH(bool, iatfDoRelogio);
        ServicoMensagensRoteirizado mensagens;
        const int lote = Lote(QStringLiteral("Horas"));
        // The header's hours, 07:30 and 09:45, differ from the 06:15 stored for cow 41 below, so
        // the value read back tells which source was used.
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11),
                                       {{QStringLiteral("QTDEANIMAIS"), 2},
                                        {QStringLiteral("HRIMPLANTE"), QStringLiteral("07:30")},
                                        {QStringLiteral("HRIATF"), QStringLiteral("09:45")},
                                        {QStringLiteral("CDREPRODUTORIATF"), 1},
                                        {QStringLiteral("CDPARTIDASEMENIATF"), 44},
                                        {QStringLiteral("CDINSEMINADORIATF"), 9},
                                        {QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("PA")}});
        Banco().Executa(QStringLiteral("UPDATE PARTIDASEMEN SET ATIVA = 1"));
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("41"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")}, {QStringLiteral("CDPRODUTOIMPLANTE"), 1},
                        {QStringLiteral("HRIMPLANTE"), QStringLiteral("06:15")}, {QStringLiteral("ORDEM"), 1}});
        // Cow 94 is registered but has no row in the phase, so she has no hour of her own and
        // takes the other path, that of a new row.
        m_banco->Animal(QStringLiteral("94"), 2, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        auto tela = Abre(lote, fase);
        QVERIFY(tela);
        QTest::keyClick(tela.get(), Qt::Key_F11);
        TfraInclusaoMatriz& linha = *tela->LinhaEntrada();
        // The clock is read before and after the entries because the minute may turn meanwhile:
        // with 10:59 before and 11:00 after, either is accepted.
        const QString antes = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        // Enters one cow as a user would. Return in the number field looks her up and comes first,
        // since the lookup may set other fields of the line; the situation and steps chosen
        // afterwards then stay as the test wants them.
        const auto inclui = [&](const QString& numero, bool comIatf) {
            Digita(linha.edtNumeroInclusao, numero);
            QTest::keyClick(linha.edtNumeroInclusao, Qt::Key_Return);
            QVERIFY(SelecionaChaveCombo(*linha.cbSituacaoInclusao, QStringLiteral("2")));
            linha.cbbHoraAuto->setCurrentIndex(horaAuto);
            linha.cbbUsoImplante->setCurrentIndex(linha.cbbUsoImplante->findText(QStringLiteral("3")));
            Marca(linha.chkEtapas[int(M::tmImplante)], true);
            Marca(linha.chkEtapas[int(M::tmRetirada)], comIatf);
            Marca(linha.chkComIA, comIatf);
            if (comIatf) {
                linha.rbDesconhecidoInclusao->setChecked(true);
                // The header's bull, semen batch and inseminator.
                const QPair<QComboBox*, const char*> chaves[] = {
                    {linha.cbReprodutorInclusao, "1"}, {linha.cbPartidaInclusao, "44"}, {linha.cbInseminadorInclusao, "9"}};
                for (const auto& [combo, chave] : chaves) {
                    // When the combo does not offer the header's key, an item with that key is
                    // added and selected, so the insemination can be entered whatever the line's
                    // lists hold.
                    if (!SelecionaChaveCombo(*combo, QLatin1String(chave))) {
                        PreencheComboLista(*combo, {QLatin1String(chave), QStringLiteral("Item %1").arg(QLatin1String(chave))});
                        SelecionaChaveCombo(*combo, QLatin1String(chave));
                    }
                }
            }
            // Qt does not let setChecked(false) untick the checked button of an auto-exclusive
            // group. Exclusivity is lifted from this button while it is cleared and then restored,
            // so cow 94 goes in without an informed birth date.
            linha.rbInformadoInclusao->setAutoExclusive(false);
            linha.rbInformadoInclusao->setChecked(false);
            linha.rbEstimadoInclusao->setChecked(false);
            linha.rbInformadoInclusao->setAutoExclusive(true);
            QTest::mouseClick(linha.btnProxima, Qt::LeftButton);
        };
        inclui(QStringLiteral("41"), false);
        inclui(QStringLiteral("94"), true);
        const QString depois = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        // Only the once-per-opening question whether the line should follow the header.
        QVERIFY2(mensagens.Textos() == QStringList{QStringLiteral("MSG222")}, qPrintable(mensagens.Textos().join(u'|')));
        const auto relogio = [&](const QString& hora) { return hora == antes || hora == depois; };
        // The COALESCE calls turn nulls into "-". The five parts are, in order, implant hour,
        // insemination hour, implant use, birth-date kind and removal status.
        const auto colunas = [&](const char* numero) {
            return Um(Banco(), QStringLiteral("SELECT COALESCE(LA.HRIMPLANTE, '-'), COALESCE(LA.HRIATF, '-'), "
                                              "LA.USOIMPLANTE, LA.TIPONASCIMENTO, COALESCE(LA.STATUSIMPLANTERETIRADA, "
                                              "'-') FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                              "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '%1'").arg(QLatin1String(numero)))
                .split(QLatin1Char('|'));
        };
        // Her stored hour stays unless the clock's was asked for.
        const QStringList vaca41 = colunas("41");
        // The size is checked before any index is used, because an empty result would make the
        // accesses below run past the end of the list.
        QCOMPARE(vaca41.size(), 5);
        // With the implant on automatic time her 06:15 is replaced by the clock's; in the other
        // two cases it stays, and the header's 07:30 must not take its place.
        QVERIFY2(implanteDoRelogio ? relogio(vaca41[0]) : vaca41[0] == QStringLiteral("06:15"), qPrintable(vaca41[0]));
        QCOMPARE(vaca41[2], QStringLiteral("3"));
        // A new cow: the header's hours, or the clock's.
        const QStringList vaca94 = colunas("94");
        QCOMPARE(vaca94.size(), 5);
        QVERIFY2(implanteDoRelogio ? relogio(vaca94[0]) : vaca94[0] == QStringLiteral("07:30"), qPrintable(vaca94[0]));
        // Just the row with index 2 puts the insemination on the clock. With index 0 the implant
        // follows the clock while this hour still comes from the header, so the choice acts on one
        // step at a time.
        QVERIFY2(iatfDoRelogio ? relogio(vaca94[1]) : vaca94[1] == QStringLiteral("09:45"), qPrintable(vaca94[1]));
        QCOMPARE(vaca94[2], QStringLiteral("3"));
        QCOMPARE(vaca94[3], QStringLiteral("E"));
        // The removal's status is the line's, not the phase's.
        QCOMPARE(vaca94[4], QStringLiteral("DE"));
        // The picture is taken in one of the three data rows, so it is written once per run. An
        // unwritable folder fails the test.
        if (horaAuto == -1)
            QVERIFY(tela->grab().save(QDir(Capturas()).filePath(QStringLiteral("lote_linha_inclusao_horas.png"))));
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. As the class with
// Q_OBJECT is declared in a .cpp, its generated moc code has to be included below it.
QTEST_MAIN(tst_RegrasGradeCadastroLote)
#include "tst_RegrasGradeCadastroLote.moc"
