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

QMessageBox::StandardButton ServicoMensagensRoteirizado::ExibeMensagem(const QString& texto,
                                                                       QMessageBox::StandardButtons botoes,
                                                                       QMessageBox::StandardButton botaoPadrao)
{
    Exibicao exibicao;
    exibicao.tipo = Tipo::Mensagem;
    exibicao.texto = texto;
    exibicao.botoes = botoes;
    exibicao.botaoPadrao = botaoPadrao;
    m_exibidas << exibicao;
    if (!m_respostasMensagem.isEmpty())
        return m_respostasMensagem.dequeue();
    if (botoes.testFlag(QMessageBox::Yes) && botoes.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return botoes.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
}

void ServicoMensagensRoteirizado::ExibeAviso(const QString& texto)
{
    Exibicao exibicao;
    exibicao.tipo = Tipo::Aviso;
    exibicao.texto = texto;
    exibicao.botoes = QMessageBox::Abort;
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
