// The rebuild of a farm killed (kill -9) at each of its moments, and run on a disk that
// fills up, in a process of its own: the farm file is always the old database or, once
// renamed, the complete new one, never neither; gfix finds nothing wrong in it; and what the
// process left behind is gone after the next start.
#include "RecebimentoTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "core/inicio/ArquivosTrabalho.h"
#include "websync/regras/ReconstrucaoFazenda.h"
#include "websync/regras/ScriptFazendaWeb.h"

#include <QProcess>

namespace {

// The data folder every case starts from: the template, farm 5 (5,000 animals) and the
// script the web sends for it (the farm with its name changed).
struct TBase {
    PastaDadosTemporaria pasta;
    QByteArray bytesFazenda;
    QStringList linhasVelhas;
    QStringList linhasNovas;
    QByteArray zip;
    qint64 tamanhoScript = 0; // sqls.sql
    qint64 tamanhoNovo = 0;   // the rebuilt database
};

TBase* g_base = nullptr;

QString Fazenda(const QString& pasta) { return QDir(pasta).filePath(QStringLiteral("BOVITRAK_5.FDB")); }

struct TExecucao {
    QString saida;
    bool morto = false;
    int codigo = 0;
};

// Runs the rebuild on the folder; kills it once it prints `marca` (empty: lets it end).
TExecucao Roda(const QString& pasta, const QString& marca, const QStringList& extras = {})
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    const QDir dir(pasta);
    processo.start(QStringLiteral(RECONSTROI_FAZENDA),
                   QStringList{Fazenda(pasta), dir.filePath(QStringLiteral("BOVITRAK.FDB")),
                               dir.filePath(QStringLiteral("temp/sqls.zip")), dir.filePath(QStringLiteral("temp")),
                               dir.filePath(QStringLiteral("backup")), QStringLiteral("5")}
                       + extras);
    TExecucao execucao;
    if (!processo.waitForStarted())
        qFatal("the rebuild did not start");
    QByteArray linha;
    while (processo.state() == QProcess::Running) {
        if (!processo.canReadLine() && !processo.waitForReadyRead(120000))
            break;
        while (processo.canReadLine()) {
            linha = processo.readLine().trimmed();
            execucao.saida += QString::fromUtf8(linha) + u'\n';
            if (!marca.isEmpty() && QString::fromUtf8(linha) == marca) {
                processo.kill();
                execucao.morto = true;
                processo.waitForFinished();
                return execucao;
            }
        }
    }
    processo.waitForFinished(120000);
    execucao.saida += QString::fromUtf8(processo.readAll());
    execucao.codigo = processo.exitCode();
    return execucao;
}

// A data folder of its own with the base's files and the script received.
void Prepara(PastaDadosTemporaria& pasta)
{
    for (const QString& nome : {QStringLiteral("BOVITRAK.FDB"), QStringLiteral("BOVITRAK_5.FDB")})
        QVERIFY(QFile::copy(g_base->pasta.Arquivo(nome), pasta.Arquivo(nome)));
    QDir(pasta.Caminho()).mkpath(QStringLiteral("temp"));
    QFile zip(pasta.Arquivo(QStringLiteral("temp/sqls.zip")));
    QVERIFY(zip.open(QIODevice::WriteOnly));
    zip.write(g_base->zip);
}

} // namespace

class tst_ReconstrucaoInterrompida : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_base = new TBase;
        BancosTeste::CriaBanco(g_base->pasta, eibBancoVazio);
        {
            FazendaTeste::Banco banco;
            Conexao& c = banco.C();
            QStringList gatilhos;
            {
                QSqlQuery q = c.Consulta(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                                        "WHERE TRIM(RDB$TRIGGER_NAME) LIKE '%\\_LOG_' ESCAPE '\\'"));
                while (q.next())
                    gatilhos << q.value(0).toString();
            }
            for (const QString& g : gatilhos)
                c.ExecutaDireto(QStringLiteral("DROP TRIGGER %1").arg(g));
            FazendaSintetica::TParametros p;
            p.animais = 5000;
            p.lotes = 50;
            p.fasesPorLote = 2;
            p.vacasPorFase = 50;
            FazendaSintetica::Constroi(c, p);
            ExecutaSQL(c, QStringLiteral("UPDATE FAZENDA SET CDFAZENDA = 5, NOME = 'Paraíso'"));
            const QString origem = c.Banco();
            c.Fecha();
            QVERIFY(QFile::copy(origem, g_base->pasta.Arquivo(QStringLiteral("BOVITRAK_5.FDB"))));
        }
        QStringList script = ScriptDoArquivo(Fazenda(g_base->pasta.Caminho()));
        QVERIFY(script.size() > 15000);
        script.append(QStringLiteral("UPDATE FAZENDA SET NOME = 'Reconstruída'"));
        g_base->zip = CriaZipTeste({{QStringLiteral("sqls.sql"), TextoScript(script)}});
        g_base->linhasVelhas = LinhasDoArquivo(Fazenda(g_base->pasta.Caminho()));
        g_base->bytesFazenda = LeArquivo(Fazenda(g_base->pasta.Caminho()));
        // What the rebuild makes of it, here in the test's own process.
        const QString copia = g_base->pasta.Arquivo(QStringLiteral("esperado.fdb"));
        CopiaBancoVazio(g_base->pasta.Arquivo(QStringLiteral("BOVITRAK.FDB")), copia, QStringLiteral("SYSDBA"), {});
        {
            Conexao c(QStringLiteral("Esperado"));
            c.DefineBanco(copia);
            c.Abre();
            AplicaScriptWeb(c, script, false);
            g_base->linhasNovas = TodasAsLinhas(c);
        }
        g_base->tamanhoScript = TextoScript(script).size();
        g_base->tamanhoNovo = QFileInfo(copia).size();
        QFile::remove(copia);
        QVERIFY(g_base->linhasNovas != g_base->linhasVelhas);
    }
    void cleanupTestCase() { delete g_base; }

    // Killed at each moment: before the rename the old farm (byte for byte while only the
    // copy was written to), after it the new one.
    void morteNoMeio_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<bool>("pausa");     // the process waits at the mark: killed exactly there
        QTest::addColumn<bool>("intocado");  // nothing opened the farm file yet
        QTest::addColumn<bool>("nova");      // the farm file is the new database
        QTest::newRow("copiando o modelo") << "copia" << false << true << false;
        QTest::newRow("início da aplicação") << "aplicando" << false << true << false;
        QTest::newRow("durante a aplicação") << "linha 3000" << false << true << false;
        QTest::newRow("mais adiante na aplicação") << "linha 12000" << false << true << false;
        QTest::newRow("depois do commit") << "confirmado" << false << true << false;
        QTest::newRow("durante o backup") << "backup" << false << false << false;
        QTest::newRow("antes de renomear") << "substituindo" << true << false << false;
        QTest::newRow("logo depois de renomear") << "substituido" << true << false << true;
        QTest::newRow("até o fim") << "" << false << false << true;
    }
    void morteNoMeio()
    {
        QFETCH(QString, marca);
        QFETCH(bool, pausa);
        QFETCH(bool, intocado);
        QFETCH(bool, nova);
        PastaDadosTemporaria pasta;
        Prepara(pasta);
        const TExecucao execucao =
            Roda(pasta.Caminho(), marca, pausa ? QStringList{QStringLiteral("--pausa"), marca} : QStringList{});
        QVERIFY2(marca.isEmpty() ? execucao.codigo == 0 && !execucao.morto : execucao.morto, qPrintable(execucao.saida));

        const QString fazenda = Fazenda(pasta.Caminho());
        QVERIFY(QFileInfo::exists(fazenda));
        if (intocado)
            QVERIFY(LeArquivo(fazenda) == g_base->bytesFazenda);
        QCOMPARE(ValidaComGfix(fazenda), QString());
        QCOMPARE(LinhasDoArquivo(fazenda), nova ? g_base->linhasNovas : g_base->linhasVelhas);

        // The next start removes what was left; a finished backup stays, and is whole.
        RemoveSobrasTrabalho(pasta.Caminho());
        QCOMPARE(SobrasNaPasta(pasta.Caminho()), QStringList());
        const QDir backup(pasta.Arquivo(QStringLiteral("backup")));
        for (const QString& nome : backup.entryList(QDir::Files)) {
            QVERIFY2(nome.endsWith(QLatin1String(".zip")), qPrintable(nome));
            VerificaZipBackup(backup.filePath(nome), nome.chopped(4) + QStringLiteral(".fbk"));
        }
        if (nova)
            QCOMPARE(backup.entryList(QDir::Files).size(), 1);
    }

    // A disk that fills up while the template is copied or the script runs: the rebuild
    // fails and says so, the farm file is untouched and nothing is left behind. (The limit
    // is on the size of each file the process writes.)
    void discoCheio_data()
    {
        QTest::addColumn<bool>("naAplicacao");
        QTest::newRow("na cópia do modelo") << false;
        QTest::newRow("durante a aplicação") << true;
    }
    void discoCheio()
    {
        QFETCH(bool, naAplicacao);
        PastaDadosTemporaria pasta;
        Prepara(pasta);
        const qint64 modelo = QFileInfo(pasta.Arquivo(QStringLiteral("BOVITRAK.FDB"))).size();
        // The script and the template fit, the rebuilt database does not.
        QVERIFY(g_base->tamanhoScript < g_base->tamanhoNovo && modelo < g_base->tamanhoNovo);
        const qint64 limite = naAplicacao ? qMax(g_base->tamanhoScript, modelo) + 128 * 1024 : modelo / 2;
        const TExecucao execucao =
            Roda(pasta.Caminho(), {}, {QStringLiteral("--limite-bytes"), QString::number(limite)});
        QCOMPARE(execucao.codigo, 1);
        QVERIFY2(execucao.saida.contains(QLatin1String("falha: ")), qPrintable(execucao.saida));
        QCOMPARE(execucao.saida.contains(QLatin1String("aplicando")), naAplicacao);
        QVERIFY2(!execucao.saida.contains(QLatin1String("confirmado")), qPrintable(execucao.saida));
        QVERIFY(LeArquivo(Fazenda(pasta.Caminho())) == g_base->bytesFazenda);
        QCOMPARE(ValidaComGfix(Fazenda(pasta.Caminho())), QString());
        QCOMPARE(SobrasNaPasta(pasta.Caminho()), QStringList());
    }
};

QTEST_MAIN(tst_ReconstrucaoInterrompida)
#include "tst_ReconstrucaoInterrompida.moc"
