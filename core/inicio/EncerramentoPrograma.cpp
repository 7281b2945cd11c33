#include "EncerramentoPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTimer>
#include <functional>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto TempoMaximoEncerramento = std::chrono::seconds(10);

int g_tubo[2] = {-1, -1};
std::atomic<bool> g_solicitado{false};
std::mutex g_mutex;
std::condition_variable g_concluido;
bool g_motorEncerrado = false;

void AvisaTubo() noexcept
{
    const int erro = errno;
    const char byte = 1;
    if (g_tubo[1] >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(g_tubo[1], &byte, 1);
    }
    errno = erro;
}

extern "C" void TrataSinal(int) { AvisaTubo(); }

// The engine asks before it shuts itself down; for a signal it is told no, and the
// program's own path takes over.
int ConfirmaEncerramentoMotor(const int motivo, const int mascara, void*)
{
    if ((mascara & fb_shut_confirmation) && motivo == fb_shutrsn_signal) {
        AvisaTubo();
        return 1; // refused
    }
    return 0;
}

std::function<void()>& FechamentoTelas()
{
    static std::function<void()> fechamento;
    return fechamento;
}

// On the user-interface thread: the screens are closed (DefineFechamentoTelas) and every
// event loop ended. It runs again until main has left the loops, so that a box opened in
// between goes too.
void FechaTudo()
{
    if (FechamentoTelas())
        FechamentoTelas()();
    QCoreApplication::exit(0);
}

void IniciaFechamentoNaInterface()
{
    auto* repeticao = new QTimer(QCoreApplication::instance());
    repeticao->setInterval(50);
    QObject::connect(repeticao, &QTimer::timeout, QCoreApplication::instance(), &FechaTudo);
    repeticao->start();
    FechaTudo();
}

void Vigia()
{
    // This thread alone takes the signals (see InstalaEncerramentoPorSinal).
    sigset_t sinais;
    sigemptyset(&sinais);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sinais, sinal);
    pthread_sigmask(SIG_UNBLOCK, &sinais, nullptr);
    char byte;
    for (;;) {
        const ssize_t n = ::read(g_tubo[0], &byte, 1);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
    SolicitaEncerramento();
    std::unique_lock trava(g_mutex);
    if (!g_concluido.wait_for(trava, TempoMaximoEncerramento, [] { return g_motorEncerrado; }))
        ::_exit(1);
}

bool PastaPropria(const QString& caminho)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    if (::mkdir(nativo.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(nativo.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 0777) != 0700 && ::chmod(nativo.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

void DefineFechamentoTelas(std::function<void()> fechamento)
{
    FechamentoTelas() = std::move(fechamento);
}

void InstalaEncerramentoPorSinal()
{
    if (g_tubo[0] >= 0)
        return;
    if (::pipe2(g_tubo, O_CLOEXEC) != 0)
        return;
    // A full pipe already holds the request: the handler never blocks on it.
    ::fcntl(g_tubo[1], F_SETFL, ::fcntl(g_tubo[1], F_GETFL) | O_NONBLOCK);
    struct sigaction acao {};
    acao.sa_handler = TrataSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sinal, &acao, nullptr);
    // A signal that lands on one of the engine's threads breaks its waits; every thread
    // made from here on (the engine's, Qt's) keeps them blocked, and the watcher thread
    // alone takes them.
    sigset_t sinais;
    sigemptyset(&sinais);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sinais, sinal);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, ConfirmaEncerramentoMotor, fb_shut_confirmation, nullptr);
    std::thread(Vigia).detach();
}

bool EncerramentoSolicitado() { return g_solicitado.load(); }

void SolicitaEncerramento()
{
    if (g_solicitado.exchange(true))
        return;
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &IniciaFechamentoNaInterface, Qt::QueuedConnection);
}

void EncerraMotorBanco()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
    {
        std::lock_guard trava(g_mutex);
        g_motorEncerrado = true;
    }
    g_concluido.notify_all();
}

void PreparaAmbienteMotor(const QString& pastaDados)
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    QStringList candidatas;
    const QString execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execucao.isEmpty() && QFileInfo(execucao).isDir())
        candidatas << QDir(execucao).filePath(QStringLiteral("bovitrak-firebird"));
    QDir().mkpath(pastaDados);
    candidatas << QDir(pastaDados).filePath(QStringLiteral(".firebird-%1").arg(::geteuid()));
    for (const QString& pasta : candidatas) {
        if (PastaPropria(pasta)) {
            qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
            return;
        }
    }
}
