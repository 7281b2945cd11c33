/*
 * Applies the change log of a TQueryDataSet to a real Firebird database and checks what ends up in
 * the tables. One database is created for the whole run, and the tables are emptied and refilled
 * before each test. Data sets work on m_banco, while m_outroUsuario makes the rival changes and
 * reads the results, so what it sees is committed data. The usual path is to open the products,
 * edit, post into the change log, apply, and compare both the tables and what remains in the log.
 * The rule behind most failure cases is all or nothing: a failed apply leaves the tables as they
 * were and the log intact, ready to be applied again.
 */
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/sql/Resolvedor.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "support/LinhasBanco.h"
#include "support/PastaDadosTemporaria.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Compared with the whole message. A row that was deleted and a row whose values changed both give
// this same text.
const QString NaoEncontrado = QStringLiteral("Record not found or changed by another user");

} // namespace

class tst_Resolvedor : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Members are destroyed in reverse order, so both connections go before m_pasta, which created
    // the database.
    std::unique_ptr<Conexao> m_banco;
    std::unique_ptr<Conexao> m_outroUsuario;

    // The rows of a table as "column=value" texts, in key order, read on another connection.
    QStringList Linhas(const QString& sql) { return LinhasDaConsulta(*m_outroUsuario, sql); }

    // Gives texts such as "2|Sal|3|null|0": fields joined by a bar, with "null" for an empty
    // column. Since it reads on the second connection, work that m_banco has not committed does
    // not show here.
    QStringList Produtos() { return Linhas(QStringLiteral("SELECT CDPRODUTO, NOME, PRECO, DATA, ATIVO FROM PRODUTO ORDER BY 1")); }

    // The last argument opens the query at once, so callers get the cursor on the first product.
    // Tests that need a closed data set, or extra fields before opening, construct their own.
    std::unique_ptr<TQueryDataSet> AbreProdutos()
    {
        return std::make_unique<TQueryDataSet>(
            m_banco.get(), QStringLiteral("SELECT * FROM PRODUTO ORDER BY CDPRODUTO"), true);
    }

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_banco = m_pasta->CriaBanco(QStringLiteral("RESOLVEDOR.FDB"));
        // The domain is NOT NULL with a default of 0. An insert that leaves the column out gets 0,
        // while one that writes an explicit null is refused; insereAlteraExclui depends on that
        // difference.
        m_banco->ExecutaDireto(QStringLiteral("CREATE DOMAIN \"BOOLEAN\" AS SMALLINT DEFAULT 0 NOT NULL"));
        // NOMEGRANDE is computed by the engine and cannot be assigned, so SELECT * brings in a
        // field that an update must leave out.
        m_banco->ExecutaDireto(QStringLiteral(
            "CREATE TABLE PRODUTO (CDPRODUTO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL, "
            "PRECO NUMERIC(15,2), DATA DATE, ATIVO \"BOOLEAN\", OBS BLOB SUB_TYPE TEXT, "
            "NOMEGRANDE COMPUTED BY (UPPER(NOME)))"));
        m_banco->ExecutaDireto(QStringLiteral(
            "CREATE TABLE PERCENTUAL (CDCOMPOSICAO INTEGER NOT NULL, CDRACA INTEGER NOT NULL, PERCENTUAL NUMERIC(15,2), "
            "CONSTRAINT PK_PERCENTUAL PRIMARY KEY (CDCOMPOSICAO, CDRACA))"));
        m_banco->ExecutaDireto(QStringLiteral("CREATE TABLE SEMCHAVE (A INTEGER, B VARCHAR(10))"));
        // Cloned once the tables exist. It is a separate connection with its own transactions,
        // which is what lets it play another user.
        m_outroUsuario = m_banco->Clona();
        m_outroUsuario->Abre();
    }

    void init()
    {
        // Deletes come first, so whatever the previous test left behind cannot collide with the
        // keys inserted here. Product 2 keeps DATA and OBS null, for the tests that match rows by
        // all columns.
        for (const char* sql : {"DELETE FROM PRODUTO", "DELETE FROM PERCENTUAL", "DELETE FROM SEMCHAVE",
                                "INSERT INTO PRODUTO (CDPRODUTO, NOME, PRECO, DATA) VALUES (1, 'Ração', 10.5, '2024-01-10')",
                                "INSERT INTO PRODUTO (CDPRODUTO, NOME, PRECO) VALUES (2, 'Sal', 3)",
                                "INSERT INTO PRODUTO (CDPRODUTO, NOME, PRECO, ATIVO) VALUES (3, 'Sêmen', 80, 1)",
                                "INSERT INTO PERCENTUAL VALUES (1, 1, 50)", "INSERT INTO PERCENTUAL VALUES (1, 2, 25)",
                                "INSERT INTO PERCENTUAL VALUES (1, 3, 25)", "INSERT INTO PERCENTUAL VALUES (2, 1, 100)",
                                "INSERT INTO SEMCHAVE VALUES (1, 'um')"})
            m_banco->ExecutaDireto(QString::fromUtf8(sql));
        // A failed check returns from a test at once, so a notice handler bound to that test's
        // local list could still be set; it is dropped before the next one starts.
        AvisosConjuntoDados::DefineAviso({});
    }

    // Puts an update, a delete and an insert into one apply, then changes the inserted row again
    // to prove that the data set took the applied values as its new base.
    void insereAlteraExclui()
    {
        auto ds = AbreProdutos();
        ds->Localiza(QStringLiteral("CDPRODUTO"), 2);
        ds->Edita();
        // The apostrophe must arrive as data; placed unescaped in the SQL text it would end the
        // literal.
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ana D'Ávila"));
        // DefineTexto parses what a user would type: a decimal comma here and day/month/year
        // below. 29/02 is accepted because 2024 is a leap year.
        ds->CampoPorNome(QStringLiteral("PRECO")).DefineTexto(QStringLiteral("12,5"));
        ds->CampoPorNome(QStringLiteral("DATA")).DefineTexto(QStringLiteral("29/02/2024"));
        ds->Posta();
        ds->Localiza(QStringLiteral("CDPRODUTO"), 1);
        ds->Exclui();
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(4);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Brinco"));
        ds->CampoPorNome(QStringLiteral("OBS")).DefineValor(QStringLiteral("linha 1\nlinha 2"));
        // left pending: the apply posts it

        ds->AplicaAtualizacoes();
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
        // Nobody had opened a transaction, so the apply used its own and has to have finished it.
        QVERIFY(!m_banco->EmTransacao());
        // the null flag of the new row was left to the column's default
        QCOMPARE(Produtos(), (QStringList{"2|Ana D'Ávila|12.5|2024-02-29|0", "3|Sêmen|80|null|1", "4|Brinco|null|null|0"}));
        QCOMPARE(Linhas(QStringLiteral("SELECT OBS FROM PRODUTO WHERE CDPRODUTO = 4")), QStringList{"linha 1\nlinha 2"});
        // the applied rows are the data set's new old values: a second change applies too
        ds->Localiza(QStringLiteral("CDPRODUTO"), 4);
        // This row was an insert in the first apply. Now it must go out as an update found by key
        // 4; a second insert would break the primary key.
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("PRECO")).DefineValor(1.5);
        ds->Posta();
        ds->AplicaAtualizacoes();
        QCOMPARE(Produtos().last(), QStringLiteral("4|Brinco|1.5|null|0"));
    }

    // The first column chooses how a row is found again: by key alone, or by key and all old
    // values. By key, only a vanished key is a conflict; by all columns, any rival change to a
    // compared column is one.
    void linhaMudadaPorOutroUsuario_data()
    {
        QTest::addColumn<bool>("todasColunas");
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("operacao");
        QTest::newRow("chave: excluída, alteração") << false << "DELETE FROM PRODUTO WHERE CDPRODUTO = 2" << "altera";
        QTest::newRow("chave: excluída, exclusão") << false << "DELETE FROM PRODUTO WHERE CDPRODUTO = 2" << "exclui";
        // Key 2 becomes 20, so a search for key 2 finds nothing, exactly as if the row had been
        // deleted.
        QTest::newRow("chave: chave mudada") << false << "UPDATE PRODUTO SET CDPRODUTO = 20 WHERE CDPRODUTO = 2" << "altera";
        QTest::newRow("colunas: preço mudado, alteração") << true << "UPDATE PRODUTO SET PRECO = 4 WHERE CDPRODUTO = 2" << "altera";
        // DATA was null when the data set read the row. The null has to take part in the match, or
        // the filled date would go unnoticed and the delete would succeed.
        QTest::newRow("colunas: nulo preenchido, exclusão") << true << "UPDATE PRODUTO SET DATA = '2024-05-05' WHERE CDPRODUTO = 2" << "exclui";
    }
    // Queues a harmless change to product 1 and then one to product 2 that meets the rival change.
    // The conflict on the second must also undo the first.
    void linhaMudadaPorOutroUsuario()
    {
        QFETCH(bool, todasColunas);
        QFETCH(QString, mudanca);
        QFETCH(QString, operacao);
        auto ds = AbreProdutos();
        if (todasColunas)
            ds->DefineLocalizacao(TQueryDataSet::LocalizacaoAtualizacao::PorTodasColunas);
        // a change that would apply fine comes first
        ds->Localiza(QStringLiteral("CDPRODUTO"), 1);
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ração nova"));
        ds->Posta();
        ds->Localiza(QStringLiteral("CDPRODUTO"), 2);
        if (operacao == "altera") {
            ds->Edita();
            ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Sal grosso"));
            ds->Posta();
        } else {
            ds->Exclui();
        }
        // Runs after the data set has read its rows and before it applies them, which is the
        // window in which a conflict can arise.
        m_outroUsuario->ExecutaDireto(mudanca);
        // Taken after the rival change, so the comparison below shows both that this change
        // survived and that "Ração nova" was not written.
        const QStringList antes = Produtos();

        try {
            ds->AplicaAtualizacoes();
            QFAIL("the change was applied");
        } catch (const ErroBanco& e) {
            QCOMPARE(e.Mensagem(), NaoEncontrado);
        }
        QCOMPARE(Produtos(), antes);
        QVERIFY(!m_banco->EmTransacao());
        // Both changes stay in the log, even the one whose statement had worked before the undo.
        QCOMPARE(ds->QuantidadeAlteracoes(), 2);
        ds->Localiza(QStringLiteral("CDPRODUTO"), 1);
        QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Modificado);
        // The old value is still the one in the database. Had it moved on to "Ração nova", a later
        // apply by all columns would no longer find the row.
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NOME")).ValorAntigo().toString(), QStringLiteral("Ração"));
    }

    // The counterpart of the conflict cases: with no rival change, matching on all columns must
    // find the row. Nulls have to match nulls, and the decimals 3 and 10.5 must compare equal to
    // the stored NUMERIC(15,2) values.
    void linhaNaoMudadaPassaComTodasAsColunas()
    {
        auto ds = AbreProdutos();
        ds->DefineLocalizacao(TQueryDataSet::LocalizacaoAtualizacao::PorTodasColunas);
        ds->Localiza(QStringLiteral("CDPRODUTO"), 2);  // DATA and OBS null, PRECO a decimal
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Sal grosso"));
        ds->Posta();
        ds->Localiza(QStringLiteral("CDPRODUTO"), 1);
        ds->Exclui();
        ds->AplicaAtualizacoes();
        QCOMPARE(Produtos(), (QStringList{"2|Sal grosso|3|null|0", "3|Sêmen|80|null|1"}));
    }

    void erroNaTerceiraDeCincoNaoDeixaNada()
    {
        auto ds = AbreProdutos();
        // 10 and 11 would go in, 3 hits the existing "Sêmen", and 12 and 13 follow it. That shows
        // both that earlier inserts are undone and that later ones are not left half done.
        const QList<int> chaves{10, 11, 3, 12, 13};  // 3 already exists
        for (int chave : chaves) {
            ds->Adiciona();
            ds->CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(chave);
            ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Novo %1").arg(chave));
            ds->Posta();
        }
        const QStringList antes = Produtos();
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ds->AplicaAtualizacoes());
        QCOMPARE(Produtos(), antes);
        QCOMPARE(ds->QuantidadeAlteracoes(), 5);
        for (const auto& alteracao : ds->Alteracoes())
            QCOMPARE(alteracao.status, StatusAtualizacao::Inserido);
        // The three rows read at the start plus the five new ones: a failed apply removes nothing
        // from the data set.
        QCOMPARE(ds->QuantidadeRegistros(), 8);

        // once mended, the same change log applies
        ds->Localiza(QStringLiteral("NOME"), QStringLiteral("Novo 3"));
        // The row was sought by name because two rows hold key 3 at this point, the original and
        // the new one. Its key becomes 14, and the five inserts then bring the table to 3 + 5 = 8
        // rows.
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(14);
        ds->Posta();
        ds->AplicaAtualizacoes();
        QCOMPARE(Produtos().size(), 8);
    }

    // Three rows share composition 1, and two share CDRACA 1. A condition on half the key would
    // change or delete a neighbour, which the final comparison would reveal.
    void chaveCompostaUsaTodasAsColunas()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT * FROM PERCENTUAL ORDER BY CDCOMPOSICAO, CDRACA"), true);
        ds.Localiza(QStringLiteral("CDCOMPOSICAO;CDRACA"), QVariantList{1, 2});
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("PERCENTUAL")).DefineValor(20.0);
        ds.Posta();
        ds.Localiza(QStringLiteral("CDCOMPOSICAO;CDRACA"), QVariantList{1, 3});
        ds.Edita();
        // The row has to be found by its old key (1, 3) and written with the new one (1, 4);
        // searching by the new value would match nothing.
        ds.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(4);  // the key itself changes
        ds.CampoPorNome(QStringLiteral("PERCENTUAL")).DefineValor(30.0);
        ds.Posta();
        ds.Localiza(QStringLiteral("CDCOMPOSICAO;CDRACA"), QVariantList{2, 1});
        // Row (1, 1) has the same CDRACA and must keep its 50.
        ds.Exclui();
        ds.AplicaAtualizacoes();
        QCOMPARE(Linhas(QStringLiteral("SELECT * FROM PERCENTUAL ORDER BY 1, 2")),
                 (QStringList{"1|1|50", "1|2|20", "1|4|30"}));
    }

    void transacaoDoChamadorFicaComEle()
    {
        // Started before the data set opens, and on the same connection, so the apply finds a
        // transaction already running. It must neither commit it nor roll it back as a whole.
        m_banco->IniciaTransacao();
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (50, 'do chamador')"));
        auto ds = AbreProdutos();
        ds->Localiza(QStringLiteral("CDPRODUTO"), 1);
        ds->Exclui();
        ds->AplicaAtualizacoes();
        QVERIFY(m_banco->EmTransacao());
        // a failing apply inside the caller's transaction undoes only its own statements
        ds->Adiciona();
        // Key 60 is free, while key 50 was inserted by the caller above. The second insert fails
        // and takes 60 with it, but the caller's row 50 and the earlier delete of product 1 stay.
        ds->CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(60);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("bom"));
        ds->Posta();
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(50);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("repetido"));
        ds->Posta();
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ds->AplicaAtualizacoes());
        QVERIFY(m_banco->EmTransacao());
        QCOMPARE(ds->QuantidadeAlteracoes(), 2);
        // Read on m_banco, since only the connection that owns the transaction sees its
        // uncommitted rows. LIST joins the keys with commas: 1 is gone, 50 is there and 60 is not.
        QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT LIST(CDPRODUTO) FROM (SELECT CDPRODUTO FROM PRODUTO ORDER BY 1)"));
        q.next();
        QCOMPARE(q.value(0).toString(), QStringLiteral("2,3,50"));
        // nothing of it is visible to another user until the caller commits
        QCOMPARE(Produtos().size(), 3);
        // The count is 3 before and after the commit: first products 1, 2 and 3, then 2, 3 and 50.
        // The check on the last row is the one that tells them apart.
        m_banco->Confirma();
        QCOMPARE(Produtos().size(), 3);
        QCOMPARE(Produtos().last(), QStringLiteral("50|do chamador|null|null|0"));
    }

    void camposQueNaoSaoDaTabelaNaoSaoEscritos()
    {
        TQueryDataSet ds(m_banco.get(),
                         QStringLiteral("SELECT P.*, C.PERCENTUAL FROM PRODUTO P "
                                        "LEFT JOIN PERCENTUAL C ON C.CDCOMPOSICAO = P.CDPRODUTO AND C.CDRACA = 1 "
                                        "ORDER BY P.CDPRODUTO"));
        // Added while the query is still closed. It exists only in the data set, so PRODUTO has no
        // column to receive it.
        ds.AdicionaCampo(QStringLiteral("PRECO_X2"), TipoDado::Decimal, 0, NaturezaCampo::Calculado);
        ds.AoCalcularCampos = [](ConjuntoDados& d) {
            d.CampoPorNome(QStringLiteral("PRECO_X2")).DefineValor(d.CampoPorNome(QStringLiteral("PRECO")).ComoDouble() * 2);
        };
        ds.Abre();
        QCOMPARE(ds.CampoPorNome(QStringLiteral("NOMEGRANDE")).Texto(), QStringLiteral("RAÇÃO"));
        ds.Edita();
        // Comes from the joined table. It can be edited in memory, but the update goes to PRODUTO
        // alone, and the stored percentage must remain 50.
        ds.CampoPorNome(QStringLiteral("PERCENTUAL")).DefineValor(99.0);
        // A computed column: naming it in the UPDATE would make the engine refuse the whole
        // statement, so only PRECO may be sent.
        ds.CampoPorNome(QStringLiteral("NOMEGRANDE")).DefineValor(QStringLiteral("X"));
        ds.CampoPorNome(QStringLiteral("PRECO")).DefineValor(11.0);
        ds.Posta();
        ds.AplicaAtualizacoes();
        QCOMPARE(Produtos().first(), QStringLiteral("1|Ração|11|2024-01-10|0"));
        QCOMPARE(Linhas(QStringLiteral("SELECT PERCENTUAL FROM PERCENTUAL WHERE CDCOMPOSICAO = 1 AND CDRACA = 1")),
                 QStringList{"50"});
    }

    // Without a primary key there is no way to address the row by key, so the apply throws
    // ExcecaoSistema and keeps the change. The same log then goes through once the row is matched
    // on all its old values.
    void tabelaSemChavePrimaria()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT * FROM SEMCHAVE"), true);
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("B")).DefineValor(QStringLiteral("dois"));
        ds.Posta();
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds.AplicaAtualizacoes());
        QCOMPARE(ds.QuantidadeAlteracoes(), 1);
        // by every column it can still find its row
        ds.DefineLocalizacao(TQueryDataSet::LocalizacaoAtualizacao::PorTodasColunas);
        ds.AplicaAtualizacoes();
        QCOMPARE(Linhas(QStringLiteral("SELECT * FROM SEMCHAVE")), QStringList{"1|dois"});
    }

    // Covers the function that wraps the apply and answers true or false where the data set would
    // throw. The tests separate three outcomes: applied, refused by the database with one notice,
    // and stopped silently by a handler.
    void aplicaAlteracoes()
    {
        QStringList avisos;
        AvisosConjuntoDados::DefineAviso([&avisos](const QString& chave, const QStringList& argumentos) {
            avisos << chave + u':' + argumentos.join(u',');
        });
        // A refusal of the database goes to the refusal notice, with the data set.
        AvisosConjuntoDados::DefineRecusa([&avisos](const ConjuntoDados* conjunto, const std::exception& falha) {
            QVERIFY(conjunto);
            avisos << QStringLiteral("recusa:") + QString::fromUtf8(falha.what());
        });
        // a closed data set: true, and no transaction
        TQueryDataSet fechado(m_banco.get(), QStringLiteral("SELECT * FROM PRODUTO"));
        // There is nothing to apply on a closed data set, and that counts as success.
        QVERIFY(AplicaAlteracoes(fechado));
        QVERIFY(!m_banco->EmTransacao());

        auto ds = AbreProdutos();
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ração A"));
        QVERIFY(AplicaAlteracoes(*ds));  // the pending edit is posted and applied
        QCOMPARE(Produtos().first(), QStringLiteral("1|Ração A|10.5|2024-01-10|0"));
        QVERIFY(avisos.isEmpty());

        ds->Edita();
        // The cursor is on product 1, so this gives it the key of product 2, and the database
        // rejects the update.
        ds->CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(2);  // duplicate key
        QVERIFY(!AplicaAlteracoes(*ds));
        // Exactly one entry: a refusal reaches its own handler and is not repeated through the
        // general notice.
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().startsWith("recusa:"), qPrintable(avisos.first()));
        QVERIFY2(avisos.first().contains("PRIMARY"), qPrintable(avisos.first()));  // the engine's reason
        QCOMPARE(ds->QuantidadeAlteracoes(), 1);
        QVERIFY(!m_banco->EmTransacao());

        // a post stopped by the screen's own check: false, nothing shown
        avisos.clear();
        // Discards the rejected key change; otherwise it would stay in the log alongside the next
        // edit.
        ds->CancelaAlteracoes();
        ds->AntesDePostar = [](ConjuntoDados&) { throw AbortoSilencioso(); };
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ração B"));
        QVERIFY(!AplicaAlteracoes(*ds));
        QVERIFY(avisos.isEmpty());
        // The edit stays open with the typed name in it, since the post never happened.
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        // Both handlers write to the local list, so they must go before it does.
        AvisosConjuntoDados::DefineAviso({});
        AvisosConjuntoDados::DefineRecusa({});
    }

    // Calls Resolvedor directly with table names that cannot be used: one is not a plain
    // identifier, the other is not in the database. A table name becomes part of the SQL text and
    // cannot be a bound parameter. Both are refused with ExcecaoSistema, and the change stays in
    // the log.
    void resolvedorComTabelaEstranha()
    {
        auto ds = AbreProdutos();
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("x"));
        ds->Posta();
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, Resolvedor(*m_banco, QStringLiteral("PRODUTO; DROP TABLE X")).Aplica(*ds));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, Resolvedor(*m_banco, QStringLiteral("NAO_EXISTE")).Aplica(*ds));
        QCOMPARE(ds->QuantidadeAlteracoes(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Resolvedor)
#include "tst_Resolvedor.moc"
