#include "AmbienteWeb.h"
#include "websync/regras/ProxyWeb.h"
#include "websync/regras/TClienteWeb.h"
#include "websync/regras/TLoginWeb.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {
// Blocks until the login calls back. The callback writes to a local variable by reference, so this
// function must not return before the callback has run.
TLoginWeb::TResultado Entra(TLoginWeb& login, const QString& email, const QString& senha)
{
    std::optional<TLoginWeb::TResultado> resultado;
    login.Entra(email, senha, [&](TLoginWeb::TResultado r) { resultado = r; });
    // qWaitFor keeps the event loop turning, which the network replies need. After 10 seconds
    // without a result there is nothing to return, so qFatal ends the whole test program, not just
    // this test.
    if (!QTest::qWaitFor([&] { return resultado.has_value(); }, 10000))
        qFatal("the login did not end");
    return *resultado;
}
} // namespace

class tst_TLoginWeb : public QObject {
    Q_OBJECT
private slots:
    // E-mail and password reach the web as typed, whatever they hold, each as one query
    // value; the session cookie goes with the login and the version query.
    void credenciaisChegamComoDigitadas_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("senha");
        QTest::newRow("simples") << "ana@fazenda.com.br" << "segredo";
        // These characters have a meaning of their own in a query: & starts a new parameter, #
        // ends the query, % opens an escape and + can be read as a space.
        QTest::newRow("& = # % e espaços") << "ana+1@fazenda.com.br" << "a&b=c#d% e f";
        QTest::newRow("acentos e ;") << "joão@fazenda.com.br" << "pão;çá?/+";
    }
    void credenciaisChegamComoDigitadas()
    {
        QFETCH(QString, email);
        QFETCH(QString, senha);
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        TClienteWeb cliente;
        TLoginWeb login(cliente);
        QCOMPARE(Entra(login, email, senha), TLoginWeb::TResultado::Aceito);
        // The exact list also proves the order: the cookie is fetched first, because the two later
        // requests must carry it.
        QCOMPARE(ambiente.web.Acoes(), (QStringList{"cookie", "login", "versao"}));
        const TRequisicaoWeb pedido = ambiente.web.DaAcao("login").constFirst();
        // An unescaped & in "a&b=c#d% e f" would add a third parameter, b, and cut the password
        // down to "a".
        QCOMPARE(pedido.parametros.size(), 2);
        QCOMPARE(pedido.Parametro("username"), email);
        QCOMPARE(pedido.Parametro("password"), senha);
        QVERIFY(pedido.cookie.contains("JSESSIONID=SESSAO42"));
        QVERIFY(ambiente.web.DaAcao("versao").constFirst().cookie.contains("JSESSIONID=SESSAO42"));
        QCOMPARE(ambiente.web.DaAcao("cookie").constFirst().tipoConteudo, QByteArray("text/html"));
    }

    // The web answers in its own language: wrong credentials are known by MSG39's text in
    // any language of the messages, and so is a refused user by MSG49's.
    void recusaEmOutroIdioma()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        for (const auto& [chave, texto] : {std::pair{"MSG39", "Invalid e-mail and/or password"},
                                           std::pair{"MSG49", "User not allowed to synchronise."}})
            ExecutaSQL(*ConexaoGeral, QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO(:C, :T, 1)"),
                       {{QStringLiteral("C"), QString::fromLatin1(chave)}, {QStringLiteral("T"), QString::fromLatin1(texto)}});
        // The texts were inserted after Carrega, so the translations are loaded again before the
        // login has to recognise them.
        CarregaTraducoes();
        TClienteWeb cliente;
        TLoginWeb login(cliente);
        ambiente.web.respostaLogin = QStringLiteral("<p>Invalid e-mail and/or password</p>");
        QCOMPARE(Entra(login, "ana@x.com", "s"), TLoginWeb::TResultado::CredenciaisInvalidas);
        ambiente.web.respostaLogin = QStringLiteral("<p>User not allowed to synchronise.</p>");
        QCOMPARE(Entra(login, "ana@x.com", "s"), TLoginWeb::TResultado::SemPermissao);
        // A language without a text never matches every answer.
        ambiente.web.respostaLogin = QStringLiteral("<p>ok</p>");
        // An empty text is contained in any string, so searching the answer for one would turn
        // this "ok" into a refusal.
        QCOMPARE(Entra(login, "ana@x.com", "s"), TLoginWeb::TResultado::Aceito);
    }

    // A login whose request fails says why without the address's query: neither the
    // password nor the token is ever in it.
    void falhaNaoMostraSegredos()
    {
        AmbienteWeb ambiente(0);
        ConfiguracaoInstalacao::Grava(QStringLiteral("servicoweb/tokenversao"), QStringLiteral("tok!$-=@en"));
        ambiente.Carrega();
        TClienteWeb cliente;
        TLoginWeb login(cliente);
        // The login request gets no answer, so the failure has to come from the client giving up,
        // and within the 10 seconds that Entra waits.
        ambiente.web.Responde(QStringLiteral("login"), TRespostaSimulada::Silencio());
        QCOMPARE(Entra(login, "ana@x.com", "segredo#1"), TLoginWeb::TResultado::Falha);
        QVERIFY(login.Erro().contains("/sistema/neo_security_manager"));
        // Looks for the part of the password before the #, so that a password cut at that
        // character would be noticed too.
        QVERIFY(!login.Erro().contains("segredo"));
        QVERIFY(!login.Erro().contains("ana@x.com"));

        ambiente.web.Responde(QStringLiteral("login"), TRespostaSimulada::Texto("ok"));
        // The login itself now succeeds and the exchange reaches the version query, where a word
        // instead of digits must end in Falha with the fixed version text.
        ambiente.web.versao = QStringLiteral("quarenta");
        QCOMPARE(Entra(login, "ana@x.com", "segredo#1"), TLoginWeb::TResultado::Falha);
        QCOMPARE(login.Erro(), TLoginWeb::TextoErroVersao());
        // The token goes unchanged as the value of hash.
        QCOMPARE(ambiente.web.DaAcao("versao").constLast().Parametro("hash"), QStringLiteral("tok!$-=@en"));
    }

    // Only http and https addresses are asked for.
    void somenteHttp()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        // Comes after Carrega so that this address is the one in force when the login starts.
        MontaUrlsServico(QStringLiteral("file:///etc"));
        TClienteWeb cliente;
        TLoginWeb login(cliente);
        QCOMPARE(Entra(login, "ana@x.com", "s"), TLoginWeb::TResultado::SemConexao);
        QVERIFY(ambiente.web.Recebidas().isEmpty());
    }

    // An https service whose certificate does not verify is never spoken to: the login
    // stops before the cookie request reaches it.
    void certificadoVerificado()
    {
        QTemporaryDir pasta;
        const QString certificado = pasta.filePath("servico.pem");
        const QString chave = pasta.filePath("servico.key");
        QProcess openssl;
        // With -x509 the certificate signs itself, so no known authority vouches for it, although
        // its name matches the local address. -nodes leaves the key without a passphrase.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-keyout", chave, "-out", certificado});
        // waitForFinished also returns false when openssl cannot be started, so a machine without
        // it skips the test instead of failing it.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a test certificate here");
        AmbienteWeb ambiente(0);
        TServicoWebSimulado seguro;
        QVERIFY(seguro.UsaTls(certificado, chave));
        QVERIFY(seguro.Inicia());
        ambiente.Carrega();
        MontaUrlsServico(seguro.Endereco());
        QVERIFY(seguro.Endereco().startsWith("https://"));
        TClienteWeb cliente;
        TLoginWeb login(cliente);
        QCOMPARE(Entra(login, "ana@x.com", "s"), TLoginWeb::TResultado::SemConexao);
        // SemConexao alone could also mean an unreachable service; the text shows that the
        // certificate was the reason.
        QVERIFY2(login.Erro().contains("certificado"), qPrintable(login.Erro()));
        QVERIFY(seguro.Recebidas().isEmpty());
    }

    // The token is what stands between "JSESSIONID=" and the next semicolon, taken from the first
    // line that has it: "JSESSIONID=AB12; path=/sistema" gives "AB12".
    void tokenSessao_data()
    {
        QTest::addColumn<QStringList>("cookies");
        QTest::addColumn<QString>("token");
        QTest::newRow("com atributos") << QStringList{"JSESSIONID=AB12; path=/sistema"} << "AB12";
        // Without a closing semicolon the result is empty, not the rest of the line.
        QTest::newRow("sem ponto e vírgula") << QStringList{"JSESSIONID=AB12"} << "";
        QTest::newRow("o primeiro que tem") << QStringList{"outro=1; path=/", "JSESSIONID=X; path=/", "JSESSIONID=Y; a"} << "X";
        QTest::newRow("nenhum") << QStringList{"SESSAO=1; path=/"} << "";
        QTest::newRow("vazio") << QStringList{"JSESSIONID=; path=/"} << "";
    }
    void tokenSessao()
    {
        QFETCH(QStringList, cookies);
        QFETCH(QString, token);
        QCOMPARE(TLoginWeb::TokenSessao(cookies), token);
    }

    // The proxy of the farm's settings; none without a farm connection or a row.
    void proxy()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        ambiente.Carrega();
        QCOMPARE(RetornaProxy(nullptr).type(), QNetworkProxy::NoProxy);
        // The connection is open here, but PARAMETROPROXY has no row yet.
        QCOMPARE(RetornaProxy(ConexaoFazenda).type(), QNetworkProxy::NoProxy);
        ExecutaSQL(*ConexaoFazenda, QStringLiteral("INSERT INTO PARAMETROPROXY (CDPARAMETROPROXY, SERVIDOR, PORTA, USUARIO, SENHA) "
                                                   "VALUES (1, 'proxy.fazenda', 3128, 'ana', 'p@ss')"));
        const QNetworkProxy proxy = RetornaProxy(ConexaoFazenda);
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(proxy.hostName(), QStringLiteral("proxy.fazenda"));
        QCOMPARE(proxy.port(), quint16(3128));
        QCOMPARE(proxy.user(), QStringLiteral("ana"));
        QCOMPARE(proxy.password(), QStringLiteral("p@ss"));
        // The row is still in the table and the pointer is not null; closing the connection is
        // enough to get NoProxy.
        ConexaoFazenda->Fecha();
        QCOMPARE(RetornaProxy(ConexaoFazenda).type(), QNetworkProxy::NoProxy);
    }
};

// QTEST_MAIN supplies main and the application object whose event loop the waits rely on. The moc
// file is included below because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(tst_TLoginWeb)
#include "tst_TLoginWeb.moc"
