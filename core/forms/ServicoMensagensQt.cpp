/*
 * Shows messages as dialogs and hands the button chosen back to callers that need an answer. Every
 * text passes through TextoParaExibicao first, and each call returns only once its dialog's exec()
 * has ended. The dialogs live on the stack, so the answer is read before they go.
 */
#include "ServicoMensagensQt.h"

#include "core/mensagens/Mensagens.h"
#include "TfrmMensagens.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// An open modal dialog comes first, so the new box belongs to it; null leaves the box without a
// parent.
QWidget* JanelaAtiva()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

QMessageBox::StandardButton ServicoMensagensQt::ExibeMensagem(const QString& texto, QMessageBox::StandardButtons botoes,
                                                              QMessageBox::StandardButton botaoPadrao)
{
    QMessageBox caixa(JanelaAtiva());
    caixa.setObjectName(QStringLiteral("caixaMensagem"));
    caixa.setTextFormat(Qt::PlainText);
    caixa.setText(TextoParaExibicao(texto));
    // Only the exact set Ok counts as information; Ok|Cancel, for example, is asked as a question.
    if (botoes == QMessageBox::Ok) {
        caixa.setIcon(QMessageBox::Information);
        caixa.setWindowTitle(QStringLiteral("Informação"));
        caixa.setStandardButtons(QMessageBox::Ok);
        caixa.setEscapeButton(QMessageBox::Ok);
    } else {
        caixa.setIcon(QMessageBox::Question);
        caixa.setWindowTitle(QStringLiteral("Confirmação"));
        caixa.setStandardButtons(botoes);
        if (botoes.testFlag(botaoPadrao))
            caixa.setDefaultButton(botaoPadrao);
        // Esc answers No whenever both Yes and No are offered.
        if (botoes.testFlag(QMessageBox::Yes) && botoes.testFlag(QMessageBox::No))
            caixa.setEscapeButton(QMessageBox::No);
    }
    caixa.exec();
    QAbstractButton* clicado = caixa.clickedButton();
    const QMessageBox::StandardButton resposta = clicado ? caixa.standardButton(clicado) : QMessageBox::NoButton;
    // Closing without a button also counts as No here; other button sets return NoButton.
    if (resposta == QMessageBox::NoButton && botoes.testFlag(QMessageBox::Yes) && botoes.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return resposta;
}

void ServicoMensagensQt::ExibeAviso(const QString& texto)
{
    QMessageBox caixa(JanelaAtiva());
    caixa.setObjectName(QStringLiteral("caixaAviso"));
    caixa.setTextFormat(Qt::PlainText);
    caixa.setIcon(QMessageBox::Critical);
    caixa.setWindowTitle(QStringLiteral("Erro"));
    caixa.setText(TextoParaExibicao(texto));
    caixa.setStandardButtons(QMessageBox::Abort);
    caixa.setEscapeButton(QMessageBox::Abort);
    caixa.exec();
}

TEnumOpcoesBotaoCustomizado ServicoMensagensQt::ExibeMensagemBotoes(const QString& texto,
                                                                    const TOpcoesBotaoCustomizado& opcoes,
                                                                    const QStringList& titulos)
{
    TfrmMensagens formulario;
    frmMensagens = &formulario;
    formulario.lblMensagem->setText(TextoParaExibicao(texto));
    qsizetype proximoTitulo = 0;
    // Titles are used up only by options present, in ordinal order: with options 2 and 5,
    // titulos[0] goes to 2 and titulos[1] to 5. A missing title arrives as an empty string.
    for (int ordinal = 0; ordinal <= 7; ++ordinal) {
        const auto opcao = static_cast<TEnumOpcoesBotaoCustomizado>(ordinal);
        if (!opcoes.Contem(opcao))
            continue;
        formulario.AddButton(opcao, titulos.value(proximoTitulo++));
    }
    formulario.exec();
    const TEnumOpcoesBotaoCustomizado resposta = formulario.BotaoSelecionado;
    // The form dies with this call, so the pointer must not outlast it.
    frmMensagens = nullptr;
    return resposta;
}
