/*
 * Runs database backups and restores through the Firebird services manager, and copies, packs and
 * reads back the files around them. ExecutaBackupBanco and ExecutaRestoreBanco build an action
 * block; a SessaoServico attaches, starts it and is queried in a loop until an answer brings
 * nothing and the service has stopped. A server's backup arrives as a stream of bytes written
 * here, while the embedded engine writes its own file and sends verbose lines that move the bar.
 * Cancellation is a shared flag polled by the sessions, the copy and the packing. An archive holds
 * one entry, which TEntradaBackup reads back under a size limit.
 */
#include "BackupBanco.h"

#include "core/db/Conexao.h"
#include "core/db/esquema/CriacaoBanco.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "SocketsProcesso.h"

#include <ibase.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The maximum is stored first because the value is clamped against it: Define(25, 18) shows 18 of
// 18, and a negative maximum is taken as 0 for the clamp. Callers may therefore step past the end
// without checking.
void ProgressoServico::Define(int novoValor, int novoMaximo)
{
    maximo = novoMaximo;
    valor = std::clamp(novoValor, 0, std::max(0, maximo));
    if (mostra)
        mostra(valor, maximo);
}

namespace {

// A block of action parameters for isc_service_start: texts carry a two-byte length.
class ParametrosAcaoServico {
public:
    explicit ParametrosAcaoServico(int acao) { m_bytes.append(char(acao)); }
    // The length counts UTF-8 bytes, not characters, and goes low byte first: 300 bytes are
    // written as 44 and 1 (1 * 256 + 44).
    void Texto(int item, const QString& valor)
    {
        const QByteArray bytes = valor.toUtf8();
        m_bytes.append(char(item));
        m_bytes.append(char(bytes.size() & 0xFF));
        m_bytes.append(char((bytes.size() >> 8) & 0xFF));
        m_bytes.append(bytes);
    }
    void Marca(int item) { m_bytes.append(char(item)); }
    // Four bytes, lowest first, whatever the machine's own byte order: 0x0102 is written as 02 01
    // 00 00.
    void Numero(int item, quint32 valor)
    {
        m_bytes.append(char(item));
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((valor >> (8 * i)) & 0xFF));
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QString Falha(const ISC_STATUS* status) { return TextoStatusFirebird(reinterpret_cast<const long*>(status)); }

// gbak writes its errors into the output as "gbak: ERROR:..." lines; the run then ends
// with a status vector that does not always say so.
bool LinhaDeErro(const QString& linha)
{
    return linha.contains(QLatin1String("ERROR:"), Qt::CaseInsensitive);
}

// A length of two bytes of an answer, unsigned (isc_vax_integer reads it signed).
int Tamanho2(const char* p)
{
    // The casts to unsigned matter where char is signed. The bytes 0xE8 0xFD give 232 + 253 * 256
    // = 65000; read as a signed number they would give -536, and the parser would lose its place.
    return int(static_cast<unsigned char>(p[0])) | (int(static_cast<unsigned char>(p[1])) << 8);
}

void AcrescentaTamanho2(QByteArray& bytes, int tamanho)
{
    bytes.append(char(tamanho & 0xFF));
    bytes.append(char((tamanho >> 8) & 0xFF));
}

// How long a query may wait for the service before it answers all the same: what lets a
// run see its cancellation, and tell a silent server from a busy one.
constexpr quint32 SegundosPorConsulta = 1;
// The largest block of backup bytes sent in one query (the engine reads the length signed).
constexpr qint64 MaximoPorEnvio = 32000;
// The size is passed to the query as an unsigned 16-bit number, so it must stay at or below 65535.
constexpr int TamanhoResposta = 65000;

// One attachment to the services manager and the run of one action on it. A watcher
// thread ends a query that waits on a server past the time-out, or once the run is
// cancelled, by shutting down the attachment's sockets: the client library itself would
// wait for good. Detached when it goes (a service still running on the server stops then).
class SessaoServico {
public:
    // With no server name the attachment is to the local "service_mgr", the embedded engine;
    // otherwise to "name:service_mgr". The parameters are kept by reference, so they must outlive
    // the session.
    SessaoServico(const TParametrosBackupRestore& parametros, QString descricao)
        : m_parametros(parametros), m_descricao(std::move(descricao))
    {
        const bool servidor = !parametros.serverName.isEmpty();
        const QString nomeServico =
            servidor ? parametros.serverName + QStringLiteral(":service_mgr") : QStringLiteral("service_mgr");
        const QString usuario = parametros.userName.isEmpty() ? QStringLiteral("SYSDBA") : parametros.userName;
        RecusaUsuarioBancoLongo(usuario);
        // The current form of the block (the streams of "stdin" are served only under it);
        // its items are written as a connection's.
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        // These items have a length of one byte, unlike the two bytes of the action block, so a
        // value is cut at 255 bytes to keep the length and the data in step.
        const auto texto = [&spb](int item, const QByteArray& valor) {
            spb.append(char(item));
            spb.append(char(std::min<qsizetype>(valor.size(), 255)));
            spb.append(valor.left(255));
        };
        texto(isc_spb_user_name, usuario.toUtf8());
        if (!parametros.password.isEmpty())
            texto(isc_spb_password, parametros.password.toUtf8());
        // This bounds only the connecting. Once attached, the time a query takes is bounded by the
        // watcher thread instead.
        if (servidor && parametros.tempoLimite > 0) {
            spb.append(char(isc_spb_connect_timeout));
            spb.append(char(4));
            for (int i = 0; i < 4; ++i)
                spb.append(char((quint32(parametros.tempoLimite) >> (8 * i)) & 0xFF));
        }
        if (Cancelado())
            throw ServicoCancelado();
        // The list of open sockets is taken before and after the attach, and the difference is
        // what the watcher may shut down. The embedded engine has no such socket, so it gets
        // neither a list nor a watcher.
        const QList<TSocketAberto> antes = servidor ? SocketsAbertos() : QList<TSocketAberto>();
        ISC_STATUS_ARRAY status{};
        const QByteArray nome = nomeServico.toUtf8();
        if (isc_service_attach(status, 0, nome.constData(), &m_servico, ushort(spb.size()), spb.constData())) {
            m_servico = 0;
            throw ErroBanco(Falha(status), QStringLiteral("Could not reach the services manager"), m_descricao);
        }
        if (servidor) {
            m_sockets = SocketsNovos(antes, SocketsAbertos());
            m_vigia = std::thread([this] { Vigia(); });
        }
    }
    // The watcher is stopped and joined before the detach, so that it cannot touch the sockets or
    // the members while they go. The join is also required by the language: destroying a
    // std::thread that is still joinable ends the program.
    ~SessaoServico()
    {
        {
            std::lock_guard trava(m_trava);
            m_fim = true;
        }
        m_mudou.notify_all();
        if (m_vigia.joinable())
            m_vigia.join();
        // A run that failed or was cancelled may face a server that no longer answers: its
        // attachment is cut first, so that the detach does not wait on it (the server then
        // ends the service itself).
        if (std::uncaught_exceptions() > m_excecoesAoCriar || Cancelado() || m_esgotado)
            EncerraSockets(m_sockets);
        ISC_STATUS_ARRAY status{};
        if (m_servico)
            isc_service_detach(status, &m_servico);
    }
    SessaoServico(const SessaoServico&) = delete;
    SessaoServico& operator=(const SessaoServico&) = delete;

    void Inicia(const ParametrosAcaoServico& acao)
    {
        ISC_STATUS_ARRAY status{};
        if (isc_service_start(status, &m_servico, nullptr, ushort(acao.Bytes().size()), acao.Bytes().constData()))
            Lanca(status, QStringLiteral("The service did not start"));
    }

    // One query: `envio` carries the items sent (the wait, the bytes asked for), `pedido`
    // the items asked; the answer is left in `resposta`.
    void Consulta(const QByteArray& envio, const QByteArray& pedido, QByteArray& resposta)
    {
        // Tested before the query as well as after it, so that a cancelled run does not spend
        // another wait on the service.
        if (Cancelado())
            throw ServicoCancelado();
        QByteArray itens;
        itens.append(char(isc_info_svc_timeout));
        AcrescentaTamanho2(itens, 4);
        for (int i = 0; i < 4; ++i)
            itens.append(char((SegundosPorConsulta >> (8 * i)) & 0xFF));
        itens += envio;
        resposta.resize(TamanhoResposta);
        {
            // The start time and the flag change under one lock; otherwise the watcher could see a
            // query under way with the start time of the previous one and cut a healthy
            // connection.
            std::lock_guard trava(m_trava);
            m_inicioConsulta = std::chrono::steady_clock::now();
            m_emConsulta = true;
        }
        ISC_STATUS_ARRAY status{};
        const ISC_STATUS resultado =
            isc_service_query(status, &m_servico, nullptr, ushort(itens.size()), itens.constData(),
                              ushort(pedido.size()), pedido.constData(), ushort(resposta.size()), resposta.data());
        {
            std::lock_guard trava(m_trava);
            m_emConsulta = false;
        }
        if (resultado)
            Lanca(status, QStringLiteral("The service failed"));
        // Seen between queries: the embedded engine has no socket to cut.
        if (Cancelado())
            throw ServicoCancelado();
    }

    // Whether the service still runs (asked when an answer brings nothing).
    bool EmExecucao()
    {
        const char pedido[] = {isc_info_svc_running};
        char resposta[16] = {};
        ISC_STATUS_ARRAY status{};
        if (isc_service_query(status, &m_servico, nullptr, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta))
            Lanca(status, QStringLiteral("The service failed"));
        return resposta[0] == isc_info_svc_running && isc_vax_integer(resposta + 1, 4) != 0;
    }

    bool Cancelado() const { return m_parametros.cancelamento && m_parametros.cancelamento->Pedido(); }

    // The order of the tests decides what the user is told. Cutting the sockets makes the pending
    // call fail with a network error, so the cancellation and the time-out, which cause the cut,
    // are looked at before the engine's own status.
    [[noreturn]] void Lanca(const ISC_STATUS* status, const QString& contexto) const
    {
        if (Cancelado())
            throw ServicoCancelado();
        if (m_esgotado)
            throw ErroParaUsuario(
                QStringLiteral("O servidor de banco de dados %1 não respondeu por %2 segundos, e a operação foi "
                               "interrompida; nada foi gravado. Confira se o servidor está ligado e a rede até ele "
                               "funciona, e tente de novo.")
                    .arg(m_parametros.serverName)
                    .arg(m_parametros.tempoLimite));
        throw ErroBanco(Falha(status), contexto, m_descricao);
    }

private:
    // Polls every 100 ms, since a cancellation request sets a flag that does not wake this thread;
    // only the destructor notifies it. After one cut there is nothing left to watch and the thread
    // ends.
    void Vigia()
    {
        std::unique_lock trava(m_trava);
        while (!m_fim) {
            m_mudou.wait_for(trava, std::chrono::milliseconds(100));
            if (m_fim)
                break;
            // The second that a query may itself wait for the service is added to the limit: with
            // tempoLimite at 30, the cut comes once a query has lasted more than 31 seconds. Zero
            // or less means no limit, and time between queries does not count.
            const bool esgotou = m_emConsulta && m_parametros.tempoLimite > 0
                                 && std::chrono::steady_clock::now() - m_inicioConsulta
                                        > std::chrono::seconds(m_parametros.tempoLimite + SegundosPorConsulta);
            if (Cancelado() || esgotou) {
                // Set before the cut, so that the query which fails because of it already finds
                // the reason in Lanca.
                m_esgotado = m_esgotado || esgotou;
                EncerraSockets(m_sockets);
                break;
            }
        }
    }

    const TParametrosBackupRestore& m_parametros;
    QString m_descricao;
    isc_svc_handle m_servico = 0;
    QList<TSocketAberto> m_sockets;
    std::thread m_vigia;
    std::mutex m_trava;
    std::condition_variable m_mudou;
    bool m_fim = false;
    bool m_emConsulta = false;
    // Atomic because Lanca and the destructor read it without taking the lock.
    std::atomic<bool> m_esgotado{false};
    std::chrono::steady_clock::time_point m_inicioConsulta;
    // The number of exceptions in flight when the session was made. A higher number in the
    // destructor means that it is being destroyed by a failure, which tells a failed run from a
    // normal end even if the session was created during another unwinding.
    const int m_excecoesAoCriar = std::uncaught_exceptions();
};

// What one answer of the service brought.
struct RespostaServico {
    QList<QByteArray> dados;  // lines (isc_info_svc_line) or stream bytes (isc_info_svc_to_eof)
    qint64 pedeEntrada = 0;   // bytes the service asks for (isc_info_svc_stdin)
    bool aguardando = false;  // the service is at work and had nothing to say yet
};

// Walks the answer item by item up to isc_info_end. A line item holding "abc" is the item byte,
// the length bytes 3 and 0, then the three characters. A length that runs past the buffer, or an
// unknown item, ends the reading, and what was complete so far is returned.
RespostaServico LeResposta(const QByteArray& resposta)
{
    RespostaServico lida;
    const char* p = resposta.constData();
    const char* fim = p + resposta.size();
    while (p < fim && *p != isc_info_end) {
        const char item = *p++;
        switch (item) {
        case isc_info_svc_line:
        case isc_info_svc_to_eof: {
            if (fim - p < 2)
                return lida;
            const int tamanho = Tamanho2(p);
            p += 2;
            if (tamanho > fim - p)
                return lida;
            // An empty item is not stored, so an answer made only of empty items counts as having
            // brought nothing, and the caller goes on to ask whether the service still runs.
            if (tamanho > 0)
                lida.dados.append(QByteArray(p, tamanho));
            p += tamanho;
            break;
        }
        case isc_info_svc_stdin:
            if (fim - p < 4)
                return lida;
            lida.pedeEntrada = isc_vax_integer(p, 4);
            p += 4;
            break;
        // These items carry no data after them, so the reading goes on with the next byte. They
        // make the caller query again without asking whether the service has ended.
        case isc_info_truncated:
        case isc_info_data_not_ready:
        case isc_info_svc_timeout:
            lida.aguardando = true;
            break;
        default:
            return lida;
        }
    }
    return lida;
}

// Follows the output lines of a verbose run (the bar, the last lines, the errors).
class SaidaServico {
public:
    SaidaServico(const TParametrosBackupRestore& parametros, int maximo) : m_parametros(parametros)
    {
        // The list belongs to the caller's parameters and outlives the run, so the lines of an
        // earlier run are dropped first. It then keeps the latest 20.
        m_parametros.ultimasLinhas.clear();
        if (m_parametros.barraProgresso)
            m_parametros.barraProgresso->Define(0, maximo);
    }
    void Linha(const QByteArray& bytes)
    {
        const QString linha = QString::fromUtf8(bytes);
        m_parametros.ultimasLinhas << linha;
        if (m_parametros.ultimasLinhas.size() > 20)
            m_parametros.ultimasLinhas.removeFirst();
        // Errors are gathered instead of thrown at once, so that the run goes to its end and the
        // message holds every error line, one under the other.
        if (LinhaDeErro(linha))
            m_erro += (m_erro.isEmpty() ? QString() : QStringLiteral("\n")) + linha.trimmed();
        AtualizaProgressoServico(linha, m_etapas, m_parametros.barraProgresso);
    }
    // Called once the service has stopped. An error line seen at any point fails the run here;
    // otherwise the bar jumps to its end, since the stages counted need not add up to the maximum.
    void Conclui(const QString& descricao)
    {
        if (!m_erro.isEmpty())
            throw ErroBanco(m_erro, QStringLiteral("The service failed"), descricao);
        if (ProgressoServico* barra = m_parametros.barraProgresso)
            barra->Define(barra->maximo, barra->maximo);
    }

private:
    const TParametrosBackupRestore& m_parametros;
    QStringList m_etapas;
    QString m_erro;
};

// Runs an action whose output is its verbose lines, sending it the backup bytes it asks
// for when `origem` is given, to its end.
void ExecutaServicoComLinhas(const TParametrosBackupRestore& parametros, const ParametrosAcaoServico& acao, int maximo,
                             const QString& descricao,
                             const std::function<qint64(char*, qint64)>& origem = {})
{
    // The session is made before the output follower, so a failed attach leaves the bar and the
    // last lines as they were.
    SessaoServico sessao(parametros, descricao);
    sessao.Inicia(acao);
    SaidaServico saida(parametros, maximo);
    QByteArray pedido;
    pedido.append(char(isc_info_svc_line));
    if (origem)
        pedido.append(char(isc_info_svc_stdin));
    QByteArray resposta;
    QByteArray bloco;
    // How many bytes the last answer asked for; zero until the service first asks. The bytes
    // therefore go out with the query after the one that requested them.
    qint64 pedidos = 0;
    bool fimDaOrigem = false;
    for (;;) {
        QByteArray envio;
        if (pedidos > 0 && origem) {
            // The bytes the service asked for; an empty block once the backup has ended.
            bloco.resize(qsizetype(std::min(pedidos, MaximoPorEnvio)));
            // The source may give fewer bytes than asked for, and zero means its end. From then on
            // it is not called again, and each further request gets an empty block, which tells
            // the service that the backup is complete. If 100000 bytes are asked for, at most
            // 32000 go now and the next answer says what is still wanted.
            const qint64 lidos = fimDaOrigem ? 0 : origem(bloco.data(), bloco.size());
            fimDaOrigem = fimDaOrigem || lidos == 0;
            envio.append(char(isc_info_svc_line));
            AcrescentaTamanho2(envio, int(lidos));
            envio.append(bloco.constData(), qsizetype(lidos));
        }
        sessao.Consulta(envio, pedido, resposta);
        const RespostaServico lida = LeResposta(resposta);
        for (const QByteArray& linha : lida.dados)
            saida.Linha(linha);
        pedidos = lida.pedeEntrada;
        // All four conditions are needed: no lines, no request for input, no sign that the service
        // is still at work, and the service itself saying that it has stopped. The last is another
        // call to the service, so it is made only when the others hold.
        if (lida.dados.isEmpty() && pedidos == 0 && !lida.aguardando && !sessao.EmExecucao())
            break;
    }
    saida.Conclui(descricao);
}

// A message for a file that could not be written: a full disk says so, and what to do.
QString TextoFalhaGravacao(const QString& arquivo, int erro)
{
    if (erro == ENOSPC || erro == EDQUOT)
        return QStringLiteral("Não há espaço livre no disco para gravar o arquivo %1. Libere espaço no disco "
                              "(ou escolha outra pasta) e tente de novo.")
            .arg(QDir::toNativeSeparators(arquivo));
    return QStringLiteral("Não foi possível gravar o arquivo %1 (%2). Verifique se a pasta existe e se o programa "
                          "pode gravar nela.")
        .arg(QDir::toNativeSeparators(arquivo), QString::fromLocal8Bit(std::strerror(erro)));
}

// Writes a stream into a new local file, all or nothing: what was written goes when it
// fails or is not confirmed.
class ArquivoRecebido {
public:
    explicit ArquivoRecebido(QString caminho) : m_caminho(std::move(caminho))
    {
        ::unlink(QFile::encodeName(m_caminho).constData());
        // O_EXCL makes the open fail if a file has come back under this name since the removal, so
        // the bytes written always go into a new file.
        m_fd = ::open(QFile::encodeName(m_caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
        if (m_fd < 0)
            throw ErroParaUsuario(TextoFalhaGravacao(m_caminho, errno));
    }
    ~ArquivoRecebido()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_confirmado)
            ::unlink(QFile::encodeName(m_caminho).constData());
    }
    void Escreve(const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        qsizetype resta = bytes.size();
        // write may take only part of the block, so the rest is offered again from where it
        // stopped; a call interrupted by a signal wrote nothing and is simply repeated.
        while (resta > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(resta));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw ErroParaUsuario(TextoFalhaGravacao(m_caminho, errno));
            p += n;
            resta -= n;
            m_escritos += n;
        }
    }
    void Confirma()
    {
        if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
            const int erro = errno;
            m_fd = -1;
            throw ErroParaUsuario(TextoFalhaGravacao(m_caminho, erro));
        }
        m_fd = -1;
        // Set only after the bytes are on the disk and the file has closed without error. Until
        // then the destructor removes the file, so leaving early by an exception leaves no partial
        // backup behind.
        m_confirmado = true;
    }
    qint64 Escritos() const { return m_escritos; }

private:
    QString m_caminho;
    int m_fd = -1;
    qint64 m_escritos = 0;
    bool m_confirmado = false;
};

// The backup of a server streamed into the local file: the bar follows the bytes against
// the size of the database file (as it is seen from here; unknown, the bar only moves).
void RecebeBackupDoServidor(const TParametroBackup& parametros, const ParametrosAcaoServico& acao,
                            const QString& descricao)
{
    // Declared before the session, so it is destroyed after it: the attachment ends first and the
    // partial file is removed last.
    ArquivoRecebido arquivo(parametros.backupFile.constFirst());
    SessaoServico sessao(parametros, descricao);
    sessao.Inicia(acao);
    ProgressoServico* barra = parametros.barraProgresso;
    // Zero when the path does not exist on this machine, which is common for a server's database;
    // the division below is then skipped.
    const qint64 tamanhoBanco = QFileInfo(parametros.dataBaseName).size();
    constexpr int Partes = 100;
    if (barra)
        barra->Define(0, Partes);
    QByteArray pedido;
    pedido.append(char(isc_info_svc_to_eof));
    QByteArray resposta;
    for (;;) {
        sessao.Consulta({}, pedido, resposta);
        const RespostaServico lida = LeResposta(resposta);
        for (const QByteArray& dados : lida.dados)
            arquivo.Escreve(dados);
        // The bytes count double, as if the backup would be half the database: with 200 MB of
        // database, 50 MB received show 50 of 100. From 100 MB on the bar stays at 99, and 100 is
        // shown only after the file is confirmed.
        if (barra && !lida.dados.isEmpty()) {
            // A backup is smaller than its database: the bar waits at its last part.
            const qint64 parte = tamanhoBanco > 0 ? arquivo.Escritos() * Partes * 2 / tamanhoBanco : 0;
            barra->Define(int(std::min<qint64>(parte, Partes - 1)), Partes);
        }
        if (lida.dados.isEmpty() && !lida.aguardando && !sessao.EmExecucao())
            break;
    }
    // A service that stops without sending anything may report no error, so an empty stream is
    // treated as a failure before the file can be confirmed.
    if (arquivo.Escritos() == 0)
        throw ErroBanco(QStringLiteral("O servidor não enviou o backup de %1.").arg(parametros.dataBaseName),
                        QStringLiteral("The service failed"), descricao);
    arquivo.Confirma();
    if (barra)
        barra->Define(Partes, Partes);
}

} // namespace

bool ExecutaBackupBanco(const TParametroBackup& parametros)
{
    if (parametros.backupFile.size() != 1)
        throw ErroBanco(QStringLiteral("One backup file must be given"));
    const QString arquivo = parametros.backupFile.constFirst();
    const bool servidor = !parametros.serverName.isEmpty();
    ParametrosAcaoServico acao(isc_action_svc_backup);
    acao.Texto(isc_spb_dbname, parametros.dataBaseName);
    // The server sends its backup here; the embedded engine writes the file itself.
    acao.Texto(isc_spb_bkp_file, servidor ? QStringLiteral("stdout") : arquivo);
    // Only the embedded run asks for verbose lines. On a server the output stream is the backup
    // itself.
    if (!servidor)
        acao.Marca(isc_spb_verbose);
    acao.Numero(isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
    // An old file of this name is removed first, so that the check of existence and size after the
    // run cannot take it for the new backup.
    QFile::remove(arquivo);
    // The embedded service reports a missing database only by writing nothing.
    if (!servidor && !QFileInfo::exists(parametros.dataBaseName))
        throw ErroBanco(QStringLiteral("O arquivo do banco de dados %1 não foi encontrado.").arg(parametros.dataBaseName),
                        QStringLiteral("The service failed"));

    const QString descricao = QStringLiteral("backup of %1").arg(parametros.dataBaseName);
    // Kept outside the try below, because ArquivoRecebido removes its own partial file when the
    // reception fails.
    if (servidor) {
        RecebeBackupDoServidor(parametros, acao, descricao);
        return true;
    }
    try {
        ExecutaServicoComLinhas(parametros, acao, 18, descricao);
        // The end of the service without an error line does not prove that a backup exists, so the
        // file is looked at. When it is missing or empty and less than 1 MiB is free on its disk,
        // the disk is reported as full instead of quoting the engine.
        const QFileInfo info(arquivo);
        if (!info.exists() || info.size() == 0) {
            // What the engine wrote last says why (a full disk among others).
            const QString ultimas = parametros.ultimasLinhas.mid(parametros.ultimasLinhas.size() - 3).join(u'\n').trimmed();
            if (const QStorageInfo disco(QFileInfo(arquivo).absolutePath()); disco.isValid() && disco.bytesAvailable() < (1 << 20))
                throw ErroParaUsuario(TextoFalhaGravacao(arquivo, ENOSPC));
            throw ErroBanco(QStringLiteral("O arquivo de backup %1 não foi gravado.\n%2").arg(arquivo, ultimas),
                            QStringLiteral("The service failed"), descricao);
        }
    } catch (const ErroBanco& falha) {
        QFile::remove(arquivo);
        // The engine's own words for a disk that filled up.
        const QString texto = falha.TextoBanco();
        if (texto.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
            || texto.contains(QLatin1String("free disk space exhausted"), Qt::CaseInsensitive)
            || texto.contains(QLatin1String("ENOSPC")))
            throw ErroParaUsuario(TextoFalhaGravacao(arquivo, ENOSPC));
        throw;
    } catch (...) {
        QFile::remove(arquivo);
        throw;
    }
    return true;
}

bool ExecutaRestoreBanco(const TParametroRestore& parametros)
{
    if ((parametros.backupFile.isEmpty() && !parametros.origem) || parametros.dataBaseName.isEmpty())
        throw ErroBanco(QStringLiteral("No backup file or database was given"));
    ParametrosAcaoServico acao(isc_action_svc_restore);
    // With a source the service reads "stdin" and the bytes come from the caller's function; the
    // file names are then not used. Without one the service opens the files itself, in the order
    // of the list.
    if (parametros.origem)
        acao.Texto(isc_spb_bkp_file, QStringLiteral("stdin"));
    else
        for (const QString& arquivo : parametros.backupFile)
            acao.Texto(isc_spb_bkp_file, arquivo);
    for (const QString& banco : parametros.dataBaseName)
        acao.Texto(isc_spb_dbname, banco);
    acao.Marca(isc_spb_verbose);
    acao.Numero(isc_spb_options, (parametros.substitui ? isc_spb_res_replace : 0) | isc_spb_res_create);
    ExecutaServicoComLinhas(parametros, acao, 11,
                            QStringLiteral("restore of %1").arg(parametros.dataBaseName.join(u',')), parametros.origem);
    return true;
}

// Compares one verbose line with the known stages and moves the bar one step for each match.
// `etapas` is the memory of the run and must be the same list from the first line to the last.
void AtualizaProgressoServico(const QString& linha, QStringList& etapas, ProgressoServico* barra)
{
    struct Etapa {
        const char* nome;
        const char* backup;
        const char* restore;
        bool cadaLinha;
    };
    static const Etapa etapasServico[] = {
        {"Dominios", "writing domains", "started transaction", true},
        {"ArquivoOculto", "writing shadow files", "restoring domain", false},
        {"Tabelas", "writing tables", "restoring table", false},
        {"Functions", "writing functions", "restoring function", false},
        {"Types", "writing types", "restoring type", false},
        {"Filters", "writing filters", "restoring filter", false},
        {"Generators", "writing id generators", "restoring generator", false},
        {"Procedures", "writing stored procedures", "restoring stored procedure", false},
        {"Exceptions", "writing exceptions", "restoring exception", false},
        {"Characteres", "writing Character Sets", "restoring Character", false},
        {"Collations", "writing Collations", "restoring data for table", false},
        {"Triggers", "writing triggers", "restoring trigger", false},
        {"TriggersMessages", "writing trigger messages", "restoring trigger message", false},
        {"Constraints", "writing table constraints", "restoring table constraints", false},
        {"Privilege", nullptr, "restoring privilege", false},
        {"ReferentialConstraints", "writing referential constraints", "restoring referential", false},
        {"CheckConstraints", "writing check constraints", "restoring check constraint", false},
        {"Indexes", nullptr, "creating indexes", true},
        {"SqlRoles", "writing SQL roles", "restoring SQL role", false},
    };
    for (const Etapa& etapa : etapasServico) {
        // A null text marks a stage that a backup does not announce, and is tested before the
        // search. The table is read to its end, so one line can match two stages: "restoring
        // trigger message" also contains "restoring trigger".
        const bool achou = (etapa.backup && linha.contains(QLatin1String(etapa.backup), Qt::CaseSensitive))
                           || (etapa.restore && linha.contains(QLatin1String(etapa.restore), Qt::CaseSensitive));
        if (!achou)
            continue;
        const QString nome = QLatin1String(etapa.nome);
        // A stage announced once per object counts only the first time: fifty "restoring table"
        // lines move the bar one step. The stages marked cadaLinha move it on each line, and
        // Define holds the bar at its maximum.
        if (!etapa.cadaLinha && etapas.contains(nome))
            continue;
        etapas << nome;
        if (barra)
            barra->Define(barra->valor + 1, barra->maximo);
    }
    // Shown again even when no stage matched, so the callback runs for each line of output.
    if (barra && barra->mostra)
        barra->mostra(barra->valor, barra->maximo);
}

QDateTime RetornaDataHoraBanco(Conexao& conexao)
{
    const QVariant valor = ConsultaValor(conexao, QStringLiteral("RDB$DATABASE"), QStringLiteral("CURRENT_TIMESTAMP"),
                                         {}, {}, QStringLiteral("CURRENT_TIMESTAMP"));
    QDateTime momento = valor.toDateTime();
    // When the engine gives no usable time, the clock of this machine is used, so the caller gets
    // a valid time either way.
    if (!momento.isValid())
        momento = QDateTime::currentDateTime();
    return momento;
}

void CopiaArquivo(const QString& origem, const QString& destino, const TCancelamentoServico* cancelamento,
                  bool duravel)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroParaUsuario(QStringLiteral("Não foi possível ler o arquivo %1.").arg(QDir::toNativeSeparators(origem)));
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
    // failed or cancelled copy leaves an existing file there untouched.
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        throw ErroParaUsuario(TextoFalhaGravacao(destino, saida.error() == QFileDevice::PermissionsError ? EACCES : EIO));
    const auto falhaGravacao = [&](int erro) {
        saida.cancelWriting();
        throw ErroParaUsuario(TextoFalhaGravacao(destino, erro ? erro : EIO));
    };
    const auto verificaCancelamento = [&] {
        if (cancelamento && cancelamento->Pedido()) {
            saida.cancelWriting();
            throw ServicoCancelado();
        }
    };
    // The system copies the bytes itself where it can; block by block otherwise.
    const int de = entrada.handle(), para = saida.handle();
    bool peloSistema = true;
    for (;;) {
        verificaCancelamento();
        // Null offsets make the call use and advance the position of both files, so each turn
        // continues where the last one ended. Up to 8 MiB go in one turn, which is also how often
        // a cancellation is noticed; zero means the end of the source.
        const ssize_t copiados = ::copy_file_range(de, nullptr, para, nullptr, size_t(8) << 20, 0);
        if (copiados > 0)
            continue;
        if (copiados == 0)
            break;
        if (errno == EINTR)
            continue;
        // A full disk, an exceeded quota or a read or write fault would strike the other way of
        // copying as well, so they end the copy. Other errors mean that the system cannot copy
        // between these two files, and the blocks below take over.
        if (errno == ENOSPC || errno == EDQUOT || errno == EIO)
            falhaGravacao(errno);
        peloSistema = false;
        break;
    }
    // Both positions already stand after the bytes copied by the system, so this loop continues
    // from there instead of starting over. The destination is first cut at its position, so that
    // nothing lies beyond it.
    if (!peloSistema) {
        // Where the system declined, from where it stopped.
        if (::lseek(de, 0, SEEK_CUR) < 0 || ::lseek(para, 0, SEEK_CUR) < 0 || ::ftruncate(para, ::lseek(para, 0, SEEK_CUR)) != 0)
            falhaGravacao(errno);
        QByteArray bloco(1 << 20, Qt::Uninitialized);
        for (;;) {
            verificaCancelamento();
            const ssize_t lidos = ::read(de, bloco.data(), size_t(bloco.size()));
            if (lidos < 0 && errno == EINTR)
                continue;
            if (lidos < 0) {
                saida.cancelWriting();
                throw ErroParaUsuario(QStringLiteral("Não foi possível ler o arquivo %1.").arg(QDir::toNativeSeparators(origem)));
            }
            if (lidos == 0)
                break;
            for (ssize_t feito = 0; feito < lidos;) {
                const ssize_t n = ::write(para, bloco.constData() + feito, size_t(lidos - feito));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    falhaGravacao(errno);
                feito += n;
            }
        }
    }
    // Done before the commit, so that a failure to reach the disk is reported while the old
    // destination is still in place.
    if (duravel && ::fsync(para) != 0)
        falhaGravacao(errno);
    // Cleared so that a stale value from an earlier call is not reported as the cause; if the
    // commit fails without setting it, EIO stands in.
    errno = 0;
    if (!saida.commit())
        throw ErroParaUsuario(TextoFalhaGravacao(destino, errno ? errno : EIO));
}

// Gives the name without ".zip", though it is the ".zip" files that are checked for. For farm 7 on
// 15 March 2024 at 09:30 the name ends in "_7_0315240930"; if that archive exists, "_2" is added,
// then "_3", until a free one is found.
QString NomeArquivoBackup(int codigoFazenda, const QDateTime& momento, const QString& pasta)
{
    const QString base =
        QStringLiteral("BOVITRAK_%1_%2").arg(codigoFazenda).arg(momento.toString(QStringLiteral("MMddyyHHmm")));
    QString nome = base;
    const QDir dir(pasta);
    for (int n = 2; dir.exists(nome + QStringLiteral(".zip")); ++n)
        nome = base + QStringLiteral("_%1").arg(n);
    return nome;
}

bool LeNomeArquivoBackup(const QString& nomeArquivo, int& codigoFazenda, QDateTime& data)
{
    // The date is written month, day, year, hour, minute, which is why the captures are not used
    // in their order. The farm number is held to nine digits so that it fits an int, and the
    // optional last group accepts the "_2" of a repeated name.
    static const QRegularExpression padrao(
        QStringLiteral("^BOVITRAK_(\\d{1,9})_(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(_\\d{1,6})?\\.zip$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(nomeArquivo);
    if (!m.hasMatch())
        return false;
    const QDate dia(2000 + m.captured(4).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime hora(m.captured(5).toInt(), m.captured(6).toInt());
    // Digits alone can still form an impossible date, such as month 13. The outputs are assigned
    // only after this test, so a refused name leaves them as they were.
    if (!dia.isValid() || !hora.isValid())
        return false;
    codigoFazenda = m.captured(1).toInt();
    data = QDateTime(dia, hora);
    return true;
}

QList<TBackup> ListaArquivosBackup(const QString& pasta, bool soAtual)
{
    QList<TBackup> lista;
    const QDir dir(pasta);
    // Sorted by name, which is not the order of time, since the month comes before the year:
    // "0101250800" (January 2025) comes before "1231240800" (December 2024).
    const QStringList nomes = dir.entryList({QStringLiteral("BOVITRAK_*.zip")}, QDir::Files, QDir::Name);
    for (const QString& nome : nomes) {
        TBackup backup;
        if (!LeNomeArquivoBackup(nome, backup.NumeroFazenda, backup.Data))
            continue;
        backup.Arquivo = dir.filePath(nome);
        if (soAtual) {
            // Because of that order both directions are needed: a backup is skipped if a newer one
            // of its farm is already listed, and otherwise it drops the older ones. With equal
            // times the later name replaces the earlier, so one per farm remains.
            const bool haMaisNovo = std::any_of(lista.cbegin(), lista.cend(), [&](const TBackup& b) {
                return b.NumeroFazenda == backup.NumeroFazenda && b.Data > backup.Data;
            });
            if (haMaisNovo)
                continue;
            lista.removeIf([&](const TBackup& b) {
                return b.NumeroFazenda == backup.NumeroFazenda && b.Data <= backup.Data;
            });
        }
        lista << backup;
    }
    return lista;
}

namespace {

QString TextoZip(zip_error_t* erro)
{
    return QString::fromUtf8(zip_error_strerror(erro));
}

} // namespace

namespace {

// libzip asks this while it writes the archive: a cancelled run stops it.
int CompactacaoCancelada(zip_t*, void* estado)
{
    const auto* cancelamento = static_cast<const TCancelamentoServico*>(estado);
    return cancelamento && cancelamento->Pedido() ? 1 : 0;
}

} // namespace

void CompactaBackup(const QString& arquivoFbk, const QString& nomeEntrada, const QString& arquivoZip,
                    const TCancelamentoServico* cancelamento)
{
    QFile::remove(arquivoZip);
    int codigo = 0;
    const QByteArray caminhoZip = QFile::encodeName(arquivoZip);
    zip_t* zip = zip_open(caminhoZip.constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    // Ends the packing on any failure: the archive is discarded without being written, its file
    // removed, and an exception thrown, so the code after a call to it is not reached. A
    // cancellation is tested first because it shows up as an ordinary libzip error.
    auto falha = [&](const QString& texto, int erroSistema = 0) {
        if (zip)
            zip_discard(zip);
        QFile::remove(arquivoZip);
        if (cancelamento && cancelamento->Pedido())
            throw ServicoCancelado();
        if (erroSistema == ENOSPC || erroSistema == EDQUOT)
            throw ErroParaUsuario(TextoFalhaGravacao(arquivoZip, erroSistema));
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo de backup %1: %2")
                                  .arg(QDir::toNativeSeparators(arquivoZip), texto));
    };
    if (!zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString texto = TextoZip(&erro);
        zip_error_fini(&erro);
        falha(texto);
    }
    if (cancelamento)
        zip_register_cancel_callback_with_state(zip, &CompactacaoCancelada, nullptr,
                                                const_cast<TCancelamentoServico*>(cancelamento));
    const QByteArray caminhoFbk = QFile::encodeName(arquivoFbk);
    zip_source_t* fonte = zip_source_file(zip, caminhoFbk.constData(), 0, -1);
    if (!fonte)
        falha(QString::fromUtf8(zip_strerror(zip)));
    const QByteArray entrada = nomeEntrada.toUtf8();
    // Once added, the source belongs to the archive and goes with it; only when the adding fails
    // must it be freed here.
    const zip_int64_t indice = zip_file_add(zip, entrada.constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fonte);
        falha(QString::fromUtf8(zip_strerror(zip)));
    }
    // Deflate at level 3: a backup file shrinks nearly as much as at the usual 6 (about a
    // tenth more archive) in a third of the time, which a large farm's backup waits for.
    if (zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 3) < 0)
        falha(QString::fromUtf8(zip_strerror(zip)));
    // The backup is read, compressed and written only now, so the source file must exist until
    // this returns, and this is where a full disk or a cancellation appears. After a failure the
    // archive is still open, which is why the handler discards it.
    if (zip_close(zip) < 0) {
        zip_error_t* erro = zip_get_error(zip);
        const int sistema = zip_error_system_type(erro) == ZIP_ET_SYS ? zip_error_code_system(erro) : 0;
        falha(QString::fromUtf8(zip_strerror(zip)), sistema);
    }
}

namespace {

// Beyond what the archive claims for its entry, what an entry may expand to: a little for
// the rounding of other writers, never a multiple.
qint64 LimiteDaEntrada(qint64 declarado)
{
    // An entry that declares 1000000 bytes may give up to 1000000 + 10000 + 1048576 = 2058576.
    return declarado + declarado / 100 + (qint64(1) << 20);
}

} // namespace

TEntradaBackup::TEntradaBackup(const QString& arquivoZip, const QString& nomeEntrada)
    : m_nomeZip(QFileInfo(arquivoZip).fileName())
{
    int codigo = 0;
    const QByteArray caminhoZip = QFile::encodeName(arquivoZip);
    m_zip = zip_open(caminhoZip.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!m_zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString texto = TextoZip(&erro);
        zip_error_fini(&erro);
        Recusa(texto);
    }
    const zip_int64_t quantidade = zip_get_num_entries(m_zip, 0);
    // Exactly one entry with the expected name is accepted, so the fixed index 0 used from here on
    // is that entry.
    if (quantidade != 1)
        Recusa(QStringLiteral("deve conter uma única entrada, %1, e contém %2.").arg(nomeEntrada).arg(quantidade));
    const char* nomeBruto = zip_get_name(m_zip, 0, ZIP_FL_ENC_GUESS);
    if (!nomeBruto || QString::fromUtf8(nomeBruto) != nomeEntrada)
        Recusa(QStringLiteral("a entrada deveria ser %1.").arg(nomeEntrada));
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(m_zip, 0, 0, &estado) != 0 || !(estado.valid & ZIP_STAT_SIZE))
        Recusa(QString::fromUtf8(zip_strerror(m_zip)));
    // The declared size is an unsigned 64-bit number taken from the archive. Holding it to half of
    // the signed range keeps the sum in LimiteDaEntrada from overflowing.
    m_declarado = qint64(std::min<zip_uint64_t>(estado.size, zip_uint64_t(std::numeric_limits<qint64>::max() / 2)));
    m_limite = LimiteDaEntrada(m_declarado);
    m_entrada = zip_fopen_index(m_zip, 0, 0);
    if (!m_entrada)
        Recusa(QString::fromUtf8(zip_strerror(m_zip)));
}

TEntradaBackup::~TEntradaBackup()
{
    if (m_entrada)
        zip_fclose(m_entrada);
    if (m_zip)
        zip_discard(m_zip);
}

// Also called from the constructor, where the destructor will not run, so the handles are closed
// here. They are set to null because after a refusal in Le the destructor does run and must not
// close them twice.
void TEntradaBackup::Recusa(const QString& motivo) const
{
    if (m_entrada)
        zip_fclose(const_cast<TEntradaBackup*>(this)->m_entrada);
    const_cast<TEntradaBackup*>(this)->m_entrada = nullptr;
    if (m_zip)
        zip_discard(m_zip);
    const_cast<TEntradaBackup*>(this)->m_zip = nullptr;
    throw ErroParaUsuario(QStringLiteral("O arquivo %1 não é um backup válido: %2").arg(m_nomeZip, motivo));
}

// With a limit of 2058576 and 2058000 bytes already read, at most 577 are asked for. Receiving all
// 577 proves that the entry is too large and it is refused; otherwise the total stays within the
// limit. Zero is returned at the end of the entry.
qint64 TEntradaBackup::Le(char* destino, qint64 maximo)
{
    // Never more than one byte past the limit is asked for: an entry that has it is refused.
    const qint64 pedido = std::min(maximo, m_limite + 1 - m_lidos);
    if (pedido <= 0)
        Recusa(QStringLiteral("a entrada se expande além dos %1 bytes que o arquivo declara.").arg(m_declarado));
    const zip_int64_t lidos = zip_fread(m_entrada, destino, zip_uint64_t(pedido));
    if (lidos < 0)
        Recusa(QString::fromUtf8(zip_file_strerror(m_entrada)));
    m_lidos += lidos;
    if (m_lidos > m_limite)
        Recusa(QStringLiteral("a entrada se expande além dos %1 bytes que o arquivo declara.").arg(m_declarado));
    return lidos;
}

void ExtraiBackup(const QString& arquivoZip, const QString& nomeEntrada, const QString& destino)
{
    TEntradaBackup entrada(arquivoZip, nomeEntrada);
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        throw ErroParaUsuario(TextoFalhaGravacao(destino, EACCES));
    QByteArray bloco(1 << 20, Qt::Uninitialized);
    try {
        // Read until zero comes back, not until the declared size is reached, since that size is
        // only the archive's claim and the real one may differ within the limit.
        for (;;) {
            const qint64 lidos = entrada.Le(bloco.data(), bloco.size());
            if (lidos == 0)
                break;
            errno = 0;
            if (saida.write(bloco.constData(), lidos) != lidos)
                throw ErroParaUsuario(TextoFalhaGravacao(destino, errno ? errno : EIO));
        }
    } catch (...) {
        saida.cancelWriting();
        throw;
    }
    // The destination appears only here, once the whole entry has been read and accepted; on an
    // earlier failure a file already there is kept.
    if (!saida.commit())
        throw ErroParaUsuario(TextoFalhaGravacao(destino, errno ? errno : EIO));
}
