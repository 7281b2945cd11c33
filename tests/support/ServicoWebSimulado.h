#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One request as the stand-in received it.
struct TRequisicaoWeb {
    QString metodo;  // "GET", "POST"
    QString caminho; // the path, with the base address's own path
    // ACAO of the synchronisation address; for the addresses without one: "logout",
    // "cookie" (the synchronisation address alone), "login", "versao".
    QString acao;
    QList<QPair<QString, QString>> parametros; // the query, decoded
    QByteArray consulta;                       // the query as it came
    QByteArray cookie;                         // the Cookie header
    QByteArray tipoConteudo;                   // the Content-Type header
    // The file part of a multipart upload.
    QString nomeParte;
    QString nomeArquivo;
    QByteArray tipoParte;
    QByteArray bytesArquivo;

    // The decoded value of a query item; empty when missing.
    QString Parametro(const QString& nome) const;
};

// An answer of the stand-in.
struct TRespostaSimulada {
    int status = 200;
    QByteArray corpo;
    QByteArray tipo = QByteArrayLiteral("text/html; charset=UTF-8");
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    // Never answers: the connection stays open and silent.
    bool semResposta = false;

    static TRespostaSimulada Texto(const QString& texto, int status = 200);
    static TRespostaSimulada Bytes(const QByteArray& bytes, const QByteArray& tipo);
    static TRespostaSimulada Silencio();
};

// A farm of the web's farm list.
struct TFazendaSimulada {
    int codigo = 0;
    QString nome;
    int codigoProprietario = 0;
    QString proprietario;
};

// The web service stand-in on 127.0.0.1 (Qt HTTP Server): it speaks every address and
// action of the login and the exchange, answers as its fields say (by default a web that
// lets everything through at once) or as a test scripts an action, and records every
// request it received. Single-threaded, on the event loop of the test.
class TServicoWebSimulado : public QAbstractHttpServer {
public:
    explicit TServicoWebSimulado(QObject* parent = nullptr);

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool Inicia(quint16 porta = 0);
    // Speaks https with this certificate and key (PEM files), set before Inicia; false when
    // they cannot be read.
    bool UsaTls(const QString& certificado, const QString& chave);
    quint16 Porta() const { return m_porta; }
    // The base address: "http://127.0.0.1:<port>/bovitrak".
    QString Endereco() const;

    // --- what the web is like ------------------------------------------------------
    // The Set-Cookie of the cookie request; empty: no cookie.
    QByteArray cookie = QByteArrayLiteral("JSESSIONID=SESSAO42; Path=/bovitrak");
    QString respostaLogin = QStringLiteral("<html><body>Bem-vindo</body></html>");
    QString versao = QStringLiteral("40");
    QList<TFazendaSimulada> fazendas;
    // "FALSE" answers of the start poll before `respostaInicio`.
    int consultasAteInicio = 0;
    QString respostaInicio = QStringLiteral("TRUE");
    int proximaSincronizacao = 501;
    // Per earlier exchange: the answers of verificaMergeConcluido ("FALSE" unless set) and
    // of retornaUltimaSituacao ("0" unless set).
    QHash<int, QString> mergeConcluido;
    QHash<int, QString> ultimaSituacao;
    // "FALSE" answers of the result poll before its "TRUE": conflicts when `conflitos` is
    // set (its text is the conflict file), the script otherwise.
    int consultasAteResultado = 0;
    std::optional<QByteArray> conflitos;
    QByteArray script;
    // The web of a round trip: the script of an exchange is built from the farm database
    // the exchange uploaded (ScriptDoBanco), so that it gives back the farm as it came; an
    // exchange that uploaded none gets `script`.
    bool devolveBancoRecebido = false;
    QByteArray logo = QByteArrayLiteral("\xFF\xD8\xFF\xE0 logo \xFF\xD9");
    // "FALSE" answers of the error poll before a "TRUE"; -1: never.
    int consultasAteErro = -1;

    // An action answered by the test (wins over the fields above).
    void Responde(const QString& acao, std::function<TRespostaSimulada(const TRequisicaoWeb&)> manipulador);
    void Responde(const QString& acao, const TRespostaSimulada& resposta);

    // Serves the farms of a folder: the farm list from the FAZENDA rows of its
    // BOVITRAK_<code>.FDB files, uploads kept in "<folder>/recebidos", and the script of a
    // farm from "<folder>/sqls_<code>.sql" (an empty one without it).
    void ServePasta(const QString& pasta);

    // --- what it received ----------------------------------------------------------
    const QList<TRequisicaoWeb>& Recebidas() const { return m_recebidas; }
    QStringList Acoes() const;
    QList<TRequisicaoWeb> DaAcao(const QString& acao) const;
    void LimpaRecebidas() { m_recebidas.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    TRespostaSimulada Atende(const TRequisicaoWeb& requisicao);
    QByteArray XmlFazendas() const;
    QByteArray ScriptDoBancoRecebido(int codigo) const;
    void GuardaRecebido(const TRequisicaoWeb& requisicao) const;

    quint16 m_porta = 0;
    bool m_tls = false;
    QList<TRequisicaoWeb> m_recebidas;
    QHash<QString, std::function<TRespostaSimulada(const TRequisicaoWeb&)>> m_manipuladores;
    QHash<int, int> m_fazendaDaSincronizacao;
    QHash<int, QByteArray> m_bancosRecebidos; // the uploaded zip, per exchange
    QHash<QString, int> m_contadores; // polls answered, per action
    QString m_pasta;
};
