/*
 * Reduces query results to text or a single number that a test can compare directly; Um builds on
 * LinhasDaConsulta, while RegistrosGravados reads the engine's own counters.
 */
#include "LinhasBanco.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>
#include <QSqlRecord>

QStringList LinhasDaConsulta(Conexao& banco, const QString& sql)
{
    QStringList linhas;
    QSqlQuery q = banco.Consulta(sql);
    while (q.next()) {
        QStringList valores;
        // Testing for NULL first keeps it apart from an empty string: the values 1, NULL and ''
        // give "1|null|".
        for (int i = 0; i < q.record().count(); ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        linhas << valores.join(u'|');
    }
    return linhas;
}

qint64 RegistrosGravados(Conexao& banco)
{
    // The monitoring tables are read anew by each transaction: none may be open here.
    QSqlQuery q = banco.Consulta(QStringLiteral(
        "SELECT R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES FROM MON$ATTACHMENTS A "
        "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    // Gives -1 when no statistics row comes back, which no real count can equal.
    return q.next() ? q.value(0).toLongLong() : -1;
}

QString Um(Conexao& banco, const QString& sql)
{
    const QStringList linhas = LinhasDaConsulta(banco, sql);
    return linhas.isEmpty() ? QStringLiteral("<none>") : linhas.join(QLatin1Char(';'));
}
