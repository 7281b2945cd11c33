// A child process for the tests that kill a backup or a restore: on the installation whose
// program and data folders are given, opens the general database and the farms as the
// start does, then backs up a farm or restores an archive over its farm. With a step of the
// restore's replacement named ("restaurado", "copiado", "substituido") it kills itself
// there, as a crash between the steps would. It says "iniciado" once the run begins and
// "pronto" once it ended.
//
//     backup_filho <program folder> <data folder> backup <farm code>
//     backup_filho <program folder> <data folder> restauracao <archive> [step]
#include "core/db/ConexoesAtuais.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/inicio/TdtmPrincipal.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = aplicacao.arguments();
    if (argumentos.size() < 5) {
        std::fputs("uso: backup_filho <programa> <dados> backup <fazenda> | restauracao <arquivo> [etapa]\n", stderr);
        return 2;
    }
    DefineDiretorioPrograma(argumentos.at(1));
    try {
        TdtmPrincipal dtm(argumentos.at(2));
        dtmPrincipal = &dtm;
        ConexaoGeral = &dtm.SQLConnectionGeral;
        AbreBancoGeral(dtm.SQLConnectionGeral);
        CarregaFazendas(false);
        const QString etapa = argumentos.value(5);
        DefineEtapaRestauracao([etapa](const QString& agora) {
            if (agora == etapa)
                ::kill(::getpid(), SIGKILL);
        });
        std::fputs("iniciado\n", stdout);
        std::fflush(stdout);
        if (argumentos.at(3) == QLatin1String("backup")) {
            const int codigo = argumentos.at(4).toInt();
            RealizaBackupFazenda(codigo, NomeNovoBackup(codigo), {}, nullptr);
        } else {
            RealizaRestoreFazenda(argumentos.at(4), nullptr);
        }
        DescartaListaFazendas();
        ConexaoFazenda = nullptr;
        ConexaoGeral = nullptr;
        dtmPrincipal = nullptr;
    } catch (const std::exception& falha) {
        std::fprintf(stderr, "%s\n", falha.what());
        return 1;
    }
    std::fputs("pronto\n", stdout);
    return 0;
}
