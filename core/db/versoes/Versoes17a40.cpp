/*
 * Turns fixed SQL, catalogue entries and procedure texts into the Firebird statements of each
 * schema step from 17 to 40. VersoesDe17a40 hands out the builders in version order, and the
 * TVersao passed to a builder is the only state it shares with the helpers. The helpers quote
 * constants, wrap PSQL in its own terminator, or append a column only when the database lacks it.
 * Versions lean on earlier ones: 20 fills tables that 19 creates, 25 updates columns that 24 adds,
 * and 29 references the table from 28. So they have to be built and applied one at a time, in
 * order.
 */
#include "VersoesAte40.h"

#include "core/db/esquema/CatalogoCampos.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/db/Excecoes.h"
#include "MensagensEmbutidas.h"
#include "ProcedimentosBanco.h"

#include <QRegularExpression>

// Versions 17 to 40. Each builder only appends lines to the lists of its version (see
// VersoesAte40.h); the guards query the database being upgraded while the lists are built.

namespace {

// ---------------------------------------------------------------------------------------
// Building blocks

QString Literal(const QString& texto)
{
    // No constant of these versions holds the terminator of its list.
    if (texto.contains(u';') || texto.contains(u'^'))
        throw ExcecaoSistema(QStringLiteral("A script constant holds a terminator: %1").arg(texto));
    // Doubling the quotes keeps an apostrophe from ending the SQL literal early: D'Oeste becomes
    // 'D''Oeste', outer quotes included. An empty text gives '', an empty literal and not NULL.
    QString citado = texto;
    citado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + citado + u'\'';
}

// The tables below keep their texts as const char*, so accented names such as "Araucária" must be
// decoded as UTF-8 before they reach the terminator check and the quoting.
QString Literal(const char* textoUtf8)
{
    return Literal(QString::fromUtf8(textoUtf8));
}

using Adiciona = void (TVersao::*)(const QString&);

// A PSQL statement (procedure, trigger, EXECUTE BLOCK) in its own terminator.
void AdicionaPsql(TVersao& v, const QString& definicao, Adiciona adiciona = &TVersao::AdicionaScriptFazendaEVazio)
{
    // Accepts both LF and CRLF, so no stray carriage return is left at the end of a script line.
    // Being static, the expression is compiled on the first call only.
    static const QRegularExpression quebra(QStringLiteral("\r?\n"));
    (v.*adiciona)(QStringLiteral("SET TERM ^ ;"));
    // The definition goes in line by line because the lists hold lines. "A\nB" becomes the two
    // entries A and B^, placed between the two SET TERM lines. A text that ends in a line break
    // yields an empty last entry, so the ^ then stands alone on its line.
    const QStringList linhas = definicao.split(quebra);
    // Only the last line gets the ^. The semicolons inside the body do not end the statement,
    // because the terminator was switched before it, and the closing SET TERM restores ';' for
    // whatever the caller appends next.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        (v.*adiciona)(i + 1 == linhas.size() ? linhas.at(i) + u'^' : linhas.at(i));
    (v.*adiciona)(QStringLiteral("SET TERM ; ^"));
}

// SELECT on the tables it reads to a procedure of the insemination look-ups, and EXECUTE
// on it to SYSDBA.
void AdicionaPermissoesInseminacao(TVersao& v, const QString& procedimento)
{
    // The grants name the procedure, so callers append its definition first; granting to a
    // procedure that does not exist fails.
    for (const char* tabela : {"LOTEITEM", "LOTE", "LOTEANIMAL", "ANIMAL"})
        v.AdicionaScriptFazendaEVazio(
            QStringLiteral("GRANT SELECT ON %1 TO PROCEDURE %2;").arg(QLatin1String(tabela), procedimento));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO SYSDBA;").arg(procedimento));
}

// "ALTER TABLE <tabela> ADD <coluna> <tipo>;" unless the column exists.
void AdicionaColunaSeFaltar(TVersao& v, const char* tabela, const char* coluna, const char* tipo)
{
    // The check sees the database as it is while the list is being built, not the statements
    // already appended. Two calls for the same missing column within one version would therefore
    // both append an ALTER TABLE, and the second would fail.
    if (!v.CampoExiste(QLatin1String(coluna), QLatin1String(tabela)))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE %1 ADD %2 %3;")
                                          .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(tipo)));
}

// A column with its foreign key, both unless the column exists.
void AdicionaColunaComChaveSeFaltar(TVersao& v, const char* tabela, const char* coluna, const char* chave,
                                    const char* referencia, const char* colunaReferida, bool comIndice)
{
    // The column alone decides. Where it already exists the key is not checked, so a column
    // without its constraint stays as it is.
    if (v.CampoExiste(QLatin1String(coluna), QLatin1String(tabela)))
        return;
    // The column has to precede the constraint that names it. It is added as a nullable INTEGER,
    // so existing rows hold NULL, which a foreign key accepts.
    v.AdicionaScriptFazendaEVazio(
        QStringLiteral("ALTER TABLE %1 ADD %2 INTEGER;").arg(QLatin1String(tabela), QLatin1String(coluna)));
    // For version 29's first call this gives ALTER TABLE LOTEANIMAL ADD CONSTRAINT
    // FK_LOTEANIMAL_18 FOREIGN KEY (CDGRUPOANIMAL) REFERENCES GRUPOANIMAL (CDGRUPOANIMAL),
    // followed by the index clause and the terminator.
    QString restricao = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                            .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(coluna),
                                 QLatin1String(referencia), QLatin1String(colunaReferida));
    // Firebird builds an index for a foreign key in either case; this clause only states its name,
    // which is the same as the constraint's.
    if (comIndice)
        restricao += QStringLiteral(" USING INDEX %1").arg(QLatin1String(chave));
    v.AdicionaScriptFazendaEVazio(restricao + u';');
}

// ---------------------------------------------------------------------------------------
// Fixed rows

struct TCentral {
    // Becomes the primary key CDCENTRAL, so it must be unique in the table below.
    // TCorrelacaoCentral::central refers to it.
    int codigo;
    const char* descricao;
};

struct TCorrelacaoCentral {
    // A key of its own, independent of the centre's code. The two part ways at entry 6, where
    // "Axelgen I.A." still belongs to centre 5, so "Central Bela Vista" is correlation 7 but
    // centre 6.
    int codigo;
    const char* descricaoBase;
    // Must be a codigo found in Centrais; any other value breaks FK_CENTRALCORRELACAO_CENTRAL when
    // version 20 inserts the row.
    int central;
};

// The semen centres, and the names under which the bull library writes each of them.
const TCentral Centrais[] = {
    {1, "ABS Pecplan"},
    {2, "Alta Genetics"},
    {3, "Araucária"},
    {4, "Argen"},
    {5, "Axelgen"},
    {6, "Central Bela Vista"},
    {7, "Ciale"},
    {8, "Ciiado"},
    {9, "Cort Genética Brasil"},
    {10, "CRI Genética Brasil"},
    {11, "CRV Lagoa"},
    {12, "Lagoa da Serra"},
    {13, "Outras"},
    {14, "Promega Brasil"},
    {15, "Select Sires"},
    {16, "Select Sires/Sembra"},
    {17, "Sembra"},
    {18, "Semeia"},
    {19, "Semex"},
    {20, "Solução Genética"},
    {21, "Volta Genética"},
};
// Spellings that differ only in case or accents have separate rows, so an exact comparison finds
// each of them: "Semex" and "SEMEX" both lead to centre 19. "Não informado" shares centre 13 with
// "Outras".
const TCorrelacaoCentral CorrelacoesCentrais[] = {
    {1, "ABS Pecplan", 1},
    {2, "Alta Genetics", 2},
    {3, "Araucária", 3},
    {4, "ARGEN", 4},
    {5, "AXELGEN", 5},
    {6, "Axelgen I.A.", 5},
    {7, "Central Bela Vista", 6},
    {8, "Ciale", 7},
    {9, "Ciiado", 8},
    {10, "CIIADO", 8},
    {11, "Cort Genética Brasil", 9},
    {12, "CRI Genetica", 10},
    {13, "CRI Genética Brasil", 10},
    {14, "CRV LAGOA", 11},
    {15, "CRVLAGOA", 11},
    {16, "Lagoa da Serra", 12},
    {17, "Não informado", 13},
    {18, "Outras", 13},
    {19, "Promega Brasil", 14},
    {20, "SELECT SIRES", 15},
    {21, "SELECT SIRES/SEMBRA", 16},
    {22, "Sembra", 17},
    {23, "SEMBRA", 17},
    {24, "Semeia", 18},
    {25, "SEMEIA", 18},
    {26, "Semex", 19},
    {27, "SEMEX", 19},
    {28, "Solução Genética", 20},
    {29, "Volta Genética", 21},
};

// ---------------------------------------------------------------------------------------
// The versions

void Versao17(TVersao& v)
{
    AdicionaPsql(v, DefinicaoSpRetornaOrdemMatrizNaEm());
    AdicionaPsql(v, DefinicaoSpUltLoteItemAnimal());
    AdicionaPsql(v, DefinicaoSpRetornaDadosDG());
    AdicionaPsql(v, DefinicaoSpUltimaIAConvencional());
    AdicionaPsql(v, DefinicaoSpDiagnosticoAnteriorVersao17());
    // The listing procedure is requested in the form named after this version. Versions 18 and 19
    // append it again in their own forms, so the form chosen here has to stay tied to version 17.
    AdicionaPsql(v, DefinicaoSpListagemDG(FormaListagemDG::Versao17));
    // There is no guard here: the statement expects a table without HRIATF, and adding a column
    // that exists fails and rolls the whole version back.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEANIMAL ADD HRIATF STRING5;"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ADD HRIATF STRING5;"));
    AdicionaMensagensDaVersao(v, 17);
}

void Versao18(TVersao& v)
{
    AdicionaPsql(v, DefinicaoSpRetornaOrdemLoteItem());
    AdicionaPsql(v, DefinicaoSpListagemDG(FormaListagemDG::Versao18));
    AdicionaPsql(v, DefinicaoSpTemp());
    v.AdicionaScriptFazendaEVazio(QStringLiteral("GRANT EXECUTE ON PROCEDURE TEMP TO SYSDBA;"));
}

void Versao19(TVersao& v)
{
    // The column comes before the two procedures because Firebird resolves column names when it
    // creates a procedure, so a body that reads a column needs it to be there already.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEANIMAL ADD CADASTRADOPELODG \"BOOLEAN\";"));
    AdicionaPsql(v, DefinicaoSpUltimaInseminacao(FormaUltimaInseminacao::Versao19));
    AdicionaPsql(v, DefinicaoSpListagemDG(FormaListagemDG::Versao19));
    v.AdicionaScriptFazendaEVazio(QStringLiteral(
        "CREATE TABLE CENTRAL (CDCENTRAL INTEGER NOT NULL, DESCRICAO STRING20 NOT NULL, "
        "CONSTRAINT PK_CENTRAL PRIMARY KEY (CDCENTRAL));"));
    // Has to follow the creation of CENTRAL, which its foreign key references. The rows of both
    // tables arrive with version 20.
    v.AdicionaScriptFazendaEVazio(QStringLiteral(
        "CREATE TABLE CENTRALCORRELACAOBASE (CDCENTRALCORRELACAOBASE INTEGER NOT NULL, DESCRICAOBASE STRING20, "
        "CDCENTRAL INTEGER, "
        "CONSTRAINT PK_CENTRALCORRELACAOBASE PRIMARY KEY (CDCENTRALCORRELACAOBASE), "
        "CONSTRAINT FK_CENTRALCORRELACAO_CENTRAL FOREIGN KEY (CDCENTRAL) REFERENCES CENTRAL (CDCENTRAL));"));
}

void Versao20(TVersao& v)
{
    // Fills the flag that version 19 added. A row gets 1 when it has no CDREPRODUTORIATF and at
    // least one linked diagnosis has an origin item above 0 or ANIMALSEMORIGEM = 1. A NULL origin
    // does not satisfy the first test, so only the second can then match. Rows that do not qualify
    // are left untouched. Firebird lets data statements use a new column only after the
    // transaction that added it has committed, hence the separate version.
    v.AdicionaScriptFazendaEVazio(QStringLiteral(
        "UPDATE LOTEANIMAL LA SET LA.CADASTRADOPELODG = 1 WHERE LA.CDREPRODUTORIATF IS NULL AND EXISTS ("
        "SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL LIDA INNER JOIN DIAGNOSTICOANIMAL DA "
        "ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL "
        "WHERE LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL AND (DA.CDLOTEITEMORIGEM > 0 OR DA.ANIMALSEMORIGEM = 1));"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE ANIMAL ADD CDCENTRALBASE INTEGER;"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE ANIMAL ADD CDCENTRALINFORMADA INTEGER;"));
    // Existing animals pass this check although CENTRAL gets its rows further down, because the
    // new column is still NULL in all of them.
    v.AdicionaScriptFazendaEVazio(QStringLiteral(
        "ALTER TABLE ANIMAL ADD CONSTRAINT FK_ANIMAL_CENTRALBASE FOREIGN KEY (CDCENTRALBASE) "
        "REFERENCES CENTRAL (CDCENTRAL);"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral(
        "ALTER TABLE ANIMAL ADD CONSTRAINT FK_ANIMAL_CENTRALBASEINFORMADA FOREIGN KEY (CDCENTRALINFORMADA) "
        "REFERENCES CENTRAL (CDCENTRAL);"));
    // The centres go in before the correlations, whose foreign key is checked on each insert. The
    // entry for code 3 becomes VALUES (3, 'Araucária').
    for (const TCentral& central : Centrais)
        v.AdicionaScriptFazendaEVazio(QStringLiteral("INSERT INTO CENTRAL (CDCENTRAL, DESCRICAO) VALUES (%1, %2);")
                                          .arg(central.codigo)
                                          .arg(Literal(central.descricao)));
    // Entry 6 becomes VALUES (6, 'Axelgen I.A.', 5): its own key, the spelling, and the centre it
    // stands for.
    for (const TCorrelacaoCentral& correlacao : CorrelacoesCentrais)
        v.AdicionaScriptFazendaEVazio(
            QStringLiteral("INSERT INTO CENTRALCORRELACAOBASE (CDCENTRALCORRELACAOBASE, DESCRICAOBASE, CDCENTRAL) "
                           "VALUES (%1, %2, %3);")
                .arg(correlacao.codigo)
                .arg(Literal(correlacao.descricaoBase))
                .arg(correlacao.central));
}

void Versao21(TVersao& v)
{
    AdicionaMensagensDaVersao(v, 21);
    // Only the key is tested, so an existing season 5 keeps its name and order even if they differ
    // from these.
    if (!v.RegistroExiste(QStringLiteral("ESTACAO"), QStringLiteral("CDESTACAO = 5")))
        v.AdicionaScriptFazendaEVazio(
            QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (5, '2017/2018', 5);"));
}

void Versao22(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "LOTEANIMAL", "CIO36H", "\"BOOLEAN\"");
    AdicionaColunaSeFaltar(v, "LOTEANIMAL", "CIO48H", "\"BOOLEAN\"");
    AdicionaColunaSeFaltar(v, "LOTEITEM", "CIO36H", "\"BOOLEAN\"");
    AdicionaColunaSeFaltar(v, "LOTEITEM", "CIO48H", "\"BOOLEAN\"");
}

void Versao23(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "PRODUTO", "PROGESTERONA", "\"BOOLEAN\"");
    // The insert leaves PROGESTERONA out, since that column may only just have been added by this
    // same version; version 24 sets it for this product.
    if (!v.RegistroExiste(QStringLiteral("PRODUTO"), QStringLiteral("CDPRODUTO = 62")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (62, 'Afisterone');"));
    // Two rows for product 62: principle 17 in first place and principle 1003 in second. chave is
    // the primary key of the row that links them.
    const struct {
        int chave, produto, principio, ordem;
    } principios[] = {{107, 62, 17, 1}, {108, 62, 1003, 2}};
    for (const auto& p : principios) {
        // Each link is tested by its own key, so a database that holds only 107 still receives
        // 108.
        if (!v.RegistroExiste(QStringLiteral("PRODUTOPRINCIPIOATIVO"),
                              QStringLiteral("CDPRODUTOPRINCIPIOATIVO = %1").arg(p.chave)))
            v.AdicionaScriptFazendaEVazio(
                QStringLiteral("INSERT INTO PRODUTOPRINCIPIOATIVO (CDPRODUTOPRINCIPIOATIVO, CDPRODUTO, "
                               "CDPRINCIPIOATIVO, ORDEM) VALUES (%1, %2, %3, %4);")
                    .arg(p.chave)
                    .arg(p.produto)
                    .arg(p.principio)
                    .arg(p.ordem));
    }
}

void Versao24(TVersao& v)
{
    // Relies on the column from version 23. A product missing from the table is simply not
    // updated.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("UPDATE PRODUTO SET PROGESTERONA = 1 WHERE CDPRODUTO IN (62, 9);"));
    AdicionaColunaComChaveSeFaltar(v, "MODELO", "CDPRODUTOPROGESTERONA", "FK_MODELO_9", "PRODUTO", "CDPRODUTO", false);
    AdicionaColunaComChaveSeFaltar(v, "LOTEITEM", "CDMODELOIMPLANTEPRECOCE", "FK_LOTEITEM_18", "MODELO", "CDMODELO",
                                   false);
    AdicionaColunaSeFaltar(v, "LOTEITEM", "DTIMPLANTEPRECOCE", "DATE");
    AdicionaMensagensDaVersao(v, 24);
    // The name passes through Literal because of its accents; the key and the state are fixed
    // numbers in the statement.
    if (!v.RegistroExiste(QStringLiteral("MUNICIPIO"), QStringLiteral("CDMUNICIPIO = 9609")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("INSERT INTO MUNICIPIO (CDMUNICIPIO, NOME, CDESTADO) VALUES "
                                                     "(9609, %1, 17);")
                                          .arg(Literal("PARAÍSO DAS ÁGUAS")));
    // The defaults 10 and 30 serve rows inserted later. Version 25 writes the same two values into
    // the rows that PARAMETRO already has.
    AdicionaColunaSeFaltar(v, "PARAMETRO", "MINDIASENTREIATFXIMPPRECOCE", "INTEGER DEFAULT 10");
    AdicionaColunaSeFaltar(v, "PARAMETRO", "MAXDIASENTREIATFXIMPPRECOCE", "INTEGER DEFAULT 30");
}

void Versao25(TVersao& v)
{
    // The guard finds the column only if version 24 has been applied before this list is built;
    // otherwise the update is silently left out. The update has no WHERE, so it overwrites the
    // value in every row.
    if (v.CampoExiste(QStringLiteral("MINDIASENTREIATFXIMPPRECOCE"), QStringLiteral("PARAMETRO")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("UPDATE PARAMETRO SET MINDIASENTREIATFXIMPPRECOCE = 10;"));
    if (v.CampoExiste(QStringLiteral("MAXDIASENTREIATFXIMPPRECOCE"), QStringLiteral("PARAMETRO")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("UPDATE PARAMETRO SET MAXDIASENTREIATFXIMPPRECOCE = 30;"));
    AdicionaMensagensDaVersao(v, 25);
    AdicionaColunaSeFaltar(v, "LOTEANIMAL", "DTIMPLANTEPRECOCE", "DATE");
}

void Versao26(TVersao& v)
{
    AdicionaPsql(v, DefinicaoSpRetornaDadosInseminacao());
    AdicionaPermissoesInseminacao(v, QStringLiteral("SP_RETORNA_DADOS_INSEMINACAO"));
}

// The implant columns precede SP_ULTIMA_INSEMINACAO, which returns USOIMPLANTEPRECOCE, and the
// grants follow the procedure. The deletions at the end go to the template list alone. They clear
// PRODUTOPRINCIPIOATIVO before the products and principles its rows name, so a foreign key between
// them cannot block the deletion.
void Versao27(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "LOTEITEM", "USOIMPLANTEPRECOCE", "STRING2 COLLATE PT_PT");
    AdicionaColunaComChaveSeFaltar(v, "LOTEITEM", "CDRESPONSAVELIMPLANTEPRECOCE", "FK_LOTEITEM_RESPIMPPREC", "PESSOA",
                                   "CDPESSOA", false);
    AdicionaColunaSeFaltar(v, "LOTEANIMAL", "USOIMPLANTEPRECOCE", "STRING2 COLLATE PT_PT");
    AdicionaPsql(v, DefinicaoSpUltimaInseminacao(FormaUltimaInseminacao::Versao27));
    AdicionaPermissoesInseminacao(v, QStringLiteral("SP_ULTIMA_INSEMINACAO"));
    // From here on a farm made from the template receives its seasons, products and active
    // principles from the web synchronisation.
    for (const char* tabela : {"ESTACAO", "PRODUTOPRINCIPIOATIVO", "PRODUTO", "PRINCIPIOATIVO"})
        v.AdicionaScriptVazio(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(tabela)));
}

void Versao28(TVersao& v)
{
    // The sector "Principal" of a farm that has none, holding every batch without a
    // sector. Its key is taken from GEN_SETOR when the statement runs, inside the
    // version's transaction; a database without a FAZENDA row gets no sector.
    if (v.IdentificadorTipoBanco() == eibBancoFazenda) {
        // The block does nothing if any sector exists, even when some batches have none. With no
        // sector and farms 3 and 7, ordering by key picks farm 3, the new sector takes the next
        // GEN_SETOR value, and batches whose CDSETOR is NULL move to it. A SELECT INTO that finds
        // no row leaves its variable unchanged, so the NULL set beforehand is what reveals a
        // missing farm. AdicionaPsql writes to both lists here, but the enclosing test keeps the
        // block out of any template upgrade.
        AdicionaPsql(v, QStringLiteral(
                            "EXECUTE BLOCK\n"
                            "AS\n"
                            "DECLARE VARIABLE V_CDFAZENDA INTEGER;\n"
                            "DECLARE VARIABLE V_CDSETOR INTEGER;\n"
                            "BEGIN\n"
                            "  IF (NOT EXISTS (SELECT 1 FROM SETOR)) THEN\n"
                            "  BEGIN\n"
                            "    V_CDFAZENDA = NULL;\n"
                            "    SELECT FIRST 1 F.CDFAZENDA FROM FAZENDA F ORDER BY F.CDFAZENDA INTO :V_CDFAZENDA;\n"
                            "    IF (V_CDFAZENDA IS NOT NULL) THEN\n"
                            "    BEGIN\n"
                            "      V_CDSETOR = GEN_ID(GEN_SETOR, 1);\n"
                            "      INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO)\n"
                            "        VALUES (:V_CDSETOR, :V_CDFAZENDA, 'Principal', 1);\n"
                            "      UPDATE LOTE SET CDSETOR = :V_CDSETOR WHERE CDSETOR IS NULL;\n"
                            "    END\n"
                            "  END\n"
                            "END"));
    }
    // Version 29 points three foreign keys at this table, so it has to exist by the time that
    // version runs.
    if (!v.TabelaExiste(QStringLiteral("GRUPOANIMAL")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral(
            "CREATE TABLE GRUPOANIMAL (CDGRUPOANIMAL INTEGER NOT NULL, NOME VARCHAR(50), "
            "CONSTRAINT PK_GRUPOANIMAL PRIMARY KEY (CDGRUPOANIMAL));"));
    AdicionaMensagensDaVersao(v, 28);
}

void Versao29(TVersao& v)
{
    AdicionaColunaComChaveSeFaltar(v, "LOTEANIMAL", "CDGRUPOANIMAL", "FK_LOTEANIMAL_18", "GRUPOANIMAL",
                                   "CDGRUPOANIMAL", true);
    AdicionaColunaComChaveSeFaltar(v, "ANIMAL", "CDGRUPOANIMAL", "FK_ANIMAL_5", "GRUPOANIMAL", "CDGRUPOANIMAL", true);
    AdicionaColunaComChaveSeFaltar(v, "DIAGNOSTICOANIMAL", "CDGRUPOANIMAL", "FK_DIAGNOSTICOANIMAL_5", "GRUPOANIMAL",
                                   "CDGRUPOANIMAL", false);
    // Kept apart from the column guards, so a database that already has the columns but not the
    // sequence still gets it.
    if (!v.GeneratorExiste(QStringLiteral("GEN_GRUPOANIMAL")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("CREATE SEQUENCE GEN_GRUPOANIMAL;"));
}

void Versao30(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "PARAMETRO", "IDMAQUINAATUAL", "STRING100 COLLATE PT_PT");
    AdicionaColunaSeFaltar(v, "LOTEANIMAL", "IDMAQUINAINSERCAO", "STRING100 COLLATE PT_PT");
}

void Versao31(TVersao& v)
{
    // The version installs the procedure and grants its use; it appends no call to it.
    AdicionaPsql(v, DefinicaoSpCriaTriggerIdMaquinaLA());
    v.AdicionaScriptFazendaEVazio(QStringLiteral("GRANT EXECUTE ON PROCEDURE SP_CRIA_TRIGGER_IDMAQUINA_LA TO SYSDBA;"));
}

void Versao32(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "LOTE", "OBSERVACAO", "STRING1024 COLLATE PT_PT");
    // The system tables are read-only: the column loses its NOT NULL through DDL.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ALTER DTNASCIMENTO DROP NOT NULL;"));
}

void Versao33(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "LOTEITEM", "USOUGNRH", "\"BOOLEAN\" DEFAULT 0");
    AdicionaColunaSeFaltar(v, "LOTEANIMAL", "USOUGNRH", "\"BOOLEAN\" DEFAULT 0");
}

// The closing block covers fields of all screens, not just screen 13, and runs even if that screen
// was already there. It numbers new items from the highest existing key: with a maximum of 40 and
// two uncovered fields, they get 41 and 42 in order of CDCAMPO, and an empty item table starts at
// 1. It must come after the CAMPO inserts, or the new fields would be missed. Like those inserts,
// it goes only to the farm list.
void Versao34(TVersao& v)
{
    if (!v.TabelaExiste(QStringLiteral("ENTRADASESTOQUE"))) {
        // Both references are nullable and no CHECK ties them together, so the table itself
        // accepts an entry with a semen batch, a product, both or neither. The final quantity is
        // mandatory, while the purchased one may be NULL.
        v.AdicionaScriptFazendaEVazio(QStringLiteral(
            "CREATE TABLE ENTRADASESTOQUE (CDENTRADASESTOQUE INTEGER NOT NULL, CDFAZENDA INTEGER NOT NULL, "
            "DATA DATE NOT NULL, CDPARTIDASEMEN INTEGER, CDPRODUTO INTEGER, APRESENTACAO STRING100, "
            "QUANTIDADECOMPRA DECIMAL(15,3), QUANTIDADEFINAL DECIMAL(15,3) NOT NULL, OBSERVACAO STRING1024, "
            "CONSTRAINT PK_ENTRADASESTOQUE PRIMARY KEY (CDENTRADASESTOQUE), "
            "CONSTRAINT FK_ENTRADASESTOQUE_PARTIDASEMEN FOREIGN KEY (CDPARTIDASEMEN) "
            "REFERENCES PARTIDASEMEN (CDPARTIDASEMEN), "
            "CONSTRAINT FK_ENTRADASESTOQUE_PRODUTO FOREIGN KEY (CDPRODUTO) REFERENCES PRODUTO (CDPRODUTO));"));
    }
    // Creation and restart share one guard, so an existing sequence keeps its count. Restarting
    // one in use would hand out keys that are already taken.
    if (!v.GeneratorExiste(QStringLiteral("GEN_ENTRADASESTOQUE"))) {
        v.AdicionaScriptFazendaEVazio(QStringLiteral("CREATE SEQUENCE GEN_ENTRADASESTOQUE;"));
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER SEQUENCE GEN_ENTRADASESTOQUE RESTART WITH 0;"));
    }
    // The stock-entry screen and its fields, with their keys as catalogued.
    if (!v.RegistroExiste(QStringLiteral("TELACAMPOCONFIGURAVEL"), QStringLiteral("CDTELACAMPOCONFIGURAVEL = 13"))) {
        // The screen row precedes its fields, which refer to it by key 13. The guard covers the
        // fields too: where the screen exists, none of them is checked or added.
        v.AdicionaScriptFazenda(QStringLiteral(
            "INSERT INTO TELACAMPOCONFIGURAVEL (CDTELACAMPOCONFIGURAVEL, NOME, NOMEFORM, ORDEM) "
            "VALUES (13, 'Entradas de estoque', 'frmCadastroEntradasEstoque', 13);"));
        for (const TCampoCatalogo& campo : CatalogoCamposCompleto()) {
            if (campo.cdTela != 13)
                continue;
            // The values fill %1 to %8 in the order of the column list, with name and text as %5
            // and %6. Both pass through Literal, so a catalogue text with ';' or '^' makes the
            // builder throw before any of this version's statements run.
            v.AdicionaScriptFazenda(
                QStringLiteral("INSERT INTO CAMPO (CDCAMPO, CDTELACAMPOCONFIGURAVEL, GRUPO, ORDEM, NOME, TEXTO, fixo, "
                               "padraoobrigatorio) VALUES (%1, %2, %3, %4, %5, %6, %7, %8);")
                    .arg(campo.cdCampo)
                    .arg(campo.cdTela)
                    .arg(campo.grupo)
                    .arg(campo.ordem)
                    .arg(Literal(campo.nome), Literal(campo.texto))
                    .arg(campo.fixo)
                    .arg(campo.padraoObrigatorio));
        }
    }
    // One configuration item for every field that has none, in the farm's (first)
    // configuration; a farm without a configuration gets none.
    AdicionaPsql(v,
                 QStringLiteral(
                     "EXECUTE BLOCK\n"
                     "AS\n"
                     "DECLARE VARIABLE V_CONFIGURACAO INTEGER;\n"
                     "DECLARE VARIABLE V_CHAVE INTEGER;\n"
                     "DECLARE VARIABLE V_CAMPO INTEGER;\n"
                     "DECLARE VARIABLE V_OBRIGATORIO INTEGER;\n"
                     "BEGIN\n"
                     "  V_CONFIGURACAO = NULL;\n"
                     "  SELECT FIRST 1 C.CDCAMPOCONFIGURAVEL FROM CAMPOCONFIGURAVEL C\n"
                     "    ORDER BY C.CDCAMPOCONFIGURAVEL INTO :V_CONFIGURACAO;\n"
                     "  IF (V_CONFIGURACAO IS NOT NULL) THEN\n"
                     "  BEGIN\n"
                     "    SELECT COALESCE(MAX(I.CDCAMPOCONFIGURAVELITEM), 0) FROM CAMPOCONFIGURAVELITEM I\n"
                     "      INTO :V_CHAVE;\n"
                     "    FOR SELECT C.CDCAMPO, C.PADRAOOBRIGATORIO FROM CAMPO C\n"
                     "        WHERE NOT EXISTS (SELECT 1 FROM CAMPOCONFIGURAVELITEM I WHERE I.CDCAMPO = C.CDCAMPO)\n"
                     "        ORDER BY C.CDCAMPO\n"
                     "        INTO :V_CAMPO, :V_OBRIGATORIO\n"
                     "    DO\n"
                     "    BEGIN\n"
                     "      V_CHAVE = V_CHAVE + 1;\n"
                     "      INSERT INTO CAMPOCONFIGURAVELITEM (CDCAMPOCONFIGURAVELITEM, CDCAMPOCONFIGURAVEL, CDCAMPO,\n"
                     "                                         OBRIGATORIO)\n"
                     "        VALUES (:V_CHAVE, :V_CONFIGURACAO, :V_CAMPO, :V_OBRIGATORIO);\n"
                     "    END\n"
                     "  END\n"
                     "END"),
                 &TVersao::AdicionaScriptFazenda);
}

// Nothing changes in this version, but its builder must stay: the table below is read by position,
// and without this entry version 36 would be taken for 35.
void Versao35(TVersao&) {}

void Versao36(TVersao& v)
{
    AdicionaColunaSeFaltar(v, "PARAMETRO", "INDESCONSIDERAR", "INTEGER DEFAULT 0");
}

void Versao37(TVersao& v)
{
    // The column test comes first because && stops there when it fails; querying a missing column
    // would be a database error and throw. The reset happens only if no row holds 0 or 1. NULL
    // does not match IN (0, 1), so a table with only NULLs is set to 0, while a single row with 0
    // or 1 leaves all rows as they are.
    if (v.CampoExiste(QStringLiteral("INDESCONSIDERAR"), QStringLiteral("PARAMETRO"))
        && !v.RegistroExiste(QStringLiteral("PARAMETRO"), QStringLiteral("INDESCONSIDERAR IN (0, 1)")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("UPDATE PARAMETRO SET INDESCONSIDERAR = 0;"));
}

void Versao38(TVersao& v)
{
    AdicionaMensagensDaVersao(v, 38);
}

void Versao39(TVersao& v)
{
    // Firebird keeps a column's character set and collation when only its length grows.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEANIMAL ALTER USOIMPLANTE TYPE VARCHAR(20);"));
    // Version 27 created this column as STRING2. It gets the same new width as its LOTEITEM
    // counterpart, so a value that fits one table fits the other.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEANIMAL ALTER USOIMPLANTEPRECOCE TYPE VARCHAR(20);"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ALTER USOIMPLANTE TYPE VARCHAR(20);"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ALTER USOIMPLANTEPRECOCE TYPE VARCHAR(20);"));
    // The procedure that returns USOIMPLANTEPRECOCE follows the new width at once.
    AdicionaPsql(v, DefinicaoSpUltimaInseminacao(FormaUltimaInseminacao::Atual));
}

void Versao40(TVersao& v)
{
    // Version 39 installs this same form, so a change to the Atual text alters what both versions
    // create. A database that has just passed 39 gets an identical procedure again; what this
    // version adds to it are the grants, which 39 does not append.
    AdicionaPsql(v, DefinicaoSpUltimaInseminacao(FormaUltimaInseminacao::Atual));
    AdicionaPermissoesInseminacao(v, QStringLiteral("SP_ULTIMA_INSEMINACAO"));
}

} // namespace

std::span<const TConstrutorVersao> VersoesDe17a40()
{
    // Position gives the version: entry 0 is 17 and entry 23 is 40, which matches
    // VersaoAtualBanco. A new builder goes at the end, and none may be left out or moved. The
    // array is static because the returned span only points into it and must stay valid after the
    // function returns.
    static const TConstrutorVersao versoes[] = {
        Versao17, Versao18, Versao19, Versao20, Versao21, Versao22, Versao23, Versao24,
        Versao25, Versao26, Versao27, Versao28, Versao29, Versao30, Versao31, Versao32,
        Versao33, Versao34, Versao35, Versao36, Versao37, Versao38, Versao39, Versao40,
    };
    return versoes;
}
