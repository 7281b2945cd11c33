/*
 * Covers the in-memory farm list and the file-name rules used to find farm databases. Inserting a
 * farm whose number is already listed replaces that entry in place, and the active farm must
 * follow the replacement, since callers hold it as a pointer. One test works on the global list
 * and has to discard it at the end. The file tests pair a loose folder mask with a strict parser
 * that yields a farm code or -1.
 */
#include "core/inicio/Fazendas.h"
#include "core/dominio/TListaFazendas.h"

#include <QtTest>

namespace {
// Code and number get the same value, so these tests do not tell which of the two the list matches
// on.
TFazenda Fazenda(int numero, const QString& nome)
{
    TFazenda f;
    f.inCdfazenda = numero;
    f.inNumero = numero;
    f.stNome = nome;
    f.stProprietario = QStringLiteral("Dono de ") + nome;
    return f;
}
} // namespace

class tst_TListaFazendas : public QObject {
    Q_OBJECT
private slots:
    void insereAcrescentaOuSubstitui()
    {
        TListaFazendas lista;
        lista.Insere(Fazenda(12, QStringLiteral("Boa Vista")));
        lista.Insere(Fazenda(3, QStringLiteral("Santa Rita")));
        QCOMPARE(lista.Count(), 2);
        // The result is a position, not a flag: farm 3 was inserted second and gives 1, so a first
        // entry gives 0 and only -1 means absent.
        QCOMPARE(lista.ExisteNumeroFazenda(3), 1);
        QCOMPARE(lista.ExisteNumeroFazenda(7), -1);
        QVERIFY(!lista.GetFazenda(7));

        lista.Insere(Fazenda(12, QStringLiteral("Boa Vista II")));
        QCOMPARE(lista.Count(), 2);
        QCOMPARE(lista.Items(0)->nome(), QStringLiteral("Boa Vista II")); // same place
        QCOMPARE(lista.GetFazenda(12)->nome(), QStringLiteral("Boa Vista II"));
    }

    void substituirAAtivaReapontaAAtiva()
    {
        TListaFazendas lista;
        TFazenda* ativa = lista.Insere(Fazenda(12, QStringLiteral("Boa Vista")));
        lista.Insere(Fazenda(3, QStringLiteral("Santa Rita")));
        lista.SetFazendaAtiva(ativa);
        // From here the test relies on the pointer returned by this insertion, not on the earlier
        // one, which stood for the replaced entry.
        TFazenda* nova = lista.Insere(Fazenda(12, QStringLiteral("Boa Vista (restaurada)")));
        QCOMPARE(lista.FazendaAtiva(), nova);
        QCOMPARE(lista.FazendaAtiva()->nome(), QStringLiteral("Boa Vista (restaurada)"));
        // Replacing another farm leaves the active one alone.
        lista.Insere(Fazenda(3, QStringLiteral("Santa Rita II")));
        QCOMPARE(lista.FazendaAtiva(), nova);
    }

    void descricaoDaFazendaAtiva()
    {
        ListaFazendas = new TListaFazendas;
        // A list with no active farm gives an empty description, as does a null list at the end of
        // the test.
        QVERIFY(DescricaoFazendaAtiva().isEmpty());
        ListaFazendas->SetFazendaAtiva(ListaFazendas->Insere(Fazenda(5, QStringLiteral("Paraíso"))));
        QCOMPARE(DescricaoFazendaAtiva(), QStringLiteral("Paraíso (Dono de Paraíso)"));
        // With no owner the parentheses disappear too, leaving just the name.
        ListaFazendas->FazendaAtiva()->stProprietario = QString();
        QCOMPARE(DescricaoFazendaAtiva(), QStringLiteral("Paraíso"));
        DescartaListaFazendas();
        QVERIFY(!ListaFazendas);
        QVERIFY(DescricaoFazendaAtiva().isEmpty());
    }

    // Letter case is ignored and leading zeros are dropped (007 gives 7), but the whole name must
    // match: any extra prefix, suffix or letter after the digits gives -1.
    void nomesDeArquivoDeFazenda_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("codigo");
        QTest::newRow("maiúsculas") << "BOVITRAK_12.FDB" << 12;
        QTest::newRow("minúsculas") << "bovitrak_3.fdb" << 3;
        QTest::newRow("misto") << "Bovitrak_007.Fdb" << 7;
        QTest::newRow("template") << "BOVITRAK.FDB" << -1;
        QTest::newRow("geral") << "BOVITRAK_GERAL.FDB" << -1;
        QTest::newRow("geral minúsculo") << "bovitrak_geral.fdb" << -1;
        QTest::newRow("cópia") << "BOVITRAK_12.FDB.bak" << -1;
        QTest::newRow("fdb com sufixo") << "BOVITRAK_12.FDBX" << -1;
        QTest::newRow("sem número") << "BOVITRAK_.FDB" << -1;
        QTest::newRow("texto") << "BOVITRAK_12a.FDB" << -1;
        QTest::newRow("outro prefixo") << "XBOVITRAK_12.FDB" << -1;
        QTest::newRow("touros") << "REPRODUTOR.fdb" << -1;
    }
    void nomesDeArquivoDeFazenda()
    {
        QFETCH(QString, nome);
        QFETCH(int, codigo);
        QCOMPARE(CodigoArquivoFazenda(nome), codigo);
    }

    void listaArquivosPelaMascara()
    {
        QTemporaryDir pasta;
        for (const char* nome : {"BOVITRAK_1.FDB", "bovitrak_2.fdb", "BOVITRAK_3.FDB.bak", "leia.txt"}) {
            QFile f(pasta.filePath(QLatin1String(nome)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name fits the mask must not be listed, as only files count.
        QDir(pasta.path()).mkdir(QStringLiteral("copia.fdb"));
        // The trailing asterisk also lets in BOVITRAK_3.FDB.bak, so a listed name is not
        // necessarily a farm database; CodigoArquivoFazenda rejects such copies.
        QStringList nomes = ListaArquivos(pasta.path(), QStringLiteral("*.fdb*"));
        // Sorting makes the comparison independent of the order in which the folder is read; it is
        // case-sensitive, so the lower-case name comes last.
        nomes.sort();
        QCOMPARE(nomes, (QStringList{"BOVITRAK_1.FDB", "BOVITRAK_3.FDB.bak", "bovitrak_2.fdb"}));
    }
};

QTEST_APPLESS_MAIN(tst_TListaFazendas)
#include "tst_TListaFazendas.moc"
