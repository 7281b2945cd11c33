// The replacement of a database file in one rename, and what the next start removes.
#include "core/db/Excecoes.h"
#include "core/inicio/ArquivosTrabalho.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void Grava(const QString& caminho, const QByteArray& bytes)
{
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(bytes);
}

QByteArray Le(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(ausente)");
}

} // namespace

class tst_ArquivosTrabalho : public QObject {
    Q_OBJECT
private slots:
    // Over an existing file and where there was none; a file of another folder is refused
    // and both stay as they were.
    void substituicao()
    {
        QTemporaryDir pasta;
        const QString alvo = pasta.filePath("BOVITRAK_5.FDB");
        const QString novo = ArquivoSubstituto(alvo);
        QCOMPARE(novo, alvo + ".criando");
        Grava(alvo, "velho");
        Grava(novo, "novo");
        SubstituiArquivoAtomico(novo, alvo);
        QCOMPARE(Le(alvo), QByteArray("novo"));
        QVERIFY(!QFileInfo::exists(novo));

        const QString semArquivo = pasta.filePath("BOVITRAK_77.FDB");
        Grava(ArquivoSubstituto(semArquivo), "primeiro");
        SubstituiArquivoAtomico(ArquivoSubstituto(semArquivo), semArquivo);
        QCOMPARE(Le(semArquivo), QByteArray("primeiro"));

        QDir(pasta.path()).mkpath("outra");
        const QString deFora = pasta.filePath("outra/BOVITRAK_5.FDB.criando");
        Grava(deFora, "de fora");
        QVERIFY_THROWS_EXCEPTION(ErroArquivo, SubstituiArquivoAtomico(deFora, alvo));
        QCOMPARE(Le(alvo), QByteArray("novo"));
        QCOMPARE(Le(deFora), QByteArray("de fora"));
        QVERIFY_THROWS_EXCEPTION(ErroArquivo, SubstituiArquivoAtomico(pasta.filePath("nada.criando"), alvo));
        QCOMPARE(Le(alvo), QByteArray("novo"));
    }

    // Databases being built, the exchange's work files and half-written archives go; the
    // databases, the finished backups and everything else stay.
    void sobrasDaProximaPartida()
    {
        QTemporaryDir pasta;
        QDir dir(pasta.path());
        dir.mkpath("temp");
        dir.mkpath("backup");
        const QStringList ficam{"BOVITRAK_5.FDB", "BOVITRAK.FDB", "BOVITRAK_GERAL.FDB", "backup/BOVITRAK_5_0102241030.zip",
                                "backup/BOVITRAK_5_0102241030_2.zip"};
        const QStringList saem{"BOVITRAK_5.FDB.criando", "BOVITRAK_GERAL.FDB.criando", "temp/sqls.zip", "temp/sqls.sql",
                               "temp/BOVITRAK_5_0102241030.fbk", "temp/log.xml", "temp/BOVITRAK_5_ENVIO.zip",
                               "backup/BOVITRAK_5_0102241031.zip.Ab12Cd"};
        for (const QString& nome : ficam + saem)
            Grava(dir.filePath(nome), "x");
        RemoveSobrasTrabalho(pasta.path());
        for (const QString& nome : ficam)
            QVERIFY2(QFileInfo::exists(dir.filePath(nome)), qPrintable(nome));
        for (const QString& nome : saem)
            QVERIFY2(!QFileInfo::exists(dir.filePath(nome)), qPrintable(nome));
        // A folder without them is fine.
        QTemporaryDir vazia;
        RemoveSobrasTrabalho(vazia.path());
    }
};

QTEST_MAIN(tst_ArquivosTrabalho)
#include "tst_ArquivosTrabalho.moc"
