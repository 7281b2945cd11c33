#pragma once

#include "TRespostaWeb.h"

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// The HTTP client of one web login: its own network access manager and cookie jar (the
// web's session cookie travels with every later request), the proxy of the farm's
// settings, redirects followed (never from https down to http) and certificates verified
// as Qt verifies them. Requests run one at a time, in the order asked; each is given up
// when nothing moves for the time-out (servicoweb/tempolimite). Only http and https
// addresses are requested. Nothing here blocks: the answer comes to the callback from the
// event loop. User-interface thread only.
//
// No address with its query is ever written to a log or an error text: the login
// carries the credentials and the version query the token.
class TClienteWeb : public QObject {
    Q_OBJECT
public:
    using Resposta = std::function<void(const TRespostaWeb&)>;

    explicit TClienteWeb(QObject* parent = nullptr);
    ~TClienteWeb() override;

    void DefineProxy(const QNetworkProxy& proxy);
    QNetworkProxy Proxy() const;
    // Milliseconds without progress after which a request fails.
    void DefineTempoLimite(int ms) { m_tempoLimite = ms; }
    int TempoLimite() const { return m_tempoLimite; }

    // GET with the request content type given; the answer's body in memory.
    void Get(const QString& url, const QByteArray& tipoConteudo, Resposta aoTerminar);
    // GET into the file `destino` (created anew); whatever came is in the file; a request
    // that failed leaves no file.
    void GetParaArquivo(const QString& url, const QString& destino, Resposta aoTerminar);
    // POST multipart/form-data with one part "arquivo": the file's bytes as
    // "application/zip", its name (without folder) as the file name.
    void EnviaArquivo(const QString& url, const QString& arquivo, Resposta aoTerminar);

    // Gives up the request running and those waiting; none of their callbacks runs.
    void CancelaTodas();
    // A request runs or waits.
    bool Ocupado() const;

    // The cookies the client would send to that address.
    QList<QNetworkCookie> Cookies(const QString& url) const;

private:
    enum class Tipo { Get, GetArquivo, Envio };
    struct Pedido {
        Tipo tipo = Tipo::Get;
        QString url;
        QByteArray tipoConteudo;
        QString arquivo;
        Resposta aoTerminar;
    };
    void Enfileira(Pedido pedido);
    void ProximoPedido();
    void Inicia(const Pedido& pedido);
    void Termina(QNetworkReply* resposta);
    void Falha(const Pedido& pedido, const QString& erro);

    QNetworkAccessManager* m_rede = nullptr;
    int m_tempoLimite = 60000;
    QQueue<Pedido> m_fila;
    QPointer<QNetworkReply> m_atual;
    Pedido m_pedidoAtual;
    QFile* m_destino = nullptr;
    bool m_falhouGravacao = false;
    quint64 m_geracao = 0;
};

// The time-out of a request to the web service in milliseconds: the installation setting
// servicoweb/tempolimite in seconds (60 unless set).
int RetornaTempoLimiteServicoWeb();

// The error text of a request that got no answer: what failed and the address without
// its query.
QString TextoFalhaRequisicao(const QString& url, const QString& motivo);
