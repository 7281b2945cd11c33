// The real program as a process: how it ends on the desktop's signals, how it comes back
// after being killed in the middle of its first start, and that it runs once per data
// folder.
#include "support/BancosTeste.h"
#include "support/InstalacaoTelasTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/InstanciaUnica.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "app/TfrmPrincipal.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/FuncoesBanco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// An installation folder with a copy of the program in bin/ (the program finds its data
// folder beside its own folder).
class InstalacaoProcesso {
public:
    InstalacaoProcesso()
    {
        QDir().mkpath(Bin());
        QDir().mkpath(Dados());
        const QString programa = Bin() + QStringLiteral("/bovitrak");
        QFile::copy(QStringLiteral(BOVITRAK_EXECUTAVEL), programa);
        QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
    }
    QString Bin() const { return m_dir.filePath(QStringLiteral("bin")); }
    QString Configuracao() const { return m_dir.filePath(QStringLiteral("instalacao.ini")); }
    QString Dados() const { return m_dir.filePath(QStringLiteral("dados")); }
    QString Arquivo(const QString& nome) const { return QDir(Dados()).filePath(nome); }

    // A data folder of an earlier run: general (farm 1 current), template, bull library, farm 1.
    void CopiaBancos(PastaDadosTemporaria& origem)
    {
        for (const QString& nome : QDir(origem.Caminho()).entryList(QDir::Files))
            QFile::copy(origem.Arquivo(nome), Arquivo(nome));
    }

    std::unique_ptr<QProcess> Inicia() const
    {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
        processo->setProcessEnvironment(ambiente);
        processo->setProcessChannelMode(QProcess::MergedChannels);
        processo->start(Bin() + QStringLiteral("/bovitrak"), {});
        return processo;
    }

private:
    QTemporaryDir m_dir;
};

// gfix's validation of a database file: empty when it finds nothing wrong.
QString ValidaArquivo(const QString& caminho)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), caminho});
    if (!gfix.waitForFinished(60000))
        return QStringLiteral("gfix did not finish");
    const QString saida = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    return gfix.exitCode() == 0 ? saida : QStringLiteral("gfix exit %1: %2").arg(gfix.exitCode()).arg(saida);
}

int VersaoDoArquivo(const QString& caminho)
{
    Conexao conexao(QStringLiteral("Verificacao"));
    conexao.DefineBanco(caminho);
    conexao.Abre();
    return LeVersaoBanco(conexao);
}

// True once the process has ended (waitForFinished answers false for one that already has).
bool Terminou(QProcess& processo, int ms)
{
    return processo.state() == QProcess::NotRunning || processo.waitForFinished(ms);
}

} // namespace

class tst_ProcessoPrograma : public QObject {
    Q_OBJECT
private slots:
    // Each of the desktop's signals, at any moment of the run (during the start, on the
    // start screen, in the main window), ends the program cleanly: status 0 within
    // seconds, its databases valid and at the current version.
    void sinalEncerraLimpo()
    {
        PastaDadosTemporaria modelo;
        {
            auto geral = BancosTeste::CriaBanco(modelo, eibBancoGeral);
            ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = 1"));
            BancosTeste::CriaBanco(modelo, eibBancoVazio);
            BancosTeste::CriaBanco(modelo, eibBancoTouros);
            BancosTeste::CriaBanco(modelo, eibBancoFazenda);
        }

        struct Caso {
            int sinal;
            int momentoMs;
            bool pastaVazia;
            std::unique_ptr<InstalacaoProcesso> instalacao;
            std::unique_ptr<QProcess> processo;
            QElapsedTimer desdeOSinal;
            bool enviado = false;
        };
        std::vector<Caso> casos;
        // Moment 0: as soon as the program holds its data folder (its signal handling is
        // in place by then), while it loads.
        for (int sinal : {SIGTERM, SIGINT, SIGHUP})
            for (int momento : {0, 2500, 8000})
                casos.push_back({sinal, momento, false, nullptr, nullptr, {}, false});
        // A first start on an empty folder, signalled while it creates its databases.
        casos.push_back({SIGTERM, 0, true, nullptr, nullptr, {}, false});

        for (Caso& caso : casos) {
            caso.instalacao = std::make_unique<InstalacaoProcesso>();
            if (!caso.pastaVazia)
                caso.instalacao->CopiaBancos(modelo);
        }
        QElapsedTimer relogio;
        relogio.start();
        for (Caso& caso : casos) {
            caso.processo = caso.instalacao->Inicia();
            QVERIFY(caso.processo->waitForStarted());
        }
        int restantes = int(casos.size());
        while (restantes > 0 && relogio.elapsed() < 120000) {
            QTest::qWait(20);
            restantes = 0;
            for (Caso& caso : casos) {
                const bool pronto = caso.momentoMs > 0
                                        ? relogio.elapsed() >= caso.momentoMs
                                        : QFile::exists(caso.instalacao->Arquivo(TInstanciaUnica::NomeArquivo()));
                if (!caso.enviado && pronto) {
                    QCOMPARE(caso.processo->state(), QProcess::Running);
                    ::kill(pid_t(caso.processo->processId()), caso.sinal);
                    caso.desdeOSinal.start();
                    caso.enviado = true;
                }
                if (caso.processo->state() != QProcess::NotRunning)
                    ++restantes;
            }
        }
        for (Caso& caso : casos) {
            const QString nome = QStringLiteral("sinal %1 em %2 ms%3")
                                     .arg(caso.sinal)
                                     .arg(caso.momentoMs)
                                     .arg(caso.pastaVazia ? QStringLiteral(" (pasta vazia)") : QString());
            QVERIFY2(Terminou(*caso.processo, 30000), qPrintable(nome));
            QVERIFY2(caso.processo->exitStatus() == QProcess::NormalExit,
                     qPrintable(nome + QStringLiteral(": ") + QString::fromLocal8Bit(caso.processo->readAll())));
            QVERIFY2(caso.processo->exitCode() == 0,
                     qPrintable(nome + QStringLiteral(": status %1, ").arg(caso.processo->exitCode())
                                + QString::fromLocal8Bit(caso.processo->readAll())));
            // Within seconds: the clean path, not the watcher that gives up after ten.
            QVERIFY2(caso.desdeOSinal.elapsed() < 30000, qPrintable(nome));
            for (const char* arquivo : {"BOVITRAK_GERAL.FDB", "BOVITRAK.FDB", "BOVITRAK_1.FDB"}) {
                const QString caminho = caso.instalacao->Arquivo(QLatin1String(arquivo));
                if (caso.pastaVazia && !QFile::exists(caminho))
                    continue; // not made yet when the signal came
                QCOMPARE(ValidaArquivo(caminho), QString());
                QCOMPARE(VersaoDoArquivo(caminho), VersaoAtualBanco);
            }
        }
    }

    // Killed at any moment of its first start, the program comes back at the next start
    // with every database at the current version and nothing left of the interrupted one.
    void mortoNoPrimeiroInicioVoltaSozinho()
    {
        const QList<int> momentos{50, 150, 300, 500, 800, 1200, 1700, 2500};
        std::vector<std::unique_ptr<InstalacaoProcesso>> instalacoes;
        std::vector<std::unique_ptr<QProcess>> processos;
        for (qsizetype i = 0; i < momentos.size(); ++i) {
            instalacoes.push_back(std::make_unique<InstalacaoProcesso>());
            processos.push_back(instalacoes.back()->Inicia());
            QVERIFY(processos.back()->waitForStarted());
        }
        QElapsedTimer relogio;
        relogio.start();
        for (qsizetype i = 0; i < momentos.size(); ++i) {
            while (relogio.elapsed() < momentos.at(i))
                QTest::qWait(5);
            processos.at(i)->kill();
        }
        for (auto& processo : processos)
            QVERIFY(Terminou(*processo, 30000));

        for (qsizetype i = 0; i < momentos.size(); ++i) {
            const InstalacaoProcesso& pasta = *instalacoes.at(i);
            const QString nome = QStringLiteral("morto em %1 ms").arg(momentos.at(i));
            {
                DefineDiretorioPrograma(pasta.Bin());
                auto dtm = std::make_unique<TdtmPrincipal>(pasta.Dados());
                dtmPrincipal = dtm.get();
                ServicoMensagensRoteirizado mensagens;
                {
                    TfrmPrincipal janela(0);
                    QVERIFY2(janela.CarregouSemFalha(), qPrintable(nome + u' ' + janela.FalhaCarga()));
                    QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(nome + u' ' + mensagens.Avisos().join(u'|')));
                }
                DescartaListaFazendas();
                ConexaoFazenda = nullptr;
                ConexaoGeral = nullptr;
                dtm.reset();
                dtmPrincipal = nullptr;
                DefineDiretorioPrograma(QString());
            }
            QCOMPARE(VersaoDoArquivo(pasta.Arquivo(QStringLiteral("BOVITRAK_GERAL.FDB"))), VersaoAtualBanco);
            QCOMPARE(VersaoDoArquivo(pasta.Arquivo(QStringLiteral("BOVITRAK.FDB"))), VersaoAtualBanco);
            QVERIFY2(QFile::exists(pasta.Arquivo(QStringLiteral("REPRODUTOR.fdb"))), qPrintable(nome));
            const QStringList restos =
                QDir(pasta.Dados()).entryList({u'*' + SufixoBancoEmCriacao(), QStringLiteral("*.danificado-*")});
            QVERIFY2(restos.isEmpty(), qPrintable(nome + u' ' + restos.join(u' ')));
        }
    }

    // The boxes shown before the main window exists (a settings file that cannot be used,
    // the program already open) close on SIGTERM and SIGINT like every other screen: the
    // program ends at once, with status 0, instead of being killed by the signal.
    void caixasIniciaisFechamComSinal_data()
    {
        QTest::addColumn<bool>("configuracao");
        QTest::addColumn<int>("sinal");
        QTest::newRow("configuração inutilizável, SIGTERM") << true << int(SIGTERM);
        QTest::newRow("configuração inutilizável, SIGINT") << true << int(SIGINT);
        QTest::newRow("programa já aberto, SIGTERM") << false << int(SIGTERM);
        QTest::newRow("programa já aberto, SIGINT") << false << int(SIGINT);
    }
    void caixasIniciaisFechamComSinal()
    {
        QFETCH(bool, configuracao);
        QFETCH(int, sinal);
        InstalacaoProcesso instalacao;
        std::unique_ptr<QProcess> primeiro;
        if (configuracao) {
            QFile arquivo(instalacao.Configuracao());
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write("[bancos]\nservidor=servidor.fazenda\n");
        } else {
            primeiro = instalacao.Inicia();
            QVERIFY(primeiro->waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(instalacao.Arquivo(TInstanciaUnica::NomeArquivo())), 20000);
        }
        auto processo = instalacao.Inicia();
        QVERIFY(processo->waitForStarted());
        // The box is up well within this (the refusal comes before any database opens).
        QTest::qWait(3000);
        QCOMPARE(processo->state(), QProcess::Running);
        ::kill(pid_t(processo->processId()), sinal);
        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(Terminou(*processo, 15000));
        QCOMPARE(processo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(processo->exitCode(), 0);
        // Closed by the signal, not by the watcher that gives up after ten seconds.
        QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
        if (primeiro) {
            primeiro->kill();
            QVERIFY(Terminou(*primeiro, 30000));
        }
    }

    // One program per data folder: a second start is refused while the first runs, and
    // the folder is free again once it ended, also after a kill.
    void umProgramaPorPasta()
    {
        InstalacaoProcesso instalacao;
        auto processo = instalacao.Inicia();
        QVERIFY(processo->waitForStarted());
        // The lock is taken before anything else.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(instalacao.Arquivo(TInstanciaUnica::NomeArquivo())), 20000);
        {
            TInstanciaUnica segunda(instalacao.Dados());
            QVERIFY(!segunda.Adquire());
        }
        processo->kill();
        QVERIFY(Terminou(*processo, 30000));
        // The lock of a process that is gone is taken over.
        TInstanciaUnica depois(instalacao.Dados());
        QVERIFY(depois.Adquire());
        QCOMPARE(TextoProgramaJaAberto(), QStringLiteral("O programa já está aberto"));
    }
};

QTEST_MAIN(tst_ProcessoPrograma)
#include "tst_ProcessoPrograma.moc"
