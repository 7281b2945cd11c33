// The synthetic farm: the shape it promises, the same rows for the same seed, and keys
// that stay clear of the program's own later inserts.

#include "core/db/FuncoesBanco.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"

#include <QTest>

class tst_FazendaSintetica : public QObject {
    Q_OBJECT

private:
    // Small enough to count by hand: 4 lots of 2 phases make 8 phases, and 15 cows in each make
    // 120 rows. The 4 lots need 60 cows from a herd of 40, so some cows must serve in more than
    // one lot.
    static FazendaSintetica::TParametros Pequena(quint32 semente)
    {
        FazendaSintetica::TParametros p;
        p.animais = 40;
        p.lotes = 4;
        p.fasesPorLote = 2;
        p.vacasPorFase = 15;
        p.semente = semente;
        return p;
    }
    // Asks Firebird's system tables whether a table has a column. Both names must be in upper
    // case, as unquoted names are stored that way.
    static bool ExisteCampoTeste(Conexao& c, const QString& tabela, const QString& campo)
    {
        auto q = c.Consulta(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                                           "AND RDB$FIELD_NAME = :C"),
                            {{QStringLiteral("T"), tabela}, {QStringLiteral("C"), campo}});
        return q.next() && q.value(0).toInt() > 0;
    }
    // Reads the first column of the first row as a number; a NULL, such as MAX over an empty
    // table, comes out as 0.
    static int Conta(Conexao& c, const QString& sql)
    {
        auto q = c.Consulta(sql);
        q.next();
        return q.value(0).toInt();
    }

private slots:
    void formaPrometida()
    {
        FazendaTeste::Banco banco;
        const auto r = FazendaSintetica::Constroi(banco.C(), Pequena(7));
        QCOMPARE(r.animais.size(), 40);
        QCOMPARE(r.lotes.size(), 4);
        QCOMPARE(r.fases.size(), 8);
        QCOMPARE(r.linhas, 8 * 15);
        QCOMPARE(r.diagnosticos, 8 * 15);
        Conexao& c = banco.C();
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM LOTE WHERE CDESTACAO = %1").arg(r.estacao)), 4);
        // Every phase has its cows, each once; the last batch wraps around the herd.
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT CDLOTEITEM, CDANIMAL FROM LOTEANIMAL "
                                         "GROUP BY 1, 2 HAVING COUNT(*) > 1)")), 0);
        // The lots have 60 places for 40 animals, so the whole herd is used.
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(DISTINCT CDANIMAL) FROM LOTEANIMAL")), 40);
        // Carry-over: second phases point at the first; the first phases' rows are flagged.
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = "
                                         "LA.CDLOTEITEM WHERE LI.ORDEM = 2 AND LA.CDLOTEITEMORIGEM IS NOT NULL")), 60);
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = "
                                         "LA.CDLOTEITEM WHERE LI.ORDEM = 1 AND LA.REPLICADOPARAPROXIMAIATF = 1")), 60);
        // The inner joins drop any diagnosis whose link or cow row is missing, so a full 120 also
        // shows that the chain is complete.
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL D JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
                                         "V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                                         "ON LA.CDLOTEANIMAL = V.CDLOTEANIMAL")), 120);
        QCOMPARE(Conta(c, QStringLiteral("SELECT COUNT(*) FROM PESSOAPERFIL WHERE CDPERFIL = 4")), 4);
        // The generators are past every key built.
        for (const char* tabela : {"ANIMAL", "LOTE", "LOTEITEM", "LOTEANIMAL", "DIAGNOSTICOANIMAL", "SETOR"}) {
            // Relies on the naming rule that table X has the key CDX and the generator GEN_X. The
            // names are put into the text because SQL parameters cannot stand for identifiers.
            const QString t = QLatin1String(tabela);
            const int maximo = Conta(c, QStringLiteral("SELECT MAX(CD%1) FROM %1").arg(t));
            // The next key must be strictly greater than the highest one in use, or the next
            // insert would collide with it.
            QVERIFY2(RetornaProximoCodigo(c, QStringLiteral("GEN_") + t) > maximo, tabela);
        }
    }

    // The fixture's own rows (persons 1 to 20, semen batches, the composition, the model,
    // the products) were inserted with keys of their own: every generator is moved past
    // them, so that the first person a register inserts gets a free key.
    void geradoresPassamDasLinhas()
    {
        FazendaTeste::Banco banco;
        FazendaSintetica::Constroi(banco.C(), Pequena(5));
        Conexao& c = banco.C();
        QStringList tabelas;
        {
            // Cuts the four characters of "GEN_" from each generator's name and keeps those whose
            // remainder is a table, so a generator added later is covered without a change here.
            auto q = c.Consulta(QStringLiteral(
                "SELECT TRIM(SUBSTRING(G.RDB$GENERATOR_NAME FROM 5)) FROM RDB$GENERATORS G JOIN RDB$RELATIONS R ON "
                "R.RDB$RELATION_NAME = SUBSTRING(G.RDB$GENERATOR_NAME FROM 5) WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0"));
            while (q.next())
                tabelas << q.value(0).toString();
        }
        // Guards the loop below: if the query found no tables, the loop would check nothing and
        // the test would still pass.
        for (const char* esperada : {"PESSOA", "PARTIDASEMEN", "COMPOSICAORACIAL", "MODELO", "PRODUTO", "FAZENDA"})
            QVERIFY2(tabelas.contains(QLatin1String(esperada)), esperada);
        for (const QString& t : std::as_const(tabelas)) {
            // A table without a CD column of its own name has no key to compare with the
            // generator.
            if (!ExisteCampoTeste(c, t, QStringLiteral("CD") + t))
                continue;
            const int maximo = Conta(c, QStringLiteral("SELECT COALESCE(MAX(CD%1), 0) FROM %1").arg(t));
            // GEN_ID with a step of 0 reads the generator without moving it. It shows the last
            // value handed out, so being equal to the highest key is enough here.
            const int atual = Conta(c, QStringLiteral("SELECT GEN_ID(GEN_%1, 0) FROM RDB$DATABASE").arg(t));
            QVERIFY2(atual >= maximo, qPrintable(QStringLiteral("GEN_%1 at %2, %1 up to %3").arg(t).arg(atual).arg(maximo)));
        }
        QVERIFY(RetornaProximoCodigo(c, QStringLiteral("GEN_PESSOA")) > 20);
    }

    // Builds the farm three times, each in a new database that is gone before the next one starts:
    // twice with seed 3, which must agree row by row, and once with seed 4, which must differ.
    void mesmaSementeMesmasLinhas()
    {
        // Identifies the rows by animal number, lot name and order instead of their own keys, and
        // sorts by lot, phase and row so that the lists can be compared position by position.
        const QString consulta = QStringLiteral(
            "SELECT A.NUMERO, LA.CDTIPOANIMAL, LA.ESCORE, LA.CICLICIDADE, LA.CDPARTIDASEMENIATF, LI.ORDEM, L.NOME, "
            "D.CDDIAGNOSTICO FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL JOIN LOTEITEM LI ON "
            "LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
            "V.CDLOTEANIMAL = LA.CDLOTEANIMAL JOIN DIAGNOSTICOANIMAL D ON D.CDLOTEITEMDIAGNOSTICOANIMAL = "
            "V.CDLOTEITEMDIAGNOSTICOANIMAL ORDER BY L.NOME, LI.ORDEM, LA.ORDEM");
        QStringList primeira, segunda, outra;
        {
            FazendaTeste::Banco banco;
            FazendaSintetica::Constroi(banco.C(), Pequena(3));
            primeira = LinhasDaConsulta(banco.C(), consulta);
        }
        {
            FazendaTeste::Banco banco;
            FazendaSintetica::Constroi(banco.C(), Pequena(3));
            segunda = LinhasDaConsulta(banco.C(), consulta);
        }
        {
            FazendaTeste::Banco banco;
            FazendaSintetica::Constroi(banco.C(), Pequena(4));
            outra = LinhasDaConsulta(banco.C(), consulta);
        }
        // One line for each of the 120 cow rows; without this check, two empty lists would count
        // as equal.
        QCOMPARE(primeira.size(), 120);
        QCOMPARE(segunda, primeira);
        QVERIFY(outra != primeira);
    }
};

QTEST_GUILESS_MAIN(tst_FazendaSintetica)
#include "tst_FazendaSintetica.moc"
