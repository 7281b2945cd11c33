/*
 * Takes the place of the program's message service, so that a request for a box is recorded and
 * answered at once instead of waiting for a user. The constructor installs the object and keeps
 * the service it replaced; the destructor puts that one back, so nested objects must go in the
 * reverse order of their creation. Each request joins m_exibidas before an answer is chosen, and
 * the two kinds of question draw on separate queues.
 */
#include "ServicoMensagensRoteirizado.h"

#include "core/mensagens/Mensagens.h"

ServicoMensagensRoteirizado::ServicoMensagensRoteirizado() : m_anterior(DefineServicoMensagens(this)) {}

ServicoMensagensRoteirizado::~ServicoMensagensRoteirizado()
{
    DefineServicoMensagens(m_anterior);
}

QStringList ServicoMensagensRoteirizado::Textos() const
{
    QStringList textos;
    for (const Exibicao& exibicao : m_exibidas)
        textos << exibicao.texto;
    return textos;
}

QStringList ServicoMensagensRoteirizado::Avisos() const
{
    QStringList textos;
    for (const Exibicao& exibicao : m_exibidas)
        if (exibicao.tipo == Tipo::Aviso)
            textos << exibicao.texto;
    return textos;
}

TBotaoMensagem ServicoMensagensRoteirizado::ExibeMensagem(const QString& texto,
                                                                       TBotoesMensagem botoes,
                                                                       TBotaoMensagem botaoPadrao)
{
    Exibicao exibicao;
    exibicao.tipo = Tipo::Mensagem;
    exibicao.texto = texto;
    exibicao.botoes = botoes;
    exibicao.botaoPadrao = botaoPadrao;
    m_exibidas << exibicao;
    // A scripted answer is returned without checking that the box offers that button.
    if (!m_respostasMensagem.isEmpty())
        return m_respostasMensagem.dequeue();
    // Sim with Nao is tested before Ok, so a box with all three answers Nao.
    if (botoes.testFlag(TBotaoMensagem::Sim) && botoes.testFlag(TBotaoMensagem::Nao))
        return TBotaoMensagem::Nao;
    return botoes.testFlag(TBotaoMensagem::Ok) ? TBotaoMensagem::Ok : TBotaoMensagem::Nenhum;
}

// Takes nothing from the queues, since a warning returns no answer.
void ServicoMensagensRoteirizado::ExibeAviso(const QString& texto)
{
    Exibicao exibicao;
    exibicao.tipo = Tipo::Aviso;
    exibicao.texto = texto;
    exibicao.botoes = TBotaoMensagem::Abortar;
    m_exibidas << exibicao;
}

TEnumOpcoesBotaoCustomizado ServicoMensagensRoteirizado::ExibeMensagemBotoes(const QString& texto,
                                                                             const TOpcoesBotaoCustomizado& opcoes,
                                                                             const QStringList& titulos)
{
    Exibicao exibicao;
    exibicao.tipo = Tipo::Botoes;
    exibicao.texto = texto;
    exibicao.opcoes = opcoes;
    exibicao.titulos = titulos;
    m_exibidas << exibicao;
    return m_respostasBotoes.isEmpty() ? obcNenhum : m_respostasBotoes.dequeue();
}
