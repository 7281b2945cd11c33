/*
 * Keeps one table of service addresses for the whole program, all derived from a single base
 * address. MontaUrlsServico fills it and must run before UrlsServico or MontaUrlLogin is of use.
 * Reading or recording the base address in the general database does not touch the table, so a new
 * address takes effect only when MontaUrlsServico is called with it.
 */
#include "UrlsServico.h"

#include "core/mensagens/Mensagens.h"
#include "ConfiguracaoInstalacao.h"
#include "core/db/FuncoesBanco.h"

#include <QUrl>

namespace {
TUrlsServico& Tabela()
{
    static TUrlsServico tabela;
    return tabela;
}

const QString CaminhoSincronizacao = QStringLiteral("/sistema/process/Sincronizacao");

QString Acao(const QString& base, const char* acao)
{
    return base + CaminhoSincronizacao + QStringLiteral("?ACAO=") + QLatin1String(acao);
}
} // namespace

void MontaUrlsServico(const QString& hostServico)
{
    // Filled apart and moved in at the end, so hostServico may even be the table's own
    // HostServico.
    TUrlsServico t;
    const QString& b = hostServico;
    t.HostServico = b;
    t.UrlLogout = b + QStringLiteral("/logout.jsp");
    t.UrlSincronizacao = b + CaminhoSincronizacao;
    t.UrlLogin = b + QStringLiteral("/sistema/neo_security_manager?username=%s&password=%s");
    t.UrlVerificaErro = Acao(b, "verificaErro");
    t.UrlRecebeFazendasXML = Acao(b, "recebeFazendasXML");
    t.UrlVerificaInicioSincronizacao = Acao(b, "verificaInicioSincronizacao");
    t.UrlCriaSincronizacao = Acao(b, "criaSincronizacao");
    t.UrlEnviaBancoDados = Acao(b, "enviaBancoDados");
    t.UrlGeraSQLs = Acao(b, "geraSQLs");
    t.UrlAdicionaFilaMerge = Acao(b, "adicionaFilaMerge");
    t.UrlVerificaInconsistenciasUnique = Acao(b, "verificaInconsistenciasUnique");
    t.UrlVerificaRecebimentoSQLs = Acao(b, "verificaRecebimentoSQLs");
    t.UrlRecebeInconsistenciasUnique = Acao(b, "recebeInconsistenciasUnique");
    t.UrlRecebeImagemLogoRelatorio = Acao(b, "recebeImagemLogoRelatorio");
    t.UrlRecebeSQLs = Acao(b, "recebeSQLs");
    t.UrlAlteraSituacao = Acao(b, "alteraSituacao");
    t.UrlVerificaMergeConcluido = Acao(b, "verificaMergeConcluido");
    t.UrlRetornaUltimaSituacao = Acao(b, "retornaUltimaSituacao");
    // The token is read while the table is built: a later change of the setting shows only after
    // the next rebuild.
    t.UrlVersaoUltimoScript = b + QStringLiteral("/sistema/process/Versao?ACAO=retornaUltimoScript&hash=")
                              + TokenVersaoServico();
    Tabela() = std::move(t);
}

const TUrlsServico& UrlsServico()
{
    return Tabela();
}

QString HostServicoPadrao()
{
    // Trimmed first, so a setting of blanks alone counts as missing.
    const QString endereco = ConfiguracaoInstalacao::Le(QStringLiteral("servicoweb/endereco")).toString().trimmed();
    return endereco.isEmpty() ? QStringLiteral("http://127.0.0.1:8080/bovitrak") : endereco;
}

QString MontaUrlLogin(const QString& usuario, const QString& senha)
{
    // Encoding keeps a character such as "&" in a password from ending the parameter: it is sent
    // as "%26". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
    return PreencheArgumentos(Tabela().UrlLogin, {QString::fromLatin1(QUrl::toPercentEncoding(usuario)),
                                                  QString::fromLatin1(QUrl::toPercentEncoding(senha))});
}

QString TokenVersaoServico()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("servicoweb/tokenversao")).toString();
}

QString TextoUrlParaRegistro(const QString& url)
{
    const QUrl endereco(url);
    // An address that does not parse, an empty one included, is replaced by a fixed text and not
    // echoed, since it could still contain credentials.
    if (!endereco.isValid())
        return QStringLiteral("<endereço inválido>");
    return endereco.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString LeHostServicoGravado(Conexao& geral)
{
    return ConsultaValor(geral, QStringLiteral("PARAMETRO"), QStringLiteral("HOST")).toString();
}

void GravaHostServico(Conexao& geral, const QString& host)
{
    // Without a WHERE clause, the address goes into every row of PARAMETRO.
    ExecutaSQL(geral, QStringLiteral("UPDATE PARAMETRO SET HOST = :HOST"), {{QStringLiteral("HOST"), host}});
}
