/*
 * Derives a cow's six-character number from her identification, with a farm setting deciding
 * whether the last character is left out.
 */
#include "LinhaInclusao.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>

namespace LinhaInclusao {

QString NumeroDaIdentificacao(const QString& identificacao, bool indDesconsiderar)
{
    const QString id = identificacao.trimmed();
    if (id.size() < 6)
        return {};
    // "1234567" gives "123456" here and "234567" below; with exactly six characters there is none
    // to spare, so all are kept.
    if (indDesconsiderar && id.size() > 6)
        return id.mid(id.size() - 7, 6);
    return id.right(6);
}

bool IndDesconsiderar(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT FIRST 1 INDESCONSIDERAR FROM PARAMETRO ORDER BY CDPARAMETRO"));
    if (!q.next() || q.value(0).isNull())
        return false;
    const QString v = q.value(0).toString().trimmed();
    // Any text other than blank or "0" turns the setting on.
    return !v.isEmpty() && v != QLatin1String("0");
}

} // namespace LinhaInclusao
