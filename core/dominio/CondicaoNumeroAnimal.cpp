/*
 * Builds a WHERE condition for a number and binds its values, choosing the form by where the first
 * ASCII letter or non-ASCII character stands. The full value is bound in each form, the prefixes
 * only in the forms that name them.
 */
#include "CondicaoNumeroAnimal.h"

namespace {

bool LetraAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// ASCII and untouched by any change of case.
bool SemCaixaAscii(QChar c)
{
    return c.unicode() < 128 && !LetraAscii(c);
}

// The leading characters from `inicio` that no change of case touches.
int FimSemCaixa(const QString& valor, int inicio)
{
    int i = inicio;
    while (i < valor.size() && SemCaixaAscii(valor[i]))
        ++i;
    return i;
}

} // namespace

QString CondicaoNumeroIgual(const QString& coluna, const QString& parametro, const QString& valor,
                            QVariantMap& parametros)
{
    const QString marcador = QStringLiteral("CAST(:%1 AS VARCHAR(100))").arg(parametro);
    const QString igualSemCaixa = QStringLiteral("UPPER(%1) = UPPER(%2)").arg(coluna, marcador);
    parametros.insert(parametro, valor);
    const int semCaixa = FimSemCaixa(valor, 0);
    // An empty value also ends here (0 = 0), so valor[0] below always exists.
    if (semCaixa == valor.size())
        return QStringLiteral("%1 = %2").arg(coluna, marcador);
    const QString p1 = parametro + QStringLiteral("_P1");
    const QString p2 = parametro + QStringLiteral("_P2");
    // For " 12A" the prefix has three characters, so _P1 is " 12" and the UPPER comparison decides
    // the rest.
    if (semCaixa > 0) {
        parametros.insert(p1, valor.left(semCaixa));
        return QStringLiteral("%1 STARTING WITH CAST(:%2 AS VARCHAR(100)) AND %3").arg(coluna, p1, igualSemCaixa);
    }
    if (!LetraAscii(valor[0]))
        return igualSemCaixa;
    // "a12b" gives "a12", bound as "A12" and "a12". The parentheses around the OR let callers put
    // AND before the condition.
    const QString inicio = valor.left(FimSemCaixa(valor, 1));
    parametros.insert(p1, inicio.left(1).toUpper() + inicio.mid(1));
    parametros.insert(p2, inicio.left(1).toLower() + inicio.mid(1));
    return QStringLiteral("(%1 STARTING WITH CAST(:%2 AS VARCHAR(100)) OR %1 STARTING WITH CAST(:%3 AS VARCHAR(100))) AND %4")
        .arg(coluna, p1, p2, igualSemCaixa);
}
