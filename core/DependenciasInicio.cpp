#include "DependenciasInicio.h"

#include "Mensagens.h"
#include "TMapaCampoObrigatorio.h"
#include "Traducoes.h"
#include "TrataExcecao.h"
#include "core/db/Excecoes.h"

#include <iterator>

namespace DependenciasInicio {

QString Mensagem(const QString& chave) { return RetornaMensagem(chave); }

void Aviso(const QString& texto) { ExibeAviso(texto); }

void Informacao(const QString& texto) { ExibeMensagem(texto); }

int PerguntaBotoes(const QString& texto, const QStringList& titulos)
{
    static const TEnumOpcoesBotaoCustomizado opcoes[] = {obcOpcao1, obcOpcao2, obcOpcao3, obcOpcao4, obcOpcao5};
    TOpcoesBotaoCustomizado conjunto;
    for (qsizetype i = 0; i < titulos.size() && i < qsizetype(std::size(opcoes)); ++i)
        conjunto.Inclui(opcoes[i]);
    const TEnumOpcoesBotaoCustomizado resposta = ExibeMensagemBotoes(texto, conjunto, titulos);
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
void DefineIdioma(int idioma) { DefineIdiomaAtual(static_cast<TEnumLinguagem>(idioma)); }
void GravaIdioma(int idioma) { AlteraIdiomaAtual(static_cast<TEnumLinguagem>(idioma)); }

void MostraFalhaAtual() noexcept { TrataExcecaoAtual(); }

void AtualizaBanco(Conexao&, TipoBanco) {}

void CriaBanco(const QString& caminho, TipoBanco)
{
    throw ExcecaoSistema(QStringLiteral("Não foi possível criar o banco de dados %1").arg(caminho));
}

QString TextoProcedureListagemDG() { return {}; }
QString TextoProcedureDiagnosticoAnterior() { return {}; }

void CarregaMapaObrigatorios(Conexao* conexao) { CarregaMapaCamposObrigatorios(conexao); }
void LiberaMapaObrigatorios() { LiberaMapaCamposObrigatorios(); }
void CarregaCamposPorManejo() {}

void MontaUrls(const QString&) {}
QString HostPadrao() { return QStringLiteral("https://www.harvoli.com.br/harvoli"); }

} // namespace DependenciasInicio
