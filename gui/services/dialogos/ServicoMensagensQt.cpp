/*
 * Shows the application's messages in modal boxes and turns the user's click into the
 * application's own button values. The Pares table translates requested buttons to Qt's on the way
 * in and the clicked one back on the way out. ExibeMensagem and ExibeAviso build a QMessageBox
 * over the active window, while ExibeMensagemBotoes fills a TfrmMensagens with captioned options
 * and returns its answer. Texts pass through TextoParaExibicao before they are shown.
 */
#include "ServicoMensagensQt.h"

#include "core/mensagens/Mensagens.h"
#include "TfrmMensagens.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A modal dialog comes first so that the new box opens over it rather than behind it. With no
// active window the result is null and the box has no parent.
QWidget* JanelaAtiva()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

struct ParBotao {
    TBotaoMensagem nosso;
    QMessageBox::StandardButton qt;
};
// Read in both directions, so each value may appear once per column. A button without a pair here
// is left out by BotoesQt, and BotaoNosso answers Nenhum for it.
constexpr ParBotao Pares[] = {
    {TBotaoMensagem::Ok, QMessageBox::Ok},         {TBotaoMensagem::Sim, QMessageBox::Yes},
    {TBotaoMensagem::Nao, QMessageBox::No},        {TBotaoMensagem::Cancelar, QMessageBox::Cancel},
    {TBotaoMensagem::Abortar, QMessageBox::Abort},
};

QMessageBox::StandardButton BotaoQt(TBotaoMensagem botao)
{
    for (const ParBotao& par : Pares)
        if (par.nosso == botao)
            return par.qt;
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons BotoesQt(TBotoesMensagem botoes)
{
    QMessageBox::StandardButtons qt;
    for (const ParBotao& par : Pares)
        if (botoes.testFlag(par.nosso))
            qt |= par.qt;
    return qt;
}

TBotaoMensagem BotaoNosso(QMessageBox::StandardButton botao)
{
    for (const ParBotao& par : Pares)
        if (par.qt == botao)
            return par.nosso;
    return TBotaoMensagem::Nenhum;
}

} // namespace

TBotaoMensagem ServicoMensagensQt::ExibeMensagem(const QString& texto, TBotoesMensagem botoesPedidos,
                                                 TBotaoMensagem botaoPedido)
{
    const QMessageBox::StandardButtons botoes = BotoesQt(botoesPedidos);
    const QMessageBox::StandardButton botaoPadrao = BotaoQt(botaoPedido);
    QMessageBox caixa(JanelaAtiva());
    caixa.setObjectName(QStringLiteral("caixaMensagem"));
    // Plain text shows characters such as < and & as they are, instead of letting Qt guess that
    // the message is rich text.
    caixa.setTextFormat(Qt::PlainText);
    caixa.setText(TextoParaExibicao(texto));
    // Only Ok alone makes an information box; Ok with Cancelar, for example, is a question.
    if (botoes == QMessageBox::Ok) {
        caixa.setIcon(QMessageBox::Information);
        caixa.setWindowTitle(QStringLiteral("Informação"));
        caixa.setStandardButtons(QMessageBox::Ok);
        caixa.setEscapeButton(QMessageBox::Ok);
    } else {
        caixa.setIcon(QMessageBox::Question);
        caixa.setWindowTitle(QStringLiteral("Confirmação"));
        caixa.setStandardButtons(botoes);
        // A default that is not among the requested buttons is ignored, leaving the choice to
        // QMessageBox.
        if (botaoPadrao != QMessageBox::NoButton && botoes.testFlag(botaoPadrao))
            caixa.setDefaultButton(botaoPadrao);
        // With both Sim and Nao present, Escape means Nao even when Cancelar is also shown. Other
        // combinations keep QMessageBox's own rule for Escape.
        if (botoes.testFlag(QMessageBox::Yes) && botoes.testFlag(QMessageBox::No))
            caixa.setEscapeButton(QMessageBox::No);
    }
    caixa.exec();
    QAbstractButton* clicado = caixa.clickedButton();
    const QMessageBox::StandardButton resposta = clicado ? caixa.standardButton(clicado) : QMessageBox::NoButton;
    // A box that ends without a clicked button is taken as a refusal when it offered Sim and Nao;
    // otherwise the answer is Nenhum.
    if (resposta == QMessageBox::NoButton && botoes.testFlag(QMessageBox::Yes) && botoes.testFlag(QMessageBox::No))
        return TBotaoMensagem::Nao;
    return BotaoNosso(resposta);
}

void ServicoMensagensQt::ExibeAviso(const QString& texto)
{
    QMessageBox caixa(JanelaAtiva());
    caixa.setObjectName(QStringLiteral("caixaAviso"));
    caixa.setTextFormat(Qt::PlainText);
    caixa.setIcon(QMessageBox::Critical);
    caixa.setWindowTitle(QStringLiteral("Erro"));
    caixa.setText(TextoParaExibicao(texto));
    // The answer is not used: the one button acknowledges, "OK".
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.setDefaultButton(QMessageBox::Ok);
    caixa.setEscapeButton(QMessageBox::Ok);
    caixa.exec();
}

TEnumOpcoesBotaoCustomizado ServicoMensagensQt::ExibeMensagemBotoes(const QString& texto,
                                                                    const TOpcoesBotaoCustomizado& opcoes,
                                                                    const QStringList& titulos)
{
    TfrmMensagens formulario;
    formulario.lblMensagem->setText(TextoParaExibicao(texto));
    // Titles are matched to the options present, in ascending ordinal order, not to the ordinals
    // themselves. With options 2 and 5 and titles "A" and "B", option 2 gets "A" and option 5 gets
    // "B". Too few titles give empty captions, since value() returns an empty string past the end.
    qsizetype proximoTitulo = 0;
    for (int ordinal = 0; ordinal <= 7; ++ordinal) {
        const auto opcao = static_cast<TEnumOpcoesBotaoCustomizado>(ordinal);
        if (!opcoes.Contem(opcao))
            continue;
        formulario.AddButton(opcao, titulos.value(proximoTitulo++));
    }
    return formulario.Exibe();
}
