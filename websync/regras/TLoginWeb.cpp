/*
 * Logs in through a chain of three requests, each sent from the answer of the one before: Entra
 * fetches the session cookie, PedeLogin sends the credentials, and VerificaCompatibilidadeVersao
 * compares database versions. The chain stops at the first outcome that settles it and reports
 * through m_aoTerminar, with the reason in m_erro where there is one. Both members belong to the
 * login under way, so one login has to end before the next Entra. The static helpers judge texts
 * and need no request.
 */
#include "TLoginWeb.h"

#include "TClienteWeb.h"
#include "core/db/versoes/VersoesAte40.h"
#include "core/inicio/UrlsServico.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QNetworkCookie>

TLoginWeb::TLoginWeb(TClienteWeb& cliente, QObject* parent) : QObject(parent), m_cliente(cliente) {}

QString TLoginWeb::ValidaCampos(const QString& email, const QString& senha, const QString& rotuloUsuario,
                                const QString& rotuloSenha)
{
    // Nothing is trimmed, so a field of blanks counts as filled. The message names both fields
    // even when just one is empty.
    if (!email.isEmpty() && !senha.isEmpty())
        return {};
    const QString campos = rotuloUsuario + u' ' + RetornaMensagem(QStringLiteral("e")) + u' ' + rotuloSenha;
    return PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG13")), {campos});
}

QString TLoginWeb::TextoErroVersao()
{
    return QStringLiteral("Ocorreu um erro ao tentar verificar a compatibilidade de versão do Bovitrak Desktop com "
                          "o Bovitrak Web.");
}

QString TLoginWeb::TokenSessao(const QStringList& textosCookies)
{
    static const QString marca = QStringLiteral("JSESSIONID=");
    for (const QString& texto : textosCookies) {
        const qsizetype inicio = texto.indexOf(marca);
        if (inicio < 0)
            continue;
        // "JSESSIONID=ABC; path=/" has its value at 11 and the ";" at 14, which gives "ABC". The
        // first text with the mark decides, and later ones are not looked at.
        const qsizetype valor = inicio + marca.size();
        const qsizetype fim = texto.indexOf(u';', valor);
        return fim < 0 ? QString() : texto.mid(valor, fim - valor);
    }
    return {};
}

bool TLoginWeb::RespostaContemMensagem(const QString& resposta, const QString& chave)
{
    QStringList textos = TextosEmTodosIdiomas(chave);
    const QString atual = RetornaMensagem(chave);
    // A text equal to its own key is no translation, and a blank one would be found in practically
    // any answer, so neither is added to the search.
    if (atual.compare(chave, Qt::CaseInsensitive) != 0 && !atual.trimmed().isEmpty() && !textos.contains(atual))
        textos << atual;
    for (const QString& texto : textos)
        if (resposta.contains(texto))
            return true;
    return false;
}

void TLoginWeb::Entra(const QString& email, const QString& senha, std::function<void(TResultado)> aoTerminar)
{
    // Kept in a member because the outcome may come from any of the three answers, long after this
    // call has returned.
    m_aoTerminar = std::move(aoTerminar);
    m_erro.clear();
    const QString urlSincronizacao = UrlsServico().UrlSincronizacao;
    m_cliente.Get(urlSincronizacao, QByteArrayLiteral("text/html"),
                  [this, email, senha, urlSincronizacao](const TRespostaWeb& resposta) {
                      if (!resposta.Respondeu) {
                          m_erro = resposta.Erro;
                          m_aoTerminar(TResultado::SemConexao);
                          return;
                      }
                      QStringList textos;
                      // The full raw form carries the attributes after the value; with name and
                      // value alone TokenSessao would find no ";" and return an empty token.
                      for (const QNetworkCookie& cookie : m_cliente.Cookies(urlSincronizacao))
                          textos << QString::fromUtf8(cookie.toRawForm(QNetworkCookie::Full));
                      if (TokenSessao(textos).isEmpty()) {
                          m_aoTerminar(TResultado::SemCookie);
                          return;
                      }
                      PedeLogin(email, senha);
                  });
}

void TLoginWeb::PedeLogin(const QString& email, const QString& senha)
{
    m_cliente.Get(MontaUrlLogin(email, senha), QByteArrayLiteral("text/html"), [this](const TRespostaWeb& resposta) {
        if (!resposta.Respondeu) {
            m_erro = resposta.Erro;
            m_aoTerminar(TResultado::Falha);
            return;
        }
        const QString texto = resposta.Texto();
        // A refused login also arrives as an answer, so it is recognised by its text, before the
        // version is asked. The HTTP status plays no part here.
        if (RespostaContemMensagem(texto, QStringLiteral("MSG39"))) {
            m_aoTerminar(TResultado::CredenciaisInvalidas);
            return;
        }
        if (RespostaContemMensagem(texto, QStringLiteral("MSG49"))) {
            m_aoTerminar(TResultado::SemPermissao);
            return;
        }
        VerificaCompatibilidadeVersao([this](std::optional<bool> compativel) {
            // No value means the version could not be learned, which is a failure; false means it
            // was learned and differs, or the answer was empty.
            if (!compativel) {
                m_erro = TextoErroVersao();
                m_aoTerminar(TResultado::Falha);
                return;
            }
            m_aoTerminar(*compativel ? TResultado::Aceito : TResultado::VersaoIncompativel);
        });
    });
}

void TLoginWeb::VerificaCompatibilidadeVersao(std::function<void(std::optional<bool>)> aoTerminar)
{
    m_cliente.Get(UrlsServico().UrlVersaoUltimoScript, QByteArrayLiteral("text/html"),
                  [aoTerminar = std::move(aoTerminar)](const TRespostaWeb& resposta) {
                      if (!resposta.Respondeu) {
                          aoTerminar(std::nullopt);
                          return;
                      }
                      const QString texto = resposta.Texto();
                      // Tested before trimming: an empty answer gives false, while one of blanks
                      // alone fails the conversion below and gives no value. A number with a line
                      // break after it still converts.
                      if (texto.isEmpty()) {
                          aoTerminar(false);
                          return;
                      }
                      bool ok = false;
                      const int versao = texto.trimmed().toInt(&ok, 10);
                      if (!ok) {
                          aoTerminar(std::nullopt);
                          return;
                      }
                      aoTerminar(versao == VersaoAtualBanco);
                  });
}
