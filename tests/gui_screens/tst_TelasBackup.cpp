// The backup and restore screens over a real installation, and their pictures.
#include "gui/controls/AparenciaPrograma.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "support/DialogosRoteirizados.h"
#include "gui/screens/TfrmBackupFazenda.h"
#include "gui/screens/TfrmRestaureFazenda.h"
#include "support/InstalacaoTelasTeste.h"
#include "core/inicio/Diretorios.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QTableView>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Folder for the screen pictures: the one named by the environment variable, or "capturas" under
// the current directory. mkpath also succeeds when the folder is already there.
QString PastaCapturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

// Creates an empty file, or empties an existing one. That is enough for the list of backups, whose
// test is about file names and not contents.
void Toca(const QString& caminho)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// Runs the two screens against an installation created anew for each test, with two farms: 1 (Boa
// Vista, owner José) and 7 (Santa Rita, owner Maria). Answers to questions, typed texts and chosen
// folders are queued before the click that needs them, because the click returns only when the
// whole backup or restore is over. The tests then look at the messages, the files left in the
// folders and the owner's name in the farm's database.
class tst_TelasBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalacaoTelasTeste> m_inst;
    // Holds the scripted answers to message boxes and records the texts shown. Avisos() is the
    // narrower list, used to tell a failure from an ordinary message.
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;
    // Queues of folders and typed texts for the dialogs. A folder chooser that finds its queue
    // empty counts as abandoned.
    std::unique_ptr<DialogosRoteirizados> m_dialogos;

    // Owner's name in the current farm, used as a marker: tests change it to "Outro" after taking
    // a backup, so "José" coming back means the database was replaced. Needs an open farm
    // connection, since the pointer is dereferenced.
    static QString Dono() { return ConsultaValor(*ConexaoFazenda, "PESSOA", "NOME", "CDPESSOA = 1").toString(); }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
    }
    void init()
    {
        m_inst = std::make_unique<InstalacaoTelasTeste>();
        m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
        m_dialogos = std::make_unique<DialogosRoteirizados>();
        m_inst->Prepara(1);
        // The farms are created before the general database is opened and the farm list loaded, so
        // that both appear in the list.
        m_inst->CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        m_inst->CriaFazenda(7, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        // CarregaFazendas comes after the general connection is open and published here; it leaves
        // ConexaoFazenda pointing to the current farm, which is farm 1.
        ConexaoGeral = &m_inst->dtm->SQLConnectionGeral;
        CarregaFazendas(false);
        QVERIFY(ConexaoFazenda);
    }
    void cleanup()
    {
        // Reverse order of init: the scripted services go first and the installation with its
        // databases last.
        m_dialogos.reset();
        m_mensagens.reset();
        m_inst.reset();
    }

    // Backs up the farm selected when the screen opens, the first row, and follows the progress
    // signal during the run.
    void backupComBarraDeProgresso()
    {
        TfrmBackupFazenda tela;
        tela.show();
        QCOMPARE(tela.modeloFazenda->rowCount(), 2);
        QCOMPARE(tela.modeloFazenda->index(0, 0).data().toString(), QStringLiteral("Boa Vista"));
        QList<int> valores;
        bool capturada = false;
        connect(&tela, &TfrmBackupFazenda::progressoAlterado, &tela, [&](int valor, int maximo) {
            valores << valor;
            // Takes the picture once, at the first value that reaches half of the maximum: with a
            // maximum of 18, from 9 on. Later values are only recorded.
            if (!capturada && valor >= maximo / 2) {
                capturada = true;
                tela.grab().toImage().save(QDir(PastaCapturas()).filePath("backup.png"));
            }
        });
        m_mensagens->RespondeMensagem(TBotaoMensagem::Nao); // no copy elsewhere
        tela.btnBackup->click();
        QVERIFY(capturada);
        // The last value reported is 18, while the bar itself is already back at 0 when the click
        // returns.
        QCOMPARE(valores.last(), 18);
        QCOMPARE(tela.BarraProgresso->value(), 0);
        QCOMPARE(m_mensagens->Textos().last(), RetornaMensagem("MSG36"));
        // The farm's code is part of the archive's name, so this also shows that farm 1 was the
        // one backed up.
        QCOMPARE(QDir(PastaBackup()).entryList({"BOVITRAK_1_*.zip"}).size(), 1);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
    }

    // A backup of a farm whose database file is gone must give one warning, leave neither an
    // archive nor temporary files, and make the screen usable again.
    void backupDeBancoAusente()
    {
        TfrmBackupFazenda tela;
        tela.show();
        // Row 1 is farm 7. The current farm stays farm 1, which must still be connected and
        // unchanged after the failure.
        tela.Grid1->setCurrentIndex(tela.modeloFazenda->index(1, 0));
        QVERIFY(QFile::remove(LocalizaArquivoFazenda(7)));
        m_mensagens->RespondeMensagem(TBotaoMensagem::Nao);
        tela.btnBackup->click();
        QCOMPARE(m_mensagens->Avisos().size(), 1);
        QVERIFY(!m_mensagens->Textos().contains(RetornaMensagem("MSG36")));
        QVERIFY(QDir(PastaBackup()).entryList({"*.zip"}).isEmpty());
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QCOMPARE(tela.BarraProgresso->value(), 0);
        QVERIFY(tela.btnBackup->isEnabled());
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Dono(), QStringLiteral("José"));
    }

    void copiaParaOutraPasta_data()
    {
        QTest::addColumn<bool>("escolhePasta");
        QTest::newRow("pasta escolhida") << true;
        QTest::newRow("seletor abandonado") << false;
    }
    void copiaParaOutraPasta()
    {
        QFETCH(bool, escolhePasta);
        QTemporaryDir outra;
        TfrmBackupFazenda tela;
        tela.show();
        tela.Grid1->setCurrentIndex(tela.modeloFazenda->index(1, 0));
        m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
        // With nothing queued the chooser returns without a folder, which stands for the user
        // closing it.
        if (escolhePasta)
            m_dialogos->pastas.enqueue(outra.path());
        tela.btnBackup->click();
        QCOMPARE(QDir(outra.path()).entryList({"BOVITRAK_7_*.zip"}).size(), escolhePasta ? 1 : 0);
        // Abandoning the chooser gives up the whole backup, not just the copy: no archive is left
        // in the usual folder either.
        QCOMPARE(QDir(PastaBackup()).entryList({"*.zip"}).size(), escolhePasta ? 1 : 0);
        // A finished backup shows two texts, the question and the closing message; an abandoned
        // one shows only the question.
        QCOMPARE(m_mensagens->Textos().size(), escolhePasta ? 2 : 1);
    }

    void listaDeBackups()
    {
        QTemporaryDir pasta;
        // Two archives of farm 7, one of farm 1234, and one whose name does not have the expected
        // form and must never be listed.
        for (const char* nome : {"BOVITRAK_7_0302241000.zip", "BOVITRAK_7_0303241430.zip", "BOVITRAK_1234_0101241200.zip",
                                 "BOVITRAK_x_abc.zip"})
            Toca(pasta.filePath(nome));
        QTemporaryDir vazia;
        TfrmRestaureFazenda tela;
        tela.show();
        m_dialogos->pastas.enqueue(pasta.path());
        tela.CornerButton1->click();
        QCOMPARE(m_dialogos->titulos.last(), RetornaMensagem("MSG87"));
        // Until all backups are asked for, each farm has one row: farms 7 and 1234 give two rows
        // out of three valid archives.
        QCOMPARE(tela.modeloArquivos->rowCount(), 2);
        QStringList codigos;
        for (int i = 0; i < 2; ++i)
            codigos << tela.modeloArquivos->index(i, 0).data().toString();
        // Sorted because the order of the rows is not what is being checked. Code 7 is shown
        // padded to three digits, while 1234 keeps its four.
        codigos.sort();
        QCOMPARE(codigos, (QStringList{"007", "1234"}));
        // Of the two archives of farm 7, the one that stays in the short list is
        // BOVITRAK_7_0303241430.zip; column 1 holds the file name.
        QVERIFY(tela.modeloArquivos->match(tela.modeloArquivos->index(0, 1), Qt::DisplayRole,
                                            "BOVITRAK_7_0303241430.zip").size() == 1);
        QTest::qWait(50);
        tela.grab().toImage().save(QDir(PastaCapturas()).filePath("restauracao.png"));
        tela.rdbTodosBackups->setChecked(true);
        // Changing the option lists the same folder again without a new choice: the three
        // well-formed names, still without the fourth.
        QCOMPARE(tela.modeloArquivos->rowCount(), 3);
        // A folder without archives leaves the list and the folder as they were, and says so;
        // the chooser started in the folder listed.
        QVERIFY(m_mensagens->Textos().isEmpty());
        m_dialogos->pastas.enqueue(vazia.path());
        QTest::mouseClick(tela.CornerButton1, Qt::LeftButton);
        QCOMPARE(m_dialogos->iniciais.last(), pasta.path());
        QCOMPARE(tela.modeloArquivos->rowCount(), 3);
        // The edit shows the path with the platform's separators, so it is converted before the
        // comparison.
        QCOMPARE(QDir::fromNativeSeparators(tela.edtCaminho->text()), pasta.path());
        QCOMPARE(m_mensagens->Textos(),
                 (QStringList{QStringLiteral("Nenhum backup de fazenda (BOVITRAK_*.zip) foi encontrado na pasta %1.")
                                  .arg(QDir::toNativeSeparators(vazia.path()))}));
    }

    // The first choice of a folder starts in the data folder's backups, where the backup
    // screen writes them (the data folder itself while there is none); "Restaurar" on an
    // empty list tells the user and touches nothing.
    void pastaInicialEListaVazia()
    {
        TfrmRestaureFazenda tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        const QString dados = QDir::fromNativeSeparators(m_inst->pasta.Caminho());
        // Confirms the starting condition: a new installation has no backup folder yet, so the
        // data folder is where the chooser should start.
        QVERIFY(!QFileInfo::exists(PastaBackup()));
        QTest::mouseClick(tela.findChild<QPushButton*>("CornerButton1"), Qt::LeftButton);
        QCOMPARE(m_dialogos->iniciais.last(), dados);
        // Once the folder exists, the next chooser starts there. No folder is queued for either
        // click, so both choosers are abandoned, and that must not produce a message.
        QVERIFY(CriaPastasBackup());
        QTest::mouseClick(tela.findChild<QPushButton*>("CornerButton1"), Qt::LeftButton);
        QCOMPARE(m_dialogos->iniciais.last(), PastaBackup());
        QVERIFY(m_mensagens->Textos().isEmpty());

        // The time of farm 1's database file before the click; finding it unchanged afterwards
        // shows that the file was not written.
        const QDateTime antes = QFileInfo(m_inst->pasta.Arquivo("BOVITRAK_1.FDB")).lastModified();
        QTest::mouseClick(tela.findChild<QPushButton*>("btnRestaurar"), Qt::LeftButton);
        QCOMPARE(m_mensagens->Textos(),
                 (QStringList{QStringLiteral("Nenhum backup na lista para restaurar. Escolha a pasta dos backups em "
                                             "\"Selecionar pasta\".")}));
        QVERIFY(m_dialogos->textos.isEmpty());
        QCOMPARE(QFileInfo(m_inst->pasta.Arquivo("BOVITRAK_1.FDB")).lastModified(), antes);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
    }

    void confirmacao_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("confirma");
        // Number of texts shown: 1 is the question alone, 2 adds the message that refuses the
        // typed text. Typing nothing refuses the restore without that second message.
        QTest::addColumn<int>("mensagens");
        QTest::newRow("SIM") << true << "SIM" << true << 1;
        QTest::newRow("sim minúsculo") << true << "sim" << true << 1;
        QTest::newRow("nada digitado") << true << "" << false << 1;
        QTest::newRow("outro texto") << true << "não" << false << 2;
        // The typed text would be accepted here, so only the refused question can make the result
        // false.
        QTest::newRow("pergunta recusada") << false << "SIM" << false << 1;
    }
    // Calls the confirmation directly, without showing the screen or listing archives, so no
    // restore can start.
    void confirmacao()
    {
        QFETCH(bool, sim);
        QFETCH(QString, digitado);
        QFETCH(bool, confirma);
        QFETCH(int, mensagens);
        TfrmRestaureFazenda tela;
        m_mensagens->RespondeMensagem(sim ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        m_dialogos->textos.enqueue(digitado);
        QCOMPARE(tela.ConfirmaRestore(), confirma);
        QCOMPARE(m_mensagens->Textos().size(), mensagens);
        QCOMPARE(m_mensagens->Textos().first(), RetornaMensagem("MSG37"));
        if (mensagens == 2)
            QCOMPARE(m_mensagens->Textos().last(),
                     PreencheArgumentos(RetornaMensagem("MSG172"), {QStringLiteral("Texto digitado")}, true));
    }

    // "Cancelar", the one button enabled while a backup or a restore runs, stops it: nothing
    // is written, the farm stays as it was and open, and the screen is ready again. Escape
    // does not close the screen meanwhile. The screen's picture while it runs is kept.
    void cancelarPelaTela_data()
    {
        QTest::addColumn<bool>("restauracao");
        QTest::newRow("backup") << false;
        QTest::newRow("restauração") << true;
    }
    void cancelarPelaTela()
    {
        QFETCH(bool, restauracao);
        // Enough rows for the run to last while the buttons are clicked.
        ConexaoFazenda->ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= 40000) DO BEGIN "
            "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, IDENTIFICACAOELETRONICA, CDTIPOANIMAL) "
            "VALUES (:I, 1, CAST(:I AS VARCHAR(40)), LPAD(:I, 40, '0'), LPAD(:I, 100, 'etiqueta '), 3); "
            "I = I + 1; END END"));
        // Taken before the owner is renamed, so the archive holds "José" and the database "Outro".
        // If a cancelled restore had replaced the database, the last check would find "José".
        const QString zip = restauracao ? RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr) : QString();
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Outro' WHERE CDPESSOA = 1");

        std::unique_ptr<TfrmBackupFazenda> backup;
        std::unique_ptr<TfrmRestaureFazenda> restaura;
        // Common pointer to whichever screen was created; the unique_ptr above owns it. The
        // buttons are found by object name, so the same checks serve both screens.
        QDialog* tela = nullptr;
        if (restauracao) {
            restaura = std::make_unique<TfrmRestaureFazenda>();
            tela = restaura.get();
        } else {
            backup = std::make_unique<TfrmBackupFazenda>();
            tela = backup.get();
        }
        tela->resize(1366, 768);
        tela->show();
        auto* cancelar = tela->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
        // Out of a run the cancel button is hidden, not merely disabled.
        QVERIFY(cancelar && !cancelar->isVisible());
        // Filled in during the run by the progress handler and checked after it has ended.
        bool clicado = false, abertaDuranteEsc = false, sozinhoHabilitado = false;
        const auto aoAvancar = [&](int valor, int) {
            // Acts once, at the first value above zero. The value 0 says nothing about work being
            // done, and the flag is set before the clicks below so that further signals are
            // ignored.
            if (clicado || valor <= 0)
                return;
            clicado = true;
            // Escape normally closes a QDialog; here the screen must still be visible right
            // afterwards.
            QTest::keyClick(tela, Qt::Key_Escape);
            abertaDuranteEsc = tela->isVisible();
            const QString principal = restauracao ? QStringLiteral("btnRestaurar") : QStringLiteral("btnBackup");
            sozinhoHabilitado = cancelar->isVisible() && cancelar->isEnabled()
                                && !tela->findChild<QPushButton*>(principal)->isEnabled()
                                && !tela->findChild<QPushButton*>(QStringLiteral("btnVoltar"))->isEnabled();
            tela->grab().toImage().save(
                QDir(PastaCapturas()).filePath(restauracao ? "restauracao_em_andamento.png" : "backup_em_andamento.png"));
            // Comes last in the handler, because the button states and the picture have to be
            // taken while the run is still active.
            QTest::mouseClick(cancelar, Qt::LeftButton);
        };
        if (restauracao) {
            connect(restaura.get(), &TfrmRestaureFazenda::progressoAlterado, tela, aoAvancar);
            restaura->rdbTodosBackups->setChecked(true);
            m_dialogos->pastas.enqueue(PastaBackup());
            restaura->CornerButton1->click();
            // The restore asks twice: first the question, then the typed confirmation. Both
            // answers have to be queued before the click.
            m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
            m_dialogos->textos.enqueue("SIM");
            QTest::mouseClick(restaura->btnRestaurar, Qt::LeftButton);
        } else {
            connect(backup.get(), &TfrmBackupFazenda::progressoAlterado, tela, aoAvancar);
            m_mensagens->RespondeMensagem(TBotaoMensagem::Nao);
            QTest::mouseClick(backup->btnBackup, Qt::LeftButton);
        }
        // Proves that the run reported progress; without it the other flags would say nothing.
        QVERIFY(clicado);
        QVERIFY(abertaDuranteEsc);
        QVERIFY(sozinhoHabilitado);
        QVERIFY(tela->isVisible());
        QVERIFY(!cancelar->isVisible());
        QVERIFY(tela->findChild<QPushButton*>(QStringLiteral("btnVoltar"))->isEnabled());
        QCOMPARE(m_mensagens->Avisos(), QStringList());
        // Cancelling is told as an ordinary message, not as a warning. The shortened word matches
        // both "cancelado" and "cancelada".
        QVERIFY2(m_mensagens->Textos().last().contains(QStringLiteral("cancelad")), qPrintable(m_mensagens->Textos().last()));
        // After a cancelled restore the one archive is the source made by this test; after a
        // cancelled backup there must be none.
        QCOMPARE(QDir(PastaBackup()).entryList({"*.zip"}).size(), restauracao ? 1 : 0);
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Dono(), QStringLiteral("Outro"));
    }

    // The desktop's signal (SIGTERM) while the backup screen asks its question, while a
    // backup runs, while a restore runs: the program ends within seconds (before its
    // watcher's ten), with status 0. The closed question is no answer (no backup runs during
    // the end); a run is cancelled and leaves nothing; the farm stays as it was.
    void sinalDuranteBackupOuRestauracao_data()
    {
        QTest::addColumn<QString>("cenario");
        // The line the child prints when it has reached the wanted point: the question is open, or
        // the first progress above zero has come.
        QTest::addColumn<QByteArray>("marca");
        QTest::newRow("pergunta do backup aberta") << "pergunta" << QByteArray("pergunta");
        QTest::newRow("backup em andamento") << "backup" << QByteArray("andamento");
        QTest::newRow("restauração em andamento") << "restauracao" << QByteArray("andamento");
    }
    // The signal goes to a separate process, so the test itself survives it. The test prepares the
    // data, releases the databases, starts the child, waits for its mark, sends SIGTERM, and then
    // opens the databases again to see what was left.
    void sinalDuranteBackupOuRestauracao()
    {
        QFETCH(QString, cenario);
        QFETCH(QByteArray, marca);
        ConexaoFazenda->ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= 40000) DO BEGIN "
            "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, IDENTIFICACAOELETRONICA, CDTIPOANIMAL) "
            "VALUES (:I, 1, CAST(:I AS VARCHAR(40)), LPAD(:I, 40, '0'), LPAD(:I, 100, 'etiqueta '), 3); "
            "I = I + 1; END END"));
        // Made before the rename below, so that a restore that went through would show up as
        // "José" at the end.
        const QString zip = cenario == QLatin1String("restauracao") ? RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr)
                                                                    : QString();
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Outro' WHERE CDPESSOA = 1");
        // The child has the files to itself.
        DescartaListaFazendas();
        ConexaoFazenda = nullptr;
        // Closing only the list is not enough: the farm, bulls and general connections are all
        // closed before the child opens the files.
        m_inst->dtm->SQLConnection.Fecha();
        m_inst->dtm->SQLConnectionTouros.Fecha();
        m_inst->dtm->SQLConnectionGeral.Fecha();

        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child open its screens without a display.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        filho.setProcessEnvironment(ambiente);
        // The child's errors appear in the test's own output, while its standard output stays
        // apart to be searched for the marks.
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho.start(QStringLiteral(TELAS_BACKUP_FILHO),
                    {RetornaDiretorioPrograma(), m_inst->pasta.Caminho(), cenario, zip});
        QVERIFY(filho.waitForStarted());
        QByteArray saida;
        QElapsedTimer relogio;
        relogio.start();
        // Stops at the mark, at the child's end or after two minutes. The output is accumulated,
        // since a mark may arrive split between two reads.
        while (!saida.contains(marca) && filho.state() != QProcess::NotRunning && relogio.elapsed() < 120000) {
            filho.waitForReadyRead(50);
            saida += filho.readAllStandardOutput();
        }
        QVERIFY2(saida.contains(marca), saida.constData());
        ::kill(pid_t(filho.processId()), SIGTERM);
        QElapsedTimer desdeOSinal;
        desdeOSinal.start();
        // Waits well past the limit checked below, so that a slow end is reported with its
        // measured time.
        QVERIFY(filho.waitForFinished(30000));
        saida += filho.readAllStandardOutput();
        // A process killed by the signal would count as a crash; a normal exit means that the
        // signal was handled.
        QCOMPARE(filho.exitStatus(), QProcess::NormalExit);
        // The child returns 0 only if the end was requested; a screen that merely closed would
        // give 3 or more.
        QCOMPARE(filho.exitCode(), 0);
        QVERIFY2(desdeOSinal.elapsed() < 9000, qPrintable(QString::number(desdeOSinal.elapsed())));
        // "fim" is printed after the screen is gone and the database engine has been shut down, so
        // the end was an orderly one.
        QVERIFY(saida.contains("fim"));

        // The pattern also catches names with something after ".zip", such as a half-written
        // archive. Only the archive made by this test may remain.
        QCOMPARE(QDir(PastaBackup()).entryList({"*.zip*"}, QDir::Files),
                 zip.isEmpty() ? QStringList() : QStringList{QFileInfo(zip).fileName()});
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        // Neither a database being restored nor a set-aside previous one may be left next to the
        // real files.
        QCOMPARE(QDir(m_inst->pasta.Caminho()).entryList({"*.restaurando", "*.anterior"}), QStringList());
        // Opens everything again in the test's own process, which shows that the child left the
        // databases usable.
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        CarregaFazendas(false);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Dono(), QStringLiteral("Outro"));
    }

    // Restores through the screen twice: first an archive that belongs to another farm, which must
    // be refused, and then the right one, which must bring back the owner's old name.
    void restauracaoPelaTela()
    {
        const QString zip = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
        // The same backup under farm 7's name: refused, farm 7 untouched.
        const QString falso = PastaBackup() + "/BOVITRAK_7_0101240000.zip";
        QVERIFY(QFile::copy(zip, falso));
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Outro' WHERE CDPESSOA = 1");

        TfrmRestaureFazenda tela;
        tela.show();
        tela.rdbTodosBackups->setChecked(true);
        m_dialogos->pastas.enqueue(PastaBackup());
        tela.CornerButton1->click();
        QCOMPARE(tela.modeloArquivos->rowCount(), 2);
        // Selects the row by the file name in column 1, so the test does not depend on the order
        // of the list.
        auto escolhe = [&](const QString& arquivo) {
            const auto achados = tela.modeloArquivos->match(tela.modeloArquivos->index(0, 1), Qt::DisplayRole, arquivo);
            QCOMPARE(achados.size(), 1);
            tela.gridRestore->setCurrentIndex(achados.first());
        };

        escolhe(QFileInfo(falso).fileName());
        m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
        m_dialogos->textos.enqueue("SIM");
        tela.btnRestaurar->click();
        // The refusal comes after both confirmations were given: one warning, whose text begins
        // with MSG41, and farm 1 keeps its changed owner.
        QCOMPARE(m_mensagens->Avisos().size(), 1);
        QVERIFY(m_mensagens->Avisos().first().startsWith(RetornaMensagem("MSG41")));
        QCOMPARE(Dono(), QStringLiteral("Outro"));

        // Forgets the first attempt's warning, so the checks below see only what the second one
        // shows.
        m_mensagens->Limpa();
        escolhe(QFileInfo(zip).fileName());
        m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
        m_dialogos->textos.enqueue("sim");
        tela.btnRestaurar->click();
        QVERIFY2(m_mensagens->Avisos().isEmpty(), qPrintable(m_mensagens->Avisos().join('\n')));
        QCOMPARE(m_mensagens->Textos().last(), RetornaMensagem("MSG40"));
        QCOMPARE(tela.BarraProgresso->value(), 0);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        // "José" was in the archive and "Outro" in the database, so this value can only come from
        // the restored file.
        QCOMPARE(Dono(), QStringLiteral("José"));
    }
};

QTEST_MAIN(tst_TelasBackup)
#include "tst_TelasBackup.moc"
