// Saving a batch and its phase: one transaction for the batch, the phase, the carried-over
// cows and the blank rows; the quantity questions; the season suffix of a new batch's name
// and the duplicate-name check on the name as stored.

#include "batches/regras/gravacao/GravacaoLote.h"
#include "core/db/TransacaoGuard.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Excecoes.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QTest>


// The tests share one database, emptied by init() before each of them. NovoLote() prepares the two
// data sets and a test then hands them to GravaLote with a TEstadoGravacaoLote, which carries what
// one save has to tell the next. That is why a test that saves twice keeps the same state object.
class tst_GravacaoLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The season NovoLote() puts in the batch. It has to be set before that call; init() does so,
    // and tamanhoDoNome() replaces it with a season of its own.
    int m_estacao = 0;
    // Both data sets are built on a pointer to the connection of m_banco, so they have to be
    // released before it.
    std::unique_ptr<TQueryDataSet> m_lote, m_fase;

    // Usable only between initTestCase() and cleanupTestCase(), while m_banco exists.
    Conexao& C() { return m_banco->C(); }

    // The editor's two data sets for a new batch with its first phase.
    void NovoLote(const QString& nome, int quantidade = 0)
    {
        // The query is opened on key 0 and the new row is then added to the data set, so the tests
        // work on that row alone.
        m_lote = std::make_unique<TQueryDataSet>(&C(), QStringLiteral("SELECT * FROM LOTE WHERE CDLOTE = :CDLOTE"));
        m_lote->DefineParametro(QStringLiteral("CDLOTE"), 0);
        m_lote->Abre();
        m_lote->Adiciona();
        m_lote->CampoPorNome(QStringLiteral("NOME")).DefineValor(nome);
        m_lote->CampoPorNome(QStringLiteral("CDESTACAO")).DefineValor(m_estacao);
        m_lote->CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(1);
        // Posting ends the edit of the row but writes nothing to the database. The row stays a
        // pending change until GravaLote stores it.
        m_lote->Posta();
        m_fase = std::make_unique<TQueryDataSet>(&C(),
                                                 QStringLiteral("SELECT * FROM LOTEITEM WHERE CDLOTEITEM = :CDLOTEITEM"));
        m_fase->DefineParametro(QStringLiteral("CDLOTEITEM"), 0);
        m_fase->Abre();
        m_fase->Adiciona();
        // The other dates are derived from the IATF of 10/10/2024: implant on 30/09 and removal on
        // 08/10.
        const QDate iatf(2024, 10, 10);
        // The phase's own key and its link to the batch are not given here. GravaLote has to
        // supply them, and the joins on CDLOTE in the tests depend on that.
        const QVariantMap valores{{QStringLiteral("ORDEM"), 1},
                                  {QStringLiteral("QTDEANIMAIS"), quantidade},
                                  {QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                  {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")},
                                  {QStringLiteral("CDTIPOANIMAL"), 1},
                                  {QStringLiteral("CDSITUACAOANIMAL"), 1},
                                  {QStringLiteral("DTIMPLANTE"), iatf.addDays(-10)},
                                  {QStringLiteral("CDPRODUTOIMPLANTE"), 1},
                                  {QStringLiteral("DTRETIRADA"), iatf.addDays(-2)},
                                  {QStringLiteral("DTIATF"), iatf},
                                  {QStringLiteral("SUPLEMENTOVITAMINICO"), 0},
                                  {QStringLiteral("SUPLEMENTOP4"), 0}};
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            m_fase->CampoPorNome(it.key()).DefineValor(it.value());
        m_fase->Posta();
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // GEN_ID moves a generator on by the given step as it reads it, and RDB$DATABASE has a
        // single row, so each one moves once. Later keys are drawn from above that jump. A
        // generator is not set back when a transaction rolls back.
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL"})
            C().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
    }
    void cleanupTestCase()
    {
        // The data sets go first because they refer to the database's connection.
        m_lote.reset();
        m_fase.reset();
        m_banco.reset();
    }
    void init()
    {
        // The rows are cleared first, so the season created next is there for the test. Its name
        // is the suffix expected on new batches.
        m_banco->Limpa();
        m_estacao = m_banco->Estacao(QStringLiteral("2024/2025"));
    }

    // A new batch saved twice in one opening: stored once with a single season suffix, and
    // its key kept for the editor.
    void novoLoteComSufixoUmaVez()
    {
        ServicoMensagensRoteirizado mensagens;
        NovoLote(QStringLiteral("Novilhas"));
        // One state object serves both saves. A fresh one for the second save would lose the key
        // and the note that the name already has its suffix.
        TEstadoGravacaoLote estado;
        estado.NovoLote = true;
        QVERIFY(GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false).Gravado);
        // Only the phase changes before the second save, so a second suffix on the name could come
        // only from the save itself. The 12 animals have no cow rows behind them, yet no question
        // is asked, because both last arguments are false.
        m_fase->Edita();
        m_fase->CampoPorNome(QStringLiteral("QTDEANIMAIS")).DefineValor(12);
        m_fase->Posta();
        QVERIFY(GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false).Gravado);
        // The join would give a second row if the batch or the phase were stored twice. Comparing
        // CDLOTE with CdLoteInclusao ties the kept key to the stored row.
        QCOMPARE(Um(C(), QStringLiteral("SELECT L.CDLOTE, L.NOME, LI.ORDEM, LI.QTDEANIMAIS FROM LOTE L JOIN LOTEITEM LI "
                                        "ON LI.CDLOTE = L.CDLOTE")),
                 QStringLiteral("%1|Novilhas-2024/2025|1|12").arg(estado.CdLoteInclusao));
        QVERIFY(estado.NomeAtualizado);
        QVERIFY(mensagens.Textos().isEmpty());
    }

    // Saved inside the caller's transaction (a cell save of the grid): the data sets and
    // the state move on only when that transaction commits; rolled back, the next save
    // writes the new batch again, with the season added once.
    void dentroDaTransacaoDoChamador_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("confirmada") << true;
        QTest::newRow("desfeita") << false;
    }
    void dentroDaTransacaoDoChamador()
    {
        QFETCH(bool, confirma);
        ServicoMensagensRoteirizado mensagens;
        NovoLote(QStringLiteral("Vacas"));
        TEstadoGravacaoLote estado;
        estado.NovoLote = true;
        {
            // The guard rolls back when it leaves the block unless Confirma() was called. The
            // inner braces therefore decide when the transaction ends, and the checks after them
            // see its outcome.
            TransacaoGuard externa(C());
            QVERIFY(GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false).Gravado);
            // The rows are written at this point, but they can still be undone. The data sets stay
            // pending, the name is not marked as updated and no key is handed out, or a rollback
            // would leave the editor pointing at a batch that does not exist.
            QVERIFY(estado.AguardandoConfirmacao);
            QVERIFY(m_lote->AlteracoesPendentes() && m_fase->AlteracoesPendentes());
            QVERIFY(!estado.NomeAtualizado);
            QCOMPARE(estado.CdLoteInclusao, 0);
            // Asked again before the end: nothing written twice.
            QVERIFY(GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false).Gravado);
            // Read on the same connection, so the count sees the row that is not yet committed. A
            // second insert by the repeated call would make it 2.
            QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE")), QStringLiteral("1"));
            if (confirma)
                externa.Confirma();
        }
        // The wait is over after either outcome. If it stayed set after a rollback, the next save
        // would take the batch as already written.
        QVERIFY(!estado.AguardandoConfirmacao);
        QCOMPARE(m_lote->AlteracoesPendentes(), !confirma);
        QCOMPARE(m_fase->AlteracoesPendentes(), !confirma);
        QCOMPARE(estado.NomeAtualizado, confirma);
        // After a rollback the data set has the name as typed. The next save can then add the
        // season afresh and not end up with "Vacas-2024/2025-2024/2025".
        QCOMPARE(m_lote->CampoPorNome(QStringLiteral("NOME")).Texto(),
                 confirma ? QStringLiteral("Vacas-2024/2025") : QStringLiteral("Vacas"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE")), confirma ? QStringLiteral("1") : QStringLiteral("0"));
        // Only the undone case needs another save. Both cases then have to end with the same
        // stored batch, which the last checks compare.
        if (!confirma)
            QVERIFY(GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false).Gravado);
        QCOMPARE(Um(C(), QStringLiteral("SELECT L.NOME, LI.ORDEM FROM LOTE L JOIN LOTEITEM LI ON LI.CDLOTE = L.CDLOTE")),
                 QStringLiteral("Vacas-2024/2025|1"));
        QVERIFY(estado.CdLoteInclusao > 0);
    }

    // Up to 90 characters the season is added; past that the name is kept; a suffixed name
    // that does not fit the column is refused before anything is written.
    void tamanhoDoNome_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("estacao");
        QTest::addColumn<QString>("esperado");  // "" refused
        // Nine characters, so with the hyphen the suffix takes ten: a name of 90 grows to 100,
        // which still fits.
        const QString e9 = QStringLiteral("2024/2025");
        QTest::newRow("90 + suffix fits") << 90 << e9 << QString(QString(90, u'x') + u'-' + e9);
        // One character past the limit: the name is stored as typed, without the season and
        // without an error.
        QTest::newRow("91 not suffixed") << 91 << e9 << QString(91, u'x');
        // The season has 22 characters here, so the full name would be 90 + 1 + 22 = 113. It is
        // refused and not cut, since a shortened name would no longer show its season.
        QTest::newRow("90 + long season refused") << 90 << QStringLiteral("Estação das águas 2024") << QString();
    }
    void tamanhoDoNome()
    {
        QFETCH(int, tamanho);
        QFETCH(QString, estacao);
        QFETCH(QString, esperado);
        ServicoMensagensRoteirizado mensagens;
        // Has to come before NovoLote(), which copies m_estacao into the batch.
        m_estacao = m_banco->Estacao(estacao);
        NovoLote(QString(tamanho, u'x'));
        TEstadoGravacaoLote estado;
        estado.NovoLote = true;
        if (esperado.isEmpty()) {
            // The error is one meant for the user and is raised before any insert, so the batch
            // table is still empty.
            QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false));
            QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE")), QStringLiteral("0"));
            return;
        }
        GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false);
        QCOMPARE(Um(C(), QStringLiteral("SELECT NOME FROM LOTE")), esperado);
    }

    // The duplicate check compares as the column does (case and accents), within the
    // season, on the name as given; text outside Latin-1 matches nothing.
    void nomeRepetido_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("mesmaEstacao");
        QTest::addColumn<bool>("existe");
        QTest::newRow("same") << QStringLiteral("Lote Ágil-2024/2025") << true << true;
        // Three differences at once: blanks around the name, lower case and a missing accent. None
        // of them makes it a different name.
        QTest::newRow("case and accents") << QStringLiteral("  lote agil-2024/2025 ") << true << true;
        QTest::newRow("other season") << QStringLiteral("Lote Ágil-2024/2025") << false << false;
        // The check adds no season of its own, so a caller has to pass the name in the form in
        // which it will be stored.
        QTest::newRow("without suffix") << QStringLiteral("Lote Ágil") << true << false;
        // The last character has no Latin-1 form. The answer has to be a plain "no match" and not
        // a conversion error from the database.
        QTest::newRow("outside Latin-1") << QStringLiteral("Lote Ágil \u4E00") << true << false;
        // The quote has to reach the comparison as part of the name; taken as the end of a SQL
        // text it would raise an error and not return false.
        QTest::newRow("quote") << QStringLiteral("O'Lote") << true << false;
    }
    void nomeRepetido()
    {
        QFETCH(QString, nome);
        QFETCH(bool, mesmaEstacao);
        QFETCH(bool, existe);
        // The second season has no batches, so the same name asked there must be free.
        const int outra = m_banco->Estacao(QStringLiteral("2025/2026"));
        m_banco->Lote(m_estacao, QStringLiteral("Lote Ágil-2024/2025"));
        QCOMPARE(GravacaoLote::ExisteLoteMesmoNome(C(), mesmaEstacao ? m_estacao : outra, 0, nome), existe);
    }

    // The quantity questions of "Gravar": declined saves nothing; accepted lowers the
    // reference to the cows found; a reference below the cows is raised with a notice.
    void quantidade_data()
    {
        QTest::addColumn<int>("referencia");
        QTest::addColumn<int>("vacas");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("gravada");  // "<none>": nothing saved
        QTest::newRow("no cows, No") << 10 << 0 << int(TBotaoMensagem::Nao) << QStringLiteral("MSG111") << QStringLiteral("<none>");
        QTest::newRow("no cows, Yes") << 10 << 0 << int(TBotaoMensagem::Sim) << QStringLiteral("MSG111") << QStringLiteral("10");
        QTest::newRow("30 for 25, Yes") << 30 << 25 << int(TBotaoMensagem::Sim) << QStringLiteral("MSG109") << QStringLiteral("25");
        // Declining this question still saves, unlike "No" to MSG111: the reference simply stays
        // at 30 although 25 cows were found.
        QTest::newRow("30 for 25, No") << 30 << 25 << int(TBotaoMensagem::Nao) << QStringLiteral("MSG109") << QStringLiteral("30");
        // A reference below the cows leaves no choice: 20 becomes 25 and the message only tells
        // the user so.
        QTest::newRow("20 for 25") << 20 << 25 << int(TBotaoMensagem::Ok) << QStringLiteral("MSG110") << QStringLiteral("25");
        QTest::newRow("25 for 25") << 25 << 25 << int(TBotaoMensagem::Ok) << QString() << QStringLiteral("25");
    }
    void quantidade()
    {
        QFETCH(int, referencia);
        QFETCH(int, vacas);
        QFETCH(int, resposta);
        QFETCH(QString, mensagem);
        QFETCH(QString, gravada);
        ServicoMensagensRoteirizado mensagens;
        // The answer is set before the first save. The preparing save below asks nothing, so the
        // answer is still there for the one under test.
        mensagens.RespondeMensagem(TBotaoMensagem(resposta));
        NovoLote(QStringLiteral("Q"), referencia);
        TEstadoGravacaoLote estado;
        // With no cows this part is skipped, and the save under test is the first one the phase
        // gets.
        if (vacas > 0) {
            // The phase is stored already with its cows (an existing phase reopened).
            GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, false, false);
            // The phase's key can be read from the data set only after the save, which is why the
            // cows are added afterwards.
            const int fase = m_fase->CampoPorNome(QStringLiteral("CDLOTEITEM")).ComoInteiro();
            for (int i = 0; i < vacas; ++i)
                m_banco->Linha(fase, m_banco->Animal(QStringLiteral("V%1").arg(i)));
            m_banco->Linha(fase, 0);  // a blank row is no cow
            m_fase->Edita();
            m_fase->CampoPorNome(QStringLiteral("QTDEANIMAIS")).DefineValor(referencia + 0);
            m_fase->Posta();
        }
        // Here both last arguments are true and the quantity questions are asked; the preparing
        // save above passed false for both.
        const bool gravou = GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, true, true).Gravado;
        QCOMPARE(gravou, gravada != QStringLiteral("<none>"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT QTDEANIMAIS FROM LOTEITEM")), gravada);
        // The joined text is empty when nothing was asked, and a second message would show up as a
        // bar and another code. The comparison therefore covers the number of messages as well.
        QCOMPARE(mensagens.Textos().join(u'|'), mensagem);
    }

    // The next phase: carried-over cows (empty in the previous phase) and blank rows are
    // stored with the phase; the old rows are flagged; the screen's keys map to the new rows.
    void proximaFaseComReplicacao()
    {
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("R"));
        const int anterior = m_banco->Fase(lote, 1, QDate(2024, 9, 1));
        const int cab = m_banco->Cabecalho(anterior, QDate(2024, 10, 1));
        const int vazia = m_banco->Animal(QStringLiteral("10"));
        const int prenha = m_banco->Animal(QStringLiteral("11"));
        // The values of this old row differ on purpose from those of the new phase and of the
        // diagnosis, so the check on the new row can tell where each value came from.
        const int lVazia = m_banco->Linha(anterior, vazia,
                                          {{QStringLiteral("TIPONASCIMENTO"), QStringLiteral("E")},
                                           {QStringLiteral("CDTIPOANIMAL"), 2},
                                           {QStringLiteral("CICLICIDADE"), QStringLiteral("NI")}});
        const int lPrenha = m_banco->Linha(anterior, prenha);
        // Her cyclicity comes from the diagnosis, not from her old row.
        m_banco->Diagnostico(m_banco->Vinculo(cab, lVazia), QDate(2024, 10, 1), 5,
                             {{QStringLiteral("CICLICIDADE"), QStringLiteral("S")}});
        m_banco->Diagnostico(m_banco->Vinculo(cab, lPrenha), QDate(2024, 10, 1), 1);

        m_lote = std::make_unique<TQueryDataSet>(&C(), QStringLiteral("SELECT * FROM LOTE WHERE CDLOTE = :CDLOTE"));
        m_lote->DefineParametro(QStringLiteral("CDLOTE"), lote);
        m_lote->Abre();
        // The call also replaces m_lote with a new batch. That one is never saved: the next lines
        // load the stored batch again, and only the phase data set is kept.
        NovoLote(QStringLiteral("ignored"));  // builds the phase data set
        m_lote = std::make_unique<TQueryDataSet>(&C(), QStringLiteral("SELECT * FROM LOTE WHERE CDLOTE = :CDLOTE"));
        m_lote->DefineParametro(QStringLiteral("CDLOTE"), lote);
        m_lote->Abre();
        // The added phase is still pending, so this only changes its order from 1 to 2 before the
        // first insert.
        m_fase->Edita();
        m_fase->CampoPorNome(QStringLiteral("ORDEM")).DefineValor(2);
        m_fase->Posta();

        TEstadoGravacaoLote estado;
        estado.BoExisteAnimalDoLoteAnterior = true;
        estado.CdLoteItemAnterior = anterior;
        // Maps the old row's key to the temporary key the screen uses for the carried-over cow.
        // The blank rows have temporary keys too, all negative and so apart from generated ones.
        estado.ListaAnimaisUltimaIATF.insert(lVazia, -1);
        estado.ListaLoteAnimaisEmBranco = {-2, -3};

        // A failure at the last step (a blank row refused) leaves nothing stored.
        C().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE_BRANCO 'blank row refused'"));
        // The trigger refuses only rows without an animal, so the phase and the carried-over cow
        // can be written before the save fails. That makes the test cover the undoing of work
        // already done.
        C().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_TESTE_BRANCO FOR LOTEANIMAL BEFORE INSERT AS BEGIN "
                                         "IF (NEW.CDANIMAL IS NULL) THEN EXCEPTION E_TESTE_BRANCO; END"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, true, false));
        // What is left is what was there before: the previous phase, its two cow rows, and neither
        // of them flagged as carried over.
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEITEM")), QStringLiteral("1"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL")), QStringLiteral("2"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT SUM(REPLICADOPARAPROXIMAIATF) FROM LOTEANIMAL")), QStringLiteral("0"));
        // The state has to survive the failure as well. If the flag or the list of blank rows were
        // cleared, the next save would store the phase without its cows.
        QVERIFY(estado.BoExisteAnimalDoLoteAnterior);
        QCOMPARE(estado.ListaLoteAnimaisEmBranco.size(), 2);
        QVERIFY(m_fase->AlteracoesPendentes());
        // The trigger uses the exception, so it is dropped first. Both have to be gone before the
        // next save, or the blank rows would be refused again.
        C().ExecutaDireto(QStringLiteral("DROP TRIGGER T_TESTE_BRANCO"));
        C().ExecutaDireto(QStringLiteral("DROP EXCEPTION E_TESTE_BRANCO"));

        // Saved again: everything at once.
        const TResultadoGravacaoLote r = GravacaoLote::GravaLote(C(), *m_lote, *m_fase, estado, true, false);
        QVERIFY(r.Gravado);
        const int fase = m_fase->CampoPorNome(QStringLiteral("CDLOTEITEM")).ComoInteiro();
        // Rows are parted by semicolons and the cow comes first, as NULLS LAST puts the blank rows
        // behind her. "I" is the new phase's value and not her old "E", 2 is from her old row and
        // not the phase's 1, and "S" is from the diagnosis.
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL, TIPONASCIMENTO, CDTIPOANIMAL, CICLICIDADE FROM LOTEANIMAL "
                                        "WHERE CDLOTEITEM = %1 ORDER BY CDANIMAL NULLS LAST").arg(fase)),
                 QStringLiteral("%1|I|2|S;null|null|null|null;null|null|null|null").arg(vazia));
        // Only the row that was carried over is flagged; the other cow's row keeps 0.
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDLOTEANIMAL, REPLICADOPARAPROXIMAIATF FROM LOTEANIMAL WHERE CDLOTEITEM = "
                                        "%1 ORDER BY 1").arg(anterior)),
                 QStringLiteral("%1|1;%2|0").arg(lVazia).arg(lPrenha));
        // One carried-over cow and two blank rows make three keys. Looking up -1 has to lead to
        // the new row of that cow, which is how the screen finds it after the save.
        QCOMPARE(r.ChavesGravadas.size(), 3);
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1")
                             .arg(r.ChavesGravadas.value(-1))),
                 QString::number(vazia));
        // Cleared once everything is stored, so that another save in the same opening does not add
        // the cow and the blank rows a second time.
        QVERIFY(!estado.BoExisteAnimalDoLoteAnterior);
        QVERIFY(estado.ListaLoteAnimaisEmBranco.isEmpty());
        // Flagged rows are not offered again.
        QCOMPARE(Um(C(), GravacaoLote::ComandoAnimaisUltimaIATF().replace(QStringLiteral(":ULTIMOLOTEITEM"),
                                                                          QString::number(anterior))),
                 QStringLiteral("<none>"));
    }
};

QTEST_GUILESS_MAIN(tst_GravacaoLote)
#include "tst_GravacaoLote.moc"
