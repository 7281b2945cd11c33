/*
 * Checks how the service addresses are built from a host, how the login address carries its
 * credentials, and what is left of an address when it is prepared for the log. MontaUrlsServico
 * fills one shared set of addresses, which UrlsServico returns and MontaUrlLogin builds upon, so
 * each test calls it with its own host first. The token test also needs the program directory that
 * initTestCase points at a temporary folder, because the token is kept in the installation's
 * configuration.
 */
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/UrlsServico.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

class tst_UrlsServico : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enderecosDoHost();
    void barraFinalESubstituicao();
    void loginCodificaCredenciais_data();
    void loginCodificaCredenciais();
    void tokenDaInstalacao();
    void registroSemCredenciais();

private:
    // Holds the configuration written by the tests and is deleted with the test object, so a real
    // installation is left alone.
    QTemporaryDir m_instalacao;
};

void tst_UrlsServico::initTestCase()
{
    QVERIFY(m_instalacao.isValid());
    QDir(m_instalacao.path()).mkpath(QStringLiteral("bin"));
    DefineDiretorioPrograma(m_instalacao.filePath(QStringLiteral("bin")) + QLatin1Char('/'));
}

void tst_UrlsServico::cleanupTestCase()
{
    // The directory is a process-wide setting; it is cleared before the temporary folder
    // disappears.
    DefineDiretorioPrograma(QString());
}

void tst_UrlsServico::enderecosDoHost()
{
    MontaUrlsServico(QStringLiteral("https://srv.exemplo/app"));
    const TUrlsServico& u = UrlsServico();
    QCOMPARE(u.HostServico, QStringLiteral("https://srv.exemplo/app"));
    QCOMPARE(u.UrlLogout, QStringLiteral("https://srv.exemplo/app/logout.jsp"));
    QCOMPARE(u.UrlSincronizacao, QStringLiteral("https://srv.exemplo/app/sistema/process/Sincronizacao"));
    // The two %s stay in the stored address as a template; MontaUrlLogin yields the address with
    // the credentials in place.
    QCOMPARE(u.UrlLogin,
             QStringLiteral("https://srv.exemplo/app/sistema/neo_security_manager?username=%s&password=%s"));
    QCOMPARE(u.UrlVerificaErro,
             QStringLiteral("https://srv.exemplo/app/sistema/process/Sincronizacao?ACAO=verificaErro"));
    QCOMPARE(u.UrlRetornaUltimaSituacao,
             QStringLiteral("https://srv.exemplo/app/sistema/process/Sincronizacao?ACAO=retornaUltimaSituacao"));
    QCOMPARE(u.UrlRecebeImagemLogoRelatorio,
             QStringLiteral("https://srv.exemplo/app/sistema/process/Sincronizacao?ACAO=recebeImagemLogoRelatorio"));
    QVERIFY(u.UrlVersaoUltimoScript.startsWith(
        QStringLiteral("https://srv.exemplo/app/sistema/process/Versao?ACAO=retornaUltimoScript&hash=")));
}

void tst_UrlsServico::barraFinalESubstituicao()
{
    MontaUrlsServico(QStringLiteral("http://a/"));
    QCOMPARE(UrlsServico().UrlLogout, QStringLiteral("http://a//logout.jsp"));
    MontaUrlsServico(QStringLiteral("http://b"));
    // A second call replaces the addresses of the first host instead of adding to them.
    QCOMPARE(UrlsServico().UrlLogout, QStringLiteral("http://b/logout.jsp"));
    QCOMPARE(UrlsServico().UrlGeraSQLs, QStringLiteral("http://b/sistema/process/Sincronizacao?ACAO=geraSQLs"));
    MontaUrlsServico(QString());
    // An empty host is accepted and leaves just the path.
    QCOMPARE(UrlsServico().UrlLogout, QStringLiteral("/logout.jsp"));
}

void tst_UrlsServico::loginCodificaCredenciais_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::newRow("plain") << "joao" << "segredo";
    // Unencoded, this password would add another parameter at "&" and cut the query off at "#".
    QTest::newRow("query characters") << "a&b=c" << "x&password=y#z";
    // The password contains the template's own marker, %s, which must come back as plain text.
    QTest::newRow("spaces, percent, plus") << "jo ao" << "100%+s %s";
    QTest::newRow("accents") << "joão" << "ç@ã";
}

void tst_UrlsServico::loginCodificaCredenciais()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    MontaUrlsServico(QStringLiteral("http://h/app"));
    const QUrl url(MontaUrlLogin(usuario, senha));
    QVERIFY(url.isValid());
    QCOMPARE(url.path(), QStringLiteral("/app/sistema/neo_security_manager"));
    const QUrlQuery consulta(url);
    // Exactly two items show that no "&" or "=" inside a value was taken for a separator.
    QCOMPARE(consulta.queryItems().size(), 2);
    QCOMPARE(consulta.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), usuario);
    QCOMPARE(consulta.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), senha);
}

void tst_UrlsServico::tokenDaInstalacao()
{
    const QString token = QStringLiteral("AbCdEfGh0123456789-_.!AbCdEfGh0123456789-_.!AbCdEfGh0123456789ab");
    // The token is stored before the addresses are built, so the hash parameter compared below
    // must come from the configuration.
    ConfiguracaoInstalacao::Grava(QStringLiteral("servicoweb/tokenversao"), token);
    QCOMPARE(TokenVersaoServico(), token);
    MontaUrlsServico(QStringLiteral("http://h"));
    QCOMPARE(UrlsServico().UrlVersaoUltimoScript,
             QStringLiteral("http://h/sistema/process/Versao?ACAO=retornaUltimoScript&hash=") + token);
    QVERIFY(!TextoUrlParaRegistro(UrlsServico().UrlVersaoUltimoScript).contains(token));
}

void tst_UrlsServico::registroSemCredenciais()
{
    MontaUrlsServico(QStringLiteral("http://usr:pw@h:8080/app"));
    const QString login = MontaUrlLogin(QStringLiteral("joao"), QStringLiteral("segredo"));
    const QString texto = TextoUrlParaRegistro(login);
    // The user information and the whole query are dropped; scheme, host, port and path remain,
    // enough to tell which service was called.
    QCOMPARE(texto, QStringLiteral("http://h:8080/app/sistema/neo_security_manager"));
    QVERIFY(!texto.contains(QStringLiteral("segredo")));
    QVERIFY(!texto.contains(QStringLiteral("pw")));
}

QTEST_GUILESS_MAIN(tst_UrlsServico)
#include "tst_UrlsServico.moc"
