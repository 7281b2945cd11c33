#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TClienteWeb;

// The login to the web service on the client of the login screen, without a screen: the
// session cookie, the login with the e-mail and the password, and the check that the web
// works with this program's database version. Every step waits for its answer on the
// event loop; the screen shows the outcome.
class TLoginWeb : public QObject {
    Q_OBJECT
public:
    enum class TResultado {
        Aceito,               // logged in, same database version
        SemCookie,            // the web gave no JSESSIONID (MSG50; the screen stays)
        SemConexao,           // the cookie request got no answer (MSG50, or close)
        CredenciaisInvalidas, // the answer holds MSG39's text
        SemPermissao,         // the answer holds MSG49's text
        VersaoIncompativel,   // another database version on the web, or none (MSG211)
        Falha,                // the login or the version request failed: Erro() says why
    };

    explicit TLoginWeb(TClienteWeb& cliente, QObject* parent = nullptr);

    // The message of empty fields (MSG13 with both captions joined by the translated "e"),
    // or empty when both are filled. The captions are the screen's, translated.
    static QString ValidaCampos(const QString& email, const QString& senha, const QString& rotuloUsuario,
                                const QString& rotuloSenha);

    // Runs the login; `aoTerminar` gets the outcome once.
    void Entra(const QString& email, const QString& senha, std::function<void(TResultado)> aoTerminar);
    // Why the last login failed (TResultado::Falha, SemConexao), fit to be shown: no address with its
    // query, no credential, no token.
    const QString& Erro() const { return m_erro; }

    // The version check alone: true for the same version, false for another or an empty
    // answer, no value when the request failed or the answer is no number.
    void VerificaCompatibilidadeVersao(std::function<void(std::optional<bool>)> aoTerminar);

    // The session token of the first cookie whose text holds "JSESSIONID=": up to the
    // next ";" (empty when none follows), as the web's cookie carries it.
    static QString TokenSessao(const QStringList& textosCookies);
    // The web's answer holds the text of the key in some language of the messages.
    static bool RespostaContemMensagem(const QString& resposta, const QString& chave);

    static QString TextoErroVersao();

private:
    void PedeLogin(const QString& email, const QString& senha);

    TClienteWeb& m_cliente;
    std::function<void(TResultado)> m_aoTerminar;
    QString m_erro;
};
