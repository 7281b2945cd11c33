#pragma once

#include <QNetworkProxy>

class Conexao;

// The proxy of the web requests: the first row of PARAMETROPROXY (SERVIDOR, PORTA, USUARIO,
// SENHA) of the farm connection given, as an HTTP proxy; no proxy (a direct connection)
// when no connection is given, it is closed, or the table has no row (or one without a
// server). The password is
// never logged nor shown.
QNetworkProxy RetornaProxy(Conexao* conexao);
