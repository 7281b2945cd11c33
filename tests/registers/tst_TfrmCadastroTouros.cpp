// The bull-library search driven as a user drives it: the criteria a search needs, the
// choice by name and by register number going back to the caller (and from the bull
// register into the bull's fields), the incremental search, and a library that cannot
// be read.

#include "gui/controls/AparenciaPrograma.h"
#include "AcoesCadastro.h"
#include "registers/TfrmCadastroAnimal.h"
#include "registers/TfrmCadastroTouros.h"
#include "gui/services/RegistroTelas.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QFile>
#include <QTabWidget>
#include <QTimer>

using namespace AcoesCadastro;

// The bull library is written once in initTestCase() and shared by the tests, which only read it;
// the farm database and the screen are made anew by init() and dropped by cleanup(). A test that
// changed the library would alter what the later ones find.
class tst_TfrmCadastroTouros : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    // Declared before the connection because members are destroyed in reverse order: the
    // connection to the library closes before the folder that holds its file goes away.
    PastaDadosTemporaria pastaTouros;
    std::unique_ptr<Conexao> touros;
    std::unique_ptr<TfrmCadastroTouros> tela;

    // A failed QVERIFY here leaves only this helper. The failure is recorded, but the calling test
    // runs on.
    void Mostra()
    {
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
    }
    // Reads the ids through the grid, as the user sees them, and sorts them as text, so the tests
    // don't depend on the order of the search. Expected lists must be in text order too.
    QStringList Listados()
    {
        QStringList ids;
        for (int i = 0; i < tela->modeloEntrada->rowCount(); ++i)
            ids << Celula(tela->gridEntrada, i, "BULL_ID");
        ids.sort();
        return ids;
    }
    // The screen opened for a choice; `acao` is what the user does in it.
    TDadosSemen Seleciona(const std::function<void(TfrmCadastroTouros*)>& acao)
    {
        // AbreSelecao() comes back only when the screen closes, so the user's action is queued
        // first and runs inside the screen's own event loop.
        QTimer::singleShot(0, this, [this, acao] {
            TfrmCadastroTouros* t = tela.get();
            // A failed check inside `acao` returns before the click that would close the screen.
            // This timer then closes it after five seconds, so the test fails instead of hanging.
            // With the screen as context, the timer dies with it.
            QTimer::singleShot(5000, t, [t] { t->done(QDialog::Rejected); });
            QVERIFY(QTest::qWaitForWindowExposed(t));
            acao(t);
        });
        return tela->AbreSelecao();
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        touros = BancosTeste::CriaBanco(pastaTouros, eibBancoTouros);
        // The values follow the column list of the INSERT below. Bull 1003 has Angus (2) as first
        // breed and Nelore (1) as second, which the search by second breed relies on; an empty
        // second breed is stored as null.
        const QList<QStringList> bulls{
            {"1001", "C", "Nelore", "1", "", "NEL123", "REM ARGUS", "ARGUS", "RG1", "BRA", "ABS Pecplan"},
            {"1002", "L", "Holandês", "3", "", "HOL777", "ÁLAMO DO SUL", "ALAMO", "RG2", "USA", "Desconhecida"},
            {"1003", "C", "Angus", "2", "1", "ANG555", "BLACK ARGUS", "BLACK", "RG3", "USA", "Alta Genetics"},
        };
        for (const QStringList& b : bulls)
            touros->Executa(QStringLiteral("INSERT INTO BASETOUROS (BULL_ID, TIPO, RACA, CDRACA1, CDRACA2, INTERREGNUM, NAME, "
                                           "SHORTNAME, REGNUM, COUNTRY, CENTRAL) VALUES (:ID, :T, :R, :R1, :R2, :I, :N, :S, "
                                           ":G, :P, :C)"),
                            {{"ID", b[0].toInt()}, {"T", b[1]}, {"R", b[2]}, {"R1", b[3].toInt()},
                             {"R2", b[4].isEmpty() ? QVariant() : QVariant(b[4].toInt())}, {"I", b[5]}, {"N", b[6]},
                             {"S", b[7]}, {"G", b[8]}, {"P", b[9]}, {"C", b[10]}});
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        // These codes must agree with CDRACA1 and CDRACA2 in the library, since a breed chosen
        // from the farm's list has to find bulls there.
        for (const auto& [cd, nome] : {std::pair{1, "Nelore"}, {2, "Angus"}, {3, "Holandês"}})
            banco->C().Executa(QStringLiteral("INSERT INTO RACA (CDRACA, SIGLA, NOME) VALUES (:C, 'X', :N)"),
                               {{QStringLiteral("C"), cd}, {QStringLiteral("N"), QString::fromUtf8(nome)}});
        CarregaMapaCamposObrigatorios(banco->C());
        tela = std::make_unique<TfrmCadastroTouros>(banco->C(), *touros);
    }
    void cleanup()
    {
        // A global that the bull register test sets to 2. It is put back here so that it does not
        // reach the next test, even when a check ends that test early.
        TipoCadastroAnimal = -1;
        // The class registered by the bull register test captures this object and uses its
        // database, so it is removed before the database goes.
        RemoveRegistroClassesTela();
        // The screen works on the farm connection and has to go before it.
        tela.reset();
        banco.reset();
    }

    // A search needs a name, or two other criteria; what it finds, or that it finds
    // nothing (a text the library cannot hold included) without a database error.
    void pesquisa_data()
    {
        QTest::addColumn<QString>("raca");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("só a raça") << "Nelore" << "" << "" << "" << "Informe o nome ou ao menos dois outros critérios." << QStringList{};
        // Bull 1003 also has Nelore, as second breed, but its country is USA, so only 1001 is
        // left.
        QTest::newRow("raça e país") << "Nelore" << "" << "" << "BRA" << "" << QStringList{"1001"};
        // Type "corte" is stored as C. 1001 matches Nelore by CDRACA1 and 1003 by CDRACA2.
        QTest::newRow("raça em segundo lugar") << "Nelore" << "" << "corte" << "" << "" << QStringList{"1001", "1003"};
        // The text is found inside the name, not just at its start: "REM ARGUS" and "BLACK ARGUS"
        // both end with it.
        QTest::newRow("nome em minúsculas") << "" << "argus" << "" << "" << "" << QStringList{"1001", "1003"};
        QTest::newRow("leite") << "" << "" << "leite" << "USA" << "" << QStringList{"1002"};
        QTest::newRow("nada") << "" << "zzz" << "" << "" << "Nenhum registro encontrado." << QStringList{};
        QTest::newRow("fora do Latin-1") << "" << "Ωmega" << "" << "" << "Nenhum registro encontrado." << QStringList{};
    }
    void pesquisa()
    {
        QFETCH(QString, raca);
        QFETCH(QString, nome);
        QFETCH(QString, tipo);
        QFETCH(QString, pais);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, ids);
        // Has to exist before the click, as it collects the messages the screen gives.
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        // An empty value in the row means the criterion is left untouched, not that an empty item
        // is chosen.
        if (!raca.isEmpty())
            Escolhe(tela->cbbRaca, raca);
        if (!tipo.isEmpty())
            Escolhe(tela->cbbTipo, tipo);
        if (!pais.isEmpty())
            Escolhe(tela->cbbPais, pais);
        tela->edtNome->setText(nome);  // typed (QTest types ASCII only)
        Clica(tela->btnFiltrar);
        // The whole list is compared, so a second or unexpected message fails the row as well.
        QCOMPARE(mensagens.Textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        QCOMPARE(Listados(), ids);
        // Both a refused search and one that finds nothing must leave the dataset closed.
        QCOMPARE(tela->cdsEntrada->Ativo(), !ids.isEmpty());
    }

    // Chosen by name with "Selecionar": a centre without mapping comes back as "Outras".
    void selecionaPeloNome()
    {
        ServicoMensagensRoteirizado mensagens;
        const TDadosSemen dados = Seleciona([](TfrmCadastroTouros* t) {
            Digita(t->edtNome, QStringLiteral("alamo"));
            // This replaces the typed text, so the search runs on "álamo" alone and has to match
            // the stored "ÁLAMO DO SUL" across the case of an accented letter.
            t->edtNome->setText(QStringLiteral("álamo"));
            Clica(t->btnFiltrar);
            QCOMPARE(t->modeloEntrada->rowCount(), 1);
            QCOMPARE(t->btnGravar->text(), QStringLiteral("Selecionar"));
            Clica(t->btnGravar);
        });
        QCOMPARE(dados.BullID, 1002);
        QCOMPARE(dados.RegistroInternoSemen, QStringLiteral("HOL777"));
        // The centre of bull 1002 is stored as "Desconhecida", which has no mapping, so the code
        // expected is the fallback 13.
        QCOMPARE(dados.CdCentralBase, 13);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // Chosen by internal register number and type with a double click; the library's
    // centre name maps to the program's centre.
    void selecionaPeloCodigo()
    {
        ServicoMensagensRoteirizado mensagens;
        const TDadosSemen dados = Seleciona([](TfrmCadastroTouros* t) {
            Digita(t->edtRegInterno, QStringLiteral("ANG5"));
            // A register number counts as one criterion only; without the type the search would be
            // refused. "ANG5" is the start of "ANG555".
            Escolhe(t->cbbTipo, QStringLiteral("corte"));
            Clica(t->btnFiltrar);
            QCOMPARE(t->modeloEntrada->rowCount(), 1);
            // The last argument asks for a double click, which chooses the row and closes the
            // screen without the button.
            ClicaCelula(t->gridEntrada, 0, "NAME", true);
        });
        QCOMPARE(dados.BullID, 1003);
        QCOMPARE(dados.RegistroInternoSemen, QStringLiteral("ANG555"));
        QCOMPARE(dados.CdCentralBase, 2);
    }

    // Back without a choice, even with a row current: nothing comes back.
    void voltarNaoEscolhe()
    {
        const TDadosSemen dados = Seleciona([](TfrmCadastroTouros* t) {
            Digita(t->edtNome, QStringLiteral("ARGUS"));
            Clica(t->btnFiltrar);
            QCOMPARE(t->modeloEntrada->rowCount(), 2);
            Clica(t->btnVoltar);
        });
        QCOMPARE(dados.BullID, 0);
        QVERIFY(dados.RegistroInternoSemen.isEmpty());
        QCOMPARE(dados.CdCentralBase, 0);
    }

    // The incremental search follows the text as it stands after each key.
    void buscaAcompanhaODigitado()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        // Each of the three bull names holds an "A", so the whole library is listed for the search
        // to move about in.
        Digita(tela->edtNome, QStringLiteral("A"));
        Clica(tela->btnFiltrar);
        QCOMPARE(tela->modeloEntrada->rowCount(), 3);
        // Reads the dataset's current record, not the grid; the comparison with gridCorrente()
        // below checks that the two agree.
        auto atual = [this] { return tela->cdsEntrada->CampoPorNome(QStringLiteral("NAME")).Texto(); };
        tela->edtBusca->setFocus();
        QTest::keyClick(tela->edtBusca, 'b');
        QCOMPARE(atual(), QStringLiteral("BLACK ARGUS"));
        QTest::keyClick(tela->edtBusca, Qt::Key_Backspace);
        // The backspace has emptied the box, so the text is now "r". Had the "b" been kept, "br"
        // would match no name and the record would stay on "BLACK ARGUS".
        QTest::keyClick(tela->edtBusca, 'r');
        QCOMPARE(atual(), QStringLiteral("REM ARGUS"));
        QCOMPARE(gridCorrente(), tela->cdsEntrada->PosicaoAtual());
        tela->edtBusca->setText(QStringLiteral("Ω"));  // nothing found, nothing asked
        QCOMPARE(atual(), QStringLiteral("REM ARGUS"));
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // From the bull register: the bull chosen in the library, by name or by internal
    // register number, fills the bull's library fields, which the save writes.
    void preencheOTouroDoCadastro_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("registroInterno");
        QTest::addColumn<QString>("gravado");
        // The parts of the last value follow the SELECT at the end of the test: IDSEMEN,
        // REGNUMSEMEN, CDCENTRALBASE, CDCENTRALINFORMADA. The first two are also compared with the
        // fields on the screen before the save.
        QTest::newRow("pelo nome") << QStringLiteral("álamo") << QString() << "1002|HOL777|13|13";
        QTest::newRow("pelo código") << QString() << QStringLiteral("ANG5") << "1003|ANG555|2|2";
    }
    void preencheOTouroDoCadastro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, registroInterno);
        QFETCH(QString, gravado);
        // The animal register opens the library through this registered class, so it works on this
        // test's databases and not on `tela`.
        RegistraClasseTela(QStringLiteral("TfrmCadastroTouros"),
                           [this] { return new TfrmCadastroTouros(banco->C(), *touros); });
        // the farm's mandatory fields ask a bull for its composition
        banco->C().Executa(QStringLiteral("UPDATE ANIMAL SET CDCOMPOSICAORACIAL = "
                                          "(SELECT MIN(CDCOMPOSICAORACIAL) FROM COMPOSICAORACIAL) WHERE CDANIMAL = 2"));
        ServicoMensagensRoteirizado mensagens;
        TipoCadastroAnimal = 2;
        TfrmCadastroAnimal animal(banco->C());
        animal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&animal));
        // "T2" has to be the number of animal 2, the one updated above and read back at the end.
        animal.edtNumeroFiltro->setText(QStringLiteral("T2"));
        Clica(animal.btnFiltrar);
        QCOMPARE(animal.modeloListagem->rowCount(), 1);
        // visualRect() gives viewport coordinates, so the clicks go to the viewport and not to the
        // grid itself.
        const QRect celula = animal.gridListagem->visualRect(animal.modeloListagem->index(0, 1));
        QTest::mouseClick(animal.gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(animal.gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(animal.tabControl->currentWidget(), animal.tabCadastro);

        // Queued before the button is clicked, because that click does not return until the
        // library closes. The library is found as the active modal window, as the test holds no
        // pointer to it.
        QTimer::singleShot(0, this, [nome, registroInterno] {
            auto* biblioteca = qobject_cast<TfrmCadastroTouros*>(QApplication::activeModalWidget());
            QVERIFY(biblioteca);
            QTimer::singleShot(5000, biblioteca, [biblioteca] { biblioteca->done(QDialog::Rejected); });
            QVERIFY(QTest::qWaitForWindowExposed(biblioteca));
            if (!nome.isEmpty()) {
                Digita(biblioteca->edtNome, QStringLiteral("x"));
                biblioteca->edtNome->setText(nome);  // typed (QTest types ASCII only)
            } else {
                Digita(biblioteca->edtRegInterno, registroInterno);
                Escolhe(biblioteca->cbbTipo, QStringLiteral("corte"));
            }
            Clica(biblioteca->btnFiltrar);
            QCOMPARE(biblioteca->modeloEntrada->rowCount(), 1);
            Clica(biblioteca->btnGravar);
        });
        Clica(animal.btnBaseTourosCadastro);
        // Section 0 of "1002|HOL777|13|13" is "1002" and section 1 is "HOL777".
        QCOMPARE(animal.edtIDSemenCadastro->text(), gravado.section(u'|', 0, 0));
        QCOMPARE(animal.edtRegistroCadastro->text(), gravado.section(u'|', 1, 1));
        Clica(animal.btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(u'\n')));
        QCOMPARE(Linhas(banco->C(), QStringLiteral("SELECT IDSEMEN, REGNUMSEMEN, CDCENTRALBASE, CDCENTRALINFORMADA "
                                                   "FROM ANIMAL WHERE CDANIMAL = 2")),
                 QStringList{gravado});
    }

    // A library that is missing, or a file that is no database, is reported once; the
    // screen still answers.
    void bibliotecaAusente_data()
    {
        QTest::addColumn<bool>("ilegivel");
        QTest::newRow("ausente") << false;
        QTest::newRow("ilegível") << true;
    }
    void bibliotecaAusente()
    {
        QFETCH(bool, ilegivel);
        const QString caminho = pastaTouros.Caminho() + QStringLiteral("/OUTRA_BIBLIOTECA.fdb");
        // Both rows use the same path, and the row "ausente" needs it to be free.
        QFile::remove(caminho);
        if (ilegivel) {
            QFile arquivo(caminho);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(QByteArray(8192, 'x'));
        }
        // The clone is closed before it is pointed at the other file; the shared connection stays
        // on the real library for the other tests.
        std::unique_ptr<Conexao> ausente = touros->Clona();
        ausente->Fecha();
        ausente->DefineBanco(caminho);
        tela = std::make_unique<TfrmCadastroTouros>(banco->C(), *ausente);
        ServicoMensagensRoteirizado mensagens;
        const TDadosSemen dados = Seleciona([](TfrmCadastroTouros* t) {
            Digita(t->edtNome, QStringLiteral("ARGUS"));
            Clica(t->btnFiltrar);
            Clica(t->btnGravar);
        });
        QCOMPARE(dados.BullID, 0);
        // Opening, searching and selecting all take place without a library, yet one warning is
        // expected for the whole visit.
        QCOMPARE(mensagens.Avisos().size(), 1);
        // The warning carries the library's usual file name, although the path used here ends in
        // another one.
        QVERIFY2(mensagens.Avisos().first().contains(QLatin1String("REPRODUTOR.fdb")), qPrintable(mensagens.Avisos().first()));
        QCOMPARE(tela->cbbRaca->count(), 3);  // the farm's lists are there
        // `ausente` ends with this function, before cleanup() runs, so the screen built on it is
        // dropped first.
        tela.reset();
    }

    // Saves a picture of the styled screen with a search listed. The only thing verified is that
    // the file could be written.
    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Digita(tela->edtNome, QStringLiteral("A"));
        Clica(tela->btnFiltrar);
        QTest::qWait(50);
        QVERIFY(tela->grab().save(PastaRetratos() + "/biblioteca_touros.png"));
        // The style sheet belongs to the whole application and would otherwise outlast this test.
        qApp->setStyleSheet(QString());
    }

private:
    // Gives -1 when the grid has no current cell.
    int gridCorrente() const { return tela->gridEntrada->currentIndex().row(); }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it for
// Q_OBJECT to work.
QTEST_MAIN(tst_TfrmCadastroTouros)
#include "tst_TfrmCadastroTouros.moc"
