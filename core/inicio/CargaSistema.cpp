#include "CargaSistema.h"

#include "AquecimentoMotor.h"
#include "EstadoPrograma.h"
#include "Fazendas.h"
#include "ManutencaoBanco.h"
#include "PreparacaoPastaDados.h"
#include "TdtmPrincipal.h"
#include "core/db/Conexao.h"
#include "core/dominio/TListaFazendas.h"
#include "core/mensagens/Traducoes.h"

#include <optional>
#include <utility>

void CarregaSistema(bool& verificouTouros, const std::function<void()>& preparaTela, QString& etapa,
                    const std::function<void(const TVerificacoesDeFundo&)>& agendaVerificacoes)
{
    ConexaoGeral = &dtmPrincipal->SQLConnectionGeral;
    const QString etapaPasta = QStringLiteral("preparar a pasta de dados %1").arg(dtmPrincipal->DiretorioDados());
    etapa = etapaPasta;
    TCriacaoBancosEmCurso criacao = PreparaPastaDados();
    etapa = QStringLiteral("abrir o banco geral %1").arg(ConexaoGeral->Banco());
    AguardaAquecimentoMotor();
    // What follows reads the general database in the transaction of its opening.
    const bool verificar = !verificouTouros;
    std::function<void()> mostraVerificacoes = [] {};
    // The translations, when the opening's check of the texts read them already.
    std::optional<TMapTraducoes> traducoes;
    // The checks of the template and of the bull library, when the caller schedules them:
    // told to it at the end, unless the start's own thread found both as they should be.
    bool agendarModeloETouros = false;
    const auto agendaModeloETouros = [&] {
        if (!std::exchange(agendarModeloETouros, false))
            return;
        if (!ModeloETourosProntosNoAquecimento(
                LocalizaArquivoDados(dtmPrincipal->DiretorioDados(), QStringLiteral("BOVITRAK.FDB")),
                dtmPrincipal->SQLConnectionTouros.Banco()))
            agendaVerificacoes({true, false});
    };
    try {
        AbreBancoGeral(*ConexaoGeral, [&] {
            // The databases still being made beside the opening of the general one are in
            // place before the checks and the farm list look at the folder.
            etapa = etapaPasta;
            criacao.Conclui();
            // At the first load the template and the bull library are checked on threads of
            // their own: when the caller schedules them, when it says; otherwise beside the
            // rest of the sequence, what they found shown before the sequence ends, or
            // before its failure passes on.
            if (verificar) {
                verificouTouros = true;
                if (agendaVerificacoes)
                    agendarModeloETouros = true;
                else
                    mostraVerificacoes = IniciaVerificacoesDeFundo({true, false});
            }
            // The texts come before the farm list, whose messages (a farm file that cannot
            // be read) are shown while it loads.
            etapa = QStringLiteral("carregar os textos do banco geral %1").arg(ConexaoGeral->Banco());
            if (traducoes)
                DefineMapaTraducoes(*std::exchange(traducoes, std::nullopt));
            else
                CarregaTraducoes();
            CarregaIdiomaAtual();
            etapa = QStringLiteral("ler as fazendas da pasta %1").arg(dtmPrincipal->DiretorioDados());
            CarregaFazendas(!verificar);
            etapa = QStringLiteral("preparar a janela principal");
            if (preparaTela)
                preparaTela();
        }, &traducoes);
        if (ListaFazendas && ListaFazendas->FazendaAtiva() && ConexaoFazenda) {
            etapa = QStringLiteral("preparar a fazenda %1").arg(ConexaoFazenda->Banco());
            ExecutaManutencaoBanco();
            // The bull centres wait for no one: filled beside, on connections of their own;
            // unless the start's own thread saw that none is left to fill.
            agendaModeloETouros();
            if (CentraisPendentesNoAquecimento(ConexaoFazenda->Banco()).value_or(true)) {
                if (agendaVerificacoes) {
                    agendaVerificacoes({false, true});
                } else {
                    mostraVerificacoes = [antes = std::move(mostraVerificacoes),
                                          centrais = IniciaVerificacoesDeFundo({false, true})] {
                        antes();
                        centrais();
                    };
                }
            }
        }
        agendaModeloETouros();
    } catch (...) {
        agendaModeloETouros();
        mostraVerificacoes();
        throw;
    }
    mostraVerificacoes();
}
