// The stock-entry register driven as a user drives it: a product entry that remembers
// the product's last presentation and ratio, a semen entry, the refusals, the kind
// switch and the filter by bull.

#include "gui/controls/AparenciaPrograma.h"
#include "AcoesCadastro.h"
#include "registers/TfrmCadastroEntradasEstoque.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QFrame>
#include <QRadioButton>
#include <QTabWidget>

using namespace AcoesCadastro;

// Drives the stock-entry screen with simulated clicks and typing, then checks the outcome in its
// widgets, in the messages raised and in the rows of ENTRADASESTOQUE. Before each test, and each
// data row of one, a fresh bank is filled with six known entries and a new screen is built on its
// connection. Tests that watch messages create the scripted message service first, then show the
// screen, open a new entry, fill it and save. Rows the screen saved are told from the prepared
// ones by their keys alone.
class tst_TfrmCadastroEntradasEstoque : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    // Declared after the bank because it works on the bank's connection: members are destroyed in
    // reverse order, so the screen goes first.
    std::unique_ptr<TfrmCadastroEntradasEstoque> tela;

    // Valid only between init and cleanup. The bank is replaced for each test, so a reference must
    // not be kept from one test to the next.
    Conexao& C() { return banco->C(); }

    // Writes an entry straight to the table, bypassing the screen and its checks. An empty
    // QVariant stores NULL, which is how a caller leaves out the batch, the product or the
    // purchased quantity.
    void Entrada(int chave, const QString& data, QVariant partida, QVariant produto, const QString& apresentacao,
                 QVariant compra, double final)
    {
        C().Executa(QStringLiteral("INSERT INTO ENTRADASESTOQUE (CDENTRADASESTOQUE, CDFAZENDA, DATA, CDPARTIDASEMEN, CDPRODUTO, "
                                   "APRESENTACAO, QUANTIDADECOMPRA, QUANTIDADEFINAL) VALUES (:C, 1, :D, :P, :R, :A, :Q, :F)"),
                    {{QStringLiteral("C"), chave}, {QStringLiteral("D"), QDate::fromString(data, Qt::ISODate)},
                     {QStringLiteral("P"), partida}, {QStringLiteral("R"), produto}, {QStringLiteral("A"), apresentacao},
                     {QStringLiteral("Q"), compra}, {QStringLiteral("F"), final}});
    }
    void Mostra()
    {
        PreparaFormulario(tela.get());
        tela->show();
        // The tests read visibility and keyboard focus, which mean something only once the window
        // is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
    }
    // Opens a new entry of the wanted kind and dates it. The default date, typed as ddMMyyyy, is 1
    // February 2025, later than every prepared entry.
    void Novo(bool produto, const QString& data = QStringLiteral("01022025"))
    {
        Clica(tela->btnIncluir);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        // The radio button is touched only when the screen did not already start in the wanted
        // kind, so the helper does not depend on which kind is the default.
        if (produto != tela->rdbProduto->isChecked())
            Alterna(produto ? tela->rdbProduto : tela->rdbPartida);
        Digita(tela->frameData->edtData, data);
    }
    // Returns the entries saved by the screen, one string per row with the columns joined by "|"
    // and NULL as an empty part. Batch 45 with 30 doses on farm 1 reads "45||||30|1".
    QStringList Nova()
    {
        return Linhas(C(), QStringLiteral("SELECT CDPARTIDASEMEN, CDPRODUTO, APRESENTACAO, QUANTIDADECOMPRA, QUANTIDADEFINAL, "
                                          "CDFAZENDA FROM ENTRADASESTOQUE WHERE CDENTRADASESTOQUE > 700"));
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        // Farm 1 is the farm of the prepared entries and the last column expected from Nova, so
        // the three must change together.
        DefineFonteFazendaAtiva([] { return 1; });
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        // Moves the generator far beyond the prepared keys 1 to 6. Nova counts on this when it
        // takes a key above 700 as a sign of a saved entry.
        C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_PESSOA RESTART WITH 700"));
        // product 2: last entry 10 boxes for 200 units (an older one said otherwise)
        Entrada(1, QStringLiteral("2024-01-05"), QVariant(), 2, QStringLiteral("Frasco"), 1, 50);
        // The later date is what makes this the last entry of product 2. Its ratio is 200 / 10 =
        // 20 units per box, against 50 for the older bottle entry.
        Entrada(2, QStringLiteral("2024-06-01"), QVariant(), 2, QStringLiteral("Caixa"), 10, 200);
        // product 3: last entry without a purchased quantity
        Entrada(3, QStringLiteral("2024-06-01"), QVariant(), 3, QStringLiteral("Ampola"), 0, 12);
        // This entry and the next are on two batches of bull T1, and are the two rows the filter
        // by that bull must find.
        Entrada(4, QStringLiteral("2024-07-01"), 3, QVariant(), QString(), QVariant(), 40);
        Entrada(5, QStringLiteral("2024-08-01"), 44, QVariant(), QString(), QVariant(), 25);
        // A batch of a second bull, T2, so that the filter has something to leave out and
        // something to change to.
        C().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) VALUES (60, 1, 2, 'Do T2')"));
        Entrada(6, QStringLiteral("2024-09-01"), 60, QVariant(), QString(), QVariant(), 15);
        // Loaded for each test from its own bank, ahead of the screen whose required-field
        // messages are tested below.
        CarregaMapaCamposObrigatorios(banco->C());
        tela = std::make_unique<TfrmCadastroEntradasEstoque>(C());
    }
    void cleanup()
    {
        // The screen is released while the connection it was built on still exists.
        tela.reset();
        banco.reset();
    }

    // Choosing a product brings its last presentation and ratio; a purchased quantity
    // then gives the final one.
    void ultimaApresentacao_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("apresentacao");
        QTest::addColumn<QString>("compra");
        QTest::addColumn<QString>("finalCalculado");
        QTest::addColumn<QString>("gravado");
        // Buying 5 boxes at 20 units each gives 100. Had the older entry been used, the result
        // would be 5 x 50 = 250 and the presentation "Frasco".
        QTest::newRow("com relação") << "Produto 2" << "Caixa" << "5" << "100" << "2|Caixa|5|100|1";
        // The last entry bought 0 for 12 units, which gives no ratio: the presentation is still
        // remembered, but the final quantity stays empty and is typed by hand.
        QTest::newRow("sem compra") << "Produto 3" << "Ampola" << "5" << "" << "3|Ampola|5|7|1";
        // Without an earlier entry there is neither presentation nor ratio, and the entry can
        // still be saved with the presentation empty.
        QTest::newRow("nunca entrou") << "Produto 4" << "" << "2" << "" << "4||2|7|1";
    }
    void ultimaApresentacao()
    {
        QFETCH(QString, produto);
        QFETCH(QString, apresentacao);
        QFETCH(QString, compra);
        QFETCH(QString, finalCalculado);
        QFETCH(QString, gravado);
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Novo(true);
        QVERIFY(tela->panProduto->isVisible());
        QVERIFY(!tela->panPartida->isVisible());
        Escolhe(tela->cbbProduto, produto);
        QCOMPARE(tela->edtApresentacao->text(), apresentacao);
        Digita(tela->edtQtdeProdutoApresentacao, compra);
        // The calculation runs when the purchased quantity loses focus, so typing alone would
        // leave the final quantity empty.
        tela->edtQuantidadeProdutoFinal->setFocus();  // leaving the purchased quantity
        QCOMPARE(tela->edtQuantidadeProdutoFinal->text(), finalCalculado);
        // An empty final quantity would be refused on saving, so the rows without a ratio type the
        // 7 that appears in their expected result.
        if (finalCalculado.isEmpty())
            Digita(tela->edtQuantidadeProdutoFinal, QStringLiteral("7"));
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join('\n')));
        // The leading "|" is the empty batch column of a product entry.
        QCOMPARE(Nova(), QStringList{QStringLiteral("|") + gravado});
    }

    // Doses of a batch of the chosen bull; the listing shows the bull and the batch.
    void entradaDePartida()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Novo(false);
        QVERIFY(tela->panPartida->isVisible());
        QCOMPARE(tela->cbbPartidaSemen->count(), 0);  // no bull, no batch
        Escolhe(tela->cbbReprodutor, QStringLiteral("T1"));
        // T1 owns batches 3, 44, 45 and 81; batch 60 belongs to T2 and must not be offered.
        QCOMPARE(tela->cbbPartidaSemen->count(), 4);
        Escolhe(tela->cbbPartidaSemen, QStringLiteral("P45"));
        Digita(tela->edtQtdePartida, QStringLiteral("30"));
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join('\n')));
        // The doses go into the final quantity. Product, presentation and purchased quantity stay
        // empty for a batch entry.
        QCOMPARE(Nova(), QStringList{"45||||30|1"});
        // The saved entry is the current record of the dataset, and its position is used as the
        // row of the listing.
        const int linha = tela->cdsEntrada->PosicaoAtual();
        QCOMPARE(Celula(tela->gridListagem, linha, "REPRODUTOR"), QStringLiteral("T1"));
        QCOMPARE(Celula(tela->gridListagem, linha, "PARTIDA"), QStringLiteral("P45"));
        QVERIFY(!tela->rdbProduto->isEnabled());  // a saved entry keeps its kind
    }

    // The refusals, each before anything is written.
    void recusas_data()
    {
        QTest::addColumn<bool>("produto");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("escolhe");
        QTest::addColumn<QString>("mensagem");
        // Worked out at run time, so the date is in the future whenever the test runs.
        const QString amanha = QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy"));
        QTest::newRow("data futura") << false << amanha << true << "A data de entrada não pode ser superior à data atual.";
        QTest::newRow("sem partida") << false << "01022025" << false << "O campo \"Partida de sêmen\" é de seleção obrigatória.";
        QTest::newRow("sem doses") << false << "01022025" << true << "O campo \"Quantidade (doses)\" é de preenchimento obrigatório.";
        QTest::newRow("sem produto") << true << "01022025" << false << "O campo \"Produto\" é de seleção obrigatória.";
        // Product 4 has no history, so nothing fills the final quantity and its absence is what
        // gets reported.
        QTest::newRow("sem unidades") << true << "01022025" << true << "O campo \"Qtde. unidade final\" é de preenchimento obrigatório.";
    }
    void recusas()
    {
        QFETCH(bool, produto);
        QFETCH(QString, data);
        QFETCH(bool, escolhe);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Novo(produto, data);
        if (escolhe && produto)
            Escolhe(tela->cbbProduto, QStringLiteral("Produto 4"));
        if (escolhe && !produto) {
            Escolhe(tela->cbbReprodutor, QStringLiteral("T1"));
            Escolhe(tela->cbbPartidaSemen, QStringLiteral("P3"));
        }
        // Doses are typed only for the future date, which leaves the date as the one thing wrong.
        // In the "sem doses" row the field must stay empty.
        if (mensagem.startsWith(QLatin1String("A data")))
            Digita(tela->edtQtdePartida, QStringLiteral("3"));
        Clica(tela->btnGravar);
        // Comparing the whole list also proves that the save stops at the first refusal: with
        // neither batch nor doses, only the batch is reported.
        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        QVERIFY(Nova().isEmpty());
    }

    // A save the database refuses names its reason; the entry stays as typed.
    void recusaDoBanco()
    {
        // Added after the prepared entries, which all stay below 1000. The screen knows nothing of
        // this limit, so 5000 doses pass its own checks and fail only in the database.
        C().ExecutaDireto(QStringLiteral("ALTER TABLE ENTRADASESTOQUE ADD CONSTRAINT CK_TESTE_DOSES CHECK (QUANTIDADEFINAL < 1000)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Novo(false);
        Escolhe(tela->cbbReprodutor, QStringLiteral("T1"));
        Escolhe(tela->cbbPartidaSemen, QStringLiteral("P3"));
        Digita(tela->edtQtdePartida, QStringLiteral("5000"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().first().contains(QLatin1String("CK_TESTE_DOSES")), qPrintable(mensagens.Avisos().first()));
        QVERIFY(Nova().isEmpty());
        QCOMPARE(tela->cbbPartidaSemen->currentText(), QStringLiteral("P3"));
        // Only the quantity is corrected; the bull, batch and date typed before must still be
        // there for this second save to succeed.
        Digita(tela->edtQtdePartida, QStringLiteral("500"));
        Clica(tela->btnGravar);
        QCOMPARE(Nova(), QStringList{"3||||500|1"});
    }

    // Enter goes through the fields of the kind shown only.
    void sequenciaDosCampos()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Novo(true);
        tela->frameData->edtData->setFocus();
        QTest::keyClick(tela->frameData->edtData, Qt::Key_Return);
        // The bull and batch choosers, which belong to the other kind, are passed over.
        QCOMPARE(QApplication::focusWidget(), tela->cbbProduto);
        tela->edtQuantidadeProdutoFinal->setFocus();
        QTest::keyClick(tela->edtQuantidadeProdutoFinal, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela->edtObservacao);
    }

    // Switching the kind of a new entry empties what belongs to the other kind.
    void trocaDeTipo()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Novo(true);
        Escolhe(tela->cbbProduto, QStringLiteral("Produto 2"));
        Digita(tela->edtQtdeProdutoApresentacao, QStringLiteral("5"));
        // Leaving the purchased quantity fills in the final one (5 x 20 = 100), so the switch
        // happens on a fully filled product entry.
        tela->edtQuantidadeProdutoFinal->setFocus();
        Alterna(tela->rdbPartida);
        QVERIFY(tela->panPartida->isVisible());
        QCOMPARE(tela->cbbProduto->currentIndex(), -1);
        QVERIFY(tela->edtApresentacao->text().isEmpty());
        QVERIFY(tela->edtQtdeProdutoApresentacao->text().isEmpty());
        Escolhe(tela->cbbReprodutor, QStringLiteral("T1"));
        Escolhe(tela->cbbPartidaSemen, QStringLiteral("P3"));
        Digita(tela->edtQtdePartida, QStringLiteral("8"));
        Alterna(tela->rdbProduto);
        QCOMPARE(tela->cbbReprodutor->currentIndex(), -1);
        // Clearing the bull has to empty the batch list as well, since the list depends on the
        // bull chosen.
        QCOMPARE(tela->cbbPartidaSemen->count(), 0);
        QVERIFY(tela->edtQtdePartida->text().isEmpty());
        // and the next new entry starts as a product
        Clica(tela->btnCancelar);
    }

    // The filter by bull lists the entries of all its batches; a batch narrows it.
    void filtroPorReprodutor()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Escolhe(tela->cbbReprodutorFiltro, QStringLiteral("T1"));
        QCOMPARE(tela->cbbPartidaFiltro->count(), 4);
        Clica(tela->btnFiltrar);
        // T1 has four batches but only 3 and 44 have entries. The product entries and the one on
        // T2's batch are left out.
        QCOMPARE(tela->modeloListagem->rowCount(), 2);
        QCOMPARE(Celula(tela->gridListagem, 0, "PARTIDA"), QStringLiteral("P3"));
        QCOMPARE(Celula(tela->gridListagem, 1, "PARTIDA"), QStringLiteral("P44"));
        Escolhe(tela->cbbPartidaFiltro, QStringLiteral("P44"));
        Clica(tela->btnFiltrar);
        QCOMPARE(tela->modeloListagem->rowCount(), 1);
        // Changing the bull reloads the batch chooser, and the earlier choice of P44 must not
        // linger in the next filter.
        Escolhe(tela->cbbReprodutorFiltro, QStringLiteral("T2"));
        QCOMPARE(tela->cbbPartidaFiltro->count(), 1);
        Clica(tela->btnFiltrar);
        QCOMPARE(Celula(tela->gridListagem, 0, "REPRODUTOR"), QStringLiteral("T2"));
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // Saves pictures of the listing and of an open entry for a person to look at; the test checks
    // only that the files could be written.
    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        Mostra();
        Clica(tela->btnFiltrar);
        QVERIFY(tela->grab().save(PastaRetratos() + "/entrada_estoque_lista.png"));
        ClicaCelula(tela->gridListagem, 1, "DATA", true);
        QVERIFY(tela->grab().save(PastaRetratos() + "/entrada_estoque_registro.png"));
        // The style sheet belongs to the application, not to the screen, so it is cleared here to
        // keep it from outliving the test.
        qApp->setStyleSheet(QString());
    }
};

// Supplies main with a QApplication and runs the private slots. The moc include that follows is
// needed because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_TfrmCadastroEntradasEstoque)
#include "tst_TfrmCadastroEntradasEstoque.moc"
