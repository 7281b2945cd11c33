/*
 * Runs TQueryDataSet against a real Firebird database that initTestCase creates once and fills
 * with TIPOS, one column per data type, and PESSOA, five numbered names. Each test then builds its
 * own data set over the shared connection, opens it and checks fields, rows and state. The
 * expected values are tied to those seed rows, so a change to the inserts must be carried into the
 * tests. The connection is lent as a plain pointer or reference, so it has to outlive the data
 * sets.
 */
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "support/PastaDadosTemporaria.h"

#include <QtTest>

class tst_TQueryDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta so that it is destroyed first: members go in reverse order, and the
    // database lives in that folder.
    std::unique_ptr<Conexao> m_banco;

private slots:
    // Qt Test calls this once, before the first test function, so the rows are shared by all of
    // them.
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_banco = m_pasta->CriaBanco(QStringLiteral("QUERY.FDB"));
        // The quotes make BOOLEAN a domain name, distinct from the built-in type. TIPOS uses both:
        // LOGICO is the real boolean, FLAG is this SMALLINT that is never null.
        m_banco->ExecutaDireto(QStringLiteral("CREATE DOMAIN \"BOOLEAN\" AS SMALLINT DEFAULT 0 NOT NULL"));
        m_banco->ExecutaDireto(QStringLiteral(
            "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40), FIXO CHAR(5), "
            "CURTO SMALLINT, GRANDE BIGINT, REAL_ DOUBLE PRECISION, DINHEIRO NUMERIC(15,2), ESCORE NUMERIC(4,1), "
            "DATA_ DATE, HORA TIME, MOMENTO TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, BINARIO BLOB, "
            "LOGICO BOOLEAN, FLAG \"BOOLEAN\")"));
        // There is no column list, so the values must follow the order of the columns in CREATE
        // TABLE.
        m_banco->ExecutaDireto(QStringLiteral(
            "INSERT INTO TIPOS VALUES (1, 'Ávila', 'ab', 7, 9000000000, 1.25, 12.5, 3.5, '2024-02-01', '10:11:12', "
            "'2024-02-01 10:11:12', 'uma observação', 'bin', TRUE, 1)"));
        // Leaves every nullable column null, while FLAG takes the 0 of its domain. This is the row
        // that the null check moves to.
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (2)"));
        m_banco->ExecutaDireto(QStringLiteral("CREATE TABLE PESSOA (CD INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
        const QStringList nomes{"Ana", "Bruno", "Bia", "Carlos", "Beatriz"};
        // CD is i + 1: Ana 1, Bruno 2, Bia 3, Carlos 4, Beatriz 5. The filters in the tests count
        // on these pairs.
        for (int i = 0; i < nomes.size(); ++i)
            m_banco->Executa(QStringLiteral("INSERT INTO PESSOA VALUES (:CD, :NOME)"),
                             {{QStringLiteral("CD"), i + 1}, {QStringLiteral("NOME"), nomes[i]}});
    }

    void tiposDasColunas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("escala");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        // The type travels as an int because the "tipo" column and its QFETCH are declared as int.
        const auto t = [](TipoDado d) { return static_cast<int>(d); };
        QTest::newRow("integer") << "ID" << t(TipoDado::Inteiro) << 0 << 0 << QVariant(1) << "1";
        QTest::newRow("varchar") << "TEXTO" << t(TipoDado::Texto) << 40 << 0 << QVariant("Ávila") << "Ávila";
        // CHAR(5) pads 'ab' with three spaces, and both the value and the text keep them.
        QTest::newRow("char") << "FIXO" << t(TipoDado::TextoFixo) << 5 << 0 << QVariant("ab   ") << "ab   ";
        QTest::newRow("smallint") << "CURTO" << t(TipoDado::InteiroCurto) << 0 << 0 << QVariant(7) << "7";
        // Too large for 32 bits, so a value cut down on the way would fail the comparison.
        QTest::newRow("bigint") << "GRANDE" << t(TipoDado::InteiroGrande) << 0 << 0 << QVariant(9000000000LL)
                                << "9000000000";
        QTest::newRow("double") << "REAL_" << t(TipoDado::Flutuante) << 0 << 0 << QVariant(1.25) << "1,25";
        // The scale is 2, yet the text is "12,5": a decimal comma, and no zeros added to fill the
        // scale.
        QTest::newRow("numeric(15,2)") << "DINHEIRO" << t(TipoDado::Decimal) << 0 << 2 << QVariant(12.5) << "12,5";
        QTest::newRow("numeric(4,1)") << "ESCORE" << t(TipoDado::Decimal) << 0 << 1 << QVariant(3.5) << "3,5";
        QTest::newRow("date") << "DATA_" << t(TipoDado::Data) << 0 << 0 << QVariant(QDate(2024, 2, 1)) << "01/02/2024";
        QTest::newRow("time") << "HORA" << t(TipoDado::Hora) << 0 << 0 << QVariant(QTime(10, 11, 12)) << "10:11:12";
        QTest::newRow("timestamp") << "MOMENTO" << t(TipoDado::DataHora) << 0 << 0
                                   << QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 11, 12))) << "01/02/2024 10:11:12";
        QTest::newRow("text blob") << "MEMO" << t(TipoDado::Memo) << 0 << 0 << QVariant("uma observação")
                                   << "uma observação";
        QTest::newRow("blob") << "BINARIO" << t(TipoDado::Blob) << 0 << 0 << QVariant(QByteArray("bin")) << "bin";
        QTest::newRow("boolean") << "LOGICO" << t(TipoDado::Booleano) << 0 << 0 << QVariant(true) << "True";
        // A domain over SMALLINT is reported by its base type, so the text is "1" where the true
        // boolean above gives "True".
        QTest::newRow("flag domain") << "FLAG" << t(TipoDado::InteiroCurto) << 0 << 0 << QVariant(1) << "1";
    }
    void tiposDasColunas()
    {
        QFETCH(QString, campo);
        QFETCH(int, tipo);
        QFETCH(int, tamanho);
        QFETCH(int, escala);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        // With true as the last argument the data set is already open after construction. ORDER BY
        // puts the filled row first.
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT * FROM TIPOS ORDER BY ID"), true);
        // The reference is kept across Proximo: the same field object then reads the second
        // record.
        const Campo& c = ds.CampoPorNome(campo);
        QCOMPARE(static_cast<int>(c.Tipo()), tipo);
        QCOMPARE(c.Tamanho(), tamanho);
        QCOMPARE(c.Escala(), escala);
        QCOMPARE(c.TabelaOrigem(), QStringLiteral("TIPOS"));
        QCOMPARE(c.Valor(), valor);
        QCOMPARE(c.Texto(), texto);
        ds.Proximo();
        // In row 2 only ID, which was given, and FLAG, which has a default, hold a value.
        QCOMPARE(c.EhNulo(), campo != "ID" && campo != "FLAG");
    }

    void requeridoDaColuna()
    {
        // Requerido reflects NOT NULL in the table: directly on ID, through the domain on FLAG.
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT ID, TEXTO, FLAG FROM TIPOS"), true);
        QVERIFY(ds.CampoPorNome(QStringLiteral("ID")).Requerido());
        QVERIFY(ds.CampoPorNome(QStringLiteral("FLAG")).Requerido());
        QVERIFY(!ds.CampoPorNome(QStringLiteral("TEXTO")).Requerido());
        // not enforced unless asked
        ds.Adiciona();
        // Posts a row with ID still unset. It is accepted, and the count goes from the 2 stored
        // rows to 3.
        ds.Posta();
        QCOMPARE(ds.QuantidadeRegistros(), 3);
    }

    void parametrosEReabertura()
    {
        auto ds = CriaQueryDataSet(*m_banco);
        ds->DefineComandoTexto(QStringLiteral(
            "SELECT CD, NOME FROM PESSOA WHERE NOME STARTING WITH :PREFIXO AND CD >= :minimo ORDER BY CD"));
        // Takes the parameter names from the statement, in order of appearance and in upper case:
        // ":minimo" becomes MINIMO.
        CriaParametrosDataSet(*ds);
        QCOMPARE(ds->NomesParametros(), (QStringList{"PREFIXO", "MINIMO"}));
        // The name is given in lower case and still reaches PREFIXO, so lookup ignores case.
        ds->DefineParametro(QStringLiteral("prefixo"), QStringLiteral("B"));
        ds->DefineParametro(QStringLiteral("MINIMO"), 3);
        ds->Abre();
        // Bruno, Bia and Beatriz start with B. CD >= 3 drops Bruno (2), which leaves Bia (3) and
        // then Beatriz (5).
        QCOMPARE(ds->QuantidadeRegistros(), 2);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Bia"));

        // a typed value is a value, never part of the statement
        ds->Fecha();
        ds->DefineParametro(QStringLiteral("PREFIXO"), QStringLiteral("' OR 1=1 --"));
        ds->Abre();
        QVERIFY(ds->Vazio());

        ds->Fecha();
        ds->DefineParametro(QStringLiteral("PREFIXO"), QStringLiteral("A"));
        ds->DefineParametro(QStringLiteral("MINIMO"), 0);
        CriaParametros(*ds);  // the values already given stay
        QCOMPARE(ds->Parametro(QStringLiteral("PREFIXO")).toString(), QStringLiteral("A"));
        ds->Abre();
        // Only Ana starts with A, and a minimum of 0 excludes nobody.
        QCOMPARE(ds->QuantidadeRegistros(), 1);
        // Takes the pointer by reference and leaves it null, so the caller keeps no dangling
        // pointer.
        LiberaQueryDataSet(ds);
        QVERIFY(!ds);
    }

    void abrirSoAEstrutura()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT * FROM PESSOA"));
        QStringList eventos;
        ds.AposAbrir = [&eventos](ConjuntoDados&) { eventos << "AposAbrir"; };
        // PESSOA has five rows, but none is fetched: the data set is active with the fields of the
        // statement and no records.
        ds.AbreEstrutura();
        QVERIFY(ds.Ativo());
        QVERIFY(ds.Vazio());
        QCOMPARE(ds.QuantidadeCampos(), 2);
        QCOMPARE(ds.CampoPorNome(QStringLiteral("NOME")).Tamanho(), 40);
        QCOMPARE(eventos, QStringList{"AposAbrir"});
        // rows can be added to a structure-only data set and applied later
        ds.Adiciona();
        ds.CampoPorNome(QStringLiteral("CD")).DefineValor(100);
        ds.Posta();
        // The posted row counts as one pending change.
        QCOMPARE(ds.QuantidadeAlteracoes(), 1);
    }

    void camposDeclaradosSobrevivemAoFechamento()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("SELECT CD, NOME FROM PESSOA ORDER BY CD"));
        // The data set owns the field and returns a reference to it, which stays valid through the
        // opening below.
        Campo& nome = ds.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 40);
        nome.DefineRotulo(QStringLiteral("Nome da pessoa"));
        ds.AdicionaCampo(QStringLiteral("CHECK"), TipoDado::Booleano, 0, NaturezaCampo::Calculado);
        ds.Abre();
        QCOMPARE(ds.QuantidadeCampos(), 3);
        // CD was not declared, so opening creates it, and it takes its place from the SELECT. The
        // calculated field, which has no column there, comes last.
        QCOMPARE(ds.CampoEm(0).Nome(), QStringLiteral("CD"));
        // Compares addresses: opening binds the declared field to its column and does not replace
        // it, so the label set on it survives.
        QCOMPARE(&ds.CampoEm(1), &nome);
        QCOMPARE(ds.CampoEm(2).Nome(), QStringLiteral("CHECK"));
        ds.Fecha();
        QCOMPARE(ds.QuantidadeCampos(), 2);  // CD came with the rows and went with them
        ds.Abre();
        QCOMPARE(ds.CampoPorNome(QStringLiteral("NOME")).Rotulo(), QStringLiteral("Nome da pessoa"));
        QCOMPARE(ds.CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Ana"));
    }

    // Each row makes Abre fail for a different reason: a declared field without a column, a
    // missing table, a parameter never given, and no statement at all.
    void falhaAoAbrirDeixaFechado_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("declarado");
        QTest::newRow("campo declarado ausente") << "SELECT CD FROM PESSOA" << "NOME";
        QTest::newRow("tabela inexistente") << "SELECT * FROM NAO_EXISTE" << "";
        QTest::newRow("parâmetro sem valor") << "SELECT * FROM PESSOA WHERE CD = :CD" << "";
        QTest::newRow("sem texto") << "" << "";
    }
    void falhaAoAbrirDeixaFechado()
    {
        QFETCH(QString, comando);
        QFETCH(QString, declarado);
        TQueryDataSet ds(m_banco.get(), comando);
        if (!declarado.isEmpty())
            ds.AdicionaCampo(declarado, TipoDado::Texto, 40);
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds.Abre());
        QVERIFY(!ds.Ativo());
        // Fields created during the failed opening must be gone. Only a declared one remains, so a
        // later attempt starts from the same state.
        QCOMPARE(ds.QuantidadeCampos(), declarado.isEmpty() ? 0 : 1);
    }

    void doisConjuntosIndependentes()
    {
        auto a = CriaQueryDataSet(*m_banco);
        auto b = CriaQueryDataSet(*m_banco);
        QVERIFY(a->ID() >= 0 && a->ID() < 999999999);
        a->DefineComandoTexto(QStringLiteral("SELECT * FROM PESSOA"));
        b->DefineComandoTexto(QStringLiteral("SELECT * FROM PESSOA WHERE CD = 1"));
        a->Abre();
        b->Abre();
        // Freeing one data set must close neither the other nor the connection they share, which
        // is why b is read, closed and opened again afterwards.
        LiberaQueryDataSet(a);
        QVERIFY(b->Ativo());
        QCOMPARE(b->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Ana"));
        b->Fecha();
        b->Abre();
        QCOMPARE(b->QuantidadeRegistros(), 1);
        QCOMPARE(RetornaConexaoDataSet(*b), m_banco.get());
        ConjuntoDados memoria;
        // A plain ConjuntoDados has no connection behind it, and the answer is null, not an
        // exception.
        QCOMPARE(RetornaConexaoDataSet(memoria), nullptr);
    }

    void tabelaDeAtualizacao()
    {
        TQueryDataSet ds(m_banco.get(), QStringLiteral("select p.cd, t.texto from pessoa p join tipos t on t.id = p.cd"));
        // The table is read from the statement without opening it: the first one after FROM, in
        // upper case and without its alias. The joined table is ignored.
        QCOMPARE(ds.TabelaAtualizacao(), QStringLiteral("PESSOA"));
        // A table set explicitly replaces the one found in the statement and is put in upper case
        // too.
        ds.DefineTabelaAtualizacao(QStringLiteral("tipos"));
        QCOMPARE(ds.TabelaAtualizacao(), QStringLiteral("TIPOS"));
    }
};

QTEST_GUILESS_MAIN(tst_TQueryDataSet)
#include "tst_TQueryDataSet.moc"
