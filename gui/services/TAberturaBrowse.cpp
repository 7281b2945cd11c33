/*
 * Parses an address strictly and hands it to the desktop only when it passes the scheme and host
 * test; a text without a scheme is refused.
 */
#include "TAberturaBrowse.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
QUrl Endereco(const QString& texto) { return QUrl(texto.trimmed(), QUrl::StrictMode); }
} // namespace

bool TAberturaBrowse::EnderecoPermitido(const QString& endereco)
{
    const QUrl url = Endereco(endereco);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

bool TAberturaBrowse::Open(const QString& endereco)
{
    if (!EnderecoPermitido(endereco))
        return false;
    // Goes through the same parse as the check, so what was checked is what is opened.
    return QDesktopServices::openUrl(Endereco(endereco));
}
