/*
 * Runs the SQL generators against a real temporary database and checks both the commands they
 * return and the rows they leave behind. The generators execute what they generate, so a test
 * edits a TQueryDataSet, calls them and reads the tables back through Linhas. The schema is
 * created once, and the rows are reset before each test, so tests do not depend on one another.
 * Where several generators run together, the order is deletes, inserts, updates, inside one
 * transaction that belongs to the caller: it is the caller who confirms it or lets it roll back.
 */
#include "core/dataset/sql/GeraSQL.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "support/LinhasBanco.h"
#include "support/PastaDadosTemporaria.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class tst_GeraSQL : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta because members are destroyed in reverse order: the connection goes
    // before the folder that holds its file.
    std::unique_ptr<Conexao> m_banco;

    // Gives one string per row, with the columns joined by "|" and a null shown as "null", as in
    // "9|Caio|null".
    QStringList Linhas(const QString& sql) { return LinhasDaConsulta(*m_banco, sql); }

    // Keeps only the SQL text; the parameters are checked apart, on the command itself.
    static QStringList Textos(const QList<ComandoGerado>& comandos)
    {
        QStringList textos;
        for (const auto& c : comandos)
            textos << c.texto;
        return textos;
    }

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_banco = m_pasta->CriaBanco(QStringLiteral("GERASQL.FDB"));
        // The order matters: COMPOSICAORACIALPERCENTUAL refers to RACA and COMPOSICAORACIAL, so
        // both must exist first. T has a column for each type to be mapped, and SEMCHAVE has no
        // primary key on purpose.
        for (const char* ddl : {
                 "CREATE DOMAIN \"BOOLEAN\" AS SMALLINT DEFAULT 0 NOT NULL",
                 "CREATE TABLE T (CD INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), PRECO NUMERIC(15,2), "
                 "DATA DATE, MOMENTO TIMESTAMP, HORA TIME, ATIVO \"BOOLEAN\", GRANDE BIGINT)",
                 "CREATE TABLE RACA (CDRACA INTEGER NOT NULL CONSTRAINT PK_RACA PRIMARY KEY, NOME VARCHAR(40) NOT NULL)",
                 "CREATE TABLE COMPOSICAORACIAL (CDCOMPOSICAORACIAL INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))",
                 "CREATE TABLE COMPOSICAORACIALPERCENTUAL (CDCOMPOSICAORACIAL INTEGER NOT NULL, CDRACA INTEGER NOT NULL, "
                 "PERCENTUAL NUMERIC(15,2), CONSTRAINT PK_CRP PRIMARY KEY (CDCOMPOSICAORACIAL, CDRACA), "
                 "CONSTRAINT FK_CRP_COMPOSICAO FOREIGN KEY (CDCOMPOSICAORACIAL) REFERENCES COMPOSICAORACIAL, "
                 "CONSTRAINT FK_CRP_RACA FOREIGN KEY (CDRACA) REFERENCES RACA)",
                 "CREATE TABLE SEMCHAVE (A INTEGER, B VARCHAR(10))"})
            m_banco->ExecutaDireto(QString::fromUtf8(ddl));
    }

    void init()
    {
        // Rows that refer to others are deleted first and inserted last, or the foreign keys would
        // refuse the statement. T ends with row 7, which has a price and no date, and row 8, which
        // has a date and no price.
        for (const char* sql : {"DELETE FROM COMPOSICAORACIALPERCENTUAL", "DELETE FROM COMPOSICAORACIAL", "DELETE FROM RACA",
                                "DELETE FROM T", "DELETE FROM SEMCHAVE",
                                "INSERT INTO T (CD, NOME, PRECO) VALUES (7, 'Ana', 10)",
                                "INSERT INTO T (CD, NOME, DATA) VALUES (8, 'Bia', '2024-01-01')",
                                "INSERT INTO RACA VALUES (1, 'Nelore')", "INSERT INTO RACA VALUES (2, 'Angus')",
                                "INSERT INTO RACA VALUES (3, 'Gir')", "INSERT INTO COMPOSICAORACIAL VALUES (1, '1/2 Nelore')",
                                "INSERT INTO COMPOSICAORACIALPERCENTUAL VALUES (1, 1, 50)",
                                "INSERT INTO COMPOSICAORACIALPERCENTUAL VALUES (1, 2, 50)",
                                "INSERT INTO SEMCHAVE VALUES (1, 'um')"})
            m_banco->ExecutaDireto(QString::fromUtf8(sql));
    }

    void descricaoDaTabela()
    {
        const auto dados = CarregaDadosTabela(*m_banco, QStringLiteral("COMPOSICAORACIALPERCENTUAL"));
        QCOMPARE(dados->Generator, QStringLiteral("gen_composicaoracialpercentual"));
        QCOMPARE(dados->Campos().size(), size_t(3));
        QCOMPARE(dados->Campo(0).Nome, QStringLiteral("CDCOMPOSICAORACIAL"));
        QCOMPARE(dados->Campo(2).Nome, QStringLiteral("PERCENTUAL"));
        QCOMPARE(dados->Chaves().size(), size_t(2));
        // Addresses are compared, not values: a key is the same object as the field, so a change
        // to one is seen through the other.
        QCOMPARE(&dados->Chave(0), &dados->Campo(0));
        QCOMPARE(dados->Chave(1).Nome, QStringLiteral("CDRACA"));
        QVERIFY(dados->Campo(1).Requerido);
        QVERIFY(!dados->Campo(2).Requerido);
        QVERIFY(!dados->Campo(2).Chave);
        QCOMPARE(dados->Campo(0).TipoCampo, TEnumTipoCampoSincronizacao::TipoInteiro);
        QCOMPARE(dados->Campo(2).TipoCampo, TEnumTipoCampoSincronizacao::TipoFlutuante);
        // Dependencies are listed on the table referred to, not on the one that refers. This table
        // has two foreign keys of its own and still has no dependencies, while RACA below lists it
        // as one.
        QVERIFY(dados->Dependencias().empty());

        const auto raca = CarregaDadosTabela(*m_banco, QStringLiteral("RACA"));
        QCOMPARE(raca->Dependencias().size(), size_t(1));
        QCOMPARE(raca->Dependencia(0).NomeTabela, QStringLiteral("COMPOSICAORACIALPERCENTUAL"));
        QCOMPARE(raca->Dependencia(0).Nome, QStringLiteral("CDRACA"));
        QCOMPARE(raca->Dependencia(0).NomeConstraint, QStringLiteral("FK_CRP_RACA"));

        const auto t = CarregaDadosTabela(*m_banco, QStringLiteral("T"));
        QList<TEnumTipoCampoSincronizacao> tipos;
        for (const auto& c : t->Campos())
            tipos << c->TipoCampo;
        using E = TEnumTipoCampoSincronizacao;
        // The less obvious mappings: DATE and TIMESTAMP are both TipoData, the BOOLEAN domain is
        // an integer because it is a SMALLINT underneath, and BIGINT is handled as TipoString.
        QCOMPARE(tipos, (QList<E>{E::TipoInteiro, E::TipoString, E::TipoFlutuante, E::TipoData, E::TipoData,
                                  E::TipoHora, E::TipoInteiro, E::TipoString}));

        // A name that is merely unknown gives an empty description, but text that is not a plain
        // table name is refused with an exception.
        QVERIFY(CarregaDadosTabela(*m_banco, QStringLiteral("NAO_EXISTE"))->Campos().empty());
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, CarregaDadosTabela(*m_banco, QStringLiteral("T WHERE 1=1")));
    }

    void ehChavePrimaria_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("chave");
        QTest::newRow("chave") << "T" << "CD" << true;
        // Column names match whatever their case.
        QTest::newRow("caixa") << "T" << "cd" << true;
        QTest::newRow("não chave") << "T" << "NOME" << false;
        // Any column of a composite key counts, not just the first.
        QTest::newRow("segunda da composta") << "COMPOSICAORACIALPERCENTUAL" << "CDRACA" << true;
        QTest::newRow("sem chave") << "SEMCHAVE" << "A" << false;
        QTest::newRow("tabela inexistente") << "NAO_EXISTE" << "A" << false;
    }
    void ehChavePrimaria()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(bool, chave);
        QCOMPARE(EhChavePrimaria(*m_banco, tabela, coluna), chave);
    }

    void textosDasInstrucoes()
    {
        // The last argument opens the data set at once, so it can be edited without a call to
        // Abre.
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT CD, NOME, PRECO FROM T ORDER BY CD"), true);
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ana D'Ávila"));
        // The text form takes a decimal comma: "12,5" reaches the parameter below as 12.5.
        ds.CampoPorNome(QStringLiteral("PRECO")).DefineTexto(QStringLiteral("12,5"));
        ds.Posta();
        ds.Proximo();
        ds.Exclui();
        // This row is never posted, yet it comes out in the INSERT and counts among the three
        // changes checked at the end.
        ds.Adiciona();
        ds.CampoPorNome(QStringLiteral("CD")).DefineValor(9);
        ds.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Caio"));

        TransacaoGuard guarda(*m_banco);
        const auto exclusoes = GeraSQLDelete(*m_banco, {&ds});
        const auto inclusoes = GeraSQLInsert(*m_banco, {&ds});
        const auto alteracoes = GeraSQLUpdate(*m_banco, {&ds});
        guarda.Confirma();

        QCOMPARE(Textos(exclusoes), QStringList{R"(DELETE FROM T WHERE "CD" = :P1)"});
        // The key value comes from the deleted row, although that row is no longer in the data
        // set.
        QCOMPARE(exclusoes[0].parametros.value("P1"), QVariant(8));
        // the column not in the data set is left out
        QCOMPARE(Textos(inclusoes), QStringList{R"(INSERT INTO T ("CD", "NOME", "PRECO") VALUES (:P1, :P2, :P3))"});
        // PRECO was not filled in on the new row; its column stays in the INSERT and is bound as
        // null.
        QVERIFY(inclusoes[0].parametros.value("P3").isNull());
        // SET lists the columns of the data set whether they changed or not, CD included. The key
        // is therefore bound twice: P1 is its new value and P4 the old one that finds the row,
        // both 7 here.
        QCOMPARE(Textos(alteracoes), QStringList{R"(UPDATE T SET "CD" = :P1, "NOME" = :P2, "PRECO" = :P3 WHERE "CD" = :P4)"});
        QCOMPARE(alteracoes[0].parametros,
                 (QVariantMap{{"P1", 7}, {"P2", QStringLiteral("Ana D'Ávila")}, {"P3", 12.5}, {"P4", 7}}));
        QCOMPARE(Linhas(QStringLiteral("SELECT CD, NOME, PRECO FROM T ORDER BY CD")),
                 (QStringList{"7|Ana D'Ávila|12.5", "9|Caio|null"}));
        // the change logs are the caller's to clear
        QCOMPARE(ds.QuantidadeAlteracoes(), 3);
    }

    void valoresPorTipo()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT * FROM T ORDER BY CD"), true);
        ds.Edita();
        // MOMENTO is a TipoData field, so only the day is written: 14:05 goes in and the row reads
        // back as midnight.
        ds.CampoPorNome(QStringLiteral("MOMENTO")).DefineValor(QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
        ds.CampoPorNome(QStringLiteral("HORA")).DefineTexto(QStringLiteral("07:30"));
        // Too large for 32 bits, whose signed limit is 2147483647, so a value cut to int on the
        // way would show.
        ds.CampoPorNome(QStringLiteral("GRANDE")).DefineValor(9000000000LL);
        ds.CampoPorNome(QStringLiteral("PRECO")).DefineValor(0.1);
        ds.Posta();
        ds.Proximo();
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("DATA")).Limpa();  // a null date is NULL, not a quoted date
        ds.Posta();
        GeraSQLUpdate(*m_banco, {&ds});
        QCOMPARE(Linhas(QStringLiteral("SELECT CD, PRECO, DATA, MOMENTO, HORA, GRANDE FROM T ORDER BY CD")),
                 (QStringList{"7|0.1|null|2024-03-09T00:00:00.000|07:30:00.000|9000000000", "8|null|null|null|null|null"}));
    }

    void chaveCompostaEChaveAlterada()
    {
        TQueryDataSet mestre(m_banco.get(), QStringLiteral("SELECT * FROM COMPOSICAORACIAL"), true);
        TQueryDataSet detalhe(m_banco.get(),
                              QStringLiteral("SELECT * FROM COMPOSICAORACIALPERCENTUAL WHERE CDCOMPOSICAORACIAL = :CD "
                                             "ORDER BY CDRACA"));
        // The query needs its parameter before it runs, so this data set is not opened by its
        // constructor.
        detalhe.DefineParametro(QStringLiteral("CD"), 1);
        detalhe.Abre();
        // the detail's second breed is removed, its first changes breed and share
        detalhe.Localiza(QStringLiteral("CDRACA"), 2);
        detalhe.Exclui();
        detalhe.Localiza(QStringLiteral("CDRACA"), 1);
        detalhe.Edita();
        // Changes part of the primary key, from (1, 1) to (1, 3), so the old and new key values
        // differ in the UPDATE.
        detalhe.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(3);
        detalhe.CampoPorNome(QStringLiteral("PERCENTUAL")).DefineValor(100.0);
        detalhe.Posta();
        mestre.Adiciona();
        mestre.CampoPorNome(QStringLiteral("CDCOMPOSICAORACIAL")).DefineValor(2);
        mestre.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Angus"));
        mestre.Posta();
        detalhe.Adiciona();
        detalhe.CampoPorNome(QStringLiteral("CDCOMPOSICAORACIAL")).DefineValor(2);
        detalhe.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(2);
        detalhe.CampoPorNome(QStringLiteral("PERCENTUAL")).DefineValor(100.0);
        detalhe.Posta();

        TransacaoGuard guarda(*m_banco);
        // Details are deleted before masters and masters inserted before details: the new detail
        // refers to composition 2, which must already be there. The lists are given in that order
        // by the caller.
        QStringList textos = Textos(GeraSQLDelete(*m_banco, {&detalhe, &mestre}));
        textos += Textos(GeraSQLInsert(*m_banco, {&mestre, &detalhe}));
        textos += Textos(GeraSQLUpdate(*m_banco, {&mestre, &detalhe}));
        guarda.Confirma();
        QCOMPARE(textos.first(),
                 QStringLiteral(R"(DELETE FROM COMPOSICAORACIALPERCENTUAL WHERE "CDCOMPOSICAORACIAL" = :P1 AND "CDRACA" = :P2)"));
        // P1 to P3 are the new values, P4 and P5 the old key (1, 1). Searching by the new key (1,
        // 3) would touch no row.
        QCOMPARE(textos.last(), QStringLiteral(R"(UPDATE COMPOSICAORACIALPERCENTUAL SET "CDCOMPOSICAORACIAL" = :P1, "CDRACA" = :P2, )"
                                               R"("PERCENTUAL" = :P3 WHERE "CDCOMPOSICAORACIAL" = :P4 AND "CDRACA" = :P5)"));
        // One delete, two inserts (master and detail) and one update; a data set with no change of
        // a given kind adds no command.
        QCOMPARE(textos.size(), 4);
        QCOMPARE(Linhas(QStringLiteral("SELECT * FROM COMPOSICAORACIALPERCENTUAL ORDER BY 1, 2")),
                 (QStringList{"1|3|100", "2|2|100"}));
    }

    void conjuntosSemNadaParaEscrever()
    {
        TQueryDataSet fechado(m_banco.get(), QStringLiteral("SELECT * FROM T"));
        TQueryDataSet semAlteracao(m_banco.get(), QStringLiteral("SELECT * FROM T"), true);
        // A closed data set, an unchanged one and a null pointer in the list are all passed over
        // without an error.
        QVERIFY(GeraSQLDelete(*m_banco, {&fechado, &semAlteracao, nullptr}).isEmpty());
        QVERIFY(GeraSQLInsert(*m_banco, {&fechado, &semAlteracao}).isEmpty());
        QVERIFY(GeraSQLUpdate(*m_banco, {&fechado, &semAlteracao}).isEmpty());
        // The closed data set was skipped, not opened to look for changes.
        QVERIFY(!fechado.Ativo());
    }

    void filtroEPosicaoFicamComoEstavam()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT CD, NOME FROM T ORDER BY CD"), true);
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ana Maria"));
        ds.Posta();
        ds.Localiza(QStringLiteral("CD"), 8);
        ds.Exclui();
        // No row of T has a key above 100, so the filter hides both the edited row and whatever
        // else is left.
        ds.DefineFiltro(QStringLiteral("CD > 100"));
        bool predicado = false;
        ds.DefineAoFiltrarRegistro([&predicado](ConjuntoDados&) { predicado = true; return true; });
        ds.DefineFiltrado(true);
        // Turning the filter on may already have called the predicate; the flag is cleared so that
        // it reports only calls made while the SQL is generated.
        predicado = false;
        QVERIFY(ds.Vazio());

        QCOMPARE(GeraSQLDelete(*m_banco, {&ds}).size(), 1);
        QCOMPARE(GeraSQLUpdate(*m_banco, {&ds}).size(), 1);  // rows the filter hides are written too
        QCOMPARE(ds.Filtro(), QStringLiteral("CD > 100"));
        QVERIFY(ds.Filtrado());
        QVERIFY(ds.AoFiltrarRegistro());
        // The change log was read without running the caller's predicate, which could have side
        // effects of its own.
        QVERIFY(!predicado);
        QVERIFY(ds.Vazio());
        QCOMPARE(Linhas(QStringLiteral("SELECT CD, NOME FROM T")), QStringList{"7|Ana Maria"});
    }

    void tabelaSemChaveRecusada()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT * FROM SEMCHAVE"), true);
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("B")).DefineValor(QStringLiteral("dois"));
        ds.Posta();
        // With no primary key there is nothing to find the old row by, so UPDATE and DELETE are
        // refused. An INSERT needs no key and goes through below.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, GeraSQLUpdate(*m_banco, {&ds}));
        ds.Exclui();
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, GeraSQLDelete(*m_banco, {&ds}));
        ds.Adiciona();
        ds.CampoPorNome(QStringLiteral("A")).DefineValor(2);
        ds.Posta();
        QCOMPARE(GeraSQLInsert(*m_banco, {&ds}).size(), 1);
        // Row 1 still reads "um": neither the refused edit nor the refused deletion reached the
        // table, and the data set could still be used afterwards.
        QCOMPARE(Linhas(QStringLiteral("SELECT * FROM SEMCHAVE ORDER BY A")), (QStringList{"1|um", "2|null"}));
    }

    // A row that another user deleted (or changed the key of) after it was read: the
    // UPDATE or DELETE found by its old key touches no row and is refused, and what the
    // caller's transaction wrote before it is undone with it.
    void linhaDeOutroUsuarioRecusada_data()
    {
        QTest::addColumn<QString>("outroUsuario");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("excluída, alteração") << "DELETE FROM T WHERE CD = 7" << false;
        QTest::newRow("excluída, exclusão") << "DELETE FROM T WHERE CD = 7" << true;
        // The row still exists, but under key 70, so a search for the old key 7 finds nothing,
        // just as if it had been deleted.
        QTest::newRow("chave mudada, alteração") << "UPDATE T SET CD = 70 WHERE CD = 7" << false;
    }

    void linhaDeOutroUsuarioRecusada()
    {
        QFETCH(QString, outroUsuario);
        QFETCH(bool, exclui);
        // Descending order puts row 8 first. In the update cases its good change is written before
        // row 7 fails, which gives the rollback something to undo.
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT CD, NOME FROM T ORDER BY CD DESC"), true);
        ds.Edita(); // row 8
        ds.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Bia 2"));
        ds.Posta();
        ds.Proximo(); // row 7
        if (exclui) {
            ds.Exclui();
        } else {
            ds.Edita();
            ds.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ana 2"));
            ds.Posta();
        }
        {
            // A second connection plays the other user. Its change is confirmed before the main
            // transaction starts, so the failure comes from the missing row and not from a change
            // still open elsewhere.
            auto outro = m_banco->Clona();
            outro->Abre();
            TransacaoGuard dele(*outro);
            outro->Executa(outroUsuario);
            dele.Confirma();
        }
        {
            // Confirma is never called, so leaving this block rolls the transaction back. The
            // block has to end before the check of row 8, which would otherwise read data not yet
            // undone.
            TransacaoGuard guarda(*m_banco);
            try {
                if (exclui)
                    GeraSQLDelete(*m_banco, {&ds});
                else
                    GeraSQLUpdate(*m_banco, {&ds});
                QFAIL("the change was taken as written");
            } catch (const ErroBanco& erro) {
                // The message is checked as well as the type, because ErroBanco is also what other
                // database failures raise, such as a repeated key.
                QVERIFY(QString::fromUtf8(erro.what()).contains(QLatin1String("changed by another user")));
            }
        }
        // "Bia" and not "Bia 2": the change to row 8 did not stay.
        QCOMPARE(Linhas(QStringLiteral("SELECT NOME FROM T WHERE CD = 8")), QStringList{"Bia"});
    }

    void falhaPassaAoChamadorQueDesfaz()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT CD, NOME FROM T"), true);
        // Key 20 is free and key 7 is already in T. The data set accepts both on Posta; the
        // repeated key is refused only when the INSERT reaches the database.
        for (int cd : {20, 7}) {
            ds.Adiciona();
            ds.CampoPorNome(QStringLiteral("CD")).DefineValor(cd);
            ds.Posta();
        }
        {
            TransacaoGuard guarda(*m_banco);
            QVERIFY_THROWS_EXCEPTION(ErroBanco, GeraSQLInsert(*m_banco, {&ds}));
        }
        // Row 20 is gone too: the exception left the block without Confirma, so the guard undid
        // the insert that had succeeded.
        QCOMPARE(Linhas(QStringLiteral("SELECT CD FROM T ORDER BY CD")), (QStringList{"7", "8"}));
    }
};

// Starts a QCoreApplication, so the tests run without a display. The .moc include is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_GeraSQL)
#include "tst_GeraSQL.moc"
