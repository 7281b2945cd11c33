/*
 * Runs a local HTTP server that plays the web side of a farm synchronization. handleRequest turns
 * each request into a TRequisicaoWeb, names its action through AcaoDe, records it and has Atende
 * choose the answer. Handlers set with Responde come first; otherwise Atende answers from the
 * public fields, the folder given to ServePasta and what earlier requests left behind. That state
 * links the steps: criaSincronizacao ties a number to a farm, enviaBancoDados stores a database
 * under that number, and recebeSQLs uses both to pick the script it returns.
 */
#include "ServicoWebSimulado.h"

#include "ScriptDoBanco.h"
#include "ZipTeste.h"
#include "core/db/Conexao.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QXmlStreamWriter>

namespace {

// Prefix that Endereco gives to clients; AcaoDe looks only at how a path ends, so it does not
// depend on it.
const QString Base = QStringLiteral("/bovitrak");

// Names the action of a request. For the Sincronizacao path the ACAO parameter decides, and a call
// without it counts as cookie. An unknown path gives an empty name, which Atende answers with 404
// unless a handler is set for it.
QString AcaoDe(const QString& caminho, const QUrlQuery& consulta)
{
    if (caminho.endsWith(QLatin1String("/logout.jsp")))
        return QStringLiteral("logout");
    if (caminho.endsWith(QLatin1String("/sistema/neo_security_manager")))
        return QStringLiteral("login");
    if (caminho.endsWith(QLatin1String("/sistema/process/Versao")))
        return QStringLiteral("versao");
    if (caminho.endsWith(QLatin1String("/sistema/process/Sincronizacao"))) {
        const QString acao = consulta.queryItemValue(QStringLiteral("ACAO"), QUrl::FullyDecoded);
        return acao.isEmpty() ? QStringLiteral("cookie") : acao;
    }
    return {};
}

// Header names are compared without regard to case, as HTTP requires; the first match wins.
QByteArray ValorCabecalho(const QList<QPair<QByteArray, QByteArray>>& cabecalhos, const QByteArray& nome)
{
    for (const auto& [chave, valor] : cabecalhos)
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

// The first file part of a multipart/form-data body.
void LeMultipart(const QByteArray& tipo, const QByteArray& corpo, TRequisicaoWeb& requisicao)
{
    const qsizetype marca = tipo.indexOf("boundary=");
    if (marca < 0)
        return;
    // The value starts 9 characters on, after boundary=, and may be quoted: both abc and "abc"
    // give the separator --abc.
    QByteArray fronteira = tipo.mid(marca + 9).trimmed();
    if (fronteira.startsWith('"'))
        fronteira = fronteira.mid(1, fronteira.size() - 2);
    const QByteArray separador = "--" + fronteira;
    qsizetype inicio = corpo.indexOf(separador);
    while (inicio >= 0) {
        inicio += separador.size();
        // Two dashes right after the separator mark the end of the whole body, so no part follows.
        if (corpo.mid(inicio, 2) == "--")
            return;
        inicio += 2; // CR LF
        const qsizetype fimCabecalhos = corpo.indexOf("\r\n\r\n", inicio);
        // The CR LF before a separator belongs to the delimiter and not to the content, so it is
        // searched for together with it and left out of the file's bytes.
        const qsizetype proximo = corpo.indexOf("\r\n" + separador, inicio);
        if (fimCabecalhos < 0 || proximo < 0)
            return;
        const QByteArray cabecalhos = corpo.mid(inicio, fimCabecalhos - inicio);
        // The 4 skips the blank line (CR LF CR LF) that ends the part's headers.
        const QByteArray conteudo = corpo.mid(fimCabecalhos + 4, proximo - fimCabecalhos - 4);
        for (const QByteArray& linha : cabecalhos.split('\n')) {
            const QByteArray l = linha.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                // The leading semicolon or blank keeps this pattern from matching the name= inside
                // filename=.
                static const QRegularExpression nome(QStringLiteral("[; ]name=\"([^\"]*)\""));
                static const QRegularExpression arquivo(QStringLiteral("filename=\"([^\"]*)\""));
                const QString texto = QString::fromUtf8(l);
                requisicao.nomeParte = nome.match(texto).captured(1);
                requisicao.nomeArquivo = arquivo.match(texto).captured(1);
            } else if (l.toLower().startsWith("content-type:")) {
                requisicao.tipoParte = l.mid(13).trimmed();
            }
        }
        // A part without a file name is an ordinary form field, so the search goes on to the next
        // part.
        if (!requisicao.nomeArquivo.isEmpty()) {
            requisicao.bytesArquivo = conteudo;
            return;
        }
        // Steps over the CR LF to land on the next separator, which is where the loop expects
        // inicio to be.
        inicio = proximo + 2;
    }
}

// Answers FALSE for the first falsos calls and TRUE from then on: with 2, the answers are FALSE,
// FALSE, TRUE. The counter is taken by reference so that it lasts from one request to the next.
TRespostaSimulada VerdadeiroDepois(int& contador, int falsos)
{
    const bool verdadeiro = contador >= falsos;
    ++contador;
    return TRespostaSimulada::Texto(verdadeiro ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

} // namespace

// Returns the first value under exactly that name, or an empty string, which the callers that
// convert it to a number read as 0.
QString TRequisicaoWeb::Parametro(const QString& nome) const
{
    for (const auto& [chave, valor] : parametros)
        if (chave == nome)
            return valor;
    return {};
}

TRespostaSimulada TRespostaSimulada::Texto(const QString& texto, int status)
{
    TRespostaSimulada r;
    r.status = status;
    r.corpo = texto.toUtf8();
    return r;
}

TRespostaSimulada TRespostaSimulada::Bytes(const QByteArray& bytes, const QByteArray& tipo)
{
    TRespostaSimulada r;
    r.corpo = bytes;
    r.tipo = tipo;
    return r;
}

TRespostaSimulada TRespostaSimulada::Silencio()
{
    TRespostaSimulada r;
    r.semResposta = true;
    return r;
}

TServicoWebSimulado::TServicoWebSimulado(QObject* parent) : QAbstractHttpServer(parent) {}

// Listens on the loopback address only. With porta 0 the system picks a free port, and listen
// returns the one in use, or 0 when it fails.
bool TServicoWebSimulado::Inicia(quint16 porta)
{
    m_porta = listen(QHostAddress(QHostAddress::LocalHost), porta);
    return m_porta != 0;
}

// Uses the port from Inicia and the scheme set by UsaTls, so it is complete only after those
// calls.
QString TServicoWebSimulado::Endereco() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_porta)
           + Base;
}

// Needs a PEM certificate and an RSA key in PEM. m_tls changes only once both have been read, so a
// false result leaves Endereco on http.
bool TServicoWebSimulado::UsaTls(const QString& certificado, const QString& chave)
{
    QFile arquivoCertificado(certificado);
    QFile arquivoChave(chave);
    if (!arquivoCertificado.open(QIODevice::ReadOnly) || !arquivoChave.open(QIODevice::ReadOnly))
        return false;
    const QSslCertificate cert(&arquivoCertificado, QSsl::Pem);
    const QSslKey key(&arquivoChave, QSsl::Rsa, QSsl::Pem);
    if (cert.isNull() || key.isNull())
        return false;
    sslSetup(cert, key);
    m_tls = true;
    return true;
}

// Replaces any earlier handler of the action and takes precedence over the built-in answer in
// Atende.
void TServicoWebSimulado::Responde(const QString& acao, std::function<TRespostaSimulada(const TRequisicaoWeb&)> manipulador)
{
    m_manipuladores.insert(acao, std::move(manipulador));
}

void TServicoWebSimulado::Responde(const QString& acao, const TRespostaSimulada& resposta)
{
    // The answer is copied into the handler, so the caller's object need not outlive this call.
    Responde(acao, [resposta](const TRequisicaoWeb&) { return resposta; });
}

// Makes a folder the source of the farms: each call rebuilds the list from files named like
// BOVITRAK_12.FDB, in any case. The digits only select the file; the farm's code comes from the
// FAZENDA table inside it. The folder is also where GuardaRecebido writes and where recebeSQLs
// looks for scripts.
void TServicoWebSimulado::ServePasta(const QString& pasta)
{
    m_pasta = pasta;
    fazendas.clear();
    const QDir dir(pasta);
    static const QRegularExpression nomeFazenda(QStringLiteral("^BOVITRAK_(\\d+)\\.FDB$"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
        if (!nomeFazenda.match(nome).hasMatch())
            continue;
        Conexao conexao(QStringLiteral("ServicoWebLocal"));
        conexao.DefineBanco(dir.filePath(nome));
        // A database that cannot be read costs a warning and its own farms; the loop goes on with
        // the next file.
        try {
            conexao.Abre();
            // The LEFT JOIN keeps a farm whose owner is missing from PESSOA, with an empty owner
            // name.
            QSqlQuery consulta = conexao.Consulta(QStringLiteral(
                "SELECT F.CDFAZENDA, F.NOME, F.CDPROPRIETARIO, P.NOME FROM FAZENDA F "
                "LEFT JOIN PESSOA P ON P.CDPESSOA = F.CDPROPRIETARIO"));
            while (consulta.next())
                fazendas.append({consulta.value(0).toInt(), consulta.value(1).toString(), consulta.value(2).toInt(),
                                 consulta.value(3).toString()});
        } catch (const std::exception& falha) {
            qWarning("servico_web_local: %s não pôde ser lido: %s", qPrintable(nome), falha.what());
        }
        conexao.Fecha();
    }
}

QStringList TServicoWebSimulado::Acoes() const
{
    QStringList acoes;
    for (const TRequisicaoWeb& r : m_recebidas)
        acoes << r.acao;
    return acoes;
}

QList<TRequisicaoWeb> TServicoWebSimulado::DaAcao(const QString& acao) const
{
    QList<TRequisicaoWeb> lista;
    for (const TRequisicaoWeb& r : m_recebidas)
        if (r.acao == acao)
            lista << r;
    return lista;
}

bool TServicoWebSimulado::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    TRequisicaoWeb requisicao;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        requisicao.metodo = QStringLiteral("GET");
        break;
    case QHttpServerRequest::Method::Post:
        requisicao.metodo = QStringLiteral("POST");
        break;
    default:
        requisicao.metodo = QStringLiteral("OUTRO");
        break;
    }
    requisicao.caminho = request.url().path();
    // The query is kept encoded as it arrived, beside the decoded pairs in parametros, so a test
    // can check either form.
    requisicao.consulta = request.url().query(QUrl::FullyEncoded).toLatin1();
    const QUrlQuery consulta = request.query();
    for (const auto& [chave, valor] : consulta.queryItems(QUrl::FullyDecoded))
        requisicao.parametros.append({chave, valor});
    requisicao.acao = AcaoDe(requisicao.caminho, consulta);
    const auto cabecalhos = request.headers();
    requisicao.cookie = ValorCabecalho(cabecalhos, "Cookie");
    requisicao.tipoConteudo = ValorCabecalho(cabecalhos, "Content-Type");
    if (requisicao.tipoConteudo.startsWith("multipart/form-data"))
        LeMultipart(requisicao.tipoConteudo, request.body(), requisicao);
    // Recorded before the answer is chosen, so requests that get a 404, a custom handler or
    // silence are listed too.
    m_recebidas.append(requisicao);

    const TRespostaSimulada resposta = Atende(requisicao);
    // Returning true without writing marks the request as handled and leaves the client waiting,
    // which is how Silencio imitates a server that does not reply.
    if (resposta.semResposta)
        return true;
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(resposta.status));
    responder.writeHeader("Content-Type", resposta.tipo);
    // The length is in bytes of the encoded body, not in characters; an accented letter in UTF-8
    // takes two.
    responder.writeHeader("Content-Length", QByteArray::number(resposta.corpo.size()));
    for (const auto& [nome, valor] : resposta.cabecalhos)
        responder.writeHeader(nome, valor);
    responder.writeBody(resposta.corpo);
    return true;
}

void TServicoWebSimulado::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// The writer escapes characters such as & and < in the farm and owner names, so the names need no
// preparation.
QByteArray TServicoWebSimulado::XmlFazendas() const
{
    QByteArray xml;
    QXmlStreamWriter escritor(&xml);
    escritor.writeStartDocument();
    escritor.writeStartElement(QStringLiteral("fazendas"));
    for (const TFazendaSimulada& f : fazendas) {
        escritor.writeStartElement(QStringLiteral("fazenda"));
        escritor.writeTextElement(QStringLiteral("cdfazenda"), QString::number(f.codigo));
        escritor.writeTextElement(QStringLiteral("nome"), f.nome);
        escritor.writeTextElement(QStringLiteral("cdproprietario"), QString::number(f.codigoProprietario));
        escritor.writeTextElement(QStringLiteral("proprietario"), f.proprietario);
        escritor.writeEndElement();
    }
    escritor.writeEndElement();
    escritor.writeEndDocument();
    return xml;
}

// Keeps a copy of an uploaded file under recebidos; does nothing without a folder or a file name.
// The synchronization number leads the name, so number 7 sending a b.zip gives 7_a_b.zip. The same
// number and name again overwrite the earlier copy.
void TServicoWebSimulado::GuardaRecebido(const TRequisicaoWeb& requisicao) const
{
    if (m_pasta.isEmpty() || requisicao.nomeArquivo.isEmpty())
        return;
    QDir pasta(m_pasta);
    pasta.mkpath(QStringLiteral("recebidos"));
    // Only the name's own characters: a file name never becomes a path here either.
    QString nome = requisicao.nomeArquivo;
    nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    QFile arquivo(pasta.filePath(QStringLiteral("recebidos/%1_%2")
                                     .arg(requisicao.Parametro(QStringLiteral("sincronizacao.cdsincronizacao")), nome)));
    if (arquivo.open(QIODevice::WriteOnly))
        arquivo.write(requisicao.bytesArquivo);
}

// Turns the database uploaded for a synchronization into the script that recreates its rows. The
// upload must be a zip with exactly one entry; that entry goes to a temporary file because the
// connection opens databases by path. Any failure gives an empty result, which recebeSQLs sends on
// as an empty script.
QByteArray TServicoWebSimulado::ScriptDoBancoRecebido(int codigo) const
{
    const TEntradasZip entradas = LeZipTeste(m_bancosRecebidos.value(codigo));
    if (entradas.size() != 1)
        return {};
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("recebido.fdb"));
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(entradas.constFirst().second) != entradas.constFirst().second.size())
        return {};
    // Closing flushes the buffered bytes, so the engine finds the whole file when it opens it.
    saida.close();
    try {
        return TextoScript(ScriptDoArquivo(arquivo));
    } catch (const std::exception& falha) {
        qWarning("the web service stand-in could not read the farm it received: %s", falha.what());
        return {};
    }
}

TRespostaSimulada TServicoWebSimulado::Atende(const TRequisicaoWeb& requisicao)
{
    if (const auto manipulador = m_manipuladores.constFind(requisicao.acao); manipulador != m_manipuladores.cend())
        return (*manipulador)(requisicao);

    const QString& acao = requisicao.acao;
    // A request without the parameter, or with one that is not a number, gets 0 here.
    const int codigo = requisicao.Parametro(QStringLiteral("sincronizacao.cdsincronizacao")).toInt();
    // Counts are kept by action and not by synchronization number, so polls for different numbers
    // add to the same count.
    QHash<QString, int>& conta = m_contadores;
    if (acao == u"cookie") {
        TRespostaSimulada r = TRespostaSimulada::Texto(QString());
        if (!cookie.isEmpty())
            r.cabecalhos.append({QByteArrayLiteral("Set-Cookie"), cookie});
        return r;
    }
    if (acao == u"login")
        return TRespostaSimulada::Texto(respostaLogin);
    if (acao == u"versao")
        return TRespostaSimulada::Texto(versao);
    if (acao == u"recebeFazendasXML")
        return TRespostaSimulada::Bytes(XmlFazendas(), QByteArrayLiteral("text/xml; charset=UTF-8"));
    if (acao == u"verificaInicioSincronizacao") {
        // Counts the way VerdadeiroDepois does, but the answer once ready is respostaInicio. With
        // consultasAteInicio at 1, the first poll gets FALSE and the second gets that text.
        const bool pode = conta[acao]++ >= consultasAteInicio;
        return TRespostaSimulada::Texto(pode ? respostaInicio : QStringLiteral("FALSE"));
    }
    if (acao == u"verificaMergeConcluido")
        return TRespostaSimulada::Texto(mergeConcluido.value(codigo, QStringLiteral("FALSE")));
    if (acao == u"retornaUltimaSituacao")
        return TRespostaSimulada::Texto(ultimaSituacao.value(codigo, QStringLiteral("0")));
    if (acao == u"criaSincronizacao") {
        const int nova = proximaSincronizacao++;
        // Remembers the farm, because later requests are looked up by synchronization number and
        // recebeSQLs needs the farm's code for its file name.
        m_fazendaDaSincronizacao.insert(nova, requisicao.Parametro(QStringLiteral("fazenda.cdfazenda")).toInt());
        return TRespostaSimulada::Texto(QString::number(nova));
    }
    if (acao == u"enviaBancoDados" || acao == u"adicionaFilaMerge") {
        GuardaRecebido(requisicao);
        // Only enviaBancoDados feeds the script built from the received database; a file from
        // adicionaFilaMerge is just copied to the folder.
        if (acao == u"enviaBancoDados")
            m_bancosRecebidos.insert(codigo, requisicao.bytesArquivo);
        return TRespostaSimulada::Texto(QStringLiteral("OK"));
    }
    // The conflitos field decides which of this poll and verificaRecebimentoSQLs can turn TRUE.
    // When it is set, this one does after consultasAteResultado polls and the other stays FALSE;
    // when it is not, the roles swap. A client therefore reaches one outcome and not both.
    if (acao == u"verificaInconsistenciasUnique")
        return conflitos ? VerdadeiroDepois(conta[acao], consultasAteResultado) : TRespostaSimulada::Texto(QStringLiteral("FALSE"));
    if (acao == u"verificaRecebimentoSQLs")
        return conflitos ? TRespostaSimulada::Texto(QStringLiteral("FALSE")) : VerdadeiroDepois(conta[acao], consultasAteResultado);
    if (acao == u"recebeInconsistenciasUnique")
        return TRespostaSimulada::Bytes(CriaZipTeste({{QStringLiteral("inconsistencias_unique.txt"), conflitos.value_or(QByteArray())}}),
                                        QByteArrayLiteral("application/zip"));
    if (acao == u"recebeImagemLogoRelatorio")
        return TRespostaSimulada::Bytes(logo, QByteArrayLiteral("image/jpeg"));
    if (acao == u"recebeSQLs") {
        // The received database has priority when devolveBancoRecebido is on and one arrived under
        // this number. Next comes the folder's file, sqls_12.sql for farm 12. The script field is
        // what remains when there is no folder or the file cannot be opened.
        QByteArray texto = script;
        if (devolveBancoRecebido && m_bancosRecebidos.contains(codigo)) {
            texto = ScriptDoBancoRecebido(codigo);
        } else if (!m_pasta.isEmpty()) {
            QFile arquivo(QDir(m_pasta).filePath(QStringLiteral("sqls_%1.sql").arg(m_fazendaDaSincronizacao.value(codigo))));
            if (arquivo.open(QIODevice::ReadOnly))
                texto = arquivo.readAll();
        }
        return TRespostaSimulada::Bytes(CriaZipTeste({{QStringLiteral("sqls.sql"), texto}}), QByteArrayLiteral("application/zip"));
    }
    if (acao == u"verificaErro") {
        // A negative consultasAteErro means that no error is ever reported; 0 reports one at the
        // first poll.
        if (consultasAteErro < 0)
            return TRespostaSimulada::Texto(QStringLiteral("FALSE"));
        return VerdadeiroDepois(conta[acao], consultasAteErro);
    }
    if (acao == u"logout" || acao == u"geraSQLs" || acao == u"alteraSituacao")
        return TRespostaSimulada::Texto(QStringLiteral("OK"));
    // Reached by the empty action of an unknown path and by any ACAO value not handled above.
    return TRespostaSimulada::Texto(QStringLiteral("Ação desconhecida"), 404);
}
