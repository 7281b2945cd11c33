#pragma once

#include "core/mensagens/IServicoMensagens.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// The box of ExibeMensagemBotoes: a text and one button per option, each as wide as
// its caption, laid out from the left.
class TfrmMensagens : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMensagens(QWidget* parent = nullptr);
    ~TfrmMensagens() override;

    // Adds a button answering `ABotao` and lays every button out again.
    void AddButton(TEnumOpcoesBotaoCustomizado ABotao, const QString& ACaption);

    QLabel* lblMensagem = nullptr;
    QList<QPushButton*> ListBotoes;
    TEnumOpcoesBotaoCustomizado BotaoSelecionado = obcNenhum;

    // Shows the box modally and answers the button chosen (obcNenhum after Escape); it is
    // EmExibicao() meanwhile.
    TEnumOpcoesBotaoCustomizado Exibe();
    // The box being shown by Exibe (ExibeMensagemBotoes), null otherwise.
    static TfrmMensagens* EmExibicao();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void BotaoClick();
};
