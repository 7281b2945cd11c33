/*
 * Decodes an answer's body with the charset it names if a decoder for it exists, otherwise as
 * UTF-8, or as Latin-1 when that decoding meets an error.
 */
#include "TRespostaWeb.h"

#include <QList>
#include <QStringDecoder>

namespace {
QByteArray CharsetDe(const QByteArray& tipoConteudo)
{
    for (const QByteArray& parte : tipoConteudo.split(';')) {
        const QByteArray p = parte.trimmed();
        // The name may be quoted: charset="ISO-8859-1" gives ISO-8859-1.
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace('"', QByteArray());
    }
    return {};
}
} // namespace

QString TRespostaWeb::Texto() const
{
    const QByteArray charset = CharsetDe(TipoConteudo);
    if (!charset.isEmpty()) {
        QStringDecoder nomeado(charset.constData());
        if (nomeado.isValid())
            return nomeado.decode(Corpo);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(Corpo);
    return utf8.hasError() ? QString::fromLatin1(Corpo) : texto;
}
