#pragma once

#include <QString>

class QUrl;

// The full address of every request of the web synchronisation and the web login, built
// from one base address (scheme, host and the web application's path, no trailing
// slash). User-interface thread only.
struct TUrlsServico {
    QString HostServico;
    QString UrlLogout;
    QString UrlSincronizacao;
    QString UrlLogin;   // with two "%s": user name and password (see MontaUrlLogin)
    QString UrlVerificaErro;
    QString UrlRecebeFazendasXML;
    QString UrlVerificaInicioSincronizacao;
    QString UrlCriaSincronizacao;
    QString UrlEnviaBancoDados;
    QString UrlGeraSQLs;
    QString UrlAdicionaFilaMerge;
    QString UrlVerificaInconsistenciasUnique;
    QString UrlVerificaRecebimentoSQLs;
    QString UrlRecebeInconsistenciasUnique;
    QString UrlRecebeImagemLogoRelatorio;
    QString UrlRecebeSQLs;
    QString UrlAlteraSituacao;
    QString UrlVerificaMergeConcluido;
    QString UrlRetornaUltimaSituacao;
    // Carries the access token: never log it (see TextoUrlParaRegistro).
    QString UrlVersaoUltimoScript;
};

// Rebuilds the table from the base address, replacing the previous values. The address
// is not checked; an empty one gives the bare paths.
void MontaUrlsServico(const QString& hostServico);
// The table as last built (empty before the first call).
const TUrlsServico& UrlsServico();

// The base address used when the HOST setting is empty: the installation setting
// "servicoweb/endereco" (http or https), or "http://127.0.0.1:8080/bovitrak" without one.
QString HostServicoPadrao();

// The base address recorded in the general database (PARAMETRO.HOST), as it is there.
class Conexao;
QString LeHostServicoGravado(Conexao& geral);
// Records the base address (as typed: an empty one means the default) in the general database.
void GravaHostServico(Conexao& geral, const QString& host);

// The login address with the user name and the password percent-encoded. It carries
// credentials: never log it.
QString MontaUrlLogin(const QString& usuario, const QString& senha);

// The token that identifies this program to the version service, agreed with the web
// service: the installation setting "servicoweb/tokenversao" (written when the program is
// installed; empty when missing). It is kept out of the code and never logged.
QString TokenVersaoServico();

// An address fit for a log or a message: scheme, host, port and path only (no query,
// no user information), so that no credential or token is ever written out.
QString TextoUrlParaRegistro(const QString& url);
