/*
 * Tests the upgrade engine, which takes a database from the version in its VERSAO row to the last
 * one in a table of version constructors. Each constructor receives a TVersao and adds scripts to
 * it, and the engine runs them and records the new number. Most tests start from a database at
 * version 16 and append made-up versions from 17 on, so that order, stops and failures can be
 * observed. The made-up constructors that matter for this note their number in g_construidas,
 * which shows what was built, apart from what was committed.
 */
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/VerificacoesBanco.h"
#include "support/BancosTeste.h"

#include <QtTest>

// Lets the enum be stored in a QVariant, which addColumn and QFETCH need for a column of this
// type.
Q_DECLARE_METATYPE(TEnumIdentificadorBanco)

namespace {

// Versions made up for the engine's tests; each records that it was built.
QList<int> g_construidas;

// Adds no script at all, for the case where a version has nothing to run but must still be
// recorded.
void VersaoVazia(TVersao&) {}

// One separate constructor for each N, so a table can hold several and the list shows which were
// built and in what order.
template <int N>
void VersaoContada(TVersao& v)
{
    g_construidas << N;
    // The station code is 100 + N, so version 17 inserts 117. Nothing is added for the general
    // kind, which has no ESTACAO table.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (%1, 'Estação %1', %1);").arg(100 + N));
}

// Adds a column and a unique key that fails at commit while two seasons share ORDEM 50.
void VersaoComChaveUnica(TVersao& v)
{
    // Noted while building, before any script runs, so a version that fails later is counted as
    // well.
    g_construidas << 17;
    v.AdicionaScriptFazenda(QStringLiteral("ALTER TABLE ESTACAO ADD COLUNATESTE INTEGER;"));
    v.AdicionaScriptFazenda(QStringLiteral("CREATE TABLE TABELATESTE (X INTEGER);"));
    // Comes last, so the new column and the new table are already pending when the key fails, and
    // both have to be undone with it.
    v.AdicionaScriptFazenda(QStringLiteral("ALTER TABLE ESTACAO ADD CONSTRAINT UQ_ESTACAO_TESTE UNIQUE (ORDEM);"));
}

void VersaoComGuarda(TVersao& v)
{
    g_construidas << 17;
    // The check queries the database while the version is being built, so an error here comes
    // before any script has run.
    if (!v.CampoExiste(QStringLiteral("X"), QStringLiteral("ESTACAO")))
        v.AdicionaScriptFazenda(QStringLiteral("ALTER TABLE ESTACAO ADD X INTEGER;"));
}

// The real versions up to 16 followed by `extras` as 17, 18, ...
QList<TConstrutorVersao> Tabela(std::initializer_list<TConstrutorVersao> extras)
{
    // Index 0 is version 1, so the first 16 entries are versions 1 to 16 and the first extra lands
    // on index 16, version 17. Real versions beyond 16 are cut off and cannot mix with the made-up
    // ones.
    QList<TConstrutorVersao> tabela = TabelaVersoes().mid(0, 16);
    tabela.append(extras);
    return tabela;
}

void DefineVersao(Conexao& banco, int versao)
{
    // Changes the existing row only. With VERSAO empty it would do nothing.
    banco.Executa(QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = :V"), {{QStringLiteral("V"), versao}});
}

} // namespace

class tst_AtualizacaoBanco : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it the global list
    // would carry entries over from the previous test.
    void init() { g_construidas.clear(); }

    void tiposChegamAVersao16_data()
    {
        QTest::addColumn<TEnumIdentificadorBanco>("tipo");
        QTest::newRow("fazenda") << eibBancoFazenda;
        QTest::newRow("vazio") << eibBancoVazio;
        QTest::newRow("geral") << eibBancoGeral;
    }
    void tiposChegamAVersao16()
    {
        QFETCH(TEnumIdentificadorBanco, tipo);
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, tipo, 0);
        QCOMPARE(LeVersaoBanco(*banco), 0);
        QVERIFY(AtualizaBanco(*banco, tipo));
        // The target is the size of the real table, so the test keeps holding when versions are
        // added.
        QCOMPARE(LeVersaoBanco(*banco), int(TabelaVersoes().size()));
        QVERIFY(!banco->EmTransacao());
        // The version row is updated in place: after many versions there is still a single row.
        QCOMPARE(ConsultaValor(*banco, QStringLiteral("VERSAO"), QStringLiteral("COUNT(*)")).toInt(), 1);
    }

    void bancoNaVersaoAtualNadaExecuta()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 16);
        const auto tabela = Tabela({VersaoContada<17>, VersaoContada<18>});
        ExecutaAtualizacoes(LeVersaoBanco(*banco), *banco, eibBancoFazenda, tabela);
        // Starting at 16, both extras are built in ascending order, and the database ends at 18.
        QCOMPARE(g_construidas, (QList<int>{17, 18}));
        QCOMPARE(LeVersaoBanco(*banco), 18);

        g_construidas.clear();
        ExecutaAtualizacoes(LeVersaoBanco(*banco), *banco, eibBancoFazenda, tabela);
        QVERIFY(g_construidas.isEmpty());
        QCOMPARE(LeVersaoBanco(*banco), 18);
        // Stations 117 and 118, one from each version. The second run added nothing.
        QCOMPARE(ConsultaValor(*banco, QStringLiteral("ESTACAO"), QStringLiteral("COUNT(*)"),
                               QStringLiteral("CDESTACAO > 100")).toInt(), 2);

        // At or beyond the current version nothing is even built.
        DefineVersao(*banco, VersaoAtualBanco + 3);
        ExecutaAtualizacoes(LeVersaoBanco(*banco), *banco, eibBancoFazenda, tabela);
        QVERIFY(g_construidas.isEmpty());
    }

    void paraNaPrimeiraVersaoAusente()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 16);
        // The null entry is version 18. Version 19 has a constructor, but the engine stops at the
        // gap and does not skip over it, so the database stays at 17.
        QList<TConstrutorVersao> tabela = Tabela({VersaoContada<17>, nullptr, VersaoContada<19>});
        ExecutaAtualizacoes(16, *banco, eibBancoFazenda, tabela);
        QCOMPARE(g_construidas, (QList<int>{17}));
        QCOMPARE(LeVersaoBanco(*banco), 17);
    }

    void listaVaziaRegistraVersao()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoGeral, 16);
        // For a general database both versions end up with nothing to run: 17 adds scripts for the
        // other two kinds only, and 18 adds none. The number must advance to 18 all the same, or
        // they would be tried at every start.
        ExecutaAtualizacoes(16, *banco, eibBancoGeral, Tabela({VersaoContada<17>, VersaoVazia}));
        QCOMPARE(LeVersaoBanco(*banco), 18);
        QVERIFY(!ExisteTabela(*banco, QStringLiteral("ESTACAO")));
    }

    // A database read as 17 goes on with version 18, procedure TEMP2 or not.
    void versao17SegueComVersao18()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 16);
        DefineVersao(*banco, 17);
        QVERIFY(!ExisteProcedure(*banco, QStringLiteral("TEMP2")));
        ExecutaAtualizacoes(LeVersaoBanco(*banco), *banco, eibBancoFazenda,
                            Tabela({VersaoContada<17>, VersaoContada<18>}));
        // Only 18 is built: the recorded number alone decides where to go on, and 17 is not
        // repeated.
        QCOMPARE(g_construidas, (QList<int>{18}));
        QCOMPARE(LeVersaoBanco(*banco), 18);
    }

    void versaoSemLinhaGanhaUma()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoVazio, 0);
        banco->Executa(QStringLiteral("DELETE FROM VERSAO"));
        // An empty VERSAO table reads as 0, the same as a database that was never upgraded.
        QCOMPARE(LeVersaoBanco(*banco), 0);
        AtualizaBanco(*banco, eibBancoVazio);
        QCOMPARE(LeVersaoBanco(*banco), int(TabelaVersoes().size()));
        // The upgrade has to insert the missing row. A bare UPDATE would match nothing, and the
        // version would read as 0 again at the next opening.
        QCOMPARE(ConsultaValor(*banco, QStringLiteral("VERSAO"), QStringLiteral("COUNT(*)")).toInt(), 1);
        // The next opening finds the version and runs nothing again.
        AtualizaBanco(*banco, eibBancoVazio);
        QCOMPARE(LeVersaoBanco(*banco), int(TabelaVersoes().size()));
    }

    void versaoQueFalhaDeixaAAnterior()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 16);
        banco->Executa(QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (91, 'A', 50)"));
        // The second station with ORDEM 50 is what makes the unique key impossible to create.
        banco->Executa(QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (92, 'B', 50)"));
        const auto tabela = Tabela({VersaoComChaveUnica});

        // The second attempt shows that the first left nothing behind: a leftover column or table
        // would make it fail with another error.
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            try {
                ExecutaAtualizacoes(LeVersaoBanco(*banco), *banco, eibBancoFazenda, tabela);
                QFAIL("the version did not fail");
            } catch (const ErroBanco& erro) {
                // The message may name the key or only speak of a duplicate, so either is
                // accepted.
                QVERIFY2(erro.TextoBanco().contains(QStringLiteral("UQ_ESTACAO_TESTE"))
                             || erro.TextoBanco().contains(QStringLiteral("duplicate")),
                         qPrintable(erro.TextoBanco()));
            }
            QVERIFY(banco->Conectado());
            // The connection must be usable again at once: still connected, with the failed
            // transaction closed.
            QVERIFY(!banco->EmTransacao());
            QCOMPARE(LeVersaoBanco(*banco), 16);
            QVERIFY(!ExisteCampo(QStringLiteral("COLUNATESTE"), QStringLiteral("ESTACAO"), *banco));
            QVERIFY(!ExisteTabela(*banco, QStringLiteral("TABELATESTE")));
            // The version is built anew at each attempt, so the list holds one entry after the
            // first and two after the second.
            QCOMPARE(g_construidas.size(), tentativa);
        }

        // With the duplicate gone, the same version goes through from 16 and its column appears.
        banco->Executa(QStringLiteral("UPDATE ESTACAO SET ORDEM = 51 WHERE CDESTACAO = 92"));
        ExecutaAtualizacoes(LeVersaoBanco(*banco), *banco, eibBancoFazenda, tabela);
        QCOMPARE(LeVersaoBanco(*banco), 17);
        QVERIFY(ExisteCampo(QStringLiteral("COLUNATESTE"), QStringLiteral("ESTACAO"), *banco));
    }

    void guardaComErroNadaAplica()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 16);
        // The clone is never opened here, so the guard's query throws. The original connection
        // stays open to check that nothing changed.
        auto fechada = banco->Clona();
        QVERIFY_THROWS_EXCEPTION(ErroBanco,
                                 ExecutaAtualizacoes(16, *fechada, eibBancoFazenda, Tabela({VersaoComGuarda})));
        QCOMPARE(LeVersaoBanco(*banco), 16);
        QVERIFY(!ExisteCampo(QStringLiteral("X"), QStringLiteral("ESTACAO"), *banco));
    }

    // The caller says what a database is; its file name does not matter.
    void tipoVemDoChamador()
    {
        PastaDadosTemporaria pasta;
        // The file name suggests a general database, while the kind passed is a farm. The checks
        // below look for a column and a station of the farm schema.
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 0, QStringLiteral("BOVITRAK_GERAL.FDB"));
        AtualizaBanco(*banco, eibBancoFazenda);
        QCOMPARE(LeVersaoBanco(*banco), int(TabelaVersoes().size()));
        QVERIFY(ExisteCampo(QStringLiteral("CDTIPOANIMALATUAL"), QStringLiteral("ANIMAL"), *banco));
        QCOMPARE(ConsultaValor(*banco, QStringLiteral("ESTACAO"), QStringLiteral("NOME"),
                               QStringLiteral("CDESTACAO = 4")).toString(), QStringLiteral("2016/2017"));
    }

    void bibliotecaDeTourosNaoEAtualizada()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoTouros, 0);
        // For the bull library the call returns true without running any version: no VERSAO table
        // is created, and its own table is still there.
        QVERIFY(AtualizaBanco(*banco, eibBancoTouros));
        QVERIFY(!ExisteTabela(*banco, QStringLiteral("VERSAO")));
        QVERIFY(ExisteTabela(*banco, QStringLiteral("BASETOUROS")));
    }
};

// The tests need no window system, so this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(tst_AtualizacaoBanco)
#include "tst_AtualizacaoBanco.moc"
