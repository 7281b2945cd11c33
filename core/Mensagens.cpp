/*
 * Sends messages to a replaceable service, with the Qt implementation as the default. The display
 * functions go through ServicoMensagens, so a replacement takes effect from the next call.
 */
#include "Mensagens.h"

#include "ServicoMensagensQt.h"

namespace {

IServicoMensagens* g_servico = nullptr;

} // namespace

IServicoMensagens& ServicoMensagens()
{
    static ServicoMensagensQt padrao;
    return g_servico ? *g_servico : padrao;
}

// Null brings the default back. The previous service is returned so that the caller can restore
// it; ownership is not taken, so the service must outlive its use here.
IServicoMensagens* DefineServicoMensagens(IServicoMensagens* servico)
{
    IServicoMensagens* anterior = g_servico;
    g_servico = servico;
    return anterior;
}

QMessageBox::StandardButton ExibeMensagem(const QString& texto, QMessageBox::StandardButtons botoes,
                                          QMessageBox::StandardButton botaoPadrao)
{
    return ServicoMensagens().ExibeMensagem(texto, botoes, botaoPadrao);
}

void ExibeAviso(const QString& texto)
{
    ServicoMensagens().ExibeAviso(texto);
}

TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto, const TOpcoesBotaoCustomizado& opcoes,
                                                const QStringList& titulos)
{
    return ServicoMensagens().ExibeMensagemBotoes(texto, opcoes, titulos);
}

QString TextoParaExibicao(const QString& texto)
{
    QString resultado = texto;
    // The pair goes first, otherwise "\r\n" would become two line breaks: "a\r\nb\rc" gives three
    // lines.
    resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    resultado.replace(u'\r', u'\n');
    return resultado;
}
