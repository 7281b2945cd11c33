// The rebuild of a farm database from the web's script, as the exchange's receipt runs it
// (a fresh copy of the template beside the farm file, the script, the triggers, the checks,
// the backup, the atomic rename), in a process of its own, so that a test can kill it at
// any moment or limit the size of the files it may write:
//
//   reconstroi_fazenda <farm file> <template> <sqls.zip> <work folder> <backup folder> <farm code>
//                      [--pausa <mark>] [--limite-bytes <n>]
//
// It prints a mark as it reaches each moment ("copia", "aplicando", "linha <n>" every 1,000
// lines, "confirmado", "backup", "substituindo", "substituido", "fim"); with --pausa it
// waits a minute after printing that mark. A failure prints "falha: <reason>", removes the
// copy and the script as the receipt does and ends with 1.
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/inicio/ArquivosTrabalho.h"
#include "websync/regras/ReconstrucaoFazenda.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <csignal>
#include <sys/resource.h>

namespace {

QString g_pausa;

void Marca(const QString& marca)
{
    std::printf("%s\n", qPrintable(marca));
    std::fflush(stdout);
    if (marca == g_pausa)
        QThread::sleep(60);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        std::fprintf(stderr, "usage: reconstroi_fazenda <farm> <template> <zip> <temp> <backup> <code> [options]\n");
        return 2;
    }
    for (qsizetype i = 7; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--pausa")) {
            g_pausa = args.at(i + 1);
        } else if (args.at(i) == QLatin1String("--limite-bytes")) {
            // A disk that fills up: writes past the size fail as they would.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t limite = args.at(i + 1).toULongLong();
            const rlimit r{limite, limite};
            setrlimit(RLIMIT_FSIZE, &r);
        }
    }
    TReconstrucaoFazenda dados;
    dados.arquivoFazenda = args.at(1);
    dados.copia = ArquivoSubstituto(dados.arquivoFazenda);
    dados.zipScript = args.at(3);
    dados.pastaTemp = args.at(4);
    dados.cdfazenda = args.at(6).toInt();
    dados.usuario = QStringLiteral("SYSDBA");
    dados.backup.cdfazenda = dados.cdfazenda;
    dados.backup.arquivoFazenda = dados.arquivoFazenda;
    dados.backup.pastaTemp = dados.pastaTemp;
    dados.backup.pastaBackup = args.at(5);
    dados.backup.usuario = dados.usuario;
    dados.backup.momento = QDateTime::currentDateTime();

    TAvisosReconstrucao avisos;
    avisos.aplicando = [](qsizetype) { Marca(QStringLiteral("aplicando")); };
    avisos.linha = [](qsizetype feitas, qsizetype) {
        if (feitas % 1000 == 0)
            Marca(QStringLiteral("linha %1").arg(feitas));
    };
    avisos.confirmado = [] { Marca(QStringLiteral("confirmado")); };
    avisos.copiando = [] { Marca(QStringLiteral("backup")); };
    try {
        Marca(QStringLiteral("copia"));
        CopiaBancoVazio(args.at(2), dados.copia, dados.usuario, {});
        {
            Conexao conexao(QStringLiteral("Reconstrucao"));
            conexao.DefineBanco(dados.copia);
            conexao.Abre();
            ReconstroiBancoFazenda(conexao, dados, avisos);
        }
        Marca(QStringLiteral("substituindo"));
        SubstituiBancoFazenda(dados.copia, dados.arquivoFazenda);
        Marca(QStringLiteral("substituido"));
    } catch (const std::exception& falha) {
        QFile::remove(dados.copia);
        QFile::remove(dados.zipScript);
        std::printf("falha: %s\n", falha.what());
        return 1;
    }
    Marca(QStringLiteral("fim"));
    return 0;
}
