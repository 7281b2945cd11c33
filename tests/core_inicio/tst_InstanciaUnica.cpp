#include "core/inicio/InstanciaUnica.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// One program per data folder, and what is said when the folder cannot be held.
class tst_InstanciaUnica : public QObject {
    Q_OBJECT
private slots:
    // Held by another program: "O programa já está aberto".
    void outroProgramaSegura()
    {
        QTemporaryDir pasta;
        TInstanciaUnica primeira(pasta.path());
        QVERIFY(primeira.Adquire());
        TInstanciaUnica segunda(pasta.path());
        QVERIFY(!segunda.Adquire());
        QCOMPARE(segunda.TextoRecusa(), TextoProgramaJaAberto());
    }

    // A folder where the lock cannot be written is no program already open: the user is
    // told that the folder does not take writes, which folder, and what to do.
    void pastaSemGravacao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pasta somente leitura") << "somenteLeitura";
        QTest::newRow("trava que não é arquivo") << "pastaNoLugar";
    }
    void pastaSemGravacao()
    {
        QFETCH(QString, caso);
        QTemporaryDir pasta;
        if (caso == QLatin1String("somenteLeitura")) {
            if (::geteuid() == 0)
                QSKIP("root writes in a folder without write permission");
            QVERIFY(QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            QVERIFY(QDir(pasta.path()).mkdir(TInstanciaUnica::NomeArquivo()));
        }
        TInstanciaUnica instancia(pasta.path());
        const bool adquiriu = instancia.Adquire();
        QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!adquiriu);
        const QString texto = instancia.TextoRecusa();
        QVERIFY2(texto != TextoProgramaJaAberto(), qPrintable(texto));
        QVERIFY2(texto.contains(QDir::toNativeSeparators(pasta.path())) && texto.contains(QStringLiteral("gravação")),
                 qPrintable(texto));
    }
};

QTEST_GUILESS_MAIN(tst_InstanciaUnica)
#include "tst_InstanciaUnica.moc"
