// The breed-composition register driven as a user drives it: compositions typed into
// the detail grid and saved, and each of their refusals.

#include "gui/controls/AparenciaPrograma.h"
#include "AcoesCadastro.h"
#include "registers/RegistroCadastros.h"
#include "registers/TfrmComposicaoRacial.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/frames/InclusaoPopup.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace AcoesCadastro;

using Racas = QList<QPair<QString, QString>>;  // breed name, share as typed

// Each test starts from the same farm: six breeds, one stored cross of Angus and Gir under code
// 50, and a new screen. Most tests type breeds through Digita(), save, and compare the tables
// through Composicoes(), so they check what was written and not just what the screen shows.
class tst_TfrmComposicaoRacial : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    std::unique_ptr<TfrmComposicaoRacial> tela;

    // Usable only between init() and cleanup(), while the database exists.
    Conexao& C() { return banco->C(); }

    void Mostra()
    {
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
    }
    // A new composition typed breed by breed into the detail grid.
    static void Digita(TfrmComposicaoRacial* t, const Racas& racas)
    {
        // Inside this class the name Digita means this helper and hides the one in AcoesCadastro
        // that types into a text box.
        Clica(t->btnIncluir);
        QCOMPARE(t->tabControl->currentWidget(), t->tabCadastro);
        for (const auto& [raca, percentual] : racas) {
            Clica(t->btnIncluirDetalhe);
            // The row just added is the current one. Its position is taken once and serves both
            // cells, so the share and the breed go to the same row.
            const int linha = t->cdsItem->PosicaoAtual();
            DigitaCelula(t->gridDetalhe, linha, "PERCENTUAL", percentual);
            EscolheNaColuna(t->gridDetalhe, linha, "RACA", raca);
        }
    }
    // Gives one text per composition: name, type, active, farm and number of breed rows, joined by
    // "|". The order is by name, so "1/2 ANG, GIR" comes before the names the tests save. The
    // composition with code 1, already in the test database, is left out.
    QStringList Composicoes()
    {
        return Linhas(C(), QStringLiteral("SELECT C.NOME, C.CDTIPOCOMPOSICAORACIAL, C.ATIVO, C.CDFAZENDA, "
                                          "(SELECT COUNT(*) FROM COMPOSICAORACIALPERCENTUAL P "
                                          "WHERE P.CDCOMPOSICAORACIAL = C.CDCOMPOSICAORACIAL) "
                                          "FROM COMPOSICAORACIAL C WHERE C.CDCOMPOSICAORACIAL > 1 ORDER BY 1"));
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        // Makes farm 1 the active one; it is the fourth value expected in each text from
        // Composicoes().
        DefineFonteFazendaAtiva([] { return 1; });
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        // Other lines refer to these codes directly: 2 and 4 in the stored cross, 3 in the filter
        // test and 6 in the constraint of recusaDoBanco().
        const QList<std::tuple<int, const char*, const char*>> racas{
            {1, "NEL", "Nelore"}, {2, "ANG", "Angus"}, {3, "HOL", "Holandês"}, {4, "GIR", "Gir"},
            {5, "BRA", "Brahman"}, {6, "SEN", "Senepol"}};
        for (const auto& [cd, sigla, nome] : racas)
            C().Executa(QStringLiteral("INSERT INTO RACA (CDRACA, SIGLA, NOME) VALUES (:C, :S, :N)"),
                        {{QStringLiteral("C"), cd}, {QStringLiteral("S"), QLatin1String(sigla)},
                         {QStringLiteral("N"), QString::fromUtf8(nome)}});
        // a stored cross: Angus and Gir, half each
        C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, CDTIPOCOMPOSICAORACIAL) "
                                   "VALUES (50, 1, '1/2 ANG, GIR', 1)"));
        // The values are the row's own key, the composition, the breed and its share: here 50% of
        // breed 2, Angus.
        C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIALPERCENTUAL VALUES (501, 50, 2, 50)"));
        C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIALPERCENTUAL VALUES (502, 50, 4, 50)"));
        // The rows above have fixed keys (50, 501, 502), and filtro() adds 51 and 511. Starting
        // the sequences at 100 and 1000 keeps the keys of saved rows clear of them.
        C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_COMPOSICAORACIAL RESTART WITH 100"));
        C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_COMPOSICAORACIALPERCENTUAL RESTART WITH 1000"));
        CarregaMapaCamposObrigatorios(banco->C());
        tela = std::make_unique<TfrmComposicaoRacial>(C());
    }
    void cleanup()
    {
        // The screen uses the database's connection, so it goes first.
        tela.reset();
        banco.reset();
    }

    // Valid compositions are saved with their generated name and type.
    void validas_data()
    {
        QTest::addColumn<Racas>("racas");
        QTest::addColumn<QString>("gravada");
        // Shares are typed with a decimal comma and named as reduced fractions: 9,375% is 24/256,
        // or 3/32, and 3,125% is 8/256, or 1/32. The tail "1|1|1|5" is type 1, active, farm 1 and
        // five breed rows.
        QTest::newRow("cinco raças") << Racas{{"Nelore", "50"}, {"Angus", "25"}, {"Holandês", "12,5"},
                                             {"Gir", "9,375"}, {"Brahman", "3,125"}}
                                     << "1/2 NEL, 1/4 ANG, 1/8 HOL, 3/32 GIR, 1/32 BRA|1|1|1|5";
        // The smaller share is typed first, but the name starts with the larger one: 96,875% is
        // 248/256, or 31/32.
        QTest::newRow("trinta e um trinta e dois avos") << Racas{{"Brahman", "3,125"}, {"Nelore", "96,875"}}
                                                        << "31/32 NEL, 1/32 BRA|1|1|1|2";
        // Equal shares in a row write their fraction once, so two shares of 37,5% become "3/8 SEN,
        // ANG". They stay in the order typed.
        QTest::newRow("iguais seguidas") << Racas{{"Senepol", "37,5"}, {"Angus", "37,5"}, {"Gir", "25"}}
                                         << "3/8 SEN, ANG, 1/4 GIR|1|1|1|3";
        // A single breed gives the composition its full name with no fraction, and type 0 instead
        // of 1.
        QTest::newRow("uma raça") << Racas{{"Holandês", "100"}} << "Holandês|0|1|1|1";
        // The smallest share that can be typed: 100 / 256 = 0,390625. The other breed takes the
        // remaining 255/256.
        QTest::newRow("um duzentos e cinquenta e seis avos") << Racas{{"Nelore", "99,609375"}, {"Angus", "0,390625"}}
                                                             << "255/256 NEL, 1/256 ANG|1|1|1|2";
    }
    void validas()
    {
        QFETCH(Racas, racas);
        QFETCH(QString, gravada);
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Digita(tela.get(), racas);
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join('\n')));
        // The stored cross is compared too, so a save that touched it would fail.
        QCOMPARE(Composicoes(), (QStringList{"1/2 ANG, GIR|1|1|1|2", gravada}));
        QVERIFY(!tela->btnGravar->isEnabled());
    }

    // The refusals; nothing is written and the rows stay on the screen.
    void recusadas_data()
    {
        QTest::addColumn<Racas>("racas");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem raças") << Racas{} << "Informe ao menos uma raça.";
        QTest::newRow("soma diferente de 100") << Racas{{"Nelore", "50"}, {"Angus", "25"}}
                                               << "A soma dos percentuais deve ser 100.";
        // The shares add up to 100, so the repeated breed is the only thing to refuse.
        QTest::newRow("raça repetida") << Racas{{"Nelore", "50"}, {"Nelore", "50"}} << "Raça repetido(a).";
        // 49,99% is 127,97/256, not a whole number of parts. The sum is 99,99, wrong as well, so
        // this message has to come before the one about the sum.
        QTest::newRow("fora dos 256 avos") << Racas{{"Nelore", "50"}, {"Angus", "49,99"}}
                                           << "O percentual deve ser múltiplo de 1/256.";
        // The same breeds and shares as the stored cross, typed the other way round. The order
        // typed must not hide the duplicate.
        QTest::newRow("outra em outra ordem") << Racas{{"Gir", "50"}, {"Angus", "50"}} << "Composicao_racial repetido(a).";
        // The six shares add up to 100 and each is a multiple of 1/256, which leaves the number of
        // breeds as the only fault.
        QTest::newRow("seis raças") << Racas{{"Nelore", "50"}, {"Angus", "25"}, {"Holandês", "12,5"}, {"Gir", "6,25"},
                                             {"Brahman", "3,125"}, {"Senepol", "3,125"}}
                                    << "No máximo cinco raças.";
    }
    void recusadas()
    {
        QFETCH(Racas, racas);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Digita(tela.get(), racas);
        Clica(tela->btnGravar);
        // first() on an empty list is not allowed, so this check has to come before it.
        QVERIFY(!mensagens.Textos().isEmpty());
        QCOMPARE(mensagens.Textos().first(), mensagem);
        QCOMPARE(Composicoes(), QStringList{"1/2 ANG, GIR|1|1|1|2"});
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        // The row without breeds has nothing to keep, so its limit is 0; for the others at least
        // two rows must still be there.
        QVERIFY(tela->modeloDetalhe->rowCount() >= std::min<int>(racas.size(), 2));
    }

    // A name longer than the column is refused with its own message, not the
    // database's.
    void nomeMaiorQueAColuna()
    {
        // a narrower column in place of the name (the change-log triggers name it)
        for (const QString& gatilho : Linhas(C(), QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                                                 "WHERE RDB$RELATION_NAME = 'COMPOSICAORACIAL'")))
            C().ExecutaDireto(QStringLiteral("DROP TRIGGER ") + gatilho);
        // Renaming keeps the old column and its data while freeing the name for the narrower one.
        C().ExecutaDireto(QStringLiteral("ALTER TABLE COMPOSICAORACIAL ALTER COLUMN NOME TO NOME_ANTIGO"));
        C().ExecutaDireto(QStringLiteral("ALTER TABLE COMPOSICAORACIAL ADD NOME VARCHAR(12)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Digita(tela.get(), Racas{{"Nelore", "50"}, {"Angus", "25"}, {"Gir", "25"}});
        Clica(tela->btnGravar);
        // No warning from the database is expected: the length is checked before the write is
        // tried.
        QCOMPARE(mensagens.Avisos(), QStringList{});
        // "1/2 NEL, 1/4 ANG, GIR" has 21 characters, spaces and commas included, and 12 is the
        // size of the column added above.
        QCOMPARE(mensagens.Textos(),
                 QStringList{"O nome da composição (1/2 NEL, 1/4 ANG, GIR) tem 21 caracteres, mais que os 12 que podem ser gravados."});
        // The two are the composition with code 1 and the stored cross. Composicoes() would not
        // serve here, as their names are in the renamed column.
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM COMPOSICAORACIAL")), 2);
    }

    // A save the database refuses names its reason and keeps the rows typed.
    void recusaDoBanco()
    {
        // Breed 6 is Senepol. The composition typed below breaks none of the screen's own rules,
        // so only the database can refuse it.
        C().ExecutaDireto(QStringLiteral("ALTER TABLE COMPOSICAORACIALPERCENTUAL ADD CONSTRAINT CK_TESTE_SENEPOL CHECK (CDRACA <> 6)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Digita(tela.get(), Racas{{"Nelore", "50"}, {"Senepol", "50"}});
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().first().contains(QLatin1String("CK_TESTE_SENEPOL")), qPrintable(mensagens.Avisos().first()));
        // The constraint is on the breed rows, but the composition itself must not remain either:
        // the save is all or nothing.
        QCOMPARE(Composicoes(), QStringList{"1/2 ANG, GIR|1|1|1|2"});
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        // Row 1 is the Senepol one. Correcting it and saving again on the same screen shows that
        // the failed save left nothing behind that blocks the next.
        EscolheNaColuna(tela->gridDetalhe, 1, "RACA", QStringLiteral("Angus"));
        Clica(tela->btnGravar);
        QCOMPARE(Composicoes(), (QStringList{"1/2 ANG, GIR|1|1|1|2", "1/2 NEL, ANG|1|1|1|2"}));
    }

    // A stored composition reopened, made inactive and saved again keeps its breeds;
    // its own rows are no duplicate of it.
    void alteraExistente()
    {
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Clica(tela->btnFiltrar);
        QStringList nomes;
        for (int i = 0; i < tela->modeloListagem->rowCount(); ++i)
            nomes << Celula(tela->gridListagem, i, "NOME");
        // indexOf() gives -1 when the name is not listed, hence the check before the row is used.
        const int linha = nomes.indexOf(QStringLiteral("1/2 ANG, GIR"));
        QVERIFY(linha >= 0);
        QCOMPARE(Celula(tela->gridListagem, linha, "TIPO"), QStringLiteral("Cruzada"));
        // The double click opens the listed record with its breed rows in the detail grid.
        ClicaCelula(tela->gridListagem, linha, "NOME", true);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        Alterna(tela->rdbInativo);
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join('\n')));
        // Compared with the stored text "1|1|1|2", only the active flag has changed, from 1 to 0.
        QCOMPARE(Composicoes(), QStringList{"1/2 ANG, GIR|1|0|1|2"});
    }

    // Deleting a composition takes its breed rows with it.
    void exclui()
    {
        ServicoMensagensRoteirizado mensagens;
        // The answer is prepared before the click, because the deletion asks for confirmation
        // while the click is still running.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Mostra();
        Clica(tela->btnFiltrar);
        int linha = -1;
        for (int i = 0; i < tela->modeloListagem->rowCount(); ++i)
            if (Celula(tela->gridListagem, i, "NOME") == QLatin1String("1/2 ANG, GIR"))
                linha = i;
        QVERIFY(linha >= 0);
        // The deletion works on ticked rows, so the click goes to the tick column and not to the
        // name.
        ClicaCelula(tela->gridListagem, linha, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        Clica(tela->btnExcluir);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('\n')));
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM COMPOSICAORACIAL WHERE CDCOMPOSICAORACIAL = 50")), 0);
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM COMPOSICAORACIALPERCENTUAL WHERE CDCOMPOSICAORACIAL = 50")), 0);
    }

    // The name filter is blind to case and accents; ticked breeds list compositions
    // holding any of them.
    void filtro()
    {
        // A second composition, of one breed, gives each filter something to leave out.
        C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, CDTIPOCOMPOSICAORACIAL) "
                                   "VALUES (51, 1, 'Holandês', 0)"));
        C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIALPERCENTUAL VALUES (511, 51, 3, 100)"));
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        tela->edtNomePesq->setText(QStringLiteral("holandes"));
        Clica(tela->btnFiltrar);
        QCOMPARE(tela->modeloListagem->rowCount(), 1);
        // Typed wildcards are characters: no name holds them.
        for (const char* curinga : {"_", "%", "hol_ndes", "h%s"}) {
            // Passed on as SQL patterns, "_" and "%" would match any name here, and "hol_ndes" and
            // "h%s" would match "Holandês". A listed row therefore means that the text was not
            // escaped.
            tela->edtNomePesq->setText(QLatin1String(curinga));
            Clica(tela->btnFiltrar);
            QVERIFY2(tela->modeloListagem->rowCount() == 0, curinga);
        }
        // Cleared so that the ticked breed is the only filter left.
        tela->edtNomePesq->clear();
        const int gir = [&] {
            for (int i = 0; i < tela->gridRaca->model()->rowCount(); ++i)
                if (Celula(tela->gridRaca, i, "NOME") == QLatin1String("Gir"))
                    return i;
            return -1;
        }();
        ClicaCelula(tela->gridRaca, gir, QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        Clica(tela->btnFiltrar);
        // Gir is part of the stored cross only. Finding it by one of its two breeds shows that a
        // composition need not consist of ticked breeds alone.
        QCOMPARE(tela->modeloListagem->rowCount(), 1);
        QCOMPARE(Celula(tela->gridListagem, 0, "NOME"), QStringLiteral("1/2 ANG, GIR"));
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // From the composition combo of the animal register: the "+" opens the register,
    // and the new composition comes back into the combo, chosen.
    void popup()
    {
        // The "+" opens the register by its class name, so the classes have to be registered
        // first.
        RegistraCadastros();
        ServicoMensagensRoteirizado mensagens;
        TelaComInclusao animal(C(), QStringLiteral("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY NOME"),
                               QStringLiteral("CDCOMPOSICAORACIAL"), QStringLiteral("NOME"),
                               QStringLiteral("TfrmComposicaoRacial"));
        const int antes = animal.combo->ComboEditavel->count();
        animal.Inclui([](QDialog* tela) {
            auto* popup = qobject_cast<TfrmComposicaoRacial*>(tela);
            QVERIFY(popup);
            // Opened from the "+", the register is already on a new record. Digita() would press
            // the include button again, so the rows are typed here directly.
            QCOMPARE(popup->tabControl->currentWidget(), popup->tabCadastro);
            for (const auto& [raca, percentual] : Racas{{"Nelore", "75"}, {"Angus", "25"}}) {
                Clica(popup->btnIncluirDetalhe);
                const int linha = popup->cdsItem->PosicaoAtual();
                DigitaCelula(popup->gridDetalhe, linha, "PERCENTUAL", percentual);
                EscolheNaColuna(popup->gridDetalhe, linha, "RACA", raca);
            }
            Clica(popup->btnGravar);
        });
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(animal.TextoEscolhido(), QStringLiteral("3/4 NEL, 1/4 ANG"));
        QCOMPARE(animal.combo->ComboEditavel->count(), antes + 1);
        // The key held by the combo is looked up in the database, which shows that the chosen item
        // is the stored composition and not just a matching text.
        const int chave = animal.ChaveEscolhida().toInt();
        QCOMPARE(Valor(C(), QStringLiteral("SELECT NOME FROM COMPOSICAORACIAL WHERE CDCOMPOSICAORACIAL = :C"),
                       {{QStringLiteral("C"), chave}})
                     .toString(),
                 QStringLiteral("3/4 NEL, 1/4 ANG"));
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM COMPOSICAORACIALPERCENTUAL WHERE CDCOMPOSICAORACIAL = :C"),
                       {{QStringLiteral("C"), chave}}),
                 2);
    }

    // Saves pictures of the list and of an opened record, first adding a composition so that there
    // are three breeds to show.
    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        ServicoMensagensRoteirizado mensagens;
        Mostra();
        Digita(tela.get(), Racas{{"Nelore", "50"}, {"Angus", "25"}, {"Gir", "25"}});
        Clica(tela->btnGravar);
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        Clica(tela->btnFiltrar);
        QVERIFY(tela->grab().save(PastaRetratos() + "/composicao_lista.png"));
        // The last row is taken to be the composition just saved. The three breed rows checked
        // next confirm it, as the stored cross has two.
        ClicaCelula(tela->gridListagem, tela->modeloListagem->rowCount() - 1, "NOME", true);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 3);
        QVERIFY(tela->grab().save(PastaRetratos() + "/composicao_registro.png"));
        // Clears the application-wide style so that it ends with this test.
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(tst_TfrmComposicaoRacial)
#include "tst_TfrmComposicaoRacial.moc"
