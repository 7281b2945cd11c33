// The semen-batch register driven as a user drives it: the composed name, the duplicate
// checks and the table's unique key, the bull that cannot change, the filter, the bulk
// inactivation and the popup with its bull.

#include "gui/controls/AparenciaPrograma.h"
#include "AcoesCadastro.h"
#include "registers/RegistroCadastros.h"
#include "registers/TfrmCadastroPartidaSemen.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/InclusaoPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TframePeriodo.h"
#include "gui/grid/TFrameGridFiltro.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace AcoesCadastro;

// Exercises the semen-batch screen through its widgets and compares the result with PARTIDASEMEN,
// the listing and the messages shown. Each test gets a new bank in which bull T1 owns the only
// four batches, two of them reshaped to carry a date, a complement and a quote in the name, and
// then a screen built on that bank. Many expected counts and row positions rest on those four
// batches. The record tests type a batch and save it, the listing tests filter and tick rows, and
// the popup tests open the screen modally through its registered name.
class tst_TfrmCadastroPartidaSemen : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    // Built on the bank's connection, so it is declared after the bank and released before it.
    std::unique_ptr<TfrmCadastroPartidaSemen> tela;

    Conexao& C() { return banco->C(); }

    // Focus checks and simulated input need a window that is really exposed, hence the wait.
    void Mostra()
    {
        PreparaFormulario(tela.get());
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
    }
    // A new batch typed into the record page.
    void Nova(const QString& touro, const QString& sigla, const QString& data, const QString& complemento,
              bool naoInformada = false)
    {
        Clica(tela->btnIncluir);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        // The bull is chosen first and the box is ticked before anything is typed, because ticking
        // it disables the date and the code.
        Escolhe(tela->cbbAnimal, touro);
        if (naoInformada)
            Alterna(tela->chkNaoInformada);
        // An empty argument means the field is not touched at all, so a test can leave it exactly
        // as the new record presents it.
        if (!sigla.isEmpty())
            Digita(tela->edtSigla, sigla);
        if (!data.isEmpty())
            Digita(tela->frameDataPartida->edtData, data);
        if (!complemento.isEmpty())
            Digita(tela->edtComplemento, complemento);
    }
    // One "name|active|farm" string per batch of the bull, in key order. New keys start above the
    // prepared ones, so a batch just saved comes last.
    QStringList Partidas(int animal)
    {
        return Linhas(C(), QStringLiteral("SELECT NOME, ATIVA, CDFAZENDA FROM PARTIDASEMEN WHERE CDANIMAL = :A ORDER BY CDPARTIDASEMEN"),
                      {{QStringLiteral("A"), animal}});
    }
    // Returns to the listing page first, since the filter button is used from there. The filter
    // fields keep whatever the test put in them.
    void Filtra()
    {
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        Clica(tela->btnFiltrar);
    }
    // The names in the order the grid shows them, so comparisons check the sorting as well as the
    // content.
    QStringList Listados()
    {
        QStringList nomes;
        for (int i = 0; i < tela->modeloListagem->rowCount(); ++i)
            nomes << Celula(tela->gridListagem, i, "NOME");
        return nomes;
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        // The farm given here is the one expected in the last column of Partidas.
        DefineFonteFazendaAtiva([] { return 1; });
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        // The prepared keys are all below 500, so a higher key shows that the batch took its
        // number from the generator.
        C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_PARTIDASEMEN RESTART WITH 500"));
        // Batch 44 is the only one of the four with a date. The same-date test and the "só com
        // data" filter both depend on it.
        C().Executa(QStringLiteral("UPDATE PARTIDASEMEN SET DTPARTIDA = '2023-03-10', COMPLEMENTO = 'Lote X', "
                                   "NOME = '10/03/2023 - Lote X' WHERE CDPARTIDASEMEN = 44"));
        // The doubled quotes are SQL escaping; the stored name is D'Ávila, with both a quote and
        // an accent for the filter to cope with.
        C().Executa(QStringLiteral("UPDATE PARTIDASEMEN SET COMPLEMENTO = 'D''Ávila', NOME = 'D''Ávila' WHERE CDPARTIDASEMEN = 45"));
        CarregaMapaCamposObrigatorios(banco->C());
        tela = std::make_unique<TfrmCadastroPartidaSemen>(C());
    }
    void cleanup()
    {
        tela.reset();
        banco.reset();
    }

    // The name the batch is saved with, from its code, date and complement.
    void nomeComposto_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<bool>("naoInformada");
        QTest::addColumn<QString>("nome");
        // The parts are joined by " - " in the order code, date, complement, and the typed
        // 10032023 appears in the name as 10/03/2023.
        QTest::newRow("tudo") << "A1" << "10032023" << "X" << false << "A1 - 10/03/2023 - X";
        // The ticked box puts "Não informada" in the place of both code and date; the complement
        // is still added.
        QTest::newRow("não informada") << "" << "" << "X" << true << "Não informada - X";
        // Empty parts leave no separator behind: the name is "B7", not "B7 - ".
        QTest::newRow("só a sigla") << "B7" << "" << "" << false << "B7";
        QTest::newRow("data e complemento") << "" << "01022024" << "Touro novo" << false << "01/02/2024 - Touro novo";
    }
    void nomeComposto()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, data);
        QFETCH(QString, complemento);
        QFETCH(bool, naoInformada);
        QFETCH(QString, nome);
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Nova(QStringLiteral("T2"), sigla, data, complemento, naoInformada);
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join('\n')));
        // T2 has no prepared batch, so the list holds only the new one, active and on farm 1.
        QCOMPARE(Partidas(2), QStringList{nome + QStringLiteral("|1|1")});
        QVERIFY(Valor(C(), QStringLiteral("SELECT CDPARTIDASEMEN FROM PARTIDASEMEN WHERE CDANIMAL = 2")).toInt() > 500);
    }

    // Another batch of the bull on the same date: a different complement asks, the same
    // complement (any letter case) is refused; nothing typed is lost.
    void mesmaData_data()
    {
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("gravadas");
        // T1 starts with four batches: 4 means that nothing was saved, 5 that the new one went in.
        QTest::newRow("pergunta, não") << "Outro" << int(TBotaoMensagem::Nao) << "Já existe uma partida deste reprodutor nesta data. Continuar?" << 4;
        QTest::newRow("pergunta, sim") << "Outro" << int(TBotaoMensagem::Sim) << "Já existe uma partida deste reprodutor nesta data. Continuar?" << 5;
        // The script answers yes here too, which shows that this case is a refusal and not a
        // question: the count stays at 4.
        QTest::newRow("mesmo complemento") << "lote x" << int(TBotaoMensagem::Sim) << "Já existe uma partida deste reprodutor com este complemento." << 4;
    }
    void mesmaData()
    {
        QFETCH(QString, complemento);
        QFETCH(int, resposta);
        QFETCH(QString, mensagem);
        QFETCH(int, gravadas);
        ServicoMensagensRoteirizado mensagens;
        // The answer is set before the save, because the question is asked and answered while the
        // click on the save button is still being handled.
        mensagens.RespondeMensagem(TBotaoMensagem(resposta));
        Mostra();
        // Same bull and same day as batch 44, whose complement is "Lote X".
        Nova(QStringLiteral("T1"), QString(), QStringLiteral("10032023"), complemento);
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos().value(0), mensagem);
        QCOMPARE(Partidas(1).size(), gravadas);
        if (gravadas == 4) {
            QCOMPARE(tela->edtComplemento->text(), complemento);
            // Still inserting, so the user can correct the record and save again instead of
            // starting over.
            QCOMPARE(tela->cdsEntrada->Estado(), EstadoConjunto::Insercao);
        }
    }

    // Refused before anything is written: neither date nor code, or the name of another
    // batch of the bull (any letter case); the record stays as typed.
    void recusadaAntesDeGravar_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<QString>("mensagem");
        // A complement alone does not identify a batch when the "não informada" box is left
        // unticked.
        QTest::newRow("sem data nem sigla") << "" << "Sem data" << "Informe a data ou a sigla da partida.";
        // The typed "a1" composes the name "a1", which must be found equal to the stored "A1".
        QTest::newRow("mesmo nome") << "a1" << "" << "Já existe uma partida cadastrada com estas mesmas características.";
    }
    void recusadaAntesDeGravar()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, complemento);
        QFETCH(QString, mensagem);
        // Turns batch 81 into one known by its code alone, so that its name is exactly "A1".
        C().Executa(QStringLiteral("UPDATE PARTIDASEMEN SET NOME = 'A1', SIGLA = 'A1', DTPARTIDA = NULL, "
                                   "COMPLEMENTO = NULL WHERE CDPARTIDASEMEN = 81"));
        // Read after the update above, so the later comparison shows only what the save attempt
        // did.
        const QStringList antes = Partidas(1);
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Nova(QStringLiteral("T1"), sigla, QString(), complemento);
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        QCOMPARE(Partidas(1), antes);
        QCOMPARE(tela->cdsEntrada->Estado(), EstadoConjunto::Insercao);
        // The code must still read "a1" as typed, with its letter case unchanged.
        QCOMPARE(tela->edtSigla->text(), sigla);
        QCOMPARE(tela->edtComplemento->text(), complemento);
    }

    // Enter and Tab follow the record's field sequence, skipping what is disabled.
    void sequenciaDosCampos()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Clica(tela->btnIncluir);
        tela->cbbAnimal->setFocus();
        QTest::keyClick(tela->cbbAnimal, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela->chkNaoInformada);
        QTest::keyClick(tela->chkNaoInformada, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela->frameDataPartida->edtData);
        QTest::keyClick(tela->frameDataPartida->edtData, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tela->edtSigla);
        // Qt reports Shift+Tab as the Backtab key with Shift held, so this is the step backwards.
        QTest::keyClick(tela->edtSigla, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), tela->frameDataPartida->edtData);
        Alterna(tela->chkNaoInformada);  // date and code disabled
        QTest::keyClick(tela->chkNaoInformada, Qt::Key_Return);
        // With date and code disabled, Enter goes from the box straight to the active option.
        QCOMPARE(QApplication::focusWidget(), tela->rdbAtivaSim);
    }

    // A name that the check lets through but the table's unique key refuses: the user
    // reads which value is repeated, nothing is written, the record stays as typed.
    void chaveUnicaRecusada()
    {
        // Only the name is changed; batch 81 still has no date. The same-date check therefore
        // finds nothing, and the clash appears only when the insert meets the unique key.
        C().Executa(QStringLiteral("UPDATE PARTIDASEMEN SET NOME = '05/05/2024' WHERE CDPARTIDASEMEN = 81"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Nova(QStringLiteral("T1"), QString(), QStringLiteral("05052024"), QString());
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        // The message names the field by its label on the screen, not by the column or the key of
        // the table.
        QCOMPARE(mensagens.Avisos().first(), QStringLiteral("MSG44: Descrição"));
        QCOMPARE(Partidas(1).size(), 4);
        QCOMPARE(tela->frameDataPartida->edtData->text(), QStringLiteral("05/05/2024"));
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        // with a code the name differs and the same row goes in
        Digita(tela->edtSigla, QStringLiteral("S9"));
        Clica(tela->btnGravar);
        QCOMPARE(Partidas(1).size(), 5);
        // The first attempt left no row behind and the second used the same open record, so the
        // count goes from 4 to 5 just once.
        QCOMPARE(Partidas(1).last(), QStringLiteral("S9 - 05/05/2024|1|1"));
    }

    // A batch never changes bull.
    void touroNaoMuda()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Filtra();
        QCOMPARE(tela->modeloListagem->rowCount(), 4);
        // The final argument opens the record, which is why the record page is expected next.
        ClicaCelula(tela->gridListagem, 0, "NOME", true);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        QCOMPARE(tela->cbbAnimal->currentText(), QStringLiteral("T1"));
        Escolhe(tela->cbbAnimal, QStringLiteral("T5"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList{"O reprodutor não pode ser alterado."});
        // T5 has no batches beforehand, so an empty list proves that the batch did not move there;
        // the four of T1 are counted too.
        QCOMPARE(Partidas(5).size(), 0);
        QCOMPARE(Partidas(1).size(), 4);
    }

    // The filter's parts, each typed text bound: the batches without a date only when
    // asked, the complement blind to case and accents (a quote is a character), the
    // ticked bulls, the inactive ones.
    void filtro_data()
    {
        QTest::addColumn<bool>("semData");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("tudo") << true << "" << "" << QStringList{"10/03/2023 - Lote X", "D'Ávila", "P3", "P81"};
        // Batches 3, 45 and 81 have no date, which leaves only batch 44.
        QTest::newRow("só com data") << false << "" << "" << QStringList{"10/03/2023 - Lote X"};
        // The quote has to reach the database as part of the value, and "av" has to match "Áv" in
        // spite of case and accent.
        QTest::newRow("complemento com aspas") << true << "d'av" << "" << QStringList{"D'Ávila"};
        // In a LIKE pattern "_" stands for one character, so taken as a wildcard "d_av" would find
        // D'Ávila. The empty result shows that it is searched for literally.
        QTest::newRow("curinga digitado") << true << "d_av" << "" << QStringList{};
        QTest::newRow("sigla") << true << "" << "zz" << QStringList{"P81"};
    }
    void filtro()
    {
        QFETCH(bool, semData);
        QFETCH(QString, complemento);
        QFETCH(QString, sigla);
        QFETCH(QStringList, nomes);
        C().Executa(QStringLiteral("UPDATE PARTIDASEMEN SET SIGLA = 'ZZ' WHERE CDPARTIDASEMEN = 81"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        // The box starts ticked, with undated batches included, so only the row that excludes them
        // has to click it.
        if (!semData)
            Alterna(tela->chkNaoInformadoPesq);
        Digita(tela->edtComplementoPesq, complemento);
        Digita(tela->edtSiglaPesq, sigla);
        Filtra();
        QCOMPARE(Listados(), nomes);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // Checks the ticked bulls and the active option, which the data rows above do not cover. Batch
    // 90 is the only one of T3 and is inactive, so it can tell both conditions apart.
    void filtroPorTouroEInativas()
    {
        C().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME, ATIVA) "
                                   "VALUES (90, 1, 3, 'Do T3', 0)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        QTableView* touros = tela->FrameTouros->gridFiltravel;
        ClicaCelula(touros, 2, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));  // T3
        Filtra();
        // The inactive batch is listed although the active option was not touched, so by default
        // the filter does not leave inactive batches out.
        QCOMPARE(Listados(), QStringList{"Do T3"});
        QCOMPARE(Celula(tela->gridListagem, 0, "NUMEROTOURO"), QStringLiteral("T3"));
        QCOMPARE(Celula(tela->gridListagem, 0, "ATIVAGRID"), QStringLiteral("Não"));
        // A second click takes the tick off T3 again, so that only the active option decides the
        // next listing: the four batches of T1, without batch 90.
        ClicaCelula(touros, 2, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        Alterna(tela->rdbAtivaSimFiltro);
        Filtra();
        QCOMPARE(Listados().size(), 4);
    }

    // The ticked batches switched inactive together; the names stay as stored.
    void inativaSelecionados()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Filtra();
        ClicaCelula(tela->gridListagem, 0, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        // In name order rows 0 and 3 are "10/03/2023 - Lote X" and "P81"; the two between them
        // stay active.
        ClicaCelula(tela->gridListagem, 3, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        Clica(tela->btnInativarSelecionados);
        QCOMPARE(mensagens.Textos(), QStringList{"Processo finalizado com sucesso."});
        QCOMPARE(Linhas(C(), QStringLiteral("SELECT NOME FROM PARTIDASEMEN WHERE ATIVA = 0 ORDER BY NOME")),
                 (QStringList{"10/03/2023 - Lote X", "P81"}));
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PARTIDASEMEN WHERE ATIVA = 1")), 2);
        // Forgets the success message, so the next comparison sees only what the second click
        // raises.
        mensagens.Limpa();
        // The first run leaves nothing ticked, so repeating it finds no selection.
        Clica(tela->btnInativarSelecionados);
        QCOMPARE(mensagens.Textos(), QStringList{"Nenhum registro selecionado."});
    }

    // A refused inactivation reports it and leaves the listing as the table is.
    void inativacaoRecusada()
    {
        // The database now refuses to inactivate batch 45 alone, which is row 1 of the listing.
        C().ExecutaDireto(QStringLiteral("ALTER TABLE PARTIDASEMEN ADD CONSTRAINT CK_TESTE_ATIVA CHECK (ATIVA = 1 OR CDPARTIDASEMEN <> 45)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Filtra();
        // The refused batch is ticked between two that could be inactivated, so a partly applied
        // change would show.
        for (int linha : {0, 1, 2})
            ClicaCelula(tela->gridListagem, linha, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        Clica(tela->btnInativarSelecionados);
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("Não foi possível inativar todas as partidas selecionadas."));
        // One refusal undoes the whole operation: the other two ticked batches stay active as
        // well.
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM PARTIDASEMEN WHERE ATIVA = 0")), 0);
        QCOMPARE(Celula(tela->gridListagem, 1, "ATIVAGRID"), QStringLiteral("Sim"));
    }

    // From the batch chooser of another screen: its "+" passes the bull chosen there,
    // the user changes it, and the new batch comes back into the chooser, chosen.
    void popupComReprodutor()
    {
        // The popup is opened by its class name as text, so the screens have to be registered
        // first.
        RegistraCadastros();
        ServicoMensagensRoteirizado mensagens;
        TelaComInclusao lote(C(), QStringLiteral("SELECT CDPARTIDASEMEN, NOME FROM PARTIDASEMEN ORDER BY UPPER(NOME)"),
                             QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"),
                             QStringLiteral("TfrmCadastroPartidaSemen"));
        // The number is the key of the bull, which the popup must show as T3.
        lote.PassaParametros({QStringLiteral("REPRODUTOR=3")});
        const int antes = lote.combo->ComboEditavel->count();
        // The function receives the open popup and acts as its user; F12 saves the batch and hands
        // it back to the chooser.
        lote.Inclui([](QDialog* tela) {
            auto* popup = qobject_cast<TfrmCadastroPartidaSemen*>(tela);
            QVERIFY(popup);
            QCOMPARE(popup->cbbAnimal->currentText(), QStringLiteral("T3"));
            Escolhe(popup->cbbAnimal, QStringLiteral("T4"));
            Digita(popup->frameDataPartida->edtData, QStringLiteral("02012025"));
            QTest::keyClick(popup, Qt::Key_F12);
        });
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Partidas(4), QStringList{"02/01/2025|1|1"});
        QCOMPARE(lote.TextoEscolhido(), QStringLiteral("02/01/2025"));
        QCOMPARE(lote.ChaveEscolhida(),
                 Valor(C(), QStringLiteral("SELECT CDPARTIDASEMEN FROM PARTIDASEMEN WHERE CDANIMAL = 4")).toString());
        // Exactly one more item: the chooser gained the new batch without listing it twice.
        QCOMPARE(lote.combo->ComboEditavel->count(), antes + 1);
    }

    // The bull the popup was saved with goes back to the caller in the parameter list.
    void popupDevolveReprodutor()
    {
        RegistraCadastros();
        ServicoMensagensRoteirizado mensagens;
        // Queued before the popup opens, because the call that shows it does not return until it
        // closes. The function then runs inside the popup's own event loop, where it is the active
        // modal window.
        QTimer::singleShot(0, this, [] {
            auto* popup = qobject_cast<TfrmCadastroPartidaSemen*>(QApplication::activeModalWidget());
            QVERIFY(popup);
            // If a step fails and the popup stays open, this closes it after five seconds so that
            // the run does not hang. With the popup as context, the timer is dropped if the popup
            // is destroyed earlier.
            QTimer::singleShot(5000, popup, [popup] { popup->done(QDialog::Rejected); });
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            Escolhe(popup->cbbAnimal, QStringLiteral("T4"));
            Digita(popup->frameDataPartida->edtData, QStringLiteral("02012025"));
            QTest::keyClick(popup, Qt::Key_F12);
        });
        QStringList parametros{QStringLiteral("REPRODUTOR=3")};
        TPopupInclusao argumento;
        argumento.ChaveValor = {QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME")};
        // The popup gets the address of this list, which carries the bull in and out, so the list
        // has to live until the call returns.
        argumento.ListaParams = &parametros;
        TPopupInclusao resultado;
        QVERIFY(ExecutaPopupCadastro(QStringLiteral("TfrmCadastroPartidaSemen"), argumento, resultado));
        QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("02/01/2025"));
        // The entry is replaced, not added to: REPRODUTOR=3 went in, the bull was changed to T4,
        // and a single REPRODUTOR=4 comes back.
        QCOMPARE(parametros, QStringList{"REPRODUTOR=4"});
    }

    // Writes an image of the filtered listing and one of an open batch. The images are not
    // compared with anything; only a failed write fails the test.
    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        Mostra();
        Filtra();
        QVERIFY(tela->grab().save(PastaRetratos() + "/partida_semen_lista.png"));
        ClicaCelula(tela->gridListagem, 0, "NOME", true);
        QVERIFY(tela->grab().save(PastaRetratos() + "/partida_semen_registro.png"));
        // Clears the application-wide style sheet, which would otherwise remain after this screen
        // is gone.
        qApp->setStyleSheet(QString());
    }
};

// Generates the program's main, which creates the QApplication and runs the slots in the order
// declared. The class has Q_OBJECT inside a .cpp, so its moc file is included right after.
QTEST_MAIN(tst_TfrmCadastroPartidaSemen)
#include "tst_TfrmCadastroPartidaSemen.moc"
