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
        for (int i = 0; i < q.record().count(); ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        linhas << valores.join(u'|');
    }
    return linhas;
}
