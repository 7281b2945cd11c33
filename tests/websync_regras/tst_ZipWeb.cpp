/*
 * Checks the ZIP helpers and the farm-list reader of the web synchronisation against real files in
 * temporary folders. The extraction test is table-driven: each row gives the archive's entries, a
 * size limit and whether ExtraiEntradaWeb should accept them. The other tests cover content that
 * is no ZIP, a compression round trip through CompactaArquivoWeb and LeZipTeste, and the parsing
 * done by TDocumentoFazendasWeb. Refusals are expected as ErroParaUsuario, and the tests also look
 * at what is left on disk afterwards.
 */
#include "support/ZipTeste.h"
#include "core/db/Excecoes.h"
#include "websync/regras/FazendasWeb.h"
#include "websync/regras/ZipWeb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Returns void because QVERIFY leaves its function with a bare return. The file is flushed and
// closed when arquivo goes out of scope, so a caller can hand the path on at once.
void Grava(const QString& caminho, const QByteArray& bytes)
{
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
}
} // namespace

class tst_ZipWeb : public QObject {
    Q_OBJECT
private slots:
    // Only the one entry expected, by its exact name, to the path fixed by the caller,
    // up to the size limit; anything else is refused and nothing is written.
    void extracao_data()
    {
        // QFETCH checks the column's type at run time, so this list type and the TEntradasZip
        // fetched in extracao must remain the same type.
        QTest::addColumn<QList<QPair<QString, QByteArray>>>("entradas");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<bool>("aceita");
        const QByteArray texto("Lotes|Chave|Descrição\n");
        const QString nome = QStringLiteral("inconsistencias_unique.txt");
        QTest::newRow("a entrada esperada") << TEntradasZip{{nome, texto}} << qint64(1024) << true;
        // The limit is inclusive: 1024 bytes under a limit of 1024 pass, and the next row's 1025
        // do not.
        QTest::newRow("no limite") << TEntradasZip{{nome, QByteArray(1024, 'x')}} << qint64(1024) << true;
        QTest::newRow("acima do limite") << TEntradasZip{{nome, QByteArray(1025, 'x')}} << qint64(1024) << false;
        QTest::newRow("../") << TEntradasZip{{"../" + nome, texto}} << qint64(1024) << false;
        QTest::newRow("nome absoluto") << TEntradasZip{{"/tmp/" + nome, texto}} << qint64(1024) << false;
        QTest::newRow("numa pasta") << TEntradasZip{{"pasta/" + nome, texto}} << qint64(1024) << false;
        // Differs from the expected name only in case, so the comparison has to be case-sensitive.
        QTest::newRow("outro nome") << TEntradasZip{{"INCONSISTENCIAS_UNIQUE.TXT", texto}} << qint64(1024) << false;
        QTest::newRow("duas entradas") << TEntradasZip{{nome, texto}, {"outro.txt", texto}} << qint64(1024) << false;
        // The second name resolves to the expected one once "x/../" is collapsed; an archive with
        // two candidates is refused although the first matches exactly.
        QTest::newRow("a esperada duas vezes") << TEntradasZip{{nome, texto}, {"x/../" + nome, texto}} << qint64(1024) << false;
        QTest::newRow("vazio") << TEntradasZip{} << qint64(1024) << false;
    }
    void extracao()
    {
        QFETCH(TEntradasZip, entradas);
        QFETCH(qint64, limite);
        QFETCH(bool, aceita);
        QTemporaryDir pasta;
        const QString zip = pasta.filePath("recebido.zip");
        // An archive without entries is written by hand: the four signature bytes plus 18 zeros
        // make the 22-byte end record, which alone is a valid empty ZIP.
        Grava(zip, entradas.isEmpty() ? QByteArray("PK\x05\x06" + QByteArray(18, '\0')) : CriaZipTeste(entradas));
        const QString destino = pasta.filePath("inconsistencias_unique.txt");
        // An older file already sits at the destination. Acceptance must replace its content, and
        // refusal must leave no file there, so stale data cannot pass for a fresh extraction.
        Grava(destino, "antigo");
        bool aceitou = true;
        try {
            // Only ErroParaUsuario counts as a refusal; another exception type escapes the catch
            // and fails the test.
            ExtraiEntradaWeb(zip, QStringLiteral("inconsistencias_unique.txt"), destino, limite);
        } catch (const ErroParaUsuario&) {
            aceitou = false;
        }
        QCOMPARE(aceitou, aceita);
        QCOMPARE(QFileInfo::exists(destino), aceita);
        if (aceita) {
            QFile arquivo(destino);
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            // In each accepted row the expected entry is the first, so its bytes are the
            // reference.
            QCOMPARE(arquivo.readAll(), entradas.at(0).second);
        }
        // Nothing else came out of the archive.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), aceita ? 2 : 1);
        // Looks one level above the temporary folder, where the "../" row would land if its name
        // were followed.
        QVERIFY(!QFileInfo::exists(QDir(pasta.path()).filePath("../inconsistencias_unique.txt")));
    }

    void arquivoQueNaoEZip()
    {
        QTemporaryDir pasta;
        // An HTML page stands in for the archive, as when a server answers with an error page.
        Grava(pasta.filePath("x.zip"), "<html>erro</html>");
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, ExtraiEntradaWeb(pasta.filePath("x.zip"), "sqls.sql",
                                                                   pasta.filePath("sqls.sql"), 1024));
        QVERIFY(!QFileInfo::exists(pasta.filePath("sqls.sql")));
    }

    void compactacao()
    {
        QTemporaryDir pasta;
        QByteArray bytes;
        // The numbers 0 to 4999, each with a semicolon, give 18890 digits plus 5000 separators,
        // 23890 bytes, repetitive enough for the size check below to hold.
        for (int i = 0; i < 5000; ++i)
            bytes += QByteArray::number(i) + ";";
        Grava(pasta.filePath("BOVITRAK_5_ENVIO.fdb"), bytes);
        // The name inside the archive is given separately from the file's name on disk, and the
        // checks below expect the given one.
        CompactaArquivoWeb(pasta.filePath("BOVITRAK_5_ENVIO.fdb"), "BOVITRAK_5.fdb", pasta.filePath("envio.zip"));
        QFile zip(pasta.filePath("envio.zip"));
        QVERIFY(zip.open(QIODevice::ReadOnly));
        const QByteArray conteudo = zip.readAll();
        QVERIFY(conteudo.size() < bytes.size()); // deflated
        const TEntradasZip entradas = LeZipTeste(conteudo);
        QCOMPARE(entradas.size(), 1);
        QCOMPARE(entradas.at(0).first, QStringLiteral("BOVITRAK_5.fdb"));
        QCOMPARE(entradas.at(0).second, bytes);
        // A missing file leaves no archive behind.
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, CompactaArquivoWeb(pasta.filePath("nada"), "x", pasta.filePath("envio.zip")));
        // envio.zip existed from the successful call above, so the failed call must also have
        // removed that earlier archive.
        QVERIFY(!QFileInfo::exists(pasta.filePath("envio.zip")));
    }

    // The farm list read by position; a farm whose children are missing or no integers
    // ends the list there.
    void listaDeFazendas()
    {
        // Farms 5, 7 and 9 are complete. The fourth has "x" and "y" where integers belong and
        // lacks its last child, so reading stops there and the valid farm 11 after it is dropped
        // too.
        const QByteArray xml = "<?xml version=\"1.0\"?><lista>"
                               "<f><a>5</a><b>Paraíso</b><c>2</c><d>Zé</d></f>"
                               "<f><a>7</a><b>Boa Vista</b><c>1</c><d>Ana</d></f>"
                               "<f><a>9</a><b>Serra</b><c>2</c><d>Zé</d></f>"
                               "<f><a>x</a><b>Quebrada</b><c>y</c></f>"
                               "<f><a>11</a><b>Depois</b><c>1</c><d>Ana</d></f></lista>";
        const auto documento = TDocumentoFazendasWeb::Le(xml);
        QVERIFY(documento);
        QVERIFY(!documento->SemFazendas());
        QStringList donos;
        for (const auto& p : documento->Proprietarios())
            donos << QStringLiteral("%1 %2").arg(p.codigo).arg(p.nome);
        // One item per farm, not per owner: owner 2 has farms 5 and 9 and appears twice. The order
        // differs from the document, where Ana comes second.
        QCOMPARE(donos, (QStringList{"1 Ana", "2 Zé", "2 Zé"}));
        QStringList todas;
        for (const auto& f : documento->Fazendas(std::nullopt))
            todas << f.nome;
        QCOMPARE(todas, (QStringList{"Paraíso", "Boa Vista", "Serra"}));
        // With an owner's code the list is narrowed to that owner's farms, still in document
        // order; std::nullopt above means no filter.
        QStringList doZe;
        for (const auto& f : documento->Fazendas(2))
            doZe << QString::number(f.codigo);
        QCOMPARE(doZe, (QStringList{"5", "9"}));

        // Well-formed XML without farms still yields a document, while malformed or empty input
        // yields none. Callers have to tell the two apart before using the result.
        QVERIFY(TDocumentoFazendasWeb::Le("<lista/>")->SemFazendas());
        QVERIFY(!TDocumentoFazendasWeb::Le("não é xml"));
        QVERIFY(!TDocumentoFazendasWeb::Le(""));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in this .cpp rather
// than in a header.
QTEST_MAIN(tst_ZipWeb)
#include "tst_ZipWeb.moc"
