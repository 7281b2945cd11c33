/*
 * Shows the domain code's messages through one replaceable handler shared by the whole process,
 * falling back to a modal QMessageBox when none is set.
 */
#include "CanalMensagensDominio.h"

namespace {
TExibidorMensagem& Exibidor()
{
    // Built on first use, so static initialisers elsewhere can already install a handler.
    static TExibidorMensagem exibidor;
    return exibidor;
}
} // namespace

QMessageBox::StandardButton MensagemDominio(const QString& texto, QMessageBox::StandardButtons botoes)
{
    if (Exibidor())
        return Exibidor()(texto, botoes);
    // Any choice beyond a lone Ok counts as a question.
    QMessageBox caixa(botoes == QMessageBox::Ok ? QMessageBox::Information : QMessageBox::Question,
                      QString(), texto, botoes);
    return static_cast<QMessageBox::StandardButton>(caixa.exec());
}

QString TextoDominio(const QString& chave)
{
    return chave;
}

TExibidorMensagem DefineExibidorMensagemDominio(TExibidorMensagem exibidor)
{
    TExibidorMensagem anterior = Exibidor();
    Exibidor() = std::move(exibidor);
    return anterior;
}
