/*
 * Turns the bytes of the conflict file into rows of exactly three cells for the screen's grid.
 */
#include "ConflitosSincronizacao.h"

#include <QRegularExpression>
#include <QStringDecoder>

QList<QStringList> LeConflitosSincronizacao(const QByteArray& conteudo)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(conteudo);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QList<QStringList> linhas;
    if (texto.isEmpty())
        return linhas;
    // The pair is tried first, so a Windows line end counts as one break; otherwise it would add
    // an empty row after each line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList partes = texto.split(quebra);
    // A line break at the end starts no line.
    if (!partes.isEmpty() && partes.constLast().isEmpty())
        partes.removeLast();
    for (const QString& linha : partes) {
        QStringList celulas = linha.split(u'|');
        while (celulas.size() < 3)
            celulas << QString();
        linhas << celulas.mid(0, 3);
    }
    return linhas;
}
