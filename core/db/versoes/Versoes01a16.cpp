// Schema versions 1 to 16.

#include "VersoesAte40.h"

#include "core/db/esquema/CatalogoCampos.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "MensagensEmbutidas.h"
#include "ProcedimentosBanco.h"
#include "core/db/VerificacoesBanco.h"

#include <QSqlQuery>

namespace {

QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

// A text literal of a statement. The texts are the program's own; none may hold the
// list terminator.
QString Literal(const QString& texto)
{
    // The splitter ends a statement at the first terminator it meets, quoted or not, so a ';' here
    // would cut the INSERT in two.
    if (texto.contains(u';'))
        throw ExcecaoSistema(QStringLiteral("A schema text holds the statement terminator: %1").arg(texto));
    QString t = texto;
    // SQL writes an apostrophe inside a literal as two: D'água becomes 'D''água'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

void ExecutaProceduresDeLog(TVersao& v)
{
    // These lines go to the farm list alone and run at the point of the script where they are
    // added. Version 5 adds them after its changes to LOTE, so that the log triggers are made
    // again once CDMODELO is gone.
    v.AdicionaScriptFazenda(QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_DELETE_TABELAS;"));
    v.AdicionaScriptFazenda(QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_INSERT_TABELAS;"));
    v.AdicionaScriptFazenda(QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_UPDATE_TABELAS;"));
}

// A PSQL statement (procedure, trigger, block) for the farm and template lists.
void BlocoFazendaEVazio(TVersao& v, const char* corpo)
{
    // The body holds ';' inside, so the terminator is '^' while it is read. `corpo` must end with
    // '^' and hold none before it, as the splitter ends the statement at the first one. The last
    // line puts ';' back for what the version adds next.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ^ ;"));
    v.AdicionaBlocoFazendaEVazio(Texto(corpo));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ; ^"));
}

void Concede(TVersao& v, const char* procedure, std::initializer_list<const char*> tabelas)
{
    // The procedure gets its own read rights on the tables. It must have been created by an
    // earlier statement, and the terminator must be ';' here. With four tables, as in version 14,
    // each list gets five statements.
    for (const char* tabela : tabelas)
        v.AdicionaScriptFazendaEVazio(
            QStringLiteral("GRANT SELECT ON %1 TO PROCEDURE %2;").arg(QLatin1String(tabela), QLatin1String(procedure)));
    v.AdicionaScriptFazendaEVazio(
        QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO SYSDBA;").arg(QLatin1String(procedure)));
}

// The animal's category and situation in a season. Both forms return (a) those of the
// animal's cow row in a batch of the season (the first by `ordemDaEstacao`), (b) when that
// category is not above 0, those of its latest cow row of any season, (c) when still not
// above 0 and IGNORA_CATEGORIA_INICIAL is 0, the register's category with situation 0.
QString ProcedureCategoriaAtual(const char* ordemDaEstacao)
{
    // `ordemDaEstacao` fills the ORDER BY of step (a), where FIRST 1 keeps one row. With a row of
    // category 1 in March and one of category 3 in May, version 2's order (category first) returns
    // 1 and version 14's (latest DTIATF first) returns 3. SUSPEND runs once, so a caller gets one
    // row, with nulls when no step finds anything. The text carries its own '^' and belongs
    // between SET TERM lines.
    return QStringLiteral(R"(CREATE OR ALTER PROCEDURE SP_RETORNA_CATEGORIA_ATUAL (
    CDANIMAL INTEGER,
    CDESTACAO INTEGER,
    IGNORA_CATEGORIA_INICIAL INTEGER)
RETURNS (
    CDTIPOANIMAL INTEGER,
    CDSITUACAOANIMAL INTEGER)
AS
BEGIN
  CDTIPOANIMAL = NULL;
  CDSITUACAOANIMAL = NULL;
  SELECT FIRST 1 LA.CDTIPOANIMAL, LA.CDSITUACAOANIMAL
    FROM LOTEANIMAL LA
    JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM
    JOIN LOTE L ON L.CDLOTE = LI.CDLOTE
   WHERE LA.CDANIMAL = :CDANIMAL
     AND L.CDESTACAO = :CDESTACAO
   ORDER BY %1
    INTO :CDTIPOANIMAL, :CDSITUACAOANIMAL;
  IF (COALESCE(CDTIPOANIMAL, 0) <= 0) THEN
    SELECT FIRST 1 LA.CDTIPOANIMAL, LA.CDSITUACAOANIMAL
      FROM LOTEANIMAL LA
      JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM
     WHERE LA.CDANIMAL = :CDANIMAL
     ORDER BY LI.DTIATF DESC, LA.CDLOTEANIMAL DESC
      INTO :CDTIPOANIMAL, :CDSITUACAOANIMAL;
  IF (COALESCE(CDTIPOANIMAL, 0) <= 0 AND COALESCE(IGNORA_CATEGORIA_INICIAL, 0) = 0) THEN
    SELECT A.CDTIPOANIMAL, 0
      FROM ANIMAL A
     WHERE A.CDANIMAL = :CDANIMAL
      INTO :CDTIPOANIMAL, :CDSITUACAOANIMAL;
  SUSPEND;
END^)")
        .arg(QLatin1String(ordemDaEstacao));
}

// The cow rows that version 14's corrections look at: rows with an animal and no origin
// phase, with (or without) a diagnosis of their own that marks a cow brought in from
// another batch or without origin.
const char* const CondicaoDiagnosticoSemOrigem =
    "EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL LIDA"
    " JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL"
    " WHERE LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL AND (DA.CDLOTEITEMORIGEM > 0 OR DA.ANIMALSEMORIGEM = 1))";

// Builds a block that gives the rows chosen by `condicao` the category and situation that
// SP_RETORNA_CATEGORIA_ATUAL returns for the animal in the season of the row's batch. `condicao`
// goes into the WHERE and may use the aliases LA, LI and L. Null or 0 becomes situation 4 and
// category 7: an answer of category 2 with situation 0 is stored as 2 and 4. With
// `estimaNascimento` the same UPDATE sets TIPONASCIMENTO to 'E'.
QString CorrecaoCategoria(const QString& condicao, bool estimaNascimento)
{
    return QStringLiteral(R"(EXECUTE BLOCK
AS
DECLARE VARIABLE CDLOTEANIMAL INTEGER;
DECLARE VARIABLE CDANIMAL INTEGER;
DECLARE VARIABLE CDESTACAO INTEGER;
DECLARE VARIABLE TIPO INTEGER;
DECLARE VARIABLE SITUACAO INTEGER;
BEGIN
  FOR SELECT LA.CDLOTEANIMAL, LA.CDANIMAL, L.CDESTACAO
        FROM LOTEANIMAL LA
        JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM
        JOIN LOTE L ON L.CDLOTE = LI.CDLOTE
       WHERE LA.CDANIMAL IS NOT NULL
         AND LA.CDLOTEITEMORIGEM IS NULL
         AND %1
        INTO :CDLOTEANIMAL, :CDANIMAL, :CDESTACAO
  DO
  BEGIN
    TIPO = NULL;
    SITUACAO = NULL;
    SELECT CDTIPOANIMAL, CDSITUACAOANIMAL
      FROM SP_RETORNA_CATEGORIA_ATUAL(:CDANIMAL, :CDESTACAO, 0)
      INTO :TIPO, :SITUACAO;
    UPDATE LOTEANIMAL
       SET CDSITUACAOANIMAL = IIF(COALESCE(:SITUACAO, 0) = 0, 4, :SITUACAO),
           CDTIPOANIMAL = IIF(COALESCE(:TIPO, 0) = 0, 7, :TIPO)%2
     WHERE CDLOTEANIMAL = :CDLOTEANIMAL;
  END
END^)")
        .arg(condicao, estimaNascimento ? QStringLiteral(",\n           TIPONASCIMENTO = 'E'") : QString());
}

// One row for PRODUTO. The last five numbers are flags in the column order of version 16's INSERT:
// code 61, with 0, 1, 0, 1, 1, sets ESTROGENIO, DESENVFOLICULAR and ESTIMULOOVULATORIO.
struct TProduto {
    int codigo;
    const char* nome;
    int implante, estrogenio, luteolise, desenvFolicular, estimuloOvulatorio;
};

const TProduto ProdutosVersao16[] = {
    {54, "Cipion", 0, 1, 0, 0, 1},
    {55, "eCGen", 0, 0, 0, 1, 0},
    {56, "Fertilcare ovulação", 0, 1, 0, 0, 1},
    {57, "Induscio", 0, 0, 1, 0, 0},
    {58, "Repro neo", 1, 0, 0, 0, 0},
    {59, "Repro one", 1, 0, 0, 0, 0},
    {60, "Repro sync", 1, 0, 0, 0, 0},
    {61, "Syncrogen", 0, 1, 0, 1, 1},
};

struct TProdutoPrincipio {
    int codigo, produto, principio, ordem;
};

// Each product of ProdutosVersao16 has two rows, so the keys run from 91 to 106. Of the principles
// named here, version 16 inserts only 1013; the others are expected in PRINCIPIOATIVO already.
const TProdutoPrincipio PrincipiosVersao16[] = {
    {91, 54, 1013, 1},  {92, 54, 4, 2},   {93, 55, 1013, 1},  {94, 55, 11, 2},
    {95, 56, 1005, 1},  {96, 56, 4, 2},   {97, 57, 1013, 1},  {98, 57, 5, 2},
    {99, 58, 1013, 1},  {100, 58, 17, 2}, {101, 59, 1013, 1}, {102, 59, 17, 2},
    {103, 60, 1013, 1}, {104, 60, 17, 2}, {105, 61, 1013, 1}, {106, 61, 3, 2},
};

} // namespace

// The column and its foreign key are added together, so a column already there skips both; the
// lists stay empty and AplicaVersao only records the number. The new column starts null, which a
// foreign key accepts, and version 2 fills it in farms.
void Versao1(TVersao& v)
{
    if (v.CampoExiste(QStringLiteral("CDTIPOANIMALATUAL"), QStringLiteral("ANIMAL")))
        return;
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE ANIMAL ADD CDTIPOANIMALATUAL INTEGER;"));
    v.AdicionaScriptFazendaEVazio(
        QStringLiteral("ALTER TABLE ANIMAL ADD CONSTRAINT FK_ANIMAL_4 FOREIGN KEY (CDTIPOANIMALATUAL) "
                       "REFERENCES TIPOANIMAL (CDTIPOANIMAL) USING INDEX FK_ANIMAL_4;"));
}

// The procedure has to be created before the UPDATE at the end calls it. The trigger definitions
// come without terminator, so '^' is appended; the procedure text has its own. The UPDATE is for
// farms alone, and its last argument, 0, lets an animal without cow rows take the category of its
// register.
void Versao2(TVersao& v)
{
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ^ ;"));
    v.AdicionaBlocoFazendaEVazio(ProcedureCategoriaAtual("LA.CDTIPOANIMAL, LA.CDLOTEANIMAL"));
    v.AdicionaBlocoFazendaEVazio(DefinicaoTriggerLoteAnimalAD1() + u'^');
    v.AdicionaBlocoFazendaEVazio(DefinicaoTriggerLoteAnimalAI1() + u'^');
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ; ^"));
    // Every female (category other than 6, the bulls, or none) takes its category of season 3.
    v.AdicionaScriptFazenda(QStringLiteral(
        "UPDATE ANIMAL SET CDTIPOANIMALATUAL = "
        "(SELECT C.CDTIPOANIMAL FROM SP_RETORNA_CATEGORIA_ATUAL(ANIMAL.CDANIMAL, 3, 0) C) "
        "WHERE COALESCE(ANIMAL.CDTIPOANIMAL, 0) <> 6;"));
}

// Versions 3 to 5 move the model from the batch (LOTE) to its phases (LOTEITEM): this one adds the
// column, version 4 copies the values and version 5 drops LOTE.CDMODELO. Each version commits
// before the next, so the copy meets a committed column.
void Versao3(TVersao& v)
{
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ADD CDMODELO INTEGER;"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral(
        "ALTER TABLE LOTEITEM ADD CONSTRAINT FK_LOTEITEM_17 FOREIGN KEY (CDMODELO) REFERENCES MODELO (CDMODELO);"));
    // Removes the log items about LOTE.CDMODELO not marked in ENVIADOWEB, where null counts as not
    // marked. The LOG rows themselves stay.
    v.AdicionaScriptFazenda(QStringLiteral(
        "DELETE FROM LOGITEM WHERE COALESCE(LOGITEM.ENVIADOWEB, 0) = 0 AND LOGITEM.CAMPO = 'CDMODELO' "
        "AND EXISTS (SELECT 1 FROM LOG WHERE LOG.CDLOG = LOGITEM.CDLOG AND LOG.TABELA = 'LOTE');"));
}

void Versao4(TVersao& v)
{
    ExecutaProceduresDeLog(v);
    // Each phase takes the model of its batch: three phases of a batch with model 5 all get 5. The
    // EXISTS leaves alone the phases whose batch has no model above 0; without it the subquery
    // would write null or 0 there.
    v.AdicionaScriptFazenda(QStringLiteral(
        "UPDATE LOTEITEM SET CDMODELO = (SELECT L.CDMODELO FROM LOTE L WHERE L.CDLOTE = LOTEITEM.CDLOTE) "
        "WHERE EXISTS (SELECT 1 FROM LOTE L WHERE L.CDLOTE = LOTEITEM.CDLOTE AND L.CDMODELO > 0);"));
    // In quotes, "BOOLEAN" is the name of a domain of the database, not the SQL type.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE DIAGNOSTICOANIMAL ADD DIAGNOSTICOSEMCONFIRMACAO \"BOOLEAN\";"));
    v.AdicionaScriptFazenda(QStringLiteral("DROP TRIGGER lote_bd0;"));
    v.AdicionaScriptFazenda(QStringLiteral("DROP TRIGGER lote_bi0;"));
    v.AdicionaScriptFazenda(QStringLiteral("DROP TRIGGER lote_bu0;"));
}

void Versao5(TVersao& v)
{
    // When the column is already gone only the drops are skipped; the log procedures and the
    // messages are still added.
    if (v.CampoExiste(QStringLiteral("CDMODELO"), QStringLiteral("LOTE"))) {
        // The change-log triggers of LOTE refer to the column; they are re-created below.
        for (const QString& gatilho : {QStringLiteral("LOTE_LOGI"), QStringLiteral("LOTE_LOGU")}) {
            // Dropping a trigger that does not exist is an error and would roll back the whole
            // version, so each is looked up first.
            if (ExisteTrigger(v.Banco(), gatilho))
                v.AdicionaScriptFazenda(QStringLiteral("DROP TRIGGER %1;").arg(gatilho));
        }
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTE DROP CDMODELO;"));
    }
    ExecutaProceduresDeLog(v);
    AdicionaMensagensDaVersao(v, 5);
}

void Versao6(TVersao& v)
{
    // The fixed key needs no guard of its own: the row and the version number are committed
    // together, so a recorded version does not insert it again.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (4, '2016/2017', 4);"));
}

void Versao7(TVersao& v)
{
    if (!v.CampoExiste(QStringLiteral("VACAREFUGO"), QStringLiteral("LOTEANIMAL")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEANIMAL ADD VACAREFUGO \"BOOLEAN\";"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("CREATE SEQUENCE GEN_CAMPO;"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER SEQUENCE GEN_CAMPO RESTART WITH 0;"));
    // ORDEM is one more than the highest in the same screen and group, or 1 for an empty group, so
    // fields keep the order of the calls: the third call for a group that was empty gives 3.
    BlocoFazendaEVazio(v, R"(CREATE OR ALTER PROCEDURE INSERT_CAMPO (
    P_CDTELACAMPOCONFIGURAVEL INTEGER,
    P_GRUPO INTEGER,
    P_NOME STRING100,
    P_TEXTO STRING100,
    P_FIXO "BOOLEAN",
    P_PADRAOOBRIGATORIO "BOOLEAN")
AS
DECLARE VARIABLE V_ORDEM INTEGER;
BEGIN
  SELECT COALESCE(MAX(ORDEM), 0) + 1
    FROM CAMPO
   WHERE CDTELACAMPOCONFIGURAVEL = :P_CDTELACAMPOCONFIGURAVEL
     AND GRUPO = :P_GRUPO
    INTO :V_ORDEM;
  INSERT INTO CAMPO (CDCAMPO, CDTELACAMPOCONFIGURAVEL, GRUPO, ORDEM, NOME, TEXTO, FIXO, PADRAOOBRIGATORIO)
  VALUES (GEN_ID(GEN_CAMPO, 1), :P_CDTELACAMPOCONFIGURAVEL, :P_GRUPO, :V_ORDEM, :P_NOME, :P_TEXTO,
          :P_FIXO, :P_PADRAOOBRIGATORIO);
END^)");
    // The items hold the keys of both a configuration and a field, so they go first. Version 8
    // fills the three tables again.
    v.AdicionaScriptFazenda(QStringLiteral("DELETE FROM CAMPOCONFIGURAVELITEM;"));
    v.AdicionaScriptFazenda(QStringLiteral("DELETE FROM CAMPOCONFIGURAVEL;"));
    v.AdicionaScriptFazenda(QStringLiteral("DELETE FROM CAMPO;"));
}

void Versao8(TVersao& v)
{
    // The order of the catalogue becomes the order of the fields within each group, since
    // INSERT_CAMPO numbers them call by call. Version 7 has already created that procedure and
    // emptied the tables.
    for (const TCampoCatalogo& campo : CamposCatalogoVersao8()) {
        v.AdicionaScriptFazenda(QStringLiteral("EXECUTE PROCEDURE INSERT_CAMPO(%1, %2, %3, %4, %5, %6);")
                                    .arg(campo.cdTela)
                                    .arg(campo.grupo)
                                    .arg(Literal(Texto(campo.nome)), Literal(Texto(campo.texto)))
                                    .arg(campo.fixo)
                                    .arg(campo.padraoObrigatorio));
    }
    // The items below refer to key 1, so this insert comes first; they reuse the key of the field
    // as their own. With FAZENDA empty neither insert adds a row.
    v.AdicionaScriptFazenda(QStringLiteral(
        "INSERT INTO CAMPOCONFIGURAVEL (CDCAMPOCONFIGURAVEL, CDFAZENDA) SELECT 1, F.CDFAZENDA FROM FAZENDA F;"));
    v.AdicionaScriptFazenda(QStringLiteral(
        "INSERT INTO CAMPOCONFIGURAVELITEM (CDCAMPOCONFIGURAVELITEM, CDCAMPOCONFIGURAVEL, CDCAMPO, OBRIGATORIO) "
        "SELECT C.CDCAMPO, 1, C.CDCAMPO, C.PADRAOOBRIGATORIO FROM CAMPO C CROSS JOIN FAZENDA F;"));
    // The engine refuses updates of its system tables; the column loses its NOT NULL
    // through DDL.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ALTER STATUSIMPLANTERETIRADA DROP NOT NULL;"));
    AdicionaMensagensDaVersao(v, 8);
}

void Versao9(TVersao& v)
{
    // Only the general list gets lines here. A farm or template database runs an empty list and
    // still records version 9, which keeps the numbering in step across the kinds.
    AdicionaMensagensDaVersao(v, 9);
}

void Versao10(TVersao& v)
{
    if (!v.CampoExiste(QStringLiteral("CDULTSINCRONIZACAOSEMSUCESSO"), QStringLiteral("FAZENDA")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE FAZENDA ADD CDULTSINCRONIZACAOSEMSUCESSO INTEGER;"));
    if (!v.CampoExiste(QStringLiteral("NOMELOTEDESTINOSUGESTAO"), QStringLiteral("LOTEITEM")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE LOTEITEM ADD NOMELOTEDESTINOSUGESTAO STRING100;"));
    AdicionaMensagensDaVersao(v, 10);
}

void Versao11(TVersao& v)
{
    // The line has no ';' and works because it is alone in its list, which the splitter takes as a
    // statement. A line added after it would be joined to it, so it would then need its own
    // terminator.
    if (!v.CampoExiste(QStringLiteral("HOST"), QStringLiteral("PARAMETRO")))
        v.AdicionaScriptBancoGeral(QStringLiteral("ALTER TABLE PARAMETRO ADD HOST STRING1000 COLLATE PT_PT"));
}

// The procedure answers with one row, null when there is no such diagnosis. The inner MAX covers
// diagnoses of any code, so a group whose highest original number has another code gives nothing.
// With own diagnoses numbered 1 (code 4) and 2 (code 5), and one counted from the phase with
// original number 3 (code 6), the answer is 6.
void Versao12(TVersao& v)
{
    // The code of the animal's latest empty diagnosis (4, 5 or 6) by DG number: its own
    // diagnoses in any phase, and those of its cow rows counted from the given phase as
    // their origin (the highest original number of each diagnosis group).
    BlocoFazendaEVazio(v, R"(CREATE OR ALTER PROCEDURE SP_ULTIMODG_LOTEITEM (
    CDLOTEITEM INTEGER,
    CDANIMAL INTEGER)
RETURNS (
    ULTDIAGNOSTICO INTEGER)
AS
BEGIN
  ULTDIAGNOSTICO = NULL;
  SELECT FIRST 1 X.CDDIAGNOSTICO
    FROM (SELECT DA.CDDIAGNOSTICO, DA.NUMERODG AS NUMERO
            FROM DIAGNOSTICOANIMAL DA
            JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL
            JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL
           WHERE LA.CDANIMAL = :CDANIMAL
             AND DA.CDDIAGNOSTICO IN (4, 5, 6)
          UNION ALL
          SELECT DA.CDDIAGNOSTICO, DA.NUMERODGORIGINAL AS NUMERO
            FROM DIAGNOSTICOANIMAL DA
            JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL
            JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL
           WHERE LA.CDANIMAL = :CDANIMAL
             AND DA.CDLOTEITEMORIGEM = :CDLOTEITEM
             AND DA.CDDIAGNOSTICO IN (4, 5, 6)
             AND DA.NUMERODGORIGINAL = (SELECT MAX(D2.NUMERODGORIGINAL)
                                          FROM DIAGNOSTICOANIMAL D2
                                         WHERE D2.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL)) X
   ORDER BY X.NUMERO DESC
    INTO :ULTDIAGNOSTICO;
  SUSPEND;
END^)");
}

void Versao13(TVersao& v)
{
    AdicionaMensagensDaVersao(v, 13);
    // The unique key below would fail at commit on repeated batch names; name them instead.
    if (v.IdentificadorTipoBanco() == eibBancoFazenda || v.IdentificadorTipoBanco() == eibBancoVazio) {
        // Runs while the lists are built, before the version's transaction, so an error here
        // leaves the database at version 12 with nothing written. The LEFT JOIN and COALESCE list
        // a bull by its number or, without one, by its key.
        QSqlQuery q = v.Banco().Consulta(QStringLiteral(
            "SELECT COALESCE(A.NUMERO, CAST(P.CDANIMAL AS VARCHAR(20))), P.NOME, COUNT(*) "
            "FROM PARTIDASEMEN P LEFT JOIN ANIMAL A ON A.CDANIMAL = P.CDANIMAL "
            "GROUP BY P.CDANIMAL, A.NUMERO, P.NOME HAVING COUNT(*) > 1 ORDER BY 1, 2"));
        QStringList repetidas;
        while (q.next()) {
            repetidas << QStringLiteral("- reprodutor %1: partida \"%2\" (%3 vezes)")
                             .arg(q.value(0).toString().trimmed(), q.value(1).toString())
                             .arg(q.value(2).toInt());
        }
        if (!repetidas.isEmpty()) {
            throw ErroParaUsuario(
                QStringLiteral("Não foi possível atualizar o banco de dados para a versão 13: cada reprodutor "
                               "pode ter apenas uma partida de sêmen com o mesmo nome. Altere o nome ou exclua "
                               "as partidas repetidas abaixo e abra a fazenda novamente.\n")
                + repetidas.join(u'\n'));
        }
    }
    v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE PARTIDASEMEN ADD CONSTRAINT UQ_PARTIDASEMEN_1 UNIQUE (CDANIMAL, NOME);"));
}

void Versao14(TVersao& v)
{
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ^ ;"));
    // Replaces the form of version 2 and must come before the corrections below, which call it.
    v.AdicionaBlocoFazendaEVazio(ProcedureCategoriaAtual("LI.DTIATF DESC, LA.CDLOTEANIMAL DESC"));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ; ^"));
    // The GRANT lines end in ';', so the terminator is switched back for them and set to '^' again
    // for the blocks.
    Concede(v, "SP_RETORNA_CATEGORIA_ATUAL", {"LOTEANIMAL", "LOTEITEM", "LOTE", "ANIMAL"});
    // The two blocks split the rows by the diagnosis condition, one with it and one with NOT, so
    // no row is corrected by both. The first also takes rows that lack only one of the two values,
    // and writes both.
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ^ ;"));
    // Cow rows of diagnosed cows without origin: category, situation and estimated birth.
    v.AdicionaBlocoFazendaEVazio(CorrecaoCategoria(
        QStringLiteral("(LA.CDSITUACAOANIMAL IS NULL OR LA.CDTIPOANIMAL IS NULL)\n         AND ")
            + QLatin1String(CondicaoDiagnosticoSemOrigem),
        true));
    // The other cow rows without a category.
    v.AdicionaBlocoFazendaEVazio(CorrecaoCategoria(
        QStringLiteral("LA.CDTIPOANIMAL IS NULL\n         AND NOT ") + QLatin1String(CondicaoDiagnosticoSemOrigem),
        false));
    v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ; ^"));
    if (!v.CampoExiste(QStringLiteral("CICLICIDADE"), QStringLiteral("DIAGNOSTICOANIMAL")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE DIAGNOSTICOANIMAL ADD CICLICIDADE STRING2 COLLATE PT_PT;"));
}

// Unlike version 12's procedure, this one accepts any diagnosis code and limits the animal's own
// diagnoses to the given phase. It returns one row, null when there is none. A diagnosis numbered
// 2 in the phase loses to one counted from it with original number 3.
void Versao15(TVersao& v)
{
    // The key of the animal's latest diagnosis in the phase by DG number: its diagnoses on
    // its cow row of the phase, and those counted from the phase as their origin (the
    // highest original number of each diagnosis group).
    BlocoFazendaEVazio(v, R"(CREATE OR ALTER PROCEDURE SP_ULTCDDIAGANIMAL_LOTEITEM (
    CDLOTEITEM INTEGER,
    CDANIMAL INTEGER)
RETURNS (
    ULTCDDIAGNOSTICOANIMAL INTEGER)
AS
BEGIN
  ULTCDDIAGNOSTICOANIMAL = NULL;
  SELECT FIRST 1 X.CDDIAGNOSTICOANIMAL
    FROM (SELECT DA.CDDIAGNOSTICOANIMAL, DA.NUMERODG AS NUMERO
            FROM DIAGNOSTICOANIMAL DA
            JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL
            JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL
           WHERE LA.CDANIMAL = :CDANIMAL
             AND LA.CDLOTEITEM = :CDLOTEITEM
          UNION ALL
          SELECT DA.CDDIAGNOSTICOANIMAL, DA.NUMERODGORIGINAL AS NUMERO
            FROM DIAGNOSTICOANIMAL DA
            JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL
            JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL
           WHERE LA.CDANIMAL = :CDANIMAL
             AND DA.CDLOTEITEMORIGEM = :CDLOTEITEM
             AND DA.NUMERODGORIGINAL = (SELECT MAX(D2.NUMERODGORIGINAL)
                                          FROM DIAGNOSTICOANIMAL D2
                                         WHERE D2.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL)) X
   ORDER BY X.NUMERO DESC
    INTO :ULTCDDIAGNOSTICOANIMAL;
  SUSPEND;
END^)");
    Concede(v, "SP_ULTCDDIAGANIMAL_LOTEITEM", {"LOTEITEMDIAGNOSTICOANIMAL", "DIAGNOSTICOANIMAL", "LOTEANIMAL", "ANIMAL"});
}

void Versao16(TVersao& v)
{
    AdicionaMensagensDaVersao(v, 16);
    // NOT NULL with the default gives the batches that already exist the value 1 (active);
    // a plain nullable column would leave them out of every list of active batches.
    if (!v.CampoExiste(QStringLiteral("ATIVA"), QStringLiteral("PARTIDASEMEN")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE PARTIDASEMEN ADD ATIVA \"BOOLEAN\" DEFAULT 1 NOT NULL;"));
    // Needs no guard: repeating it changes nothing, and without a row of key 9 it updates none.
    v.AdicionaScriptFazendaEVazio(
        QStringLiteral("UPDATE PRINCIPIOATIVO SET NOME = %1 WHERE CDPRINCIPIOATIVO = 9;").arg(Literal(Texto("FSH suíno"))));
    if (!v.RegistroExiste(QStringLiteral("PRINCIPIOATIVO"), QStringLiteral("CDPRINCIPIOATIVO = 1013")))
        v.AdicionaScriptFazendaEVazio(QStringLiteral(
            "INSERT INTO PRINCIPIOATIVO (CDPRINCIPIOATIVO, NOME) VALUES (1013, 'GlobalGen');"));
    // A product whose code is already there keeps its name and flags. The guard reads the database
    // as it stands before any statement of this version has run.
    for (const TProduto& p : ProdutosVersao16) {
        if (v.RegistroExiste(QStringLiteral("PRODUTO"), QStringLiteral("CDPRODUTO = %1").arg(p.codigo)))
            continue;
        v.AdicionaScriptFazendaEVazio(
            QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME, IMPLANTE, ESTROGENIO, LUTEOLISE, DESENVFOLICULAR, "
                           "ESTIMULOOVULATORIO) VALUES (%1, %2, %3, %4, %5, %6, %7);")
                .arg(p.codigo)
                .arg(Literal(Texto(p.nome)))
                .arg(p.implante)
                .arg(p.estrogenio)
                .arg(p.luteolise)
                .arg(p.desenvFolicular)
                .arg(p.estimuloOvulatorio));
    }
    // Links come after the products and the principle they name. Product 54 gets rows 91
    // (principle 1013, ORDEM 1) and 92 (principle 4, ORDEM 2).
    for (const TProdutoPrincipio& pp : PrincipiosVersao16) {
        if (v.RegistroExiste(QStringLiteral("PRODUTOPRINCIPIOATIVO"),
                             QStringLiteral("CDPRODUTOPRINCIPIOATIVO = %1").arg(pp.codigo)))
            continue;
        v.AdicionaScriptFazendaEVazio(
            QStringLiteral("INSERT INTO PRODUTOPRINCIPIOATIVO (CDPRODUTOPRINCIPIOATIVO, CDPRODUTO, CDPRINCIPIOATIVO, "
                           "ORDEM) VALUES (%1, %2, %3, %4);")
                .arg(pp.codigo)
                .arg(pp.produto)
                .arg(pp.principio)
                .arg(pp.ordem));
    }
}
