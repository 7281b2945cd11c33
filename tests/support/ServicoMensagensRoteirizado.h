#pragma once

#include "core/mensagens/IServicoMensagens.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// A message service for tests: installed while it lives (the service before it comes
// back when it goes), it records every box asked for and answers from a script. An
// unscripted question is answered as if closed: No for Yes/No, OK for an information
// box, obcNenhum for the button box.
class ServicoMensagensRoteirizado : public IServicoMensagens {
public:
    enum class Tipo { Mensagem, Aviso, Botoes };
    struct Exibicao {
        Tipo tipo = Tipo::Mensagem;
        QString texto;
        TBotoesMensagem botoes;
        TBotaoMensagem botaoPadrao = TBotaoMensagem::Nenhum;
        TOpcoesBotaoCustomizado opcoes;
        QStringList titulos;
    };

    ServicoMensagensRoteirizado();
    ~ServicoMensagensRoteirizado() override;
    ServicoMensagensRoteirizado(const ServicoMensagensRoteirizado&) = delete;
    ServicoMensagensRoteirizado& operator=(const ServicoMensagensRoteirizado&) = delete;

    // The next answers of ExibeMensagem and of ExibeMensagemBotoes, in order.
    void RespondeMensagem(TBotaoMensagem resposta) { m_respostasMensagem.enqueue(resposta); }
    void RespondeBotoes(TEnumOpcoesBotaoCustomizado resposta) { m_respostasBotoes.enqueue(resposta); }

    const QList<Exibicao>& Exibidas() const { return m_exibidas; }
    // The texts of the boxes shown, in order.
    QStringList Textos() const;
    // The texts of the error boxes (ExibeAviso) only.
    QStringList Avisos() const;
    void Limpa() { m_exibidas.clear(); }

    TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes,
                                              TBotaoMensagem botaoPadrao) override;
    void ExibeAviso(const QString& texto) override;
    TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto, const TOpcoesBotaoCustomizado& opcoes,
                                                    const QStringList& titulos) override;

private:
    IServicoMensagens* m_anterior = nullptr;
    QList<Exibicao> m_exibidas;
    QQueue<TBotaoMensagem> m_respostasMensagem;
    QQueue<TEnumOpcoesBotaoCustomizado> m_respostasBotoes;
};
