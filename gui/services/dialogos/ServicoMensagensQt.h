#pragma once

#include "core/mensagens/IServicoMensagens.h"

// The message boxes on screen: QMessageBox for ExibeMensagem and ExibeAviso,
// TfrmMensagens for ExibeMensagemBotoes.
class ServicoMensagensQt : public IServicoMensagens {
public:
    TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes,
                                              TBotaoMensagem botaoPadrao) override;
    void ExibeAviso(const QString& texto) override;
    TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto, const TOpcoesBotaoCustomizado& opcoes,
                                                    const QStringList& titulos) override;
};
