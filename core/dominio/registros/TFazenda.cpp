/*
 * Copies a database row into a farm record; fields without a column here, such as the file path
 * and version, keep their defaults.
 */
#include "TFazenda.h"

#include <QSqlRecord>
#include <QVariant>

TFazenda CriaFazenda(const QSqlRecord& registro)
{
    TFazenda fazenda;
    fazenda.inCdfazenda = registro.value(QStringLiteral("CDFAZENDA")).toInt();
    fazenda.inNumero = fazenda.inCdfazenda;
    fazenda.stNome = registro.value(QStringLiteral("NOME")).toString();
    // The column is looked up first because a query may leave it out; the owner then stays empty.
    if (registro.indexOf(QStringLiteral("PROPRIETARIO")) >= 0)
        fazenda.stProprietario = registro.value(QStringLiteral("PROPRIETARIO")).toString();
    if (registro.indexOf(QStringLiteral("CDULTSINCRONIZACAOSEMSUCESSO")) >= 0)
        fazenda.SetUltimaSincronizacaoMalSucedida(
            registro.value(QStringLiteral("CDULTSINCRONIZACAOSEMSUCESSO")).toInt());
    return fazenda;
}
