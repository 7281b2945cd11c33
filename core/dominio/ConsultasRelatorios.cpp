/*
 * Supplies what the reports read from the farm database in two ways. DadosFazenda runs its query
 * at once and hands back plain text, while AnimaisPorCategoria only builds the statement and
 * leaves running it to whoever receives it.
 */
#include "ConsultasRelatorios.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ConsultasRelatorios {

// The LEFT JOIN keeps the farm's row when no owner matches; NOME_PROPRIETARIO is then an empty
// text.
QHash<QString, QString> DadosFazenda(Conexao& conexao, int cdFazenda)
{
    QHash<QString, QString> valores;
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT F.*, P.NOME AS NOME_PROPRIETARIO FROM FAZENDA F "
                       "LEFT JOIN PESSOA P ON P.CDPESSOA = F.CDPROPRIETARIO WHERE F.CDFAZENDA = :cdfazenda"),
        {{QStringLiteral("cdfazenda"), cdFazenda}});
    if (q.next()) {
        const QSqlRecord registro = q.record();
        // Keys are the column names exactly as the driver reports them, and QHash lookups are
        // case-sensitive.
        for (int i = 0; i < registro.count(); ++i)
            valores.insert(registro.fieldName(i), q.value(i).toString());
    }
    return valores;
}

// Animals without a matching category stay in the list through the LEFT JOIN. NUMERO settles ties
// in NUMEROORDENADO.
TConsulta AnimaisPorCategoria()
{
    return {QStringLiteral("SELECT A.CDANIMAL, A.NUMERO, T.NOME AS CATEGORIA, A.DTNASCIMENTO, "
                           "A.IDENTIFICACAOELETRONICA FROM ANIMAL A "
                           "LEFT JOIN TIPOANIMAL T ON T.CDTIPOANIMAL = A.CDTIPOANIMAL "
                           "ORDER BY T.NOME, A.NUMEROORDENADO, A.NUMERO"),
            {}};
}

} // namespace ConsultasRelatorios
