/*
 * Turns the farm's stored proxy settings into a QNetworkProxy, falling back to a direct connection
 * when they give no server name.
 */
#include "ProxyWeb.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>
#include <QVariant>

QNetworkProxy RetornaProxy(Conexao* conexao)
{
    QNetworkProxy semProxy(QNetworkProxy::NoProxy);
    if (!conexao || !conexao->Conectado())
        return semProxy;
    // The query sets no order: with several rows, whichever the database returns first is used.
    QSqlQuery consulta = conexao->Consulta(QStringLiteral("SELECT SERVIDOR, PORTA, USUARIO, SENHA FROM PARAMETROPROXY"));
    if (!consulta.next())
        return semProxy;
    // A row without a server names no proxy.
    const QString servidor = consulta.value(0).toString().trimmed();
    if (servidor.isEmpty())
        return semProxy;
    return QNetworkProxy(QNetworkProxy::HttpProxy, servidor,
                         quint16(consulta.value(1).toInt()), consulta.value(2).toString(), consulta.value(3).toString());
}
