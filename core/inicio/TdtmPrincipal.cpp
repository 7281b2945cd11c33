#include "TdtmPrincipal.h"

#include "AquecimentoMotor.h"
#include "ConfiguracaoInstalacao.h"
#include "Diretorios.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"

#include <QDir>

TdtmPrincipal::TdtmPrincipal(const QString& diretorioDados, QObject* parent)
    : QObject(parent), m_diretorioDados(diretorioDados.isEmpty() ? RetornaDiretorioDados() : diretorioDados)
{
    setObjectName(QStringLiteral("dtmPrincipal"));
    DataModuleCreate();
}

void TdtmPrincipal::DataModuleCreate()
{
    const QString pasta = QDir::fromNativeSeparators(m_diretorioDados) + u'/';
    AplicaConfiguracaoConexao(SQLConnection, pasta + QStringLiteral("BOVITRAK.FDB"));
    AplicaConfiguracaoConexao(SQLConnectionGeral, pasta + QStringLiteral("BOVITRAK_GERAL.FDB"));
    AplicaConfiguracaoConexao(SQLConnectionTouros, pasta + QStringLiteral("REPRODUTOR.fdb"));
    SQLConnection.DefineAposConectar(&TdtmPrincipal::SQLConnectionAfterConnect);
}

void TdtmPrincipal::SQLConnectionAfterConnect(Conexao& conexao)
{
    // A farm already at the current version costs one transaction here (every commit is
    // a synchronous write), or none when the start's own thread saw it stamped already.
    const QString maquina = RetornaIdentificadorMaquina();
    // The start's own thread may have found the farm current and stamped already.
    if (FazendaProntaNoAquecimento(conexao.Banco(), maquina))
        return;
    TransacaoGuard transacao(conexao);
    const int versao = LeVersaoBanco(conexao);
    RecusaVersaoMaisNova(conexao, versao);
    if (versao < VersaoAtualBanco) {
        transacao.Confirma();
        AtualizaBanco(conexao, eibBancoFazenda);
    }
    // Written only where it differs: a farm already stamped by this machine is only read.
    const QVariantMap parametros{{QStringLiteral("ID"), maquina}};
    if (ConsultaValor(conexao, QStringLiteral("PARAMETRO"), QStringLiteral("COUNT(*)"),
                      QStringLiteral("IDMAQUINAATUAL IS DISTINCT FROM :ID"), parametros, QStringLiteral("COUNT"))
            .toInt()
        > 0) {
        TransacaoGuard gravacao(conexao);
        conexao.Executa(
            QStringLiteral("UPDATE PARAMETRO SET IDMAQUINAATUAL = :ID WHERE IDMAQUINAATUAL IS DISTINCT FROM :ID"),
            parametros);
        gravacao.Confirma();
    }
    transacao.Confirma();
}
