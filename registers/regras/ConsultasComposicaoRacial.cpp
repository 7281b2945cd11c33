/*
 * Supplies the SQL of the breed compositions and of their shares. Most functions just return text,
 * while Tipos and ExcluiPercentuais run their statement at once on the connection they receive.
 */
#include "ConsultasComposicaoRacial.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>

namespace ConsultasComposicaoRacial {

TListagem Listagem() { return {QStringLiteral("SELECT * FROM COMPOSICAORACIAL"), {}, {}}; }

QString MolduraComRacas()
{
    // The subquery refers to the outer table by its full name, so the frame fits only a statement
    // that reads COMPOSICAORACIAL without an alias. EXISTS lists a composition once even when two
    // of its shares match the filter.
    return QStringLiteral("EXISTS (SELECT 1 FROM COMPOSICAORACIALPERCENTUAL WHERE "
                          "COMPOSICAORACIALPERCENTUAL.CDCOMPOSICAORACIAL = COMPOSICAORACIAL.CDCOMPOSICAORACIAL AND %1)");
}

TConsulta Racas() { return {QStringLiteral("SELECT * FROM RACA ORDER BY NOME"), {}}; }

QString ComandoPercentuais()
{
    return QStringLiteral("SELECT * FROM COMPOSICAORACIALPERCENTUAL WHERE CDCOMPOSICAORACIAL = :CDCOMPOSICAORACIAL");
}

QHash<int, QString> Tipos(Conexao& conexao)
{
    // Meant for look-ups by code: the hash does not keep the query's name order.
    QHash<int, QString> tipos;
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT * FROM TIPOCOMPOSICAORACIAL ORDER BY NOME"));
    while (q.next())
        tipos.insert(q.value(QStringLiteral("CDTIPOCOMPOSICAORACIAL")).toInt(), q.value(QStringLiteral("NOME")).toString());
    return tipos;
}

void ExcluiPercentuais(Conexao& conexao, const QVariant& cdComposicaoRacial)
{
    conexao.Executa(QStringLiteral("DELETE FROM COMPOSICAORACIALPERCENTUAL WHERE CDCOMPOSICAORACIAL = :CDCOMPOSICAORACIAL"),
                    {{QStringLiteral("CDCOMPOSICAORACIAL"), cdComposicaoRacial}});
}

} // namespace ConsultasComposicaoRacial
