/*
 * Runs one private Firebird server process for the lifetime of a ServidorFirebirdTeste. The
 * constructor leaves the work to Prepara, which checks the tools, fills a temporary root folder,
 * creates the security database with isql, starts the server and waits for its port to accept a
 * connection. A step that gives up puts its reason in m_motivo and returns false, and the
 * constructor then ends a process already started. Suspende and Retoma share m_suspenso, and the
 * destructor resumes the server before ending it.
 */
#include "ServidorFirebirdTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace {

// Where the machine's Firebird 3 keeps its plugins, messages and character sets.
const QString RaizFirebird = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

// A variable that is set but empty counts as not set, so the default path is used.
QString ProgramaServidor()
{
    const QString configurado = qEnvironmentVariable("BOVITRAK_SERVIDOR_FIREBIRD");
    return configurado.isEmpty() ? QStringLiteral("/usr/sbin/firebird") : configurado;
}

int PortaLivre()
{
    // Port 0 lets the system choose. The listener closes on return, because the server has to bind
    // the port itself; 0 as the result means that listening failed.
    QTcpServer escuta;
    if (!escuta.listen(QHostAddress::LocalHost, 0))
        return 0;
    return escuta.serverPort();
}

bool Escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    // A partial write counts as a failure, and Truncate drops what the file held before.
    return arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(conteudo) == conteudo.size();
}

} // namespace

ServidorFirebirdTeste::ServidorFirebirdTeste(const QStringList& pastasOcultas)
{
    m_disponivel = Prepara(pastasOcultas);
    // Prepara can fail with the process already running, for example when the port never opens. It
    // is killed here, so an unavailable object keeps no server behind it.
    if (!m_disponivel && m_servidor.state() != QProcess::NotRunning) {
        m_servidor.kill();
        m_servidor.waitForFinished(10000);
    }
}

ServidorFirebirdTeste::~ServidorFirebirdTeste()
{
    if (m_servidor.state() == QProcess::NotRunning)
        return;
    // A process held by SIGSTOP does not act on SIGTERM until it is continued. Without this,
    // terminate would wait out its 10 seconds and end in kill.
    Retoma();
    m_servidor.terminate();
    if (!m_servidor.waitForFinished(10000)) {
        m_servidor.kill();
        m_servidor.waitForFinished(10000);
    }
}

bool ServidorFirebirdTeste::Prepara(const QStringList& pastasOcultas)
{
    const QString programa = ProgramaServidor();
    // The programs are looked for before anything is created or started, so a machine without them
    // gets its reason at once.
    if (!QFileInfo(programa).isExecutable()) {
        m_motivo = QStringLiteral("o servidor Firebird 3 (%1, pacote firebird3.0-server) não está instalado; "
                                  "scripts/setup.sh o instala")
                       .arg(programa);
        return false;
    }
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        m_motivo = QStringLiteral("isql-fb (pacote firebird3.0-utils) não foi encontrado");
        return false;
    }
    if (!m_pasta.isValid() || !QFileInfo(RaizFirebird + QStringLiteral("/plugins")).isDir()) {
        m_motivo = QStringLiteral("a pasta do Firebird 3 (%1) não foi encontrada").arg(RaizFirebird);
        return false;
    }
    m_porta = PortaLivre();
    if (m_porta == 0) {
        m_motivo = QStringLiteral("nenhuma porta livre em 127.0.0.1");
        return false;
    }
    // The server's root folder: the machine's plugins, messages and character sets, a
    // configuration and a security database of its own.
    const QDir raiz(m_pasta.path());
    for (const char* nome : {"plugins", "lib", "UDF", "firebird.msg"})
        QFile::link(RaizFirebird + u'/' + QLatin1String(nome), raiz.filePath(QLatin1String(nome)));
    // The character sets are found only from files of the folder itself, not through links.
    raiz.mkpath(QStringLiteral("intl"));
    for (const char* nome : {"libfbintl.so", "fbintl.conf"})
        QFile::copy(RaizFirebird + QStringLiteral("/intl/") + QLatin1String(nome),
                    raiz.filePath(QStringLiteral("intl/")) + QLatin1String(nome));
    QFile::copy(RaizFirebird + QStringLiteral("/plugins.conf"), raiz.filePath(QStringLiteral("plugins.conf")));
    // Lock folder, handed to both processes through FIREBIRD_LOCK below.
    raiz.mkpath(QStringLiteral("trava"));
    const QString seguranca = raiz.filePath(QStringLiteral("security3.fdb"));
    // The first arg fills both %1 markers and the second fills %2. With port 40500 the text gets
    // "RemoteServicePort = 40500" and "IpcName = bovitrak_teste_40500", so the IPC name differs
    // between servers as the port does.
    const QByteArray configuracao = QStringLiteral("RemoteServicePort = %1\n"
                                                   "RemoteBindAddress = 127.0.0.1\n"
                                                   "SecurityDatabase = %2\n"
                                                   "AuthServer = Srp\n"
                                                   "AuthClient = Srp\n"
                                                   "UserManager = Srp\n"
                                                   "WireCrypt = Enabled\n"
                                                   "ServerMode = Super\n"
                                                   "IpcName = bovitrak_teste_%1\n")
                                        .arg(m_porta)
                                        .arg(seguranca)
                                        .toUtf8();
    if (!Escreve(raiz.filePath(QStringLiteral("firebird.conf")), configuracao)) {
        m_motivo = QStringLiteral("a configuração do servidor não pôde ser escrita em %1").arg(raiz.path());
        return false;
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // FIREBIRD moves the root folder, so isql and the server both read the firebird.conf written
    // above and agree on the security database.
    ambiente.insert(QStringLiteral("FIREBIRD"), raiz.path());
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), raiz.filePath(QStringLiteral("trava")));
    // Firebird clients fall back on these two variables for credentials; those of the calling
    // shell must not reach the private server.
    ambiente.remove(QStringLiteral("ISC_USER"));
    ambiente.remove(QStringLiteral("ISC_PASSWORD"));
    {
        QProcess preparo;
        preparo.setProcessEnvironment(ambiente);
        preparo.setProcessChannelMode(QProcess::MergedChannels);
        // No server runs yet and the database path names no host, so isql opens the file through
        // the embedded engine, where the user name needs no password.
        preparo.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), Usuario()});
        // The file is created at the very path that firebird.conf names as SecurityDatabase, so
        // CREATE USER stores the user there. The Srp plugin matches AuthServer, and the user is
        // written when the transaction commits.
        preparo.write(QStringLiteral("CREATE DATABASE '%1';\nCREATE USER %2 PASSWORD '%3' USING PLUGIN Srp;\nCOMMIT;\n")
                          .arg(seguranca, Usuario(), Senha())
                          .toUtf8());
        // The end of input makes isql exit; with the channel open, the wait below would run out.
        preparo.closeWriteChannel();
        // Without its bail option isql can go on after a failed statement and still exit with 0,
        // so the file itself must exist too.
        if (!preparo.waitForFinished(60000) || preparo.exitCode() != 0 || !QFileInfo::exists(seguranca)) {
            m_motivo = QStringLiteral("o banco de segurança do servidor não pôde ser criado: %1")
                           .arg(QString::fromLocal8Bit(preparo.readAll()).trimmed());
            return false;
        }
    }
    m_servidor.setProcessEnvironment(ambiente);
    m_servidor.setProcessChannelMode(QProcess::MergedChannels);
    if (pastasOcultas.isEmpty()) {
        m_servidor.start(programa, {});
    } else {
        // The argument after the script of "sh -c" becomes $0 and the rest "$@": with one folder
        // /dados, the shell mounts a tmpfs on /dados and then executes programa. Both unshare and
        // exec replace the process in place, so processId() stays that of the server, which
        // Suspende and Retoma signal. Private propagation keeps the mounts out of the machine's
        // own namespace, and a failed mount exits with 97, the code tested below.
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) {
            m_motivo = QStringLiteral("unshare (pacote util-linux) não foi encontrado");
            return false;
        }
        // Each folder hidden under an empty one of the server's own; the shell becomes the server.
        m_servidor.start(unshare, QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                              QStringLiteral("private"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                              QStringLiteral("for p in \"$@\"; do mount -t tmpfs bovitrak \"$p\" || exit 97; "
                                                             "done; exec \"$0\""),
                                              programa}
                                      + pastasOcultas);
    }
    // This only proves that the program was launched, which may be unshare; the loop below finds
    // out whether the server listens.
    if (!m_servidor.waitForStarted(10000)) {
        m_motivo = QStringLiteral("o servidor %1 não iniciou: %2").arg(programa, m_servidor.errorString());
        return false;
    }
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 20000) {
        if (m_servidor.state() == QProcess::NotRunning) {
            // With hidden folders an early end is put down to the mount namespace whatever the
            // exit code, and the message mentions root.
            m_motivo = (m_servidor.exitCode() == 97 || !pastasOcultas.isEmpty())
                           ? QStringLiteral("o servidor %1 não pôde iniciar num espaço de montagem próprio (unshare e "
                                            "mount pedem root): %2")
                                 .arg(programa, QString::fromLocal8Bit(m_servidor.readAll()).trimmed())
                           : QStringLiteral("o servidor %1 terminou ao iniciar: %2")
                                 .arg(programa, QString::fromLocal8Bit(m_servidor.readAll()).trimmed());
            return false;
        }
        // An accepted connection is the sign that the server is ready. A refused one returns
        // quickly, so the pause keeps the loop from spinning.
        QTcpSocket teste;
        teste.connectToHost(QHostAddress::LocalHost, quint16(m_porta));
        if (teste.waitForConnected(500))
            return true;
        QThread::msleep(100);
    }
    m_motivo = QStringLiteral("o servidor %1 não passou a escutar a porta %2").arg(programa).arg(m_porta);
    return false;
}

void ServidorFirebirdTeste::Suspende()
{
    // The state test matters: processId() is 0 without a process, and kill with pid 0 would signal
    // the test's own process group.
    if (m_servidor.state() != QProcess::NotRunning && !m_suspenso) {
        ::kill(pid_t(m_servidor.processId()), SIGSTOP);
        // The listening socket stays open while the process is stopped, so clients can still
        // connect but get no answer.
        m_suspenso = true;
    }
}

void ServidorFirebirdTeste::Retoma()
{
    // Does nothing unless Suspende came first, so the destructor can call it unconditionally.
    if (m_servidor.state() != QProcess::NotRunning && m_suspenso) {
        ::kill(pid_t(m_servidor.processId()), SIGCONT);
        m_suspenso = false;
    }
}
