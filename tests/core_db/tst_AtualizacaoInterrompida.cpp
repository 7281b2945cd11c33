// An upgrade killed at any moment (kill -9 of the process that runs it) never locks the
// database out: the next upgrade goes on from the last version that was complete and
// reaches the current one, with the rows the database held.
#include "support/BancosTeste.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int PessoasNaFazenda = 300;

// The upgrade of the database `argumentos[0]` in a process of its own. The process keeps the
// engine's lock table in a folder of its own beside the file: killed while it holds the
// table's mutex it would otherwise leave every later attach on the machine waiting. Its file
// is not open elsewhere while it runs, and the next start opens it only after its end.
std::unique_ptr<QProcess> IniciaAtualizacao(const QStringList& argumentos)
{
    const QString trava = argumentos.first() + QStringLiteral(".trava");
    QDir().mkpath(trava);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), trava);
    auto processo = std::make_unique<QProcess>();
    processo->setProcessEnvironment(ambiente);
    processo->start(QStringLiteral(ATUALIZA_BANCO_EXECUTAVEL), argumentos);
    return processo;
}

// What identifies the farm's own rows: the people and their names in order.
QString RetratoPessoas(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT CDPESSOA, NOME FROM PESSOA ORDER BY CDPESSOA"));
    QStringList linhas;
    while (q.next())
        linhas << q.value(0).toString() + u'=' + q.value(1).toString();
    return linhas.join(u';');
}

QString NomeTipo(TEnumIdentificadorBanco tipo)
{
    return tipo == eibBancoGeral ? QStringLiteral("geral") : QStringLiteral("fazenda");
}

// A database of the kind at `versao` (a farm with its people), closed, at `arquivo`.
QString CriaOrigem(PastaDadosTemporaria& pasta, TEnumIdentificadorBanco tipo, int versao, const QString& arquivo)
{
    auto banco = BancosTeste::CriaBanco(pasta, tipo, versao, arquivo);
    QString retrato;
    if (tipo == eibBancoFazenda) {
        TransacaoGuard transacao(*banco);
        for (int i = 1; i <= PessoasNaFazenda; ++i)
            banco->Executa(QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (:C, :N, 1)"),
                           {{QStringLiteral("C"), i}, {QStringLiteral("N"), QStringLiteral("Pessoa %1").arg(i)}});
        transacao.Confirma();
        retrato = RetratoPessoas(*banco);
    }
    banco->Fecha();
    return retrato;
}

// The next start: the upgrade of the file goes on and ends at the current version with
// the rows it had. Empty when so, otherwise what went wrong.
QString ProximoInicio(const QString& arquivo, TEnumIdentificadorBanco tipo, const QString& retrato)
{
    Conexao conexao(QStringLiteral("Seguinte"));
    conexao.DefineBanco(arquivo);
    QString falha;
    try {
        conexao.Abre();
        AtualizaBanco(conexao, tipo);
        if (LeVersaoBanco(conexao) != VersaoAtualBanco)
            falha = QStringLiteral("versão %1").arg(LeVersaoBanco(conexao));
        else if (tipo == eibBancoFazenda && RetratoPessoas(conexao) != retrato)
            falha = QStringLiteral("as pessoas mudaram");
    } catch (const std::exception& erro) {
        falha = QString::fromUtf8(erro.what());
    }
    conexao.Fecha();
    return falha;
}

} // namespace

class tst_AtualizacaoInterrompida : public QObject {
    Q_OBJECT
private slots:
    // Killed at moments spread over a whole upgrade from the base schema.
    void mortaEmQualquerMomentoRecomeca_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("fazenda") << int(eibBancoFazenda);
        QTest::newRow("geral") << int(eibBancoGeral);
    }
    void mortaEmQualquerMomentoRecomeca()
    {
        QFETCH(int, tipo);
        const auto tipoBanco = TEnumIdentificadorBanco(tipo);
        PastaDadosTemporaria pasta;
        const QString retrato = CriaOrigem(pasta, tipoBanco, 0, QStringLiteral("ORIGEM.FDB"));

        // How long a whole upgrade takes here, so that the kills fall all along it.
        qint64 duracao = 0;
        {
            QVERIFY(QFile::copy(pasta.Arquivo(QStringLiteral("ORIGEM.FDB")), pasta.Arquivo(QStringLiteral("INTEIRA.FDB"))));
            auto processo = IniciaAtualizacao({pasta.Arquivo(QStringLiteral("INTEIRA.FDB")), NomeTipo(tipoBanco)});
            QVERIFY(processo->waitForStarted());
            QElapsedTimer relogio;
            relogio.start();
            QVERIFY(processo->waitForFinished(300000));
            QCOMPARE(processo->exitCode(), 0);
            duracao = relogio.elapsed();
        }

        constexpr int Mortes = 18;
        constexpr int Simultaneas = 6;
        QStringList falhas;
        for (int lote = 0; lote < Mortes; lote += Simultaneas) {
            struct Caso {
                QString arquivo;
                qint64 momento;
                std::unique_ptr<QProcess> processo;
            };
            std::vector<Caso> casos;
            for (int i = lote; i < lote + Simultaneas && i < Mortes; ++i) {
                const QString arquivo = pasta.Arquivo(QStringLiteral("MORTA_%1.FDB").arg(i));
                QVERIFY(QFile::copy(pasta.Arquivo(QStringLiteral("ORIGEM.FDB")), arquivo));
                casos.push_back({arquivo, duracao * (i + 1) / (Mortes + 1), IniciaAtualizacao({arquivo, NomeTipo(tipoBanco)})});
                QVERIFY(casos.back().processo->waitForStarted());
            }
            QElapsedTimer relogio;
            relogio.start();
            for (Caso& caso : casos) {
                while (relogio.elapsed() < caso.momento && caso.processo->state() == QProcess::Running)
                    QTest::qWait(2);
                caso.processo->kill();
            }
            for (Caso& caso : casos) {
                QVERIFY(caso.processo->state() == QProcess::NotRunning || caso.processo->waitForFinished(30000));
                const QString falha = ProximoInicio(caso.arquivo, tipoBanco, retrato);
                if (!falha.isEmpty())
                    falhas << QStringLiteral("morta em %1 ms: %2").arg(caso.momento).arg(falha);
            }
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    // Killed inside the engine's commit of one version, where the structures of its DDL
    // are written: new tables with their keys (version 19), keys added to a table that
    // holds rows (version 20).
    void mortaNaConfirmacaoDaVersao_data()
    {
        QTest::addColumn<int>("versao");
        QTest::newRow("tabelas novas com chave") << 19;
        QTest::newRow("chaves numa tabela existente") << 20;
    }
    void mortaNaConfirmacaoDaVersao()
    {
        QFETCH(int, versao);
        PastaDadosTemporaria pasta;
        const QString retrato = CriaOrigem(pasta, eibBancoFazenda, versao - 1, QStringLiteral("ORIGEM.FDB"));
        QStringList falhas;
        int caso = 0;
        for (int microssegundos = 0; microssegundos <= 48000; microssegundos += 3000, ++caso) {
            const QString arquivo = pasta.Arquivo(QStringLiteral("MORTA_%1.FDB").arg(caso));
            QVERIFY(QFile::copy(pasta.Arquivo(QStringLiteral("ORIGEM.FDB")), arquivo));
            auto processo = IniciaAtualizacao({arquivo, QStringLiteral("fazenda"), QStringLiteral("--mata-na-confirmacao"),
                                               QString::number(microssegundos)});
            QVERIFY(processo->waitForFinished(60000));
            const QString falha = ProximoInicio(arquivo, eibBancoFazenda, retrato);
            if (!falha.isEmpty())
                falhas << QStringLiteral("morta %1 us após o início da confirmação: %2").arg(microssegundos).arg(falha);
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }
};

QTEST_MAIN(tst_AtualizacaoInterrompida)
#include "tst_AtualizacaoInterrompida.moc"
