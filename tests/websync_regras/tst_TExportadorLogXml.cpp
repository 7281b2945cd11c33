// The change log as "log.xml": the document's bytes for the cases that matter, the values'
// escaping and encoding, and the chunks of item codes.
#include "support/BancosTeste.h"
#include "core/db/FuncoesBanco.h"
#include "websync/regras/TExportadorLogXml.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Inserts change-log rows into a test farm, exports them and compares the file byte for byte with
// a document put together by three helpers that nest: the lines of Item go into Log, and those of
// Log into Documento. TLog and TItem describe the rows to insert, with QVariant where a case needs
// NULL. The functions that escape values and split code lists are then called directly, with no
// database. No test leaves anything for the next.
struct TLog {
    int cdlog;
    QString data; // timestamp literal
    int operacao;
    QString tabela;
    QString campoid;
    QVariant valorid;
};
struct TItem {
    int cdlogitem;
    int cdlog;
    QString campo;
    QVariant tipocampo;
    QVariant valor;
    int enviado;
};

// Every line ends in CR LF, the last one too. With an empty body the two listaLog tags remain,
// which is the document expected of a farm with no changes.
QByteArray Documento(const QList<QByteArray>& corpo)
{
    QByteArray texto = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<listaLog>\r\n";
    for (const QByteArray& linha : corpo)
        texto += linha + "\r\n";
    return texto + "</listaLog>\r\n";
}

// The caller gives the day number already rounded: 11:59:59 on 2 September 2024 is expected as
// 45537, and 23:00 on the same day as 45538. The listaLogItem tags are there even when itens is
// empty.
QList<QByteArray> Log(int cdlog, int dias, int operacao, const QByteArray& tabela, const QByteArray& campoid, int valorid,
                      const QList<QByteArray>& itens)
{
    QList<QByteArray> linhas{"<log>",
                             "<cdlog>" + QByteArray::number(cdlog) + "</cdlog>",
                             "<data>" + QByteArray::number(dias) + "</data>",
                             "<operacao>" + QByteArray::number(operacao) + "</operacao>",
                             "<tabela>" + tabela + "</tabela>",
                             "<campoid>" + campoid + "</campoid>",
                             "<valorid>" + QByteArray::number(valorid) + "</valorid>",
                             "<listaLogItem>"};
    linhas += itens;
    linhas << "</listaLogItem>" << "</log>";
    return linhas;
}

// The value is expected exactly as given: the caller passes it escaped and in Latin-1, so that
// these helpers do not repeat the work being tested.
QList<QByteArray> Item(int codigo, const QByteArray& campo, int tipo, const QByteArray& valor)
{
    return {"<logItem>", "<cdlogitem>" + QByteArray::number(codigo) + "</cdlogitem>", "<campo>" + campo + "</campo>",
            "<tipocampo>" + QByteArray::number(tipo) + "</tipocampo>", "<valor>" + valor + "</valor>", "</logItem>"};
}

} // namespace

// QTest stores its columns as meta-types. The macro specialises a Qt template and so must stand
// outside the unnamed namespace, before the first addColumn that uses the type.
Q_DECLARE_METATYPE(QList<TLog>)
Q_DECLARE_METATYPE(QList<TItem>)

class tst_TExportadorLogXml : public QObject {
    Q_OBJECT
private slots:
    // 2 September 2024 is day 45537 after 30 December 1899.
    void documento_data()
    {
        QTest::addColumn<QList<TLog>>("logs");
        QTest::addColumn<QList<TItem>>("itens");
        QTest::addColumn<QByteArray>("esperado");
        // The codes of the items that went into the document, in the order they appear there; a
        // LOG row without items adds none.
        QTest::addColumn<TListaChaves>("codigos");

        QTest::newRow("sem alterações") << QList<TLog>{} << QList<TItem>{} << Documento({}) << TListaChaves{};

        // A LOG row with no items is still exported; only an item already sent keeps a row out.
        QTest::newRow("LOG sem itens")
            << QList<TLog>{{7, "2024-09-02 10:00:00", 2, "ANIMAL", "CDANIMAL", 15}} << QList<TItem>{}
            << Documento(Log(7, 45537, 2, "ANIMAL", "CDANIMAL", 15, {})) << TListaChaves{};

        // A row with one item sent is left out with all its items; the items of the others
        // come by code; noon rounds up to the next day, NULL integers and texts are 0 and "".
        QTest::newRow("item enviado deixa o LOG de fora")
            << QList<TLog>{{1, "2024-09-02 11:59:59", 0, "SETOR", "CDSETOR", 3},
                           {2, "2024-09-02 12:00:00", 1, "SETOR", "CDSETOR", 4},
                           {3, "2024-09-02 23:00:00", 1, "ANIMAL", "CDANIMAL", QVariant()}}
            << QList<TItem>{{12, 1, "NOME", 37, "Setor B", 0},
                            {11, 1, "CDSETOR", 8, "3", 0},
                            {21, 2, "NOME", 37, "Setor C", 1},
                            {22, 2, "ATIVO", 7, "1", 0},
                            {31, 3, "OBS", QVariant(), QVariant(), 0}}
            << Documento(Log(1, 45537, 0, "SETOR", "CDSETOR", 3,
                             Item(11, "CDSETOR", 8, "3") + Item(12, "NOME", 37, "Setor B"))
                         + Log(3, 45538, 1, "ANIMAL", "CDANIMAL", 0, Item(31, "OBS", 0, "")))
            << TListaChaves{11, 12, 31};

        // The five entities, "&amp;" escaped again, blanks and control characters trimmed at
        // both ends only, Latin-1 one byte each.
        QTest::newRow("entidades")
            << QList<TLog>{{4, "2024-09-02 08:00:00", 1, " PESSOA ", "CDPESSOA", 9}}
            << QList<TItem>{{41, 4, "NOME", 37, "\t  João & <Zé> \"Nico\" d'Ávila &amp; \x01\r\n", 0},
                            {42, 4, "OBS", 37, "a  b\tc", 0}}
            << Documento(Log(4, 45537, 1, "PESSOA", "CDPESSOA", 9,
                             Item(41, "NOME", 37,
                                  "Jo\xE3o &amp; &lt;Z\xE9&gt; &quot;Nico&quot; d&apos;\xC1vila &amp;amp;")
                                 + Item(42, "OBS", 37, "a  b\tc")))
            << TListaChaves{41, 42};
    }
    void documento()
    {
        QFETCH(QList<TLog>, logs);
        QFETCH(QList<TItem>, itens);
        QFETCH(QByteArray, esperado);
        QFETCH(TListaChaves, codigos);
        PastaDadosTemporaria pasta;
        auto fazenda = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
        // The new farm may bring log rows of its own, which would end up in the document. The
        // items go first because they refer to LOG by CDLOG.
        ExecutaSQL(*fazenda, QStringLiteral("DELETE FROM LOGITEM"));
        ExecutaSQL(*fazenda, QStringLiteral("DELETE FROM LOG"));
        for (const TLog& l : logs)
            ExecutaSQL(*fazenda,
                       QStringLiteral("INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) "
                                      "VALUES (:C, CAST(:D AS TIMESTAMP), :O, :T, :K, :V)"),
                       {{"C", l.cdlog}, {"D", l.data}, {"O", l.operacao}, {"T", l.tabela}, {"K", l.campoid},
                        {"V", l.valorid}});
        // Inserted in the order of the case, which may not be that of the codes (12 before 11), so
        // the order in the file has to come from the exporter. An empty QVariant is stored as
        // NULL.
        for (const TItem& i : itens)
            ExecutaSQL(*fazenda,
                       QStringLiteral("INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, TIPOCAMPO, VALOR, ENVIADOWEB) "
                                      "VALUES (:I, :C, :K, :T, :V, :E)"),
                       {{"I", i.cdlogitem}, {"C", i.cdlog}, {"K", i.campo}, {"T", i.tipocampo}, {"V", i.valor},
                        {"E", i.enviado}});

        // Through the exporter the exchange uses, into the file.
        const QString arquivo = pasta.Arquivo(QStringLiteral("log.xml"));
        TExportadorLogXml exportador;
        QCOMPARE(exportador.ExportaLog(*fazenda, arquivo), codigos);
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        const QByteArray bytes = lido.readAll();
        // QCOMPARE shows only a short stretch of differing byte arrays, in hexadecimal; this
        // prints both documents in full.
        if (bytes != esperado)
            qWarning("got:\n%s\nexpected:\n%s", bytes.constData(), esperado.constData());
        QCOMPARE(bytes, esperado);
    }

    // What ISO-8859-1 cannot hold becomes a numeric character reference; nothing is lost.
    void valoresForaDoLatin1_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("esperado");
        // The a is written \x61 because a hexadecimal escape takes in every hex digit after it:
        // "\xE7a" would be read as one number. The same holds for the d of "\xF3\x64" below.
        QTest::newRow("latin-1") << QStringLiteral("Açaí ÿ") << QByteArray("A\xE7\x61\xED \xFF");
        QTest::newRow("fora") << QStringLiteral("Łódź") << QByteArray("&#321;\xF3\x64&#378;");
        // The cow takes two UTF-16 units in the QString but must give one reference, to the whole
        // code point: U+1F404 is 128004.
        QTest::newRow("fora do plano básico") << QStringLiteral("vaca 🐄!") << QByteArray("vaca &#128004;!");
        // The & that opens a reference must not be escaped in turn, or the euro sign would come
        // out as "&amp;#8364;". The & in the text itself does become "&amp;".
        QTest::newRow("com entidade") << QStringLiteral("€ & ‘x’") << QByteArray("&#8364; &amp; &#8216;x&#8217;");
        // Trimming must leave the no-break space alone, although Qt counts it as a space:
        // QString::trimmed would remove both.
        QTest::newRow("espaço não separável fica") << QStringLiteral("\u00A0a\u00A0") << QByteArray("\xA0\x61\xA0");
    }
    void valoresForaDoLatin1()
    {
        QFETCH(QString, valor);
        QFETCH(QByteArray, esperado);
        QCOMPARE(ValorLogXml(valor), esperado);
    }

    void trataCaracteresXML()
    {
        // The & has to be replaced before the other characters, or the one in the new "&lt;" would
        // be escaped again. Text that already looks escaped gets no exception: "&amp;" becomes
        // "&amp;amp;".
        QCOMPARE(TrataCaracteresXML(QStringLiteral("a&b<c>d\"e'f &amp;")),
                 QStringLiteral("a&amp;b&lt;c&gt;d&quot;e&apos;f &amp;amp;"));
    }

    // Chunks close once the codes with their commas pass 1400 characters; none ends with a
    // comma, and together they are the codes in order.
    void chunksDeCodigos()
    {
        // 610 codes that cross from five digits to six, so the limit is seen to count characters
        // and not codes.
        TListaChaves codigos;
        for (qint64 c = 99990; c < 100600; ++c)
            codigos << c;
        const QList<TListaChaves> chunks = DivideCodigosLogItens(codigos);
        QVERIFY(chunks.size() >= 3);
        TListaChaves juntos;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            const QString texto = TextoListaChaves(chunks.at(i));
            QVERIFY(!texto.endsWith(u','));
            // The last chunk is left out because it simply holds what remains. The + 1 puts back
            // the comma that the text does not have after its last code: the first chunk measures
            // 1404 with it and 1397 without its last code.
            if (i + 1 < chunks.size()) {
                QVERIFY2(texto.size() + 1 > 1400, qPrintable(QString::number(texto.size())));
                // Closed at the first code that passed the size.
                QVERIFY(texto.size() + 1 - (QString::number(chunks.at(i).constLast()).size() + 1) <= 1400);
            }
            juntos += chunks.at(i);
        }
        // No code is lost or repeated where one chunk ends and the next begins.
        QCOMPARE(juntos, codigos);
        // The first chunk: 10 codes of 5 digits (60 characters), then 7 characters each.
        QCOMPARE(chunks.constFirst().size(), 10 + (1400 - 60) / 7 + 1);
        // No codes give no chunks at all, rather than one empty chunk, whose list would be empty
        // text.
        QVERIFY(DivideCodigosLogItens({}).isEmpty());
        QCOMPARE(DivideCodigosLogItens({5}), (QList<TListaChaves>{{5}}));
    }
};

QTEST_MAIN(tst_TExportadorLogXml)
#include "tst_TExportadorLogXml.moc"
