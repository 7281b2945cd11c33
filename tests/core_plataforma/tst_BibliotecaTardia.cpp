#include "core/plataforma/BibliotecaTardia.h"

#include <QRegularExpression>
#include <QtTest>

// A library opened on first use: what a caller gets when the library or one of its
// functions is missing, and that the loader's complaint is logged once, not at every call.
class TestBibliotecaTardia : public QObject {
    Q_OBJECT

private slots:
    void Resolucao_data()
    {
        QTest::addColumn<QString>("soname");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<bool>("carregada");
        QTest::addColumn<bool>("encontrada");
        QTest::addColumn<QString>("aviso");

        QTest::newRow("library missing") << "libbovitrak-inexistente.so.7" << "strlen" << false << false
                                         << "libbovitrak-inexistente\\.so\\.7";
        QTest::newRow("function missing") << "libc.so.6" << "bovitrak_funcao_inexistente" << true << false
                                          << "bovitrak_funcao_inexistente";
        QTest::newRow("both present") << "libc.so.6" << "strlen" << true << true << QString();
    }

    void Resolucao()
    {
        QFETCH(QString, soname);
        QFETCH(QString, funcao);
        QFETCH(bool, carregada);
        QFETCH(bool, encontrada);
        QFETCH(QString, aviso);

        TBibliotecaTardia biblioteca(soname.toLocal8Bit().constData());
        if (!aviso.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(aviso));
        const QByteArray nome = funcao.toLatin1();
        void* endereco = biblioteca.Simbolo(nome.constData());
        QCOMPARE(endereco != nullptr, encontrada);
        QCOMPARE(biblioteca.Carregada(), carregada);
        if (!carregada)
            QVERIFY(QString::fromLocal8Bit(biblioteca.Falha()).contains(soname));
        if (encontrada) {
            using Strlen = size_t (*)(const char*);
            QCOMPARE(biblioteca.Funcao<Strlen>("strlen")("abc"), size_t(3));
        }

        // The library is tried once: asking again neither reopens it nor warns again.
        if (!carregada) {
            QTest::failOnWarning(QRegularExpression(aviso));
            QVERIFY(!biblioteca.Simbolo("strlen"));
            QVERIFY(!biblioteca.Carregada());
        }
    }
};

QTEST_GUILESS_MAIN(TestBibliotecaTardia)
#include "tst_BibliotecaTardia.moc"
