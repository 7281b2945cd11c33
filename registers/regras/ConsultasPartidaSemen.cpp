/*
 * Supplies the statements of the semen batches and reads one bull's batches of a given date into
 * plain records. The inner join in the listing serves the condition on the animal's kind, and also
 * leaves out a batch with no matching animal.
 */
#include "ConsultasPartidaSemen.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>

namespace ConsultasPartidaSemen {

TListagem Listagem()
{
    return {QStringLiteral("SELECT PARTIDASEMEN.* FROM PARTIDASEMEN INNER JOIN ANIMAL "
                           "ON PARTIDASEMEN.CDANIMAL = ANIMAL.CDANIMAL"),
            QStringLiteral("ANIMAL.CDTIPOANIMAL = 6"), QStringLiteral("PARTIDASEMEN.NOME")};
}

// The condition that is never true still yields the table's columns, with no rows.
TConsulta Nenhuma() { return {QStringLiteral("SELECT PARTIDASEMEN.* FROM PARTIDASEMEN WHERE 1 = 0"), {}}; }

TConsulta Reprodutores()
{
    return {QStringLiteral("SELECT ANIMAL.CDANIMAL, ANIMAL.NUMERO FROM ANIMAL INNER JOIN TIPOANIMAL "
                           "ON TIPOANIMAL.CDTIPOANIMAL = ANIMAL.CDTIPOANIMAL WHERE TIPOANIMAL.CDTIPOANIMAL = 6 "
                           "ORDER BY ANIMAL.NUMERO"),
            {}};
}

QList<TPartidaExistente> PartidasDoReprodutor(Conexao& conexao, int cdAnimal, const QDate& data)
{
    QString sql = QStringLiteral("SELECT * FROM PARTIDASEMEN WHERE CDANIMAL = :CDANIMAL");
    QVariantMap parametros{{QStringLiteral("CDANIMAL"), cdAnimal}};
    // In SQL a comparison with NULL is never true, so a missing date needs its own IS NULL test;
    // binding a null date to the equality would find no batch.
    if (data.isValid()) {
        sql += QStringLiteral("   AND DTPARTIDA = :DATAPARTIDA");
        parametros.insert(QStringLiteral("DATAPARTIDA"), data);
    } else {
        sql += QStringLiteral("   AND DTPARTIDA IS NULL");
    }
    QList<TPartidaExistente> partidas;
    QSqlQuery q = conexao.Consulta(sql, parametros);
    while (q.next())
        partidas.append({q.value(QStringLiteral("CDPARTIDASEMEN")).toInt(), q.value(QStringLiteral("NOME")).toString(),
                         q.value(QStringLiteral("COMPLEMENTO")).toString(), q.value(QStringLiteral("DTPARTIDA")).toDate()});
    return partidas;
}

} // namespace ConsultasPartidaSemen
