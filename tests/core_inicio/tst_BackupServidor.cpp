// Backup and restore through a Firebird server of the test's own on 127.0.0.1, as a server
// site runs them, and the runs that must end by themselves: a server that stops answering,
// a run cancelled. Skipped, with the reason, where the server cannot be started.
#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/ServidorFirebirdTeste.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/db/Excecoes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <chrono>
#include <thread>

#include <optional>

namespace {

int Pessoas(Conexao& c) { return ConsultaValor(c, "PESSOA", "COUNT(*)").toInt(); }

// Files of a folder that are not finished archives: what a run must not leave.
QStringList Restos(const QString& pasta)
{
    QStringList restos;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files))
        if (!nome.endsWith(QLatin1String(".zip")) || nome.contains(QLatin1String(".zip.")))
            restos << nome;
    return restos;
}

} // namespace

class tst_BackupServidor : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalacaoTeste> m_inst;
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;

    // Farm 1 with 40 people (and `animais` animals), the general database naming it.
    void PreparaInstalacao(int animais = 0)
    {
        m_inst = std::make_unique<InstalacaoTeste>();
        m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
        m_inst->Prepara(1);
        auto fazenda = m_inst->CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        for (int i = 2; i <= 40; ++i)
            ExecutaSQL(*fazenda, "INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (:C, :N, 1)",
                       {{"C", i}, {"N", QStringLiteral("Pessoa %1").arg(i)}});
        if (animais > 0)
            fazenda->ExecutaDireto(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN "
                "WHILE (I <= %1) DO BEGIN "
                "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, IDENTIFICACAOELETRONICA, "
                "CDTIPOANIMAL, DTNASCIMENTO) VALUES (:I, 1, CAST(:I AS VARCHAR(40)), LPAD(:I, 40, '0'), "
                "LPAD(:I, 100, 'etiqueta '), 3, DATE '2018-01-01' + MOD(:I, 900)); I = I + 1; END END")
                                       .arg(animais));
        fazenda->Fecha();
        QDir().mkpath(m_inst->pasta.Arquivo(QStringLiteral("backup/temp")));
    }

    // The installation's settings point at the server; the connections follow them.
    void UsaServidor(const ServidorFirebirdTeste& servidor, int tempoLimite)
    {
        ConfiguracaoInstalacao::Grava(QStringLiteral("banco/servidor"), servidor.Servidor());
        ConfiguracaoInstalacao::Grava(QStringLiteral("banco/senha"), ServidorFirebirdTeste::Senha());
        ConfiguracaoInstalacao::Grava(QStringLiteral("banco/tempolimiteconexao"), tempoLimite);
        m_inst->dtm->DataModuleCreate();
    }

    void AbreFazendas()
    {
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        ConexaoGeral = &m_inst->dtm->SQLConnectionGeral;
        CarregaFazendas(false);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
    }

private slots:
    void cleanup()
    {
        m_mensagens.reset();
        m_inst.reset();
    }

    // The server writes and reads nothing on its own disk: the backup comes here through the
    // services manager and the restore goes back the same way. The server sees an empty
    // backup folder of its own, as a server of another machine would.
    void backupERestauracaoPeloServidor()
    {
        PreparaInstalacao();
        ServidorFirebirdTeste servidor({m_inst->pasta.Arquivo(QStringLiteral("backup"))});
        if (!servidor.Disponivel())
            QSKIP(qPrintable(servidor.Motivo()));
        UsaServidor(servidor, 10);
        AbreFazendas();
        QCOMPARE(ConexaoFazenda->Servidor(), servidor.Servidor());

        ProgressoServico barra;
        QList<int> vistos;
        barra.mostra = [&](int valor, int) { vistos << valor; };
        const QString zip = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, &barra);
        QVERIFY(QFile::exists(zip));
        QCOMPARE(barra.valor, barra.maximo);
        QVERIFY(std::is_sorted(vistos.begin(), vistos.end()));
        QCOMPARE(Restos(PastaBackup()), QStringList());
        QCOMPARE(Restos(PastaBackupTemp()), QStringList());
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());

        ExecutaSQL(*ConexaoFazenda, "DELETE FROM PESSOA WHERE CDPESSOA > 20");
        QCOMPARE(Pessoas(*ConexaoFazenda), 20);
        RealizaRestoreFazenda(zip, &barra);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QCOMPARE(Restos(PastaBackupTemp()), QStringList());
        const QStringList deixados = QDir(m_inst->pasta.Caminho()).entryList({QStringLiteral("*.restaurando"),
                                                                              QStringLiteral("*.anterior")});
        QCOMPARE(deixados, QStringList());
    }

    // A server that stops answering in the middle of a backup: the run gives up after the
    // connection's time-out, says so, and leaves no archive; once the server answers again
    // the farm opens as it was.
    void servidorQueParaDeResponderEsgotaOTempo()
    {
        PreparaInstalacao(30000);
        ServidorFirebirdTeste servidor;
        if (!servidor.Disponivel())
            QSKIP(qPrintable(servidor.Motivo()));
        UsaServidor(servidor, 2);
        AbreFazendas();

        ProgressoServico barra;
        // Stopped as soon as the backup's first bytes arrived.
        barra.mostra = [&](int valor, int) {
            if (valor > 0)
                servidor.Suspende();
        };
        QElapsedTimer relogio;
        relogio.start();
        QString falha;
        try {
            RealizaBackupFazenda(1, NomeNovoBackup(1), {}, &barra);
        } catch (const ErroParaUsuario& erro) {
            falha = erro.Mensagem();
        }
        const qint64 decorrido = relogio.elapsed();
        servidor.Retoma();
        QVERIFY2(falha.contains(QStringLiteral("não respondeu")) && falha.contains(servidor.Servidor()), qPrintable(falha));
        // The time-out, the query's own wait and the reopening's attempt; far below minutes.
        QVERIFY2(decorrido < 20000, qPrintable(QString::number(decorrido)));
        QCOMPARE(QDir(PastaBackup()).entryList(QDir::Files), QStringList());
        QCOMPARE(Restos(PastaBackupTemp()), QStringList());
        ReabreConexaoFazenda(LocalizaArquivoFazenda(1));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
    }

    // Cancelled in the middle, through the server or the embedded engine: the run stops
    // at once, nothing is left, and the farm is open as it was.
    void cancelamentoNaoDeixaNada_data()
    {
        QTest::addColumn<bool>("peloServidor");
        QTest::addColumn<bool>("restauracao");
        QTest::newRow("backup local") << false << false;
        QTest::newRow("restauração local") << false << true;
        QTest::newRow("backup pelo servidor parado") << true << false;
    }
    void cancelamentoNaoDeixaNada()
    {
        QFETCH(bool, peloServidor);
        QFETCH(bool, restauracao);
        PreparaInstalacao(30000);
        std::optional<ServidorFirebirdTeste> servidor;
        if (peloServidor) {
            servidor.emplace();
            if (!servidor->Disponivel())
                QSKIP(qPrintable(servidor->Motivo()));
            UsaServidor(*servidor, 60);
        }
        AbreFazendas();
        QString zip;
        if (restauracao) {
            zip = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
            ExecutaSQL(*ConexaoFazenda, "DELETE FROM PESSOA WHERE CDPESSOA > 20");
        }

        auto cancelamento = std::make_shared<TCancelamentoServico>();
        std::thread retomada;
        ProgressoServico barra;
        barra.mostra = [&](int valor, int) {
            if (valor > 0 && !cancelamento->Pedido()) {
                // A server that no longer answers does not keep the cancellation waiting; it
                // answers again a little later, for the farm to be opened again.
                if (servidor) {
                    servidor->Suspende();
                    retomada = std::thread([&servidor] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                        servidor->Retoma();
                    });
                }
                cancelamento->Pede();
            }
        };
        QElapsedTimer relogio;
        relogio.start();
        if (restauracao)
            QVERIFY_THROWS_EXCEPTION(ServicoCancelado, RealizaRestoreFazenda(zip, &barra, cancelamento));
        else
            QVERIFY_THROWS_EXCEPTION(ServicoCancelado, RealizaBackupFazenda(1, NomeNovoBackup(1), {}, &barra, cancelamento));
        const qint64 decorrido = relogio.elapsed();
        if (retomada.joinable())
            retomada.join();
        QVERIFY2(decorrido < 15000, qPrintable(QString::number(decorrido)));
        if (!ConexaoFazenda)
            ReabreConexaoFazenda(LocalizaArquivoFazenda(1));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), restauracao ? 20 : 40);
        QCOMPARE(QDir(PastaBackup()).entryList(QDir::Files), restauracao ? QStringList{QFileInfo(zip).fileName()} : QStringList());
        QCOMPARE(Restos(PastaBackupTemp()), QStringList());
        QCOMPARE(QDir(m_inst->pasta.Caminho()).entryList({QStringLiteral("*.restaurando"), QStringLiteral("*.anterior")}),
                 QStringList());
    }
};

QTEST_MAIN(tst_BackupServidor)
#include "tst_BackupServidor.moc"
