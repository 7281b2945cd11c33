#pragma once

#include <QByteArray>
#include <QString>

// What one request to the web service came back with. A request "answered" when an HTTP
// answer arrived, whatever its status: the web's error statuses are judged by their
// content like any other answer. It failed when no answer came (no connection, refused,
// time-out, a certificate that does not verify, an address that is not http or https).
struct TRespostaWeb {
    bool Respondeu = false;
    int Status = 0;
    // The answer's body (empty for a request whose answer went to a file).
    QByteArray Corpo;
    // The answer's Content-Type header.
    QByteArray TipoConteudo;
    // Why it failed, fit for a message or a log: the address without its query, never a
    // credential or the token.
    QString Erro;

    // The body as text: in the charset the answer names, UTF-8 when it names none (and
    // Latin-1 when the bytes are no UTF-8).
    QString Texto() const;
    // The whole answer, upper-cased, is "TRUE" (nothing trimmed).
    bool Verdadeiro() const { return Respondeu && Texto().toUpper() == QLatin1String("TRUE"); }
};
