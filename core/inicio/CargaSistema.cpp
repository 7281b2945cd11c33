#include "CargaSistema.h"

#include "EstadoPrograma.h"
#include "Fazendas.h"
#include "ManutencaoBanco.h"
#include "PreparacaoPastaDados.h"
#include "TdtmPrincipal.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/TListaFazendas.h"
#include "core/mensagens/Traducoes.h"

void CarregaSistema(bool& verificouTouros, const std::function<void()>& preparaTela, QString& etapa)
{
    ConexaoGeral = &dtmPrincipal->SQLConnectionGeral;
    etapa = QStringLiteral("preparar a pasta de dados %1").arg(dtmPrincipal->DiretorioDados());
    PreparaPastaDados();
    etapa = QStringLiteral("abrir o banco geral %1").arg(ConexaoGeral->Banco());
    AbreBancoGeral(*ConexaoGeral);
    // The texts come before the farm list, whose messages (a farm file that cannot be
    // read) are shown while it loads.
    etapa = QStringLiteral("carregar os textos do banco geral %1").arg(ConexaoGeral->Banco());
    // The reads of the general database share one transaction (one commit).
    TransacaoGuard leituraGeral(*ConexaoGeral);
    CarregaTraducoes();
    CarregaIdiomaAtual();
    etapa = QStringLiteral("ler as fazendas da pasta %1").arg(dtmPrincipal->DiretorioDados());
    if (!verificouTouros) {
        verificouTouros = true;
        const std::function<void()> mostraVerificacoes = IniciaVerificacoesDeFundo();
        try {
            CarregaFazendas(false);
        } catch (...) {
            mostraVerificacoes();
            throw;
        }
        mostraVerificacoes();
    } else {
        CarregaFazendas();
    }
    leituraGeral.Confirma();
    etapa = QStringLiteral("preparar a janela principal");
    if (preparaTela)
        preparaTela();
    if (ListaFazendas && ListaFazendas->FazendaAtiva() && ConexaoFazenda) {
        etapa = QStringLiteral("preparar a fazenda %1").arg(ConexaoFazenda->Banco());
        ExecutaManutencaoBanco();
    }
}
