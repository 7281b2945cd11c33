/*
 * Runs farm backup and restore end to end on an installation built anew for each test, with farm 1
 * open and 40 people in it. Most checks follow one pattern: back up, change the open database,
 * restore or let the attempt be refused, then look at which database is open, how many rows it
 * holds and which files remain. The row count tells the states apart, 40 for the backed-up data
 * and 20 after a later deletion. Tests that interrupt a run close every connection, let a child
 * process work on the same folder, and then repeat the program's start through ProximoInicio().
 * The helpers and the tests share the globals ConexaoFazenda and ListaFazendas, which have to be
 * loaded again after FechaTudo().
 */
#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/db/Excecoes.h"
#include "core/inicio/Diretorios.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <zip.h>

#include <csignal>
#include <unistd.h>

// Backup and restore of farm databases: the round trip, and every archive or run that must
// be refused without touching the farm.
class tst_BackupFazenda : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalacaoTeste> m_inst;
    // Collects the messages shown during a test, so that their number can be checked through
    // Textos().
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;

    // Serves as the marker of whose data is in the file: 40 as init() leaves it, 20 once a test
    // deletes the codes above 20.
    static int Pessoas(Conexao& c) { return ConsultaValor(c, "PESSOA", "COUNT(*)").toInt(); }
    // Person 1 comes from CriaFazenda(), with the name passed to it: "José" for farm 1. The rows
    // init() inserts start at 2.
    static QString NomeDono(Conexao& c) { return ConsultaValor(c, "PESSOA", "NOME", "CDPESSOA = 1").toString(); }
    static QString Arquivo(int codigo) { return LocalizaArquivoFazenda(codigo); }

    // Writes a zip with the given entries (name, bytes); `truncado` cuts the file short.
    static void EscreveZip(const QString& caminho, const QList<QPair<QString, QByteArray>>& entradas)
    {
        // ZIP_CREATE opens an archive that already exists and would add to its entries, so an old
        // file has to go first.
        QFile::remove(caminho);
        int erro = 0;
        zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE, &erro);
        QVERIFY(z);
        // zip_source_buffer() is told not to take ownership (last argument 0), and libzip reads
        // the buffers only in zip_close(). This list keeps the bytes alive until then. When it
        // grows, the QByteArray objects move but their heap data stays put, so the pointers
        // already handed out remain valid.
        QList<QByteArray> guarda;
        for (const auto& [nome, bytes] : entradas) {
            guarda << bytes;
            zip_source_t* s = zip_source_buffer(z, guarda.last().constData(), guarda.last().size(), 0);
            QVERIFY(zip_file_add(z, nome.toUtf8().constData(), s, 0) >= 0);
        }
        if (entradas.isEmpty()) {
            // libzip writes nothing for an empty archive: an empty zip is its end record alone.
            zip_discard(z);
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Four bytes of signature and 18 zero bytes make the 22-byte end record: zero entries,
            // zero sizes and no comment.
            f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
            return;
        }
        // The entries are compressed and written here, not in zip_file_add(), so a write error
        // shows up at this point and guarda must still be in scope.
        QVERIFY(zip_close(z) == 0);
    }

    // Every connection of this process closed: a child process (or the next start) has the
    // files to itself.
    void FechaTudo()
    {
        // The list goes first and the global pointer is cleared along with the connections. Until
        // CarregaFazendas() runs again, a test must not dereference ConexaoFazenda or
        // ListaFazendas.
        DescartaListaFazendas();
        ConexaoFazenda = nullptr;
        m_inst->dtm->SQLConnection.Fecha();
        m_inst->dtm->SQLConnectionTouros.Fecha();
        m_inst->dtm->SQLConnectionGeral.Fecha();
    }
    // What the next start does with the folder: its leftovers dealt with, the general
    // database and the farms opened.
    void ProximoInicio()
    {
        // The order matters: the folder is put in order while no connection of this process holds
        // a file, and the farms are loaded last, when each database is back under its own name.
        FechaTudo();
        PreparaPastaDados();
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        CarregaFazendas(false);
    }
    QStringList ArquivosDados() const
    {
        // Sorted names of the files directly in the data folder, subfolders left out, so that two
        // snapshots can be compared as whole lists.
        return QDir(m_inst->pasta.Caminho()).entryList(QDir::Files, QDir::Name);
    }
    // Starts the child on this test's data folder and returns without waiting. Call FechaTudo()
    // before it, and keep the pointer until the process has ended, since destroying a QProcess
    // kills a process that is still running.
    std::unique_ptr<QProcess> IniciaFilho(const QStringList& argumentos) const
    {
        auto filho = std::make_unique<QProcess>();
        // The child's error output goes straight to the test's own, so a failure inside it can be
        // read in the log.
        filho->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho->start(QStringLiteral(BACKUP_FILHO_EXECUTAVEL),
                     QStringList{RetornaDiretorioPrograma(), m_inst->pasta.Caminho()} + argumentos);
        return filho;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before and cleanup() after every test function and every data row,
        // so rows deleted or files renamed by one case do not reach the next.
        m_inst = std::make_unique<InstalacaoTeste>();
        m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
        m_inst->Prepara(1);
        m_inst->CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        m_inst->CriaFazenda(2, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        ConexaoGeral = &m_inst->dtm->SQLConnectionGeral;
        CarregaFazendas(false);
        // The inserts below dereference the pointer, so a failed load has to stop the test here.
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        // Codes 2 to 40 add 39 people to the one created with the farm, which gives the 40 that
        // the tests expect.
        for (int i = 2; i <= 40; ++i)
            ExecutaSQL(*ConexaoFazenda, "INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (:C, :N, 1)",
                       {{"C", i}, {"N", QStringLiteral("Pessoa %1").arg(i)}});
    }
    void cleanup()
    {
        // Released in the reverse order of their creation, the installation last.
        m_mensagens.reset();
        m_inst.reset();
    }

    void nomesDosArquivos()
    {
        QTemporaryDir pasta;
        // The name carries day, month, two-digit year, hour and minute: 3 March 2024 14:30:59
        // becomes 0303241430, and the seconds are dropped.
        const QDateTime momento(QDate(2024, 3, 3), QTime(14, 30, 59));
        QCOMPARE(NomeArquivoBackup(7, momento, pasta.path()), QStringLiteral("BOVITRAK_7_0303241430"));
        // An empty file is enough to take the name, so the next request for the same minute has to
        // answer with the suffix _2.
        QFile(pasta.filePath("BOVITRAK_7_0303241430.zip")).open(QIODevice::WriteOnly);
        QCOMPARE(NomeArquivoBackup(7, momento, pasta.path()), QStringLiteral("BOVITRAK_7_0303241430_2"));
        int codigo = 0;
        QDateTime data;
        QVERIFY(LeNomeArquivoBackup("BOVITRAK_7_0303241430_2.zip", codigo, data));
        QCOMPARE(codigo, 7);
        // Reading the name back gives 14:30:00 instead of 14:30:59, and the suffix _2 does not
        // disturb the date.
        QCOMPARE(data, QDateTime(QDate(2024, 3, 3), QTime(14, 30)));
        QVERIFY(!LeNomeArquivoBackup("BOVITRAK_x_abc.zip", codigo, data));
        // Read as day and month, 1332 is day 13 of month 32, so a name with the right shape but an
        // impossible date is rejected too.
        QVERIFY(!LeNomeArquivoBackup("BOVITRAK_7_1332241430.zip", codigo, data));

        // With the 14:30 file created above there are four files in the folder, but the one whose
        // name cannot be parsed must not be listed, which leaves three.
        for (const char* nome : {"BOVITRAK_7_0302241000.zip", "BOVITRAK_8_0101241200.zip", "BOVITRAK_x_abc.zip"})
            QFile(pasta.filePath(nome)).open(QIODevice::WriteOnly);
        // 7 at 03/03 14:30 and at 02/03 10:00, and 8.
        QCOMPARE(ListaArquivosBackup(pasta.path(), false).size(), 3);
        const QList<TBackup> atuais = ListaArquivosBackup(pasta.path(), true);
        QCOMPARE(atuais.size(), 2);
    }

    void progressoChegaAoFim()
    {
        ProgressoServico barra;
        QList<int> vistos;
        barra.mostra = [&](int v, int) { vistos << v; };
        const QString nome = NomeNovoBackup(1);
        RealizaBackupFazenda(1, nome, {}, &barra);
        QCOMPARE(barra.maximo, 18);
        QCOMPARE(barra.valor, 18);
        QVERIFY(vistos.size() > 5);
        // Repeated values are accepted, but a step backwards would break the order. With the two
        // checks on 18 above, the bar has to climb to its maximum and stop exactly there.
        QVERIFY(std::is_sorted(vistos.begin(), vistos.end()));
    }

    void backupERestauracaoTrazemOsDadosDeVolta()
    {
        const QString nome = NomeNovoBackup(1);
        const QString zip = RealizaBackupFazenda(1, nome, {}, nullptr);
        QVERIFY(QFile::exists(zip));
        // The uncompressed backup is a work file, so it has to be gone once the archive exists.
        QVERIFY(!QFile::exists(PastaBackupTemp() + "/" + nome + ".fbk"));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
        // The archive holds the one entry, compressed.
        {
            zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
            QVERIFY(z);
            QCOMPARE(zip_get_num_entries(z, 0), zip_int64_t(1));
            QCOMPARE(QString::fromUtf8(zip_get_name(z, 0, 0)), nome + ".fbk");
            zip_stat_t st;
            zip_stat_index(z, 0, 0, &st);
            QCOMPARE(int(st.comp_method), ZIP_CM_DEFLATE);
            // Closes the archive without writing anything back to it.
            zip_discard(z);
        }
        // A second backup within the same minute gets another name.
        const QString segundo = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
        // The second name was asked for when the first archive already existed. If the clock
        // passes to the next minute in between, the names differ anyway, so the check does not
        // depend on timing.
        QVERIFY(segundo != zip);
        QVERIFY(QFile::exists(zip) && QFile::exists(segundo));

        // Changes the farm in two ways after the backup, rows removed and a value altered. The
        // restore must undo both: the count goes from 20 back to 40 and the owner from "Outro"
        // back to "José".
        ExecutaSQL(*ConexaoFazenda, "DELETE FROM PESSOA WHERE CDPESSOA > 20");
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Outro' WHERE CDPESSOA = 1");
        QCOMPARE(Pessoas(*ConexaoFazenda), 20);

        ProgressoServico barra;
        RealizaRestoreFazenda(zip, &barra);
        QCOMPARE(barra.valor, 11);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        // The restored database takes the farm's usual path and is the one open afterwards, so
        // callers go on using ConexaoFazenda without reopening it.
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QCOMPARE(NomeDono(*ConexaoFazenda), QStringLiteral("José"));
        // These are the names a farm's database can carry while it is being replaced. One of them
        // left behind would be treated as the trace of an interrupted run at the next start.
        QVERIFY(!QFile::exists(Arquivo(1) + "x"));
        QVERIFY(!QFile::exists(Arquivo(1) + ".anterior") && !QFile::exists(Arquivo(1) + ".restaurando"));
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 1);
    }

    void restauraFazendaSemArquivoAinda()
    {
        const QString zip = RealizaBackupFazenda(2, NomeNovoBackup(2), {}, nullptr);
        // Farm 2 is not the open one, so its file can be removed without closing a connection
        // first.
        QVERIFY(QFile::remove(Arquivo(2)));
        RealizaRestoreFazenda(zip, nullptr);
        QVERIFY(QFile::exists(Arquivo(2)));
        QVERIFY(ListaFazendas->GetFazenda(2));
        // Restoring a farm other than the open one must leave the open one as it was: farm 1 stays
        // connected.
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
    }

    void arquivoComNomeDeOutraFazendaEhRecusado()
    {
        const QString nome = NomeNovoBackup(1);
        const QString zip = RealizaBackupFazenda(1, nome, {}, nullptr);
        // The same backup, named as if it were farm 2's.
        const QString falso = PastaBackup() + "/BOVITRAK_2_0101240000.zip";
        {
            QFile f(PastaBackupTemp() + "/x.fbk");
            // The content is a genuine backup of farm 1 and both the archive and its entry are
            // named for farm 2, so the name and the layout raise no objection and the refusal has
            // to come from the data.
            ExtraiBackup(zip, nome + ".fbk", f.fileName());
            EscreveZip(falso, {{"BOVITRAK_2_0101240000.fbk", [&] { f.open(QIODevice::ReadOnly); return f.readAll(); }()}});
            f.remove();
        }
        // Taken as bytes and not as a row count, so that any write to farm 2's file would show.
        const QByteArray antes = [] { QFile f(Arquivo(2)); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        try {
            RealizaRestoreFazenda(falso, nullptr);
            QFAIL("restored a mislabeled archive");
        } catch (const ErroParaUsuario& e) {
            // Either the message code or the mention of farm 1 is accepted, so the check holds
            // whether or not the message text is resolved.
            QVERIFY2(e.Mensagem().contains("MSG906") || e.Mensagem().contains("fazenda 1"), qPrintable(e.Mensagem()));
        }
        QFile depois(Arquivo(2));
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QVERIFY(depois.readAll() == antes);
        QVERIFY(!QFile::exists(Arquivo(2) + "x"));
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
    }

    void arquivosInvalidosSaoRecusados_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("caminho ../") << "pai";
        QTest::newRow("caminho absoluto") << "absoluto";
        QTest::newRow("duas entradas") << "duas";
        QTest::newRow("nenhuma entrada") << "nenhuma";
        QTest::newRow("outro nome") << "outro";
        QTest::newRow("zip truncado") << "truncado";
        QTest::newRow("fbk sem sentido") << "lixo";
    }
    void arquivosInvalidosSaoRecusados()
    {
        QFETCH(QString, tipo);
        const QString base = "BOVITRAK_1_0101240000";
        const QString zip = QDir(PastaBackup()).filePath(base + ".zip");
        QDir().mkpath(PastaBackupTemp());
        // 4096 bytes of 'z' are no database backup, so each row that uses them must fail even if
        // the layout of its archive were accepted.
        const QByteArray lixo(4096, 'z');
        if (tipo == "pai")
            EscreveZip(zip, {{"../" + base + ".fbk", lixo}});
        else if (tipo == "absoluto")
            EscreveZip(zip, {{"/tmp/" + base + ".fbk", lixo}});
        else if (tipo == "duas")
            EscreveZip(zip, {{base + ".fbk", lixo}, {"outro.txt", lixo}});
        else if (tipo == "nenhuma")
            EscreveZip(zip, {});
        else if (tipo == "outro")
            EscreveZip(zip, {{"BOVITRAK_1.fbk", lixo}});
        else if (tipo == "lixo")
            EscreveZip(zip, {{base + ".fbk", lixo}});
        else if (tipo == "truncado") {
            // Half of a real archive: a zip keeps its central directory at the end, so the cut
            // removes the index while the beginning still looks right.
            const QString bom = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
            QFile f(bom);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QFile t(zip);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(bytes.left(bytes.size() / 2));
        }
        // Done after any backup made above, so a restore that went through would replace "Atual"
        // with "José" and be noticed.
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Atual' WHERE CDPESSOA = 1");
        // Catches the common base class, because the rows are refused at different points and need
        // not throw the same derived type.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RealizaRestoreFazenda(zip, nullptr));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(NomeDono(*ConexaoFazenda), QStringLiteral("Atual"));
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QVERIFY(!QFile::exists(QDir(PastaBackup()).filePath("../" + base + ".fbk")));
        QVERIFY(!QFile::exists("/tmp/" + base + ".fbk"));
        QVERIFY(!QFile::exists(Arquivo(1) + "x"));
    }

    void backupDeBancoAusenteFalhaSemArquivo()
    {
        // Farm 5 has no database file.
        const QString nome = NomeNovoBackup(5);
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RealizaBackupFazenda(5, nome, {}, nullptr));
        QVERIFY(!QFile::exists(PastaBackup() + "/" + nome + ".zip"));
        QVERIFY(!QFile::exists(PastaBackupTemp() + "/" + nome + ".fbk"));
        // A failed backup of another farm must leave farm 1 open and its data intact.
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
    }

    // A crash between the steps of a restore's replacement never leaves the farm without its
    // file: the next start finds it whole, as it was before the restore until the restored
    // database took its name, restored from then on, and nothing else left behind.
    void substituicaoInterrompidaSeResolveNoInicio_data()
    {
        // The step is passed to the child, which dies there. The backup holds 40 people and the
        // farm is cut to 20 afterwards, so 20 means the old database survived and 40 that the
        // restored one had already taken its name.
        QTest::addColumn<QString>("etapa");
        QTest::addColumn<int>("pessoas");
        QTest::newRow("banco restaurado conferido") << "restaurado" << 20;
        QTest::newRow("cópia da fazenda guardada") << "copiado" << 20;
        QTest::newRow("restaurado no lugar da fazenda") << "substituido" << 40;
    }
    void substituicaoInterrompidaSeResolveNoInicio()
    {
        QFETCH(QString, etapa);
        QFETCH(int, pessoas);
        const QString zip = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
        ExecutaSQL(*ConexaoFazenda, "DELETE FROM PESSOA WHERE CDPESSOA > 20");
        // The names in the folder before the run; the start after the crash has to bring back
        // exactly this list, with no work file added and no database lost.
        const QStringList antes = ArquivosDados();
        FechaTudo();
        auto filho = IniciaFilho({QStringLiteral("restauracao"), zip, etapa});
        QVERIFY(filho->waitForFinished(120000));
        // A normal exit would mean that the child finished the restore without dying at the
        // requested step, and the checks below would then prove nothing.
        QCOMPARE(filho->exitStatus(), QProcess::CrashExit);

        ProximoInicio();
        QVERIFY(ListaFazendas->GetFazenda(1));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
        QCOMPARE(Pessoas(*ConexaoFazenda), pessoas);
        QCOMPARE(ArquivosDados(), antes);
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
    }

    // What earlier versions left when they crashed between their two renames, the farm only
    // under its name followed by "x": the next start gives the farm its name back.
    void substituicaoAntigaInterrompidaVolta()
    {
        FechaTudo();
        // The rename alone reproduces that state, so no child process is needed.
        QVERIFY(QFile::rename(Arquivo(1), Arquivo(1) + "x"));
        ProximoInicio();
        QVERIFY(QFile::exists(Arquivo(1)));
        QVERIFY(!QFile::exists(Arquivo(1) + "x"));
        QVERIFY(ListaFazendas->GetFazenda(1));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
    }

    // The work files of runs killed at any step are removed at the next start, never a
    // finished archive nor a file that is not the program's.
    void restosDeExecucoesInterrompidasRemovidos()
    {
        FechaTudo();
        QVERIFY(QDir().mkpath(PastaBackupTemp()));
        // Returns false when the file cannot be opened or is written short, so that the loop below
        // can report the path concerned.
        const auto cria = [](const QString& caminho, const QByteArray& conteudo = QByteArray(4096, 'z')) {
            QFile f(caminho);
            return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
        };
        const QString acabado = PastaBackup() + "/BOVITRAK_1_0101240000.zip";
        // The suffix _2 belongs to a finished archive, and files with foreign names stay even
        // inside the temporary folder.
        const QStringList mantidos{acabado, PastaBackup() + "/BOVITRAK_2_0101240000_2.zip", PastaBackup() + "/notas.txt",
                                   PastaBackupTemp() + "/lembrete.txt"};
        // What marks an archive as unfinished is the extra part after ".zip", as in ".zip.Ab12Cd".
        const QStringList removidos{PastaBackup() + "/BOVITRAK_1_0101240000.zip.Ab12Cd",
                                    PastaBackup() + "/BOVITRAK_2_0202240000.zip.x9Y8z7",
                                    PastaBackupTemp() + "/BOVITRAK_1_0101240000.fbk",
                                    PastaBackupTemp() + "/BOVITRAK_1_0101240000.restaurado.fdb",
                                    Arquivo(1) + ".restaurando", Arquivo(1) + ".anterior",
                                    Arquivo(2) + ".anterior", Arquivo(2) + ".anterior.Qw3Er4"};
        for (const QString& caminho : mantidos + removidos)
            QVERIFY2(cria(caminho), qPrintable(caminho));

        ProximoInicio();
        for (const QString& caminho : mantidos)
            QVERIFY2(QFile::exists(caminho), qPrintable(caminho));
        for (const QString& caminho : removidos)
            QVERIFY2(!QFile::exists(caminho), qPrintable(caminho));
        // The ".anterior" and ".restaurando" files hold only 'z' bytes. Had one of them been put
        // in place of the existing database, the farm could not open with its 40 people.
        QVERIFY(ListaFazendas->GetFazenda(1) && ListaFazendas->GetFazenda(2));
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
    }

    // A backup or a restore killed while it writes (its backup file, its archive, the
    // restored database): the next start finds only finished archives and the farm whole.
    void mortosNoMeioNaoDeixamRestos_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("sinal"); // the file whose appearance says the run is at work
        QTest::newRow("backup gravando o arquivo do banco") << "backup" << "fbk";
        QTest::newRow("backup compactando") << "backup" << "zip";
        QTest::newRow("restauração gravando o banco") << "restauracao" << "restaurando";
    }
    void mortosNoMeioNaoDeixamRestos()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, sinal);
        // Enough rows for the run to last while it is watched.
        ConexaoFazenda->ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= 40000) DO BEGIN "
            "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, IDENTIFICACAOELETRONICA, CDTIPOANIMAL) "
            "VALUES (:I, 1, CAST(:I AS VARCHAR(40)), LPAD(:I, 40, '0'), LPAD(:I, 100, 'etiqueta '), 3); "
            "I = I + 1; END END"));
        // Made after the rows are inserted, so the archive and the farm hold the same data and the
        // final counts are the same whether or not the restore got as far as the replacement.
        const QString zip = operacao == QLatin1String("restauracao") ? RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr)
                                                                      : QString();
        // In the restore case the source archive is already there and must survive, so it is noted
        // now and subtracted from what is found at the end.
        const QStringList archivosAntes = QDir(PastaBackup()).entryList({QStringLiteral("*.zip")}, QDir::Files);
        FechaTudo();
        auto filho = zip.isEmpty() ? IniciaFilho({QStringLiteral("backup"), QStringLiteral("1")})
                                   : IniciaFilho({QStringLiteral("restauracao"), zip});
        QVERIFY(filho->waitForStarted());
        // Each phase shows itself by the name it writes under: a ".fbk" in the temporary folder, a
        // ".zip." with something after it among the archives, or the ".restaurando" file beside
        // the farm.
        const auto trabalhando = [&] {
            if (sinal == QLatin1String("fbk"))
                return !QDir(PastaBackupTemp()).entryList({QStringLiteral("*.fbk")}, QDir::Files).isEmpty();
            if (sinal == QLatin1String("zip"))
                return !QDir(PastaBackup()).entryList({QStringLiteral("*.zip.*")}, QDir::Files).isEmpty();
            return QFile::exists(Arquivo(1) + ".restaurando");
        };
        QElapsedTimer relogio;
        relogio.start();
        // Tells the two endings apart for the last checks: a killed run may leave no new archive,
        // a run that ended first may leave one finished archive. SIGKILL cannot be handled, so the
        // child has no chance to clean up.
        bool morto = false;
        while (relogio.elapsed() < 120000 && filho->state() != QProcess::NotRunning) {
            if (trabalhando()) {
                ::kill(pid_t(filho->processId()), SIGKILL);
                morto = true;
                break;
            }
            // A pause of 200 microseconds, short enough to catch the work file while it is still
            // being written.
            QThread::usleep(200);
        }
        // waitForFinished() returns false for a process that has already ended, hence the second
        // condition.
        QVERIFY(filho->waitForFinished(30000) || filho->state() == QProcess::NotRunning);
        if (!morto)
            qWarning("the run ended before it could be killed at its work");

        ProximoInicio();
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        // Listed without a name filter, so a partial archive would appear here and fail the check
        // below.
        QStringList arquivos = QDir(PastaBackup()).entryList(QDir::Files);
        for (const QString& nome : archivosAntes)
            QVERIFY(arquivos.removeOne(nome));
        // What remains is a finished archive of this backup or nothing.
        QVERIFY2(arquivos.isEmpty() || (!morto && arquivos.size() == 1 && arquivos.constFirst().endsWith(QLatin1String(".zip"))),
                 qPrintable(arquivos.join(u' ')));
        QCOMPARE(QDir(m_inst->pasta.Caminho()).entryList({QStringLiteral("*.restaurando"), QStringLiteral("*.anterior")}),
                 QStringList());
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QCOMPARE(ConsultaValor(*ConexaoFazenda, "ANIMAL", "COUNT(*)").toInt(), 40000);
    }

    // An entry that inflates far past what the archive claims for it (a zip bomb) is
    // refused once it reaches that size with a small margin, nothing more read nor written:
    // a real backup that claims to be 1 KB, and 256 MB of zeros that claim to be 1 MB (the
    // engine refuses these at their first block). The farm is left as it was.
    void bombaParaNoLimite_data()
    {
        // The first column chooses the content, the second is the part of the message that shows
        // which check refused it.
        QTest::addColumn<bool>("backupVerdadeiro");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("backup que se diz de 1 KB") << true << QStringLiteral("se expande além");
        QTest::newRow("zeros que se dizem de 1 MB") << false << QStringLiteral("não pôde ser restaurado");
    }
    void bombaParaNoLimite()
    {
        QFETCH(bool, backupVerdadeiro);
        QFETCH(QString, motivo);
        const QString base = "BOVITRAK_1_0101240000";
        const QString zip = QDir(PastaBackup()).filePath(base + ".zip");
        QDir().mkpath(PastaBackupTemp());
        // 1 << 20 is 1,048,576 bytes, the 1 MB claimed by the entry of zeros. The real backup
        // lowers it to 1024 below.
        quint32 declarado = 1 << 20;
        if (backupVerdadeiro) {
            // A backup of some megabytes.
            ConexaoFazenda->ExecutaDireto(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= 40000) DO BEGIN "
                "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, IDENTIFICACAOELETRONICA, CDTIPOANIMAL) "
                "VALUES (:I, 1, CAST(:I AS VARCHAR(40)), LPAD(:I, 40, '0'), LPAD(:I, 100, 'etiqueta '), 3); "
                "I = I + 1; END END"));
            const QString feito = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
            {
                QFile f(PastaBackupTemp() + "/x.fbk");
                ExtraiBackup(feito, QFileInfo(feito).completeBaseName() + ".fbk", f.fileName());
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray fbk = f.readAll();
                // The content must lie far beyond the claimed 1024 bytes plus the margin; more
                // than 4 MB guarantees that the limit is reached in the middle of the data.
                QVERIFY(fbk.size() > (4 << 20));
                EscreveZip(zip, {{base + ".fbk", fbk}});
                f.remove();
            }
            QFile::remove(feito);
            declarado = 1024;
        } else {
            // 256 shifted by 20 is 268,435,456 bytes, computed in 64 bits. Zeros deflate to a
            // small fraction of that, so the archive itself stays small.
            EscreveZip(zip, {{base + ".fbk", QByteArray(qint64(256) << 20, '\0')}});
        }
        // The real backup was taken with 40 people, so 20 at the end shows that none of it reached
        // the farm.
        ExecutaSQL(*ConexaoFazenda, "DELETE FROM PESSOA WHERE CDPESSOA > 20");
        // The size the entry claims, in its local header and in the central directory.
        {
            QFile f(zip);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // Writes the claimed size as four bytes, lowest first, as zip stores numbers: 1024
            // becomes 00 04 00 00 and 1 MB becomes 00 00 10 00.
            const auto poe = [&](qsizetype posicao) {
                for (int i = 0; i < 4; ++i)
                    bytes[posicao + i] = char((declarado >> (8 * i)) & 0xFF);
            };
            // With a single entry, its local header is at the very start of the file, so the
            // offset 22 of the uncompressed size can be used directly.
            QVERIFY(bytes.startsWith("PK\x03\x04"));
            poe(22);
            const qsizetype central = bytes.indexOf("PK\x01\x02");
            QVERIFY(central > 0);
            // In the central directory the same field lies 24 bytes after the signature. Both
            // copies are changed so that the headers agree with each other.
            poe(central + 24);
            // The length has not changed, so writing from the start covers the whole file and no
            // truncation is needed.
            f.seek(0);
            f.write(bytes);
        }
        try {
            RealizaRestoreFazenda(zip, nullptr);
            QFAIL("restored a zip bomb");
        } catch (const ErroParaUsuario& falha) {
            QVERIFY2(falha.Mensagem().contains(motivo), qPrintable(falha.Mensagem()));
        }
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 20);
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QCOMPARE(QDir(m_inst->pasta.Caminho()).entryList({QStringLiteral("*.restaurando"), QStringLiteral("*.anterior")}),
                 QStringList());
    }

    // The backup of a database that is no farm's (here the general database's), named as a
    // farm backup: refused in Portuguese, saying what it is, not with the engine's text.
    void backupQueNaoEhDeFazenda()
    {
        const QString base = "BOVITRAK_1_0101240000";
        QDir().mkpath(PastaBackupTemp());
        const QString fbk = PastaBackupTemp() + "/geral.fbk";
        TParametroBackup parametros;
        parametros.dataBaseName = m_inst->pasta.Arquivo("BOVITRAK_GERAL.FDB");
        parametros.backupFile = QStringList{fbk};
        // Closes the general database too, since it is the one about to be backed up.
        FechaTudo();
        ExecutaBackupBanco(parametros);
        QFile f(fbk);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString zip = PastaBackup() + "/" + base + ".zip";
        // The archive name, the entry name and the layout are those of a real backup of farm 1;
        // what is wrong is the database inside.
        EscreveZip(zip, {{base + ".fbk", f.readAll()}});
        f.remove();
        // Nothing was interrupted, so opening the databases is enough here and ProximoInicio() is
        // not used. The restore starts with farm 1 open, as in the other tests.
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        CarregaFazendas(false);
        try {
            RealizaRestoreFazenda(zip, nullptr);
            QFAIL("restored a backup that is no farm's");
        } catch (const ErroParaUsuario& falha) {
            QVERIFY2(falha.Mensagem().contains(QStringLiteral("não é o backup de uma fazenda")), qPrintable(falha.Mensagem()));
            QVERIFY2(!falha.Mensagem().contains(QLatin1String("Table unknown")), qPrintable(falha.Mensagem()));
        }
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QCOMPARE(QDir(m_inst->pasta.Caminho()).entryList({QStringLiteral("*.restaurando"), QStringLiteral("*.anterior")}),
                 QStringList());
    }

    // A disk that fills up during a backup: the user is told the disk is full and what to
    // do, and nothing is left. The backup runs in a child process that sees a temporary
    // folder of 64 KB of its own (a mount namespace: root only).
    void discoCheioDizOQueFazer()
    {
        ConexaoFazenda->ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
            "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) VALUES (:I, 1, CAST(:I AS VARCHAR(40)), 3); "
            "I = I + 1; END END"));
        // The folder serves as the mount point, so it has to exist before the child starts.
        QVERIFY(QDir().mkpath(PastaBackupTemp()));
        FechaTudo();
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty() || ::geteuid() != 0)
            QSKIP("a small disk of its own for the child needs unshare and root");
        QProcess filho;
        // In the shell script "sh" fills $0 and the temporary folder $1. After the mount, shift
        // drops the folder and exec replaces the shell with the backup program and its remaining
        // arguments, so the exit code is the program's own. Private propagation keeps the mount
        // out of the test's view, and it disappears with the child.
        filho.start(unshare, {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                              QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                              QStringLiteral("mount -t tmpfs -o size=64k bovitrak \"$1\" || exit 97; shift; exec \"$@\""),
                              QStringLiteral("sh"), PastaBackupTemp(), QStringLiteral(BACKUP_FILHO_EXECUTAVEL),
                              RetornaDiretorioPrograma(), m_inst->pasta.Caminho(), QStringLiteral("backup"),
                              QStringLiteral("1")});
        QVERIFY(filho.waitForFinished(120000));
        // 97 is the script's own code for a failed mount, distinct from the 1 expected of the
        // backup program below.
        if (filho.exitCode() == 97)
            QSKIP("mount is not allowed here");
        // This process is not started by IniciaFilho(), which forwards the error output, because
        // here the text itself has to be examined.
        const QString erro = QString::fromUtf8(filho.readAllStandardError());
        QCOMPARE(filho.exitCode(), 1);
        QVERIFY2(erro.contains(QStringLiteral("Não há espaço livre no disco")) && erro.contains(QStringLiteral("Libere espaço")),
                 qPrintable(erro));
        // The pattern covers finished archives and the partial ones with a suffix after ".zip".
        QVERIFY(QDir(PastaBackup()).entryList({QStringLiteral("*.zip*")}, QDir::Files).isEmpty());
        ProximoInicio();
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
    }

    void reaberturaSemArquivoDeixaNenhumaFazenda()
    {
        const QString aberta = ConexaoFazenda->Banco();
        ConexaoFazenda->Fecha();
        QVERIFY(QFile::rename(aberta, aberta + ".fora"));
        // Drops earlier messages, so the single one counted below comes from the failed reopening.
        m_mensagens->Limpa();
        ReabreConexaoFazenda(aberta);
        // The global pointer, the connection and the active farm have to agree that nothing is
        // open; a pointer left set would lead callers to a closed connection.
        QVERIFY(!ConexaoFazenda);
        QVERIFY(!m_inst->dtm->SQLConnection.Conectado());
        QVERIFY(!ListaFazendas->FazendaAtiva());
        QCOMPARE(m_mensagens->Textos().size(), 1);
        // The failed attempt must not create an empty database under the farm's name.
        QVERIFY(!QFile::exists(aberta));
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the moc output has to be included after it,
// or its meta-object would be undefined at link time.
QTEST_MAIN(tst_BackupFazenda)
#include "tst_BackupFazenda.moc"
