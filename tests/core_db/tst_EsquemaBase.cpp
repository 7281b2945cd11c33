/*
 * Creates databases of each type from the base schema and checks what they hold before any
 * numbered schema version is applied: tables, columns, generators, procedures, triggers and
 * starting rows. Some tests only look things up in the system tables, others run the stored
 * procedures and compare what they return or write. Each test makes its own temporary folder and
 * database, so none depends on another or on their order. Most reads go through one helper that
 * reduces a query to a single value.
 */
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/esquema/EsquemaBase.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/VerificacoesBanco.h"
#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need. It has to stand at global
// scope and before the first use of the type.
Q_DECLARE_METATYPE(TEnumIdentificadorBanco)

namespace {

// First column of the first row. Without a row it gives an invalid QVariant, which reads as 0 or
// as an empty string; the queries with HAVING below rely on that.
QVariant Valor(Conexao& banco, const QString& sql)
{
    QSqlQuery q = banco.Consulta(sql);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

class tst_EsquemaBase : public QObject {
    Q_OBJECT

private slots:
    // One table for each type, taken as the sign that the right schema was used.
    void criaCadaTipo_data()
    {
        QTest::addColumn<TEnumIdentificadorBanco>("tipo");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("fazenda") << eibBancoFazenda << QStringLiteral("LOTEANIMAL");
        QTest::newRow("vazio") << eibBancoVazio << QStringLiteral("LOTEITEM");
        QTest::newRow("geral") << eibBancoGeral << QStringLiteral("TRADUCAO");
        QTest::newRow("touros") << eibBancoTouros << QStringLiteral("BASETOUROS");
    }
    void criaCadaTipo()
    {
        QFETCH(TEnumIdentificadorBanco, tipo);
        QFETCH(QString, tabela);
        PastaDadosTemporaria pasta;
        // Creation only writes the file; the connection for the checks is opened separately, so
        // what is read is what was really stored.
        CriaBancoDoTipo(pasta.Arquivo(QStringLiteral("X.FDB")), tipo);
        auto banco = pasta.AbreBanco(QStringLiteral("X.FDB"));
        QVERIFY(ExisteTabela(*banco, tabela));
        // Dialect and character set are fixed when the file is created, so they are checked for
        // each type.
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
        // Firebird pads system names with blanks, and TRIM removes them before the comparison.
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
                 QStringLiteral("ISO8859_1"));
        // The version is read only for the other three types; a new database must start at 0 for
        // the upgrades to run from the first one.
        if (tipo != eibBancoTouros)
            QCOMPARE(LeVersaoBanco(*banco), 0);
    }

    void arquivoExistenteNaoESobrescrito()
    {
        PastaDadosTemporaria pasta;
        const QString arquivo = pasta.Arquivo(QStringLiteral("X.FDB"));
        CriaBancoDoTipo(arquivo, eibBancoGeral);
        // Another type is asked for on the same path. The call must fail, and the two checks that
        // follow make sure that the failure neither removed the first database nor changed it into
        // something else.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, CriaBancoDoTipo(arquivo, eibBancoFazenda));
        QVERIFY(QFile::exists(arquivo));
        auto banco = pasta.AbreBanco(QStringLiteral("X.FDB"));
        QVERIFY(ExisteTabela(*banco, QStringLiteral("TRADUCAO")));
    }

    // What the schema versions expect to find, or not to find, before version 1.
    void estadoAntesDaVersao1_data()
    {
        QTest::addColumn<TEnumIdentificadorBanco>("tipo");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<bool>("existe");
        // Looks a column up in the system tables. Firebird stores unquoted names in upper case, so
        // the names in the rows must be given that way or they are not found.
        auto coluna = [](const char* tabela, const char* campo) {
            return QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                  "AND RDB$FIELD_NAME = '%2'").arg(QLatin1String(tabela), QLatin1String(campo));
        };
        // The shared form for everything that is found by a name in one system table; the four
        // helpers below only fix the table and its name column.
        auto objeto = [](const char* catalogo, const char* campo, const char* nome) {
            return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                .arg(QLatin1String(catalogo), QLatin1String(campo), QLatin1String(nome));
        };
        auto tabela = [&](const char* nome) { return objeto("RDB$RELATIONS", "RDB$RELATION_NAME", nome); };
        auto gerador = [&](const char* nome) { return objeto("RDB$GENERATORS", "RDB$GENERATOR_NAME", nome); };
        auto procedure = [&](const char* nome) { return objeto("RDB$PROCEDURES", "RDB$PROCEDURE_NAME", nome); };
        auto gatilho = [&](const char* nome) { return objeto("RDB$TRIGGERS", "RDB$TRIGGER_NAME", nome); };
        // The condition is put in as raw text after WHERE, so a row can add a HAVING behind it and
        // demand an exact number.
        auto linha = [](const char* tabela, const char* condicao) {
            return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabela), QLatin1String(condicao));
        };
        const auto f = eibBancoFazenda;
        const auto g = eibBancoGeral;
        // The labels say what is expected: "sem" marks something that must be missing, since a
        // later version that adds it would fail if it were already there.
        QTest::newRow("ANIMAL sem CDTIPOANIMALATUAL") << f << coluna("ANIMAL", "CDTIPOANIMALATUAL") << false;
        QTest::newRow("ANIMAL sem CDCENTRALBASE") << f << coluna("ANIMAL", "CDCENTRALBASE") << false;
        QTest::newRow("LOTE com CDMODELO") << f << coluna("LOTE", "CDMODELO") << true;
        QTest::newRow("LOTE com CDSETOR") << f << coluna("LOTE", "CDSETOR") << true;
        QTest::newRow("LOTE sem OBSERVACAO") << f << coluna("LOTE", "OBSERVACAO") << false;
        QTest::newRow("LOTEITEM sem CDMODELO") << f << coluna("LOTEITEM", "CDMODELO") << false;
        QTest::newRow("LOTEITEM sem HRIATF") << f << coluna("LOTEITEM", "HRIATF") << false;
        QTest::newRow("LOTEITEM com USOIMPLANTE") << f << coluna("LOTEITEM", "USOIMPLANTE") << true;
        QTest::newRow("LOTEANIMAL sem HRIATF") << f << coluna("LOTEANIMAL", "HRIATF") << false;
        QTest::newRow("LOTEANIMAL sem CADASTRADOPELODG") << f << coluna("LOTEANIMAL", "CADASTRADOPELODG") << false;
        QTest::newRow("LOTEANIMAL com USOIMPLANTE") << f << coluna("LOTEANIMAL", "USOIMPLANTE") << true;
        QTest::newRow("DIAGNOSTICOANIMAL sem DIAGNOSTICOSEMCONFIRMACAO") << f << coluna("DIAGNOSTICOANIMAL", "DIAGNOSTICOSEMCONFIRMACAO") << false;
        QTest::newRow("PARTIDASEMEN sem ATIVA") << f << coluna("PARTIDASEMEN", "ATIVA") << false;
        QTest::newRow("sem CENTRAL") << f << tabela("CENTRAL") << false;
        QTest::newRow("sem CENTRALCORRELACAOBASE") << f << tabela("CENTRALCORRELACAOBASE") << false;
        QTest::newRow("sem GRUPOANIMAL") << f << tabela("GRUPOANIMAL") << false;
        QTest::newRow("sem ENTRADASESTOQUE") << f << tabela("ENTRADASESTOQUE") << false;
        QTest::newRow("sem GEN_CAMPO") << f << gerador("GEN_CAMPO") << false;
        QTest::newRow("sem GEN_GRUPOANIMAL") << f << gerador("GEN_GRUPOANIMAL") << false;
        QTest::newRow("sem GEN_ENTRADASESTOQUE") << f << gerador("GEN_ENTRADASESTOQUE") << false;
        QTest::newRow("GEN_SETOR") << f << gerador("GEN_SETOR") << true;
        QTest::newRow("GEN_LOTEANIMAL") << f << gerador("GEN_LOTEANIMAL") << true;
        QTest::newRow("sem TEMP2") << f << procedure("TEMP2") << false;
        QTest::newRow("sem SP_RETORNA_CATEGORIA_ATUAL") << f << procedure("SP_RETORNA_CATEGORIA_ATUAL") << false;
        QTest::newRow("SP_CRIA_LOG_DELETE_TABELAS") << f << procedure("SP_CRIA_LOG_DELETE_TABELAS") << true;
        QTest::newRow("SP_NUMEROORDENADO") << f << procedure("SP_NUMEROORDENADO") << true;
        QTest::newRow("SP_RETORNA_PRINCIPIOSATIVOS") << f << procedure("SP_RETORNA_PRINCIPIOSATIVOS") << true;
        QTest::newRow("lote_bu0") << f << gatilho("LOTE_BU0") << true;
        // One trigger name stands for the group: a new database has no log triggers until the
        // SP_CRIA_LOG procedures are run.
        QTest::newRow("sem gatilhos de log") << f << gatilho("LOTE_LOGI") << false;
        QTest::newRow("estacao 3") << f << linha("ESTACAO", "CDESTACAO = 3") << true;
        QTest::newRow("sem estacao 4") << f << linha("ESTACAO", "CDESTACAO = 4") << false;
        // HAVING lets the row through only when all eight keys exist. With seven of them the query
        // returns nothing, Valor gives an invalid value, and the row reads as missing.
        QTest::newRow("principios da base")
            << f << linha("PRINCIPIOATIVO", "CDPRINCIPIOATIVO IN (3, 4, 5, 9, 11, 17, 1003, 1005) HAVING COUNT(*) = 8") << true;
        QTest::newRow("sem principio 1013") << f << linha("PRINCIPIOATIVO", "CDPRINCIPIOATIVO = 1013") << false;
        QTest::newRow("produto 9") << f << linha("PRODUTO", "CDPRODUTO = 9") << true;
        // 1 = 1 only fills the place after WHERE. The count must be exactly 12, neither more nor
        // fewer.
        QTest::newRow("telas 1 a 12") << f << linha("TELACAMPOCONFIGURAVEL", "1 = 1 HAVING COUNT(*) = 12") << true;
        QTest::newRow("sem tela 13") << f << linha("TELACAMPOCONFIGURAVEL", "CDTELACAMPOCONFIGURAVEL = 13") << false;
        QTest::newRow("categoria 6") << f << linha("TIPOANIMAL", "CDTIPOANIMAL = 6") << true;
        QTest::newRow("geral sem HOST") << g << coluna("PARAMETRO", "HOST") << false;
        QTest::newRow("geral com CDFAZENDAATUAL") << g << coluna("PARAMETRO", "CDFAZENDAATUAL") << true;
        QTest::newRow("SP_INSERE_TEXTO_TRADUCAO") << g << procedure("SP_INSERE_TEXTO_TRADUCAO") << true;
        QTest::newRow("GEN_TRADUCAO") << g << gerador("GEN_TRADUCAO") << true;
        // Domains are kept in RDB$FIELDS, so the general lookup serves for them as well.
        QTest::newRow("domínio BOOLEAN") << g << objeto("RDB$FIELDS", "RDB$FIELD_NAME", "BOOLEAN") << true;
    }
    void estadoAntesDaVersao1()
    {
        QFETCH(TEnumIdentificadorBanco, tipo);
        QFETCH(QString, consulta);
        QFETCH(bool, existe);
        PastaDadosTemporaria pasta;
        // The 0 asks for a database on which no schema version has been run.
        auto banco = BancosTeste::CriaBanco(pasta, tipo, 0);
        // The count is reduced to present or missing, so queries that count 1 and those that count
        // 8 or 12 are judged alike.
        QCOMPARE(Valor(*banco, consulta).toInt() > 0, existe);
    }

    void flagTemZeroPorPadrao()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 0);
        // IMPLANTE is left out on purpose, so that its default applies.
        banco->Executa(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (1, 'P')"));
        // COALESCE would turn a NULL into -1, so a 0 here can only be a stored 0.
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT COALESCE(IMPLANTE, -1) FROM PRODUTO WHERE CDPRODUTO = 1")).toInt(), 0);
        // The column takes a flag, and the engine itself refuses 2, whichever program writes it.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, banco->Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 2 WHERE CDPRODUTO = 1")));
    }

    void numeroOrdenado_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("esperado");
        // Three digits with 37 zeros before them make 40 characters.
        QTest::newRow("numerico") << "N" << "123" << QStringLiteral("123").rightJustified(40, u'0');
        // The empty text stands for a null type, see the binding in the test; the result must be
        // the same as for N.
        QTest::newRow("tipo nulo") << "" << "7" << QStringLiteral("7").rightJustified(40, u'0');
        // Digits followed by letters: the number is filled up to 20 characters, here 18 zeros and
        // 15, and the rest is added in upper case.
        QTest::newRow("com letras") << "N" << "15a" << QStringLiteral("15").rightJustified(20, u'0') + QStringLiteral("A");
        // Type A gets no zeros, only upper case.
        QTest::newRow("alfanumerico") << "A" << "b12" << "B12";
    }
    void numeroOrdenado()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, numero);
        QFETCH(QString, esperado);
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 0);
        // The procedure is read like a table, so it has to return a row. The empty tipo is turned
        // into an invalid QVariant to reach it as NULL.
        QSqlQuery q = banco->Consulta(QStringLiteral("SELECT RESULT FROM SP_NUMEROORDENADO(:TIPO, :NUMERO)"),
                                      {{QStringLiteral("TIPO"), tipo.isEmpty() ? QVariant() : QVariant(tipo)},
                                       {QStringLiteral("NUMERO"), numero}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), esperado);
    }

    void ordenacaoNumericaOrdenaPorValor()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 0);
        // Sorted as text these would come as 100, 20, 3. With zeros in front, equal lengths make
        // the order of the texts the order of the numbers.
        QSqlQuery q = banco->Consulta(QStringLiteral(
            "SELECT N FROM (SELECT '100' AS N FROM RDB$DATABASE UNION ALL SELECT '20' FROM RDB$DATABASE "
            "UNION ALL SELECT '3' FROM RDB$DATABASE) ORDER BY (SELECT RESULT FROM SP_NUMEROORDENADO('N', N))"));
        // The short literals come back padded to the width of the longest one, so each value is
        // trimmed.
        QStringList ordem;
        while (q.next())
            ordem << q.value(0).toString().trimmed();
        QCOMPARE(ordem, (QStringList{"3", "20", "100"}));
    }

    // The procedure returns a piece of text meant to be put straight after the product's name,
    // with its own leading blank and parentheses.
    void principiosAtivosDoProduto()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 0);
        // Principle 4 is inserted first but has ORDEM 2, and 17 has ORDEM 1. The expected text
        // names 17's first, so the list follows ORDEM and not the keys or the order of insertion.
        banco->Executa(QStringLiteral("INSERT INTO PRODUTOPRINCIPIOATIVO (CDPRODUTOPRINCIPIOATIVO, CDPRODUTO, CDPRINCIPIOATIVO, ORDEM) VALUES (1, 9, 4, 2)"));
        banco->Executa(QStringLiteral("INSERT INTO PRODUTOPRINCIPIOATIVO (CDPRODUTOPRINCIPIOATIVO, CDPRODUTO, CDPRINCIPIOATIVO, ORDEM) VALUES (2, 9, 17, 1)"));
        banco->Executa(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (10, 'Sem princípio')"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOME || (SELECT RESULT FROM SP_RETORNA_PRINCIPIOSATIVOS(CDPRODUTO)) "
                                              "FROM PRODUTO WHERE CDPRODUTO = 9")).toString(),
                 QStringLiteral("Progesterona injetável (Progesterona + Cipionato de estradiol)"));
        // For a product without principles the procedure must give an empty text. In SQL a name
        // joined to NULL is NULL, so a NULL here would lose the name as well.
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOME || (SELECT RESULT FROM SP_RETORNA_PRINCIPIOSATIVOS(CDPRODUTO)) "
                                              "FROM PRODUTO WHERE CDPRODUTO = 10")).toString(),
                 QStringLiteral("Sem princípio"));
    }

    void gatilhosDeLogRegistramAlteracoes()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoFazenda, 0);
        // The log triggers are not part of the new database; these procedures create them, one for
        // each kind of change.
        for (const char* p : {"SP_CRIA_LOG_INSERT_TABELAS", "SP_CRIA_LOG_UPDATE_TABELAS", "SP_CRIA_LOG_DELETE_TABELAS"})
            banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE %1").arg(QLatin1String(p)));
        // Re-creating them works too.
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_INSERT_TABELAS"));

        banco->Executa(QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (10, 'Nova', 10)"));
        // Writes the value that is already there. Four statements but only three log lines are
        // expected, because an update that changes nothing is not logged.
        banco->Executa(QStringLiteral("UPDATE ESTACAO SET NOME = 'Nova' WHERE CDESTACAO = 10"));
        banco->Executa(QStringLiteral("UPDATE ESTACAO SET NOME = 'Outra' WHERE CDESTACAO = 10"));
        banco->Executa(QStringLiteral("DELETE FROM ESTACAO WHERE CDESTACAO = 10"));

        // Joins the items of each log entry into one field, so that an entry and its columns can
        // be compared as one line.
        QSqlQuery q = banco->Consulta(QStringLiteral(
            "SELECT L.OPERACAO, L.TABELA, L.CAMPOID, L.VALORID, "
            "(SELECT LIST(I.CAMPO || '=' || I.VALOR, ',') FROM LOGITEM I WHERE I.CDLOG = L.CDLOG AND I.ENVIADOWEB = 0) "
            "FROM LOG L ORDER BY L.CDLOG"));
        QStringList linhas;
        while (q.next())
            linhas << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                           q.value(3).toString(), q.value(4).toString());
        // Operation 0 is the insert with all its columns, 1 the update with only the column that
        // changed, 2 the delete. The delete has no items, so LIST gives NULL and the line ends in
        // a blank.
        QCOMPARE(linhas, (QStringList{
                             QStringLiteral("0 ESTACAO CDESTACAO 10 CDESTACAO=10,NOME=Nova,ORDEM=10"),
                             QStringLiteral("1 ESTACAO CDESTACAO 10 NOME=Outra"),
                             QStringLiteral("2 ESTACAO CDESTACAO 10 "),
                         }));
    }

    void textoDeTraducao()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, eibBancoGeral, 0);
        // Three calls for one key: the second differs only in case and replaces the text of
        // language 0, the third adds a text for language 1. One identifier and two texts must
        // remain.
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO('msg900', 'Primeiro', 0)"));
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO('MSG900', 'Segundo', 0)"));
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO('msg900', 'Second', 1)"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO")).toInt(), 1);
        // The inner SELECT sorts by language before LIST joins the rows, so that the expected text
        // has a fixed order.
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT LIST(T.LINGUAGEM || ':' || T.TEXTOTRADUZIDO, '|') FROM "
                                              "(SELECT * FROM TRADUCAO ORDER BY LINGUAGEM) T")).toString(),
                 QStringLiteral("0:Segundo|1:Second"));
    }
};

// No window is needed, so the main made here uses QCoreApplication alone.
QTEST_GUILESS_MAIN(tst_EsquemaBase)
#include "tst_EsquemaBase.moc"
