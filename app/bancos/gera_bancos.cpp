// Builds, at build time, the databases that a first start copies instead of building
// them (see CriaBancoAtomico): the general database, the template and the bull library,
// each by the very code a start would run, without forced writes, which are switched on
// once it is built: a start's copy then needs no opening of its own to switch them on.
// The general database also records the keys of the main window (ChavesJanelaPrincipal),
// as the first opening of the window would, so that a first start writes none.
//
//     gera_bancos <folder>      writes geral.fdb, modelo.fdb and touros.fdb there

#include "core/db/Conexao.h"
#include "core/db/esquema/CriacaoBanco.h"
#include "core/db/FusoHorario.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/mensagens/Traducoes.h"
#include "app/MenuPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    FixaFusoHorarioDoSistema();
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(pasta.path()))
        return 1;
    try {
        for (const TEnumIdentificadorBanco tipo : {eibBancoGeral, eibBancoVazio, eibBancoTouros}) {
            const QString destino = pasta.filePath(QFileInfo(BancoPronto(tipo)).fileName());
            const QString temporario = destino + QStringLiteral(".criando");
            QFile::remove(temporario);
            CriaArquivoBanco(temporario, QString(), QStringLiteral("sysdba"), QString(), false);
            {
                Conexao conexao(QStringLiteral("GeraBancos"));
                conexao.DefineBanco(temporario);
                conexao.DefineUsuario(QStringLiteral("sysdba"));
                conexao.Abre();
                ConstroiBancoNovo(conexao, tipo);
                if (tipo == eibBancoGeral)
                    RegistraIdentificadoresNoBanco(conexao, ChavesJanelaPrincipal());
                conexao.Fecha();
            }
            DefineEscritaForcada(temporario, true, QStringLiteral("sysdba"), QString());
            QFile::remove(destino);
            if (!QFile::rename(temporario, destino))
                return 1;
        }
    } catch (const std::exception& falha) {
        std::fprintf(stderr, "gera_bancos: %s\n", falha.what());
        return 1;
    }
    return 0;
}
