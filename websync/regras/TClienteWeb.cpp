/*
 * Queues web requests and runs them one after another on a single network manager, handing each
 * result to its callback from the event loop. Enfileira adds a request, ProximoPedido takes the
 * next when none is in progress, and Inicia sends it. Termina or Falha then clears the current
 * request, calls back and moves the queue on. A request needs a non-empty callback, because that
 * callback is also what marks it as current. CancelaTodas resets all of this state and raises a
 * generation number that silences failures still waiting to be told.
 */
#include "TClienteWeb.h"

#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/UrlsServico.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

QString Motivo(QNetworkReply::NetworkError erro)
{
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("a conexão foi recusada");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("o servidor encerrou a conexão");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("o servidor não foi encontrado");
    // Qt aborts a request that exceeds its transfer time-out, which can show up as a cancellation.
    // The client's own cancellations do not get here, since CancelaTodas disconnects the reply
    // first.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("o servidor não respondeu a tempo");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("o certificado do servidor não pôde ser verificado");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("o servidor redirecionou a requisição para um endereço não aceito");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("o proxy não pôde ser usado");
    default:
        return QStringLiteral("falha de rede (código %1)").arg(int(erro));
    }
}

// The network manager would also serve other schemes, such as file addresses, so the scheme is
// tested before a request is made.
bool EnderecoWeb(const QUrl& url)
{
    const QString esquema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (esquema == u"http" || esquema == u"https");
}

} // namespace

int RetornaTempoLimiteServicoWeb()
{
    bool ok = false;
    const int segundos = ConfiguracaoInstalacao::Le(QStringLiteral("servicoweb/tempolimite"), 60).toInt(&ok);
    // A setting of 90 gives 90000; zero, a negative number or text that is not a number gives
    // 60000.
    return (ok && segundos > 0 ? segundos : 60) * 1000;
}

QString TextoFalhaRequisicao(const QString& url, const QString& motivo)
{
    return QStringLiteral("Não foi possível acessar %1: %2.").arg(TextoUrlParaRegistro(url), motivo);
}

TClienteWeb::TClienteWeb(QObject* parent) : QObject(parent), m_rede(new QNetworkAccessManager(this))
{
    m_rede->setCookieJar(new QNetworkCookieJar(m_rede));
    m_rede->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Requests go out directly until DefineProxy is called.
    m_rede->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_tempoLimite = RetornaTempoLimiteServicoWeb();
}

TClienteWeb::~TClienteWeb()
{
    CancelaTodas();
}

void TClienteWeb::DefineProxy(const QNetworkProxy& proxy)
{
    m_rede->setProxy(proxy);
}

QNetworkProxy TClienteWeb::Proxy() const
{
    return m_rede->proxy();
}

void TClienteWeb::Get(const QString& url, const QByteArray& tipoConteudo, Resposta aoTerminar)
{
    Enfileira({Tipo::Get, url, tipoConteudo, {}, std::move(aoTerminar)});
}

void TClienteWeb::GetParaArquivo(const QString& url, const QString& destino, Resposta aoTerminar)
{
    Enfileira({Tipo::GetArquivo, url, QByteArrayLiteral("text/html"), destino, std::move(aoTerminar)});
}

void TClienteWeb::EnviaArquivo(const QString& url, const QString& arquivo, Resposta aoTerminar)
{
    Enfileira({Tipo::Envio, url, {}, arquivo, std::move(aoTerminar)});
}

QList<QNetworkCookie> TClienteWeb::Cookies(const QString& url) const
{
    return m_rede->cookieJar()->cookiesForUrl(QUrl(url));
}

void TClienteWeb::CancelaTodas()
{
    // Makes a failure already scheduled by Falha stale: it compares this number when it runs and
    // returns without calling back.
    ++m_geracao;
    m_fila.clear();
    if (QNetworkReply* resposta = m_atual.data()) {
        m_atual = nullptr;
        // The order matters: abort emits finished at once, and without the disconnect and the
        // cleared m_atual that would enter Termina and run the callback of a cancelled request.
        resposta->disconnect(this);
        resposta->abort();
        resposta->deleteLater();
    }
    if (m_destino) {
        m_destino->close();
        // A download cut short leaves no partial file behind.
        m_destino->remove();
        delete m_destino;
        m_destino = nullptr;
    }
    m_pedidoAtual = {};
}

void TClienteWeb::Enfileira(Pedido pedido)
{
    m_fila.enqueue(std::move(pedido));
    ProximoPedido();
}

void TClienteWeb::ProximoPedido()
{
    // A failure waiting in the event loop has no reply, so m_atual alone would look idle; the
    // callback still held in m_pedidoAtual keeps the next request from overtaking it.
    if (m_atual || m_pedidoAtual.aoTerminar || m_fila.isEmpty())
        return;
    m_pedidoAtual = m_fila.dequeue();
    Inicia(m_pedidoAtual);
}

void TClienteWeb::Falha(const Pedido& pedido, const QString& erro)
{
    // Told from the event loop, as an answer would be.
    const quint64 geracao = m_geracao;
    // The request is captured by value because the caller passes m_pedidoAtual itself, which is
    // reset here before the callback is used. Resetting first lets the callback queue a new
    // request that starts immediately.
    QTimer::singleShot(0, this, [this, pedido, erro, geracao] {
        if (geracao != m_geracao)
            return;
        m_pedidoAtual = {};
        TRespostaWeb resposta;
        resposta.Erro = erro;
        pedido.aoTerminar(resposta);
        ProximoPedido();
    });
}

void TClienteWeb::Inicia(const Pedido& pedido)
{
    const QUrl url(pedido.url);
    if (!EnderecoWeb(url)) {
        Falha(pedido, TextoFalhaRequisicao(pedido.url, QStringLiteral("o endereço do serviço web não é http nem https")));
        return;
    }
    QNetworkRequest requisicao(url);
    requisicao.setTransferTimeout(m_tempoLimite);
    requisicao.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* resposta = nullptr;
    if (pedido.tipo == Tipo::Envio) {
        auto* arquivo = new QFile(pedido.arquivo);
        if (!arquivo->open(QIODevice::ReadOnly)) {
            delete arquivo;
            Falha(pedido, QStringLiteral("Não foi possível ler o arquivo %1.").arg(QFileInfo(pedido.arquivo).fileName()));
            return;
        }
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart parte;
        parte.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/zip"));
        parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QByteArrayLiteral("form-data; name=\"arquivo\"; filename=\"")
                            + QFileInfo(pedido.arquivo).fileName().toUtf8() + '"');
        parte.setRawHeader("Content-Transfer-Encoding", "binary");
        parte.setBodyDevice(arquivo);
        // The part does not own its device, and the file must stay open while it is sent. File,
        // multipart and reply are chained as parent and child, so deleting the reply frees all
        // three.
        arquivo->setParent(multipart);
        multipart->append(parte);
        resposta = m_rede->post(requisicao, multipart);
        multipart->setParent(resposta);
    } else {
        requisicao.setHeader(QNetworkRequest::ContentTypeHeader, pedido.tipoConteudo);
        if (pedido.tipo == Tipo::GetArquivo) {
            m_destino = new QFile(pedido.arquivo);
            m_falhouGravacao = false;
            // Opened before the request is sent, so a destination that cannot be written fails
            // without any network traffic.
            if (!m_destino->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                delete m_destino;
                m_destino = nullptr;
                Falha(pedido, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(pedido.arquivo).fileName()));
                return;
            }
        }
        resposta = m_rede->get(requisicao);
    }
    m_atual = resposta;
    if (m_destino) {
        // Each block goes to the file as it arrives, so a large download is not held in memory. A
        // failed write is just noted here; Termina turns it into the request's error.
        connect(resposta, &QNetworkReply::readyRead, this, [this, resposta] {
            if (m_destino && m_atual == resposta && m_destino->write(resposta->readAll()) < 0)
                m_falhouGravacao = true;
        });
    }
    connect(resposta, &QNetworkReply::finished, this, [this, resposta] { Termina(resposta); });
}

void TClienteWeb::Termina(QNetworkReply* resposta)
{
    resposta->deleteLater();
    // A reply that is no longer the current one belongs to a cancelled request and is just
    // disposed of.
    if (m_atual != resposta)
        return;
    m_atual = nullptr;
    // The state is emptied before the callback runs, so a request queued from inside it starts
    // right away; the ProximoPedido at the end then finds one running and does nothing.
    const Pedido pedido = std::exchange(m_pedidoAtual, {});
    TRespostaWeb r;
    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Having an HTTP status is what counts as an answer: a 404 or 500 gives Respondeu true with
    // its Status and no error text, and judging it is left to the callback.
    r.Respondeu = status.isValid();
    r.Status = status.toInt();
    r.TipoConteudo = resposta->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (!r.Respondeu)
        r.Erro = TextoFalhaRequisicao(pedido.url, Motivo(resposta->error()));
    if (QFile* destino = std::exchange(m_destino, nullptr)) {
        // Takes what arrived after the last readyRead. An aborted reply is already closed, hence
        // the isOpen test.
        if (resposta->isOpen() && destino->write(resposta->readAll()) < 0)
            m_falhouGravacao = true;
        destino->close();
        // An answer that could not be stored is reported as a failure, and the incomplete file is
        // removed below.
        if (r.Respondeu && (m_falhouGravacao || destino->error() != QFileDevice::NoError)) {
            r.Respondeu = false;
            r.Erro = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(pedido.arquivo).fileName());
        }
        if (!r.Respondeu)
            destino->remove();
        delete destino;
    } else if (resposta->isOpen()) {
        r.Corpo = resposta->readAll();
    }
    pedido.aoTerminar(r);
    ProximoPedido();
}

bool TClienteWeb::Ocupado() const
{
    // Also true while a failure is waiting to be told, when there is neither a reply nor anything
    // in the queue.
    return m_atual || m_pedidoAtual.aoTerminar || !m_fila.isEmpty();
}
