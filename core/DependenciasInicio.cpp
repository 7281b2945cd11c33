/*
 * Forwards calls to the message, translation, database, rule map and address modules, converting
 * types where the two sides differ. Languages cross as integers, database kinds through
 * Identificador, and button answers as positions counted from 1. Apart from these conversions, the
 * one real sequence is the creation of a database, which builds the file first and then opens it
 * to upgrade it.
 */
#include "DependenciasInicio.h"

#include "Mensagens.h"
#include "TMapaCampoObrigatorio.h"
#include "Traducoes.h"
#include "TrataExcecao.h"
#include "UrlsServico.h"
#include "CamposPorManejo.h"
#include "ConfiguracaoInstalacao.h"
#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/EsquemaBase.h"
#include "core/db/Excecoes.h"
#include "core/db/ProcedimentosBanco.h"

#include <iterator>

namespace DependenciasInicio {

QString Mensagem(const QString& chave) { return RetornaMensagem(chave); }

void Aviso(const QString& texto) { ExibeAviso(texto); }

void Informacao(const QString& texto) { ExibeMensagem(texto); }

int PerguntaBotoes(const QString& texto, const QStringList& titulos)
{
    static const TEnumOpcoesBotaoCustomizado opcoes[] = {obcOpcao1, obcOpcao2, obcOpcao3, obcOpcao4, obcOpcao5};
    TOpcoesBotaoCustomizado conjunto;
    // There are five options, so a sixth title gets no option of its own in the set.
    for (qsizetype i = 0; i < titulos.size() && i < qsizetype(std::size(opcoes)); ++i)
        conjunto.Inclui(opcoes[i]);
    const TEnumOpcoesBotaoCustomizado resposta = ExibeMensagemBotoes(texto, conjunto, titulos);
    // Turns the option into a position: obcOpcao1 gives 1 and obcOpcao3 gives 3, which relies on
    // the options having consecutive values.
    return resposta == obcNenhum ? 0 : static_cast<int>(resposta) - static_cast<int>(obcOpcao1) + 1;
}

void Traduz(QWidget* formulario) { TraduzComponentes(formulario); }

bool PodeTraduzir(const QObject* componente) { return PodeTraduzirCaption(componente); }

void CarregaTextos()
{
    CarregaTraducoes();
    CarregaIdiomaAtual();
}

void LiberaTextos() { LiberaTraducoes(); }
int Idioma() { return static_cast<int>(IdiomaAtual()); }
// The integer is cast without a range check, so the caller must pass the ordinal of an existing
// language.
void DefineIdioma(int idioma) { DefineIdiomaAtual(static_cast<TEnumLinguagem>(idioma)); }
void GravaIdioma(int idioma) { AlteraIdiomaAtual(static_cast<TEnumLinguagem>(idioma)); }

// Being noexcept, it ends the program if an exception escapes from the handling itself.
void MostraFalhaAtual() noexcept { TrataExcecaoAtual(); }

namespace {
TEnumIdentificadorBanco Identificador(TipoBanco tipo)
{
    switch (tipo) {
    case TipoBanco::Fazenda: return eibBancoFazenda;
    case TipoBanco::Vazio: return eibBancoVazio;
    case TipoBanco::Geral: return eibBancoGeral;
    // The bull library leaves the switch and takes the return below, which also gives the function
    // a result for a value outside the enumeration.
    case TipoBanco::Touros: break;
    }
    return eibBancoTouros;
}
} // namespace

void AtualizaBanco(Conexao& conexao, TipoBanco tipo)
{
    // The bull library has no versions to go through, so the call does nothing for it.
    if (tipo != TipoBanco::Touros)
        ::AtualizaBanco(conexao, Identificador(tipo));
}

void CriaBanco(const QString& caminho, TipoBanco tipo)
{
    CriaBancoDoTipo(caminho, Identificador(tipo), QString(), RetornaUsuarioBanco(), RetornaSenhaBanco());
    if (tipo == TipoBanco::Touros)
        return;
    // The upgrade needs an open connection, so a temporary one is pointed at the file just created
    // and closed at the end.
    Conexao conexao(QStringLiteral("Criacao"));
    conexao.DefineBanco(caminho);
    conexao.DefineUsuario(RetornaUsuarioBanco());
    conexao.DefineSenha(RetornaSenhaBanco());
    conexao.Abre();
    ::AtualizaBanco(conexao, Identificador(tipo));
    conexao.Fecha();
}

QString TextoProcedureListagemDG() { return DefinicaoSpListagemDG(); }
QString TextoProcedureDiagnosticoAnterior() { return DefinicaoSpDiagnosticoAnterior(); }
QString TextoTriggerLoteAnimalAD1() { return DefinicaoTriggerLoteAnimalAD1(); }
QString TextoTriggerLoteAnimalAI1() { return DefinicaoTriggerLoteAnimalAI1(); }

void CarregaMapaObrigatorios(Conexao* conexao) { CarregaMapaCamposObrigatorios(conexao); }
void LiberaMapaObrigatorios() { LiberaMapaCamposObrigatorios(); }
// The leading :: is essential: without it the function would find itself and call itself
// endlessly.
void CarregaCamposPorManejo() { ::CarregaCamposPorManejo(); }

void MontaUrls(const QString& host) { MontaUrlsServico(host); }
QString HostPadrao() { return HostServicoPadrao(); }

} // namespace DependenciasInicio
