// A child process for the tests that kill an upgrade: brings the database file given on
// the command line (its kind the second argument: fazenda, vazio, geral) to the current
// version, as the start-up does, and says "pronto" when done. Killed at any moment, the
// next upgrade of the same file must still reach the current version.
//
// With "--mata-na-confirmacao <microseconds>" it applies only the database's next version,
// as the upgrade applies it (its statements and its VERSAO row in one transaction), and
// kills itself that long after the commit began: the moments inside the engine's own
// commit, where the structures of the version's DDL are written, are reached at will.
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/versoes/TVersao.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    if (argc < 3) {
        std::fputs("uso: atualiza_banco <arquivo> <fazenda|vazio|geral> [--mata-na-confirmacao <us>]\n", stderr);
        return 2;
    }
    const QString tipoTexto = QString::fromLocal8Bit(argv[2]);
    const TEnumIdentificadorBanco tipo = tipoTexto == QLatin1String("geral")   ? eibBancoGeral
                                         : tipoTexto == QLatin1String("vazio") ? eibBancoVazio
                                                                               : eibBancoFazenda;
    const bool mataNaConfirmacao = argc >= 5 && QByteArray(argv[3]) == "--mata-na-confirmacao";
    try {
        Conexao conexao(QStringLiteral("Atualizacao"));
        conexao.DefineBanco(QString::fromLocal8Bit(argv[1]));
        conexao.Abre();
        std::fputs("aberto\n", stdout);
        std::fflush(stdout);
        if (!mataNaConfirmacao) {
            AtualizaBanco(conexao, tipo);
        } else {
            const auto atraso = std::chrono::microseconds(QByteArray(argv[4]).toLongLong());
            const int versao = LeVersaoBanco(conexao) + 1;
            TVersao instancia(conexao, tipo);
            if (!ExecutaMetodoVersao(versao, instancia, TabelaVersoes()))
                return 3;
            conexao.IniciaTransacao();
            instancia.ExecutaScriptDoTipo();
            conexao.Executa(QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = %1").arg(versao));
            std::thread([atraso] {
                std::this_thread::sleep_for(atraso);
                ::kill(::getpid(), SIGKILL);
            }).detach();
            conexao.Confirma();
            std::fputs("confirmado\n", stdout);
            std::fflush(stdout);
            // Killed all the same: what follows the commit is not what is tried here.
            std::this_thread::sleep_for(atraso + std::chrono::seconds(5));
        }
        conexao.Fecha();
    } catch (const std::exception& falha) {
        std::fprintf(stderr, "%s\n", falha.what());
        return 1;
    }
    std::fputs("pronto\n", stdout);
    return 0;
}
