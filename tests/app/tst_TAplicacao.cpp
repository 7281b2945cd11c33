// The application object: failures thrown by callbacks of the event loop (timers, queued
// calls, a job's last step, a click) reach the failure handler through TAplicacao::notify,
// and the loop goes on.
#include "app/TAplicacao.h"
#include "core/db/Excecoes.h"
#include "core/db/ConexoesAtuais.h"
#include "core/mensagens/Traducoes.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

const QString TextoIndisponivel = QStringLiteral("unavailable database");

// Throws a failure from inside a callback; the handler must show it and the loop go on.
class Lancadora : public QObject {
    Q_OBJECT
public:
    QString texto;
public slots:
    void Lanca() { throw ErroConversao(texto); }
};

} // namespace

class tst_TAplicacao : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        LiberaTraducoes();
        ConexaoGeral = nullptr;
    }

    // Failures thrown by callbacks of the event loop reach the handler through
    // TAplicacao::notify, and the loop goes on.
    void falhasDoLacoDeEventos()
    {
        ServicoMensagensRoteirizado roteiro;
        Lancadora lancadora;
        lancadora.texto = "'1/13/2024' is not a valid date";

        QTimer::singleShot(0, &lancadora, &Lancadora::Lanca);
        QTRY_COMPARE(roteiro.Avisos(), QStringList{"MSG58"});

        QMetaObject::invokeMethod(&lancadora, [] { throw ErroBanco(TextoIndisponivel); }, Qt::QueuedConnection);
        QTRY_COMPARE(roteiro.Avisos().size(), 2);
        QCOMPARE(roteiro.Avisos().at(1), QStringLiteral("MSG71"));

        QMetaObject::invokeMethod(&lancadora, [] { throw AbortoSilencioso(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&lancadora, [] { throw 7; }, Qt::QueuedConnection);
        QTRY_COMPARE(roteiro.Avisos().size(), 3);
        QCOMPARE(roteiro.Avisos().at(2), QStringLiteral("MSG81\rUnknown failure"));

        // A job's last step handed to the user-interface thread.
        QThread* thread = QThread::create([&lancadora] {
            QMetaObject::invokeMethod(&lancadora, [] { throw ErroConversao("'x' is not a valid number"); },
                                      Qt::QueuedConnection);
        });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        QTRY_COMPARE(roteiro.Avisos().size(), 4);
        QCOMPARE(roteiro.Avisos().at(3), QStringLiteral("MSG59"));

        // A click of the user on a button whose slot fails.
        QPushButton botao("Gravar");
        botao.resize(80, 30);
        botao.show();
        QVERIFY(QTest::qWaitForWindowExposed(&botao));
        lancadora.texto = "'abc' is not a valid integer value";
        connect(&botao, &QPushButton::clicked, &lancadora, &Lancadora::Lanca);
        const QPointF centro(40, 15);
        QCoreApplication::postEvent(&botao, new QMouseEvent(QEvent::MouseButtonPress, centro, botao.mapToGlobal(centro),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&botao, new QMouseEvent(QEvent::MouseButtonRelease, centro, botao.mapToGlobal(centro),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTRY_COMPARE(roteiro.Avisos().size(), 5);
        QCOMPARE(roteiro.Avisos().at(4), QStringLiteral("MSG59"));
        QVERIFY(!botao.isDown());
    }
};

int main(int argc, char* argv[])
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    tst_TAplicacao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_TAplicacao.moc"
