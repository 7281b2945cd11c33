// Schema versions 17 to 40 on real databases, and the data they insert.

#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/esquema/CatalogoCampos.h"
#include "core/db/Conexao.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/versoes/MensagensEmbutidas.h"
#include "core/db/versoes/ProcedimentosBanco.h"
#include "core/db/TransacaoGuard.h"
#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Returns the first column of the first row and ignores further rows. With no row it returns an
// invalid QVariant, whose isNull() is true just as for an SQL NULL, so callers cannot tell the two
// apart.
QVariant Valor(Conexao& banco, const QString& sql, const QVariantMap& parametros = {})
{
    QSqlQuery q = banco.Consulta(sql, parametros);
    return q.next() ? q.value(0) : QVariant();
}

// toInt() turns a missing row, an SQL NULL and text that is no number into 0. An expected 0
// therefore proves something only with a query that always yields a number, such as COUNT(*) or a
// COALESCE.
int Inteiro(Conexao& banco, const QString& sql, const QVariantMap& parametros = {})
{
    return Valor(banco, sql, parametros).toInt();
}

// Each call is a transaction of its own, confirmed only after the statement has succeeded. Tests
// that need several inserts in one transaction hold their own TransacaoGuard and call
// banco->Executa directly instead of this helper.
void Executa(Conexao& banco, const QString& sql, const QVariantMap& parametros = {})
{
    TransacaoGuard guarda(banco);
    banco.Executa(sql, parametros);
    guarda.Confirma();
}

// The stored source of a procedure or trigger.
QString Fonte(Conexao& banco, const QString& nome)
{
    // Procedures are searched first, so a name found there never reaches the trigger query. The
    // name is compared as the system tables store it, which is upper case for unquoted
    // identifiers.
    const QVariant procedimento = Valor(
        banco, QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N"),
        {{"N", nome}});
    if (!procedimento.isNull())
        return procedimento.toString();
    // A name that is neither a procedure nor a trigger gives an empty string, not an error.
    // Callers have to check for that before comparing two sources.
    return Valor(banco, QStringLiteral("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N"),
                 {{"N", nome}})
        .toString();
}

// The farm databases of the tests hold their FAZENDA row from the start.
void RemoveFazenda(Conexao& banco)
{
    // Only the FAZENDA row goes; the database keeps its version. Call it before the upgrade under
    // test, since it is there that the version scripts find no farm.
    Executa(banco, QStringLiteral("DELETE FROM FAZENDA"));
}

// The default sector is a null QVariant typed as Int, so CDSETOR is bound as NULL and the batch
// has no sector. CDFAZENDA and CDESTACAO are fixed at 1.
void InsereLote(Conexao& banco, int codigo, const QVariant& setor = QVariant(QMetaType(QMetaType::Int)))
{
    // The template has no seasons after version 27.
    Executa(banco, QStringLiteral("UPDATE OR INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (1, '2013/2014', 1) "
                                  "MATCHING (CDESTACAO)"));
    // For codigo 2 this stores the batch "Lote 2" in season 1. The season statement above runs on
    // every call, and MATCHING makes later calls update the same row rather than insert a
    // duplicate key.
    Executa(banco,
            QStringLiteral("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO, CDSETOR) VALUES (:CD, 1, :NOME, 1, :SETOR)"),
            {{"CD", codigo}, {"NOME", QStringLiteral("Lote %1").arg(codigo)}, {"SETOR", setor}});
}

// The default state, with length 0 and empty names, is also what DescreveColuna returns for a
// column it cannot find.
struct Coluna {
    int tamanho = 0;
    QString charset;
    QString colacao;
};

// Reads the length in characters, not bytes. A column's type lives in its domain (RDB$FIELDS),
// while its collation may be set on the column itself.
Coluna DescreveColuna(Conexao& banco, const QString& tabela, const QString& coluna)
{
    // Collation ids are unique only within one character set, so CO is joined on both ids.
    // COALESCE takes the column's own collation first, then the domain's, then 0, the default of
    // the character set. A column without a character set, such as an integer, drops out of the
    // inner joins and gives no row.
    QSqlQuery q = banco.Consulta(
        QStringLiteral(
            "SELECT F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME), TRIM(CO.RDB$COLLATION_NAME) "
            "FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            " AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
            "WHERE RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME = :C"),
        {{"T", tabela}, {"C", coluna}});
    if (!q.next())
        return {};
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace

// Most tests follow one path: create a database at the version just before the one under test, put
// rows in it, upgrade it and compare the version number and the contents. Slots ending in _data
// feed the slot of the same name, which reads its row with QFETCH. A failed QCOMPARE or QVERIFY
// leaves the test function at once, so earlier checks act as preconditions for later ones.
class tst_Versoes17a40 : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees the
    // databases of the one before.
    void init() { m_pasta = std::make_unique<PastaDadosTemporaria>(); }
    // The databases are local variables of the test functions, so they are already destroyed when
    // the folder object is released here.
    void cleanup() { m_pasta.reset(); }

    // Every built-in text stored by the upgrade of a general database from version 0,
    // exactly as the data file holds it (line breaks included).
    void geralDesdeZeroTemOsTextos()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoGeral);
        const auto mensagens = MensagensEmbutidasCompletas();
        // The loop below walks this same list, so an entry missing from it would go unnoticed
        // there. The fixed count catches that.
        QCOMPARE(int(mensagens.size()), 61);
        for (const TMensagemEmbutida& m : mensagens) {
            // UPPER on both sides makes the key comparison ignore case. LINGUAGEM = 0 keeps
            // translations into other languages from counting as a second row.
            QSqlQuery q = banco->Consulta(
                QStringLiteral("SELECT T.TEXTOTRADUZIDO FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I "
                               "ON I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO "
                               "WHERE UPPER(I.IDENTIFICADORTEXTO) = UPPER(:CHAVE) AND T.LINGUAGEM = 0"),
                {{"CHAVE", QString::fromUtf8(m.chave)}});
            QVERIFY2(q.next(), m.chave);
            QCOMPARE(q.value(0).toString(), QString::fromUtf8(m.texto));
            // A second row would mean the text was stored twice for this key, perhaps under
            // another spelling of its case.
            QVERIFY2(!q.next(), m.chave);
        }
    }

    // A general database at version 17 receives only the texts of versions 21 to 38.
    void geralDe17Ate40()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoGeral, 17);
        // With the texts of version 17 and below removed, whatever the table holds after the
        // upgrade was inserted by a later version.
        Executa(*banco, QStringLiteral("DELETE FROM TRADUCAO"));
        AtualizaBanco(*banco, eibBancoGeral);
        QCOMPARE(LeVersaoBanco(*banco), 40);
        QStringList obtidas;
        // Ordering by CDTRADUCAO means the list comparison also checks that the keys of the texts
        // follow the order of the built-in list.
        QSqlQuery q = banco->Consulta(QStringLiteral(
            "SELECT I.IDENTIFICADORTEXTO FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I "
            "ON I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO ORDER BY T.CDTRADUCAO"));
        while (q.next())
            obtidas << q.value(0).toString().toUpper();
        QStringList esperadas;
        for (const TMensagemEmbutida& m : MensagensEmbutidasCompletas()) {
            // The comparison is strict because a database at version 17 has already been through
            // version 17 itself.
            if (m.versao > 17)
                esperadas << QString::fromUtf8(m.chave).toUpper();
        }
        QCOMPARE(obtidas, esperadas);
        // esperadas is derived from the built-in list, so this literal fixes independently which
        // seven keys that list must yield.
        QCOMPARE(esperadas.join(u' '),
                 QStringLiteral("MSG228 MSG229 MSG230 MSG231 MSG232 MSG233 MSG234"));
    }

    // Versions 7 and 8 give a farm the catalogue of screens 1 to 12 of the data file.
    void fazendaDe6Ate8TemOCatalogo()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda, 6);
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 8);
        QCOMPARE(LeVersaoBanco(*banco), 8);
        QList<QStringList> obtido;
        // The rows come sorted by CDCAMPO while esperado keeps the order of the catalogue, so the
        // final comparison also requires the catalogue to be in ascending CDCAMPO order.
        QSqlQuery q = banco->Consulta(QStringLiteral(
            "SELECT CDCAMPO, CDTELACAMPOCONFIGURAVEL, GRUPO, ORDEM, NOME, TEXTO, FIXO, PADRAOOBRIGATORIO "
            "FROM CAMPO ORDER BY CDCAMPO"));
        while (q.next()) {
            QStringList linha;
            // The 8 has to match both the columns selected above and the fields put into esperado,
            // in the same order. Everything is compared as text, where a NULL reads as an empty
            // string.
            for (int i = 0; i < 8; ++i)
                linha << q.value(i).toString();
            obtido << linha;
        }
        QList<QStringList> esperado;
        for (const TCampoCatalogo& c : CatalogoCamposCompleto()) {
            // Screen 13 is left out because it arrives only with version 34.
            if (c.cdTela <= 12)
                esperado << QStringList{QString::number(c.cdCampo), QString::number(c.cdTela), QString::number(c.grupo),
                                        QString::number(c.ordem), QString::fromUtf8(c.nome), QString::fromUtf8(c.texto),
                                        QString::number(c.fixo), QString::number(c.padraoObrigatorio)};
        }
        // The same 223 returns in versao34Catalogo as the number of configuration items a farm
        // holds before version 34.
        QCOMPARE(esperado.size(), 223);
        QCOMPARE(obtido, esperado);
    }

    // Version 34 adds screen 13 with its nine fields and gives every field without an item
    // one, numbered on from the highest item key; a farm without a configuration gets the
    // fields and no items, and the version does not fail.
    void versao34Catalogo_data()
    {
        QTest::addColumn<bool>("comFazenda");
        QTest::newRow("com configuracao") << true;
        QTest::newRow("sem configuracao") << false;
    }
    void versao34Catalogo()
    {
        QFETCH(bool, comFazenda);
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda, 6);
        // The row has to go while the database is still at version 6. Done after the upgrade to
        // 33, it would be too late, because the items counted below would already have been
        // created.
        if (!comFazenda)
            RemoveFazenda(*banco);
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 33);
        const int itensAntes = Inteiro(*banco, QStringLiteral("SELECT COUNT(*) FROM CAMPOCONFIGURAVELITEM"));
        // With a farm there is one item for each of the 223 fields of screens 1 to 12. Without one
        // there are no items, although the upgrade still reaches version 33.
        QCOMPARE(itensAntes, comFazenda ? 223 : 0);
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 34);
        QCOMPARE(LeVersaoBanco(*banco), 34);

        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOMEFORM FROM TELACAMPOCONFIGURAVEL WHERE CDTELACAMPOCONFIGURAVEL = 13"))
                     .toString(),
                 QStringLiteral("frmCadastroEntradasEstoque"));
        QStringList campos;
        QSqlQuery q = banco->Consulta(QStringLiteral(
            "SELECT CDCAMPO, GRUPO, ORDEM, NOME, TEXTO, FIXO, PADRAOOBRIGATORIO FROM CAMPO "
            "WHERE CDTELACAMPOCONFIGURAVEL = 13 ORDER BY CDCAMPO"));
        // Each row becomes one string joined with "|", as in esperados below, so a failed
        // comparison shows the whole row. The 7 must match the number of columns selected.
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < 7; ++i)
                l << q.value(i).toString();
            campos << l.join(u'|');
        }
        QStringList esperados;
        for (const TCampoCatalogo& c : CatalogoCamposCompleto()) {
            if (c.cdTela == 13)
                esperados << QStringList{QString::number(c.cdCampo), QString::number(c.grupo), QString::number(c.ordem),
                                         QString::fromUtf8(c.nome), QString::fromUtf8(c.texto), QString::number(c.fixo),
                                         QString::number(c.padraoObrigatorio)}
                                 .join(u'|');
        }
        QCOMPARE(campos, esperados);

        QStringList itens;
        // The fields of screen 13 have the keys 475 to 483, so this filter leaves out the items
        // that existed before version 34.
        QSqlQuery qi = banco->Consulta(QStringLiteral(
            "SELECT I.CDCAMPOCONFIGURAVELITEM, I.CDCAMPOCONFIGURAVEL, I.CDCAMPO, I.OBRIGATORIO "
            "FROM CAMPOCONFIGURAVELITEM I WHERE I.CDCAMPO >= 475 ORDER BY I.CDCAMPOCONFIGURAVELITEM"));
        while (qi.next())
            itens << QStringLiteral("%1:%2:%3:%4").arg(qi.value(0).toInt()).arg(qi.value(1).toInt())
                         .arg(qi.value(2).toInt()).arg(qi.value(3).toInt());
        if (comFazenda) {
            // Each entry reads item:configuration:field:mandatory. The highest item key was 223,
            // so the nine new items run from 223 + 1 = 224 to 223 + 9 = 232, in field order. Only
            // field 475 is mandatory.
            QCOMPARE(itens, (QStringList{"224:1:475:1", "225:1:476:0", "226:1:477:0", "227:1:478:0", "228:1:479:0",
                                         "229:1:480:0", "230:1:481:0", "231:1:482:0", "232:1:483:0"}));
        } else {
            QVERIFY(itens.isEmpty());
        }
    }

    // Version 28 gives a farm without sectors one sector "Principal" holding every batch
    // without a sector; a farm that has sectors, a farm without its FAZENDA row and the
    // template get none, and a later upgrade never repeats it.
    void setorPrincipal_data()
    {
        // The database type travels as an int and is cast back in the test, so the enum needs no
        // metatype of its own.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("comFazenda");
        QTest::addColumn<bool>("comSetor");
        QTest::addColumn<int>("principaisEsperados");
        QTest::newRow("fazenda sem setores") << int(eibBancoFazenda) << true << false << 1;
        QTest::newRow("fazenda com setor") << int(eibBancoFazenda) << true << true << 0;
        QTest::newRow("sem linha FAZENDA") << int(eibBancoFazenda) << false << false << 0;
        // Here comFazenda only means that RemoveFazenda is not called. What keeps the template
        // without a sector is its type.
        QTest::newRow("modelo") << int(eibBancoVazio) << true << false << 0;
    }
    void setorPrincipal()
    {
        QFETCH(int, tipo);
        QFETCH(bool, comFazenda);
        QFETCH(bool, comSetor);
        QFETCH(int, principaisEsperados);
        const auto tipoBanco = TEnumIdentificadorBanco(tipo);
        // Version 27 is the last one before the sector is created, so the sectors and batches
        // added below are what version 28 finds.
        auto banco = BancosTeste::CriaBanco(*m_pasta, tipoBanco, 27);
        if (!comFazenda)
            RemoveFazenda(*banco);
        if (comSetor)
            Executa(*banco, QStringLiteral("INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (3, 1, 'Norte', 1)"));
        // Batches 1 and 2 never name a sector. Batch 3 exists only in the row with a sector and
        // belongs to sector 3 from the start.
        InsereLote(*banco, 1);
        InsereLote(*banco, 2);
        if (comSetor)
            InsereLote(*banco, 3, 3);
        // The generator is ahead of the keys in use, as in a working farm.
        banco->ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_SETOR RESTART WITH 40"));

        AtualizaBanco(*banco, tipoBanco);
        QCOMPARE(LeVersaoBanco(*banco), 40);
        // This second run starts from version 40. The counts below are taken after both runs, so a
        // repeated insert would show up as a second "Principal".
        AtualizaBanco(*banco, tipoBanco);

        QCOMPARE(Inteiro(*banco, QStringLiteral("SELECT COUNT(*) FROM SETOR WHERE NOME = 'Principal'")),
                 principaisEsperados);
        // Counting all sectors also catches one created under another name. In the row with a
        // sector this is 0 + 1 = 1, the "Norte" inserted by the test.
        QCOMPARE(Inteiro(*banco, QStringLiteral("SELECT COUNT(*) FROM SETOR")), principaisEsperados + (comSetor ? 1 : 0));
        if (principaisEsperados == 1) {
            QSqlQuery q = banco->Consulta(QStringLiteral("SELECT CDSETOR, CDFAZENDA, ATIVO FROM SETOR"));
            QVERIFY(q.next());
            // The sequence was restarted at 40 and the new sector takes the next value, 41. A key
            // computed as the highest in use plus one would be 1 here, as the table was empty, so
            // the check shows that GEN_SETOR was used.
            QCOMPARE(q.value(0).toInt(), 41);
            QCOMPARE(q.value(1).toInt(), BancosTeste::CodigoFazendaTeste);
            QCOMPARE(q.value(2).toInt(), 1);
            // Both batches without a sector must have been moved to the new one.
            QCOMPARE(Inteiro(*banco, QStringLiteral("SELECT COUNT(*) FROM LOTE WHERE CDSETOR = 41")), 2);
        }
        // Where no sector is created, batches 1 and 2 must stay without one. Batch 3, if present,
        // has sector 3 and does not count.
        if (principaisEsperados == 0)
            QCOMPARE(Inteiro(*banco, QStringLiteral("SELECT COUNT(*) FROM LOTE WHERE CDSETOR IS NULL")), 2);
    }

    // Version 32 makes the phase's birth date optional through DDL.
    void versao32DtNascimentoOpcional()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda, 31);
        // Firebird stores 1 in RDB$NULL_FLAG for a NOT NULL column and NULL or 0 for an optional
        // one, hence the COALESCE.
        const QString sql = QStringLiteral(
            "SELECT COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS "
            "WHERE RDB$RELATION_NAME = 'LOTEITEM' AND RDB$FIELD_NAME = 'DTNASCIMENTO'");
        // Without this check the test would also pass if the column had been optional before
        // version 32.
        QCOMPARE(Inteiro(*banco, sql), 1);
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 32);
        QCOMPARE(LeVersaoBanco(*banco), 32);
        QCOMPARE(Inteiro(*banco, sql), 0);
    }

    // Version 39 widens the implant-use columns keeping their character set and collation,
    // and the last-insemination procedure returns the longer values at once.
    void versao39ColunasAlargadas()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda, 38);
        // antes is filled in the order of this list, and the loop after the upgrade pairs the two
        // by index. Reordering the entries changes what antes.at(1) refers to below.
        const QList<QPair<QString, QString>> colunas{{"LOTEANIMAL", "USOIMPLANTE"},
                                                      {"LOTEANIMAL", "USOIMPLANTEPRECOCE"},
                                                      {"LOTEITEM", "USOIMPLANTE"},
                                                      {"LOTEITEM", "USOIMPLANTEPRECOCE"}};
        QList<Coluna> antes;
        for (const auto& c : colunas)
            antes << DescreveColuna(*banco, c.first, c.second);
        // Index 1 is LOTEANIMAL.USOIMPLANTEPRECOCE. PT_PT is not the default collation of its
        // character set, so if the widening dropped it, the comparison below would fail.
        QCOMPARE(antes.at(1).colacao, QStringLiteral("PT_PT"));
        QCOMPARE(antes.at(1).tamanho, 2);

        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 39);
        QCOMPARE(LeVersaoBanco(*banco), 39);
        for (int i = 0; i < colunas.size(); ++i) {
            // Changing a column's type without naming its collation can put it back to the
            // default, so all three properties are read again and not just the length.
            const Coluna depois = DescreveColuna(*banco, colunas.at(i).first, colunas.at(i).second);
            QCOMPARE(depois.tamanho, 20);
            QCOMPARE(depois.charset, antes.at(i).charset);
            QCOMPARE(depois.colacao, antes.at(i).colacao);
        }

        // All the rows go in under one guard, from parent to child: LOTEANIMAL refers to phase 1,
        // which refers to batch 1. Confirma must come before the procedure is queried.
        TransacaoGuard guarda(*banco);
        banco->Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                                      "CDTIPOCOMPOSICAORACIAL) VALUES (1, 1, 'Nelore', 0)"));
        banco->Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, "
                                      "CDCOMPOSICAORACIAL) VALUES (1, 1, '1', 4, 1)"));
        // Animal 2 is the one the cow row below names in CDREPRODUTORIATF; animal 1 is the cow
        // itself.
        banco->Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, "
                                      "CDCOMPOSICAORACIAL) VALUES (2, 1, 'T', 6, 1)"));
        banco->Executa(QStringLiteral("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO) VALUES (1, 1, 'L', 1)"));
        // "Monodose" has eight characters, so it would not fit the length of 2 measured before the
        // upgrade. The one parameter :D fills the implant, removal and insemination dates alike.
        banco->Executa(QStringLiteral(
            "INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
            "CDTIPOANIMAL, CDSITUACAOANIMAL, DTIMPLANTE, CDPRODUTOIMPLANTE, DTRETIRADA, STATUSIMPLANTERETIRADA, "
            "DTIATF, USOIMPLANTEPRECOCE) VALUES (1, 1, 1, 1, 1, 'I', 4, 2, :D, 9, :D, 'RN', :D, 'Monodose')"),
            {{"D", QDate(2024, 3, 1)}});
        banco->Executa(QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, CDREPRODUTORIATF, "
                                      "USOIMPLANTEPRECOCE) VALUES (1, 1, 1, 2, 'Monodose')"));
        guarda.Confirma();
        // A procedure keeps the types of its output parameters, so widening the table alone is not
        // enough. With an output still two characters long, Firebird would raise a truncation
        // error instead of returning "Monodose".
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT USOIMPLANTEPRECOCE FROM SP_ULTIMA_INSEMINACAO(1, 1, :D, 1)"),
                       {{"D", QDate(2024, 3, 1)}})
                     .toString(),
                 QStringLiteral("Monodose"));
    }

    // A template upgraded from below version 27 ends without seasons, products and
    // active principles.
    void modeloSemTabelasDaWeb()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoVazio);
        // Table names cannot be bound as parameters, so each is put into the SQL text with arg().
        // The names are literals of this loop.
        for (const char* tabela : {"ESTACAO", "PRODUTOPRINCIPIOATIVO", "PRODUTO", "PRINCIPIOATIVO"})
            QCOMPARE(Inteiro(*banco, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0);
        // A farm database is the counter-check: season 5 and product 62 must still be there, so
        // the emptying is limited to the template.
        auto fazenda = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda);
        QVERIFY(Inteiro(*fazenda, QStringLiteral("SELECT COUNT(*) FROM ESTACAO WHERE CDESTACAO = 5")) == 1);
        QVERIFY(Inteiro(*fazenda, QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = 62 AND PROGESTERONA = 1"))
                == 1);
    }

    // Version 37 sets INDESCONSIDERAR to 0 only when no row holds 0 or 1.
    void versao37_data()
    {
        // The columns are QVariant because the value under test may be NULL, which a column of
        // type int could not carry.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("esperado");
        // The null is typed as Int so that it can be bound to the integer column.
        QTest::newRow("nulo") << QVariant(QMetaType(QMetaType::Int)) << QVariant(0);
        QTest::newRow("um") << QVariant(1) << QVariant(1);
    }
    void versao37()
    {
        QFETCH(QVariant, valor);
        QFETCH(QVariant, esperado);
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda, 36);
        // The rule looks at all rows of PARAMETRO together, so another row holding 0 or 1 would
        // change the outcome. Emptying the table leaves the inserted row as the only one.
        Executa(*banco, QStringLiteral("DELETE FROM PARAMETRO"));
        Executa(*banco, QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA, INDESCONSIDERAR) VALUES (1, 1, :V)"),
                {{"V", valor}});
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 37);
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT INDESCONSIDERAR FROM PARAMETRO")).toInt(), esperado.toInt());
        // toInt() also turns NULL into 0, so in the row "nulo" the comparison above would pass
        // even if version 37 had done nothing. This check tells a stored 0 from a NULL.
        QVERIFY(!Valor(*banco, QStringLiteral("SELECT INDESCONSIDERAR FROM PARAMETRO")).isNull());
    }

    // The triggers and procedure that the start-up maintenance installs again are stored
    // by the versions with the very text it executes.
    void versoesInstalamOTextoDaManutencao_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("definicao");
        QTest::newRow("LOTEANIMAL_AD1") << "LOTEANIMAL_AD1" << DefinicaoTriggerLoteAnimalAD1();
        QTest::newRow("LOTEANIMAL_AI1") << "LOTEANIMAL_AI1" << DefinicaoTriggerLoteAnimalAI1();
        QTest::newRow("SP_CRIA_TRIGGER_IDMAQUINA_LA") << "SP_CRIA_TRIGGER_IDMAQUINA_LA" << DefinicaoSpCriaTriggerIdMaquinaLA();
    }
    void versoesInstalamOTextoDaManutencao()
    {
        QFETCH(QString, nome);
        QFETCH(QString, definicao);
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda);
        // The stored source is read before and after the definition is executed, so both sides
        // have been through the server. Comparing with definicao directly would fail, because the
        // system tables hold the body without the CREATE header.
        const QString daVersao = Fonte(*banco, nome);
        // Fonte gives an empty string for an unknown name, so an object the versions did not
        // install is reported here, before the next statement can create it.
        QVERIFY(!daVersao.isEmpty());
        // The object already exists at this point, so the definition has to be one that replaces
        // it.
        banco->ExecutaDireto(definicao);
        QCOMPARE(daVersao, Fonte(*banco, nome));
    }

    // Every definition can travel in a version's list inside "SET TERM ^ ;".
    void definicoesCabemNoScript()
    {
        // The listing procedure has a form for versions 17, 18 and 19 each, besides the one
        // returned without an argument. All of them are checked, as each is a text of its own.
        const QStringList definicoes{
            DefinicaoSpListagemDG(FormaListagemDG::Versao17), DefinicaoSpListagemDG(FormaListagemDG::Versao18),
            DefinicaoSpListagemDG(FormaListagemDG::Versao19), DefinicaoSpListagemDG(),
            DefinicaoSpDiagnosticoAnterior(), DefinicaoSpDiagnosticoAnteriorVersao17(),
            DefinicaoTriggerLoteAnimalAD1(), DefinicaoTriggerLoteAnimalAI1(), DefinicaoSpCriaTriggerIdMaquinaLA()};
        for (const QString& d : definicoes) {
            // Under "SET TERM ^ ;" the script is split at each "^", so one inside a body would cut
            // the definition in two.
            QVERIFY(!d.contains(u'^'));
            QVERIFY(!d.toUpper().contains(QStringLiteral("SET TERM")));
            // The pattern finds a line feed that follows any character but a carriage return, so
            // line breaks must be CR LF: "a\r\nb" passes and "a\nb" is rejected.
            QVERIFY(!d.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        }
    }

    // The cow-row stamp: the procedure of version 31 creates a trigger that writes the
    // installation's identifier into each new cow row.
    void carimboDaMaquina()
    {
        auto banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda);
        // This runs in a transaction of its own because Firebird puts a new trigger into effect at
        // commit. It also has to come before the inserts, since an insert trigger does not touch
        // rows already stored.
        Executa(*banco, QStringLiteral("EXECUTE PROCEDURE SP_CRIA_TRIGGER_IDMAQUINA_LA"));
        TransacaoGuard guarda(*banco);
        // Leaves a single PARAMETRO row, so "PC-01" is the only identifier the trigger can find.
        banco->Executa(QStringLiteral("DELETE FROM PARAMETRO"));
        banco->Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA, IDMAQUINAATUAL) VALUES (1, 1, 'PC-01')"));
        banco->Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                                      "CDTIPOCOMPOSICAORACIAL) VALUES (1, 1, 'Nelore', 0)"));
        banco->Executa(QStringLiteral("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO) VALUES (1, 1, 'L', 1)"));
        banco->Executa(QStringLiteral(
            "INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
            "CDTIPOANIMAL, CDSITUACAOANIMAL, DTIMPLANTE, CDPRODUTOIMPLANTE, DTRETIRADA, STATUSIMPLANTERETIRADA, "
            "DTIATF) VALUES (1, 1, 1, 1, 1, 'I', 4, 2, :D, 9, :D, 'RN', :D)"),
            {{"D", QDate(2024, 3, 1)}});
        // The insert does not name IDMAQUINAINSERCAO, so the value read below does not come from
        // this statement.
        banco->Executa(QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM) VALUES (1, 1)"));
        guarda.Confirma();
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT IDMAQUINAINSERCAO FROM LOTEANIMAL")).toString(), QStringLiteral("PC-01"));
    }
};

// Defines main(), which creates the application object and runs the private slots. The class is
// declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(tst_Versoes17a40)
#include "tst_Versoes17a40.moc"
