#include "core/inicio/EncerramentoPrograma.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr quint64 Bit(int sinal) { return 1ull << (sinal - 1); }
constexpr quint64 SinaisEncerramento = Bit(SIGTERM) | Bit(SIGINT) | Bit(SIGHUP);

quint64 Mascara(const QByteArray& status)
{
    return QString::fromLatin1(status).section(u':', 1).trimmed().toULongLong(nullptr, 16);
}

} // namespace

class tst_EncerramentoPrograma : public QObject {
    Q_OBJECT
private slots:
    // The program's threads keep SIGTERM, SIGINT and SIGHUP blocked (only the watcher
    // takes them). A program started from it (the browser of the web picture goes through
    // QProcess::startDetached) starts with them unblocked, so that it still ends on logout.
    void filhoRecebeOsSinais()
    {
        InstalaEncerramentoPorSinal();
        {
            QFile proprio(QStringLiteral("/proc/thread-self/status"));
            QVERIFY(proprio.open(QIODevice::ReadOnly));
            const QByteArray status = proprio.readAll();
            const qsizetype inicio = status.indexOf("SigBlk");
            QVERIFY(inicio >= 0);
            const QByteArray linha = status.mid(inicio, status.indexOf('\n', inicio) - inicio);
            QCOMPARE(Mascara(linha) & SinaisEncerramento, SinaisEncerramento);
        }
        const QString comando = QStringLiteral("grep SigBlk /proc/self/status");

        QProcess filho;
        filho.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando});
        QVERIFY(filho.waitForFinished(10000));
        QCOMPARE(Mascara(filho.readAllStandardOutput()) & SinaisEncerramento, 0ull);

        QTemporaryDir pasta;
        const QString saida = pasta.filePath(QStringLiteral("status"));
        QVERIFY(QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando + " > " + saida}));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(saida).size() > 0, 10000);
        QFile arquivo(saida);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QCOMPARE(Mascara(arquivo.readAll()) & SinaisEncerramento, 0ull);
        QVERIFY(!EncerramentoSolicitado());
    }
};

QTEST_GUILESS_MAIN(tst_EncerramentoPrograma)
#include "tst_EncerramentoPrograma.moc"
