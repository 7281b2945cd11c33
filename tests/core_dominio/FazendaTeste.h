/*
 * Builds a throwaway Firebird database, makes it the program's farm connection and seeds it
 * through small helpers. Ddl supplies the statements that the Banco constructor runs, and the
 * destructor puts the previous connection back. The seeding helpers go through Insere, which
 * settles the key and returns it, so a test builds its rows from parent to child: season, lot,
 * phase and line, then diagnosis header, link and diagnosis. The two stored procedures read the
 * season, lot, phase and line part of that chain, so their answers depend on the dates and columns
 * given to the helpers.
 */
#pragma once

// A small farm database for the domain tests: the tables and procedures that the domain
// queries read, with helpers that seed rows.

#include "core/EstadoPrograma.h"
#include "core/db/Conexao.h"
#include "support/PastaDadosTemporaria.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <memory>

namespace FazendaTeste {

// The list is built on the first call and shared by later ones. A comma ends a statement, while
// adjacent literals without one are joined by the compiler, so a lost comma would fuse two
// statements. Tables come before the procedures because Firebird resolves table and column names
// when it compiles a procedure.
inline const QStringList& Ddl()
{
    // SP_RETORNA_CATEGORIA_ATUAL tries the animal's latest line in the given season, then its
    // latest line in whatever season, then the type in ANIMAL with situation 0, this last step
    // only if IGNORA_CATEGORIA_INICIAL is 0. A null type moves it on, whether the line is missing
    // or just has no CDTIPOANIMAL. An animal of type 3 whose lines carry no type thus gives 3 and
    // 0. SUSPEND stands outside the conditions, so one row comes back even for an unknown animal.
    static const QStringList ddl = {
        "CREATE TABLE ESTACAO (CDESTACAO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(100), ORDEM INTEGER)",
        "CREATE TABLE SETOR (CDSETOR INTEGER NOT NULL PRIMARY KEY, CDFAZENDA INTEGER, NOME VARCHAR(100), ATIVO INTEGER)",
        "CREATE TABLE PARAMETRO (CDPARAMETRO INTEGER NOT NULL PRIMARY KEY, CDFAZENDA INTEGER, CDESTACAOPADRAO INTEGER, "
        " TIPOORDENACAOANIMAL VARCHAR(1), DURACAOGESTACAO INTEGER)",
        "CREATE TABLE ANIMAL (CDANIMAL INTEGER NOT NULL PRIMARY KEY, CDFAZENDA INTEGER, NUMERO VARCHAR(40), "
        " NUMEROORDENADO VARCHAR(40), IDENTIFICACAOELETRONICA VARCHAR(100), CDTIPOANIMAL INTEGER, "
        " CDTIPOANIMALATUAL INTEGER, CDCOMPOSICAORACIAL INTEGER, DTNASCIMENTO DATE, DTBAIXA TIMESTAMP, "
        " IDSEMEN INTEGER, REGNUMSEMEN VARCHAR(40))",
        "CREATE TABLE LOTE (CDLOTE INTEGER NOT NULL PRIMARY KEY, CDFAZENDA INTEGER, NOME VARCHAR(100) NOT NULL, "
        " CDESTACAO INTEGER NOT NULL, CDSETOR INTEGER)",
        "CREATE TABLE LOTEITEM (CDLOTEITEM INTEGER NOT NULL PRIMARY KEY, CDLOTE INTEGER NOT NULL, ORDEM INTEGER NOT NULL, "
        " CDCOMPOSICAORACIAL INTEGER, TIPONASCIMENTO VARCHAR(1), CDTIPOANIMAL INTEGER, CDSITUACAOANIMAL INTEGER, "
        " DTNASCIMENTO DATE, DTIMPLANTE DATE, CDPRODUTOIMPLANTE INTEGER, DTLUTEOLISE1 DATE, CDPRODUTOLUTEOLISE1 INTEGER, "
        " DTLUTEOLISE2 DATE, CDPRODUTOLUTEOLISE2 INTEGER, DTESTIMULODESENVOLVIMENTO DATE, CDPRODUTOESTIMULODES INTEGER, "
        " DTESTIMULOOVULATORIO DATE, CDPRODUTOESTIMULOOVULATORIO INTEGER, DTRETIRADA DATE, "
        " STATUSIMPLANTERETIRADA VARCHAR(2), DTIATF DATE, CDREPRODUTORIATF INTEGER, CDPARTIDASEMENIATF INTEGER, "
        " DTLIBERACAOTOUROIATF DATE, CDMODELOIMPLANTEPRECOCE INTEGER, DTIMPLANTEPRECOCE DATE, "
        " USOIMPLANTEPRECOCE VARCHAR(20), CDRESPONSAVELIMPLANTEPRECOCE INTEGER)",
        "CREATE TABLE LOTEANIMAL (CDLOTEANIMAL INTEGER NOT NULL PRIMARY KEY, CDLOTEITEM INTEGER NOT NULL, "
        " CDANIMAL INTEGER, ORDEM INTEGER, CDLOTEITEMORIGEM INTEGER, CADASTRADOPELODG INTEGER, CDTIPOANIMAL INTEGER, "
        " CDSITUACAOANIMAL INTEGER, ESCORE NUMERIC(18,2), CICLICIDADE VARCHAR(2), OBSERVACAO VARCHAR(600), "
        " CDPRODUTOIMPLANTE INTEGER, CDPRODUTOLUTEOLISE1 INTEGER, CDPRODUTOLUTEOLISE2 INTEGER, "
        " CDPRODUTOESTIMULODES INTEGER, CDPRODUTOESTIMULOOVULATORIO INTEGER, STATUSIMPLANTERETIRADA VARCHAR(2), "
        " CDREPRODUTORIATF INTEGER, CDPARTIDASEMENIATF INTEGER, CDINSEMINADORIATF INTEGER, CDTECNICOIATF INTEGER, "
        " TEMPERATURARETALIATF NUMERIC(18,2), DTLIBERACAOTOUROIATF DATE, SUPLEMENTOP4 INTEGER DEFAULT 0, "
        " SUPLEMENTOGORDURAIATF INTEGER DEFAULT 0, SUPLEMENTOVITAMINICO INTEGER DEFAULT 0, "
        " DESCONGELADORIATF INTEGER DEFAULT 0, VACINAREPRODUTIVAIATF INTEGER DEFAULT 0, DTIMPLANTEPRECOCE DATE, "
        " USOIMPLANTEPRECOCE VARCHAR(20))",
        "CREATE TABLE LOTEITEMDIAGNOSTICO (CDLOTEITEMDIAGNOSTICO INTEGER NOT NULL PRIMARY KEY, CDLOTEITEM INTEGER, "
        " DTDIAGNOSTICODGI DATE, DTDIAGNOSTICODGII DATE, DTDIAGNOSTICODGIII DATE)",
        "CREATE TABLE LOTEITEMDIAGNOSTICOANIMAL (CDLOTEITEMDIAGNOSTICOANIMAL INTEGER NOT NULL PRIMARY KEY, "
        " CDLOTEITEMDIAGNOSTICO INTEGER, CDLOTEANIMAL INTEGER)",
        "CREATE TABLE DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL INTEGER NOT NULL PRIMARY KEY, "
        " CDLOTEITEMDIAGNOSTICOANIMAL INTEGER, NUMERODG INTEGER, NUMERODGORIGINAL INTEGER, CDLOTEITEMORIGEM INTEGER, "
        " ANIMALSEMORIGEM INTEGER DEFAULT 0, DIAGNOSTICOSEMCONFIRMACAO INTEGER DEFAULT 0, CICLICIDADE VARCHAR(2), "
        " ESCOREATUAL NUMERIC(10,2), ORIGEMPRENHEZ INTEGER, CDDIAGNOSTICO INTEGER, DIASGESTACAO INTEGER, "
        " DTDIAGNOSTICO DATE, ORDEM INTEGER, OBSERVACAO VARCHAR(600))",
        "CREATE TABLE IACONVENCIONAL (CDIACONVENCIONAL INTEGER NOT NULL PRIMARY KEY, CDANIMAL INTEGER, "
        " CDESTACAO INTEGER, DTIA DATE, HORA VARCHAR(5), ESCORE NUMERIC(10,2), OBS VARCHAR(600), "
        " CDPARTIDASEMEN INTEGER, CDREPRODUTOR INTEGER, CDTECNICO INTEGER, CDINSEMINADOR INTEGER, "
        " TEMPERATURARETAL NUMERIC(10,2))",
        "CREATE TABLE FORMDEFAULT (CDFORMDEFAULT INTEGER NOT NULL PRIMARY KEY, NOMEFORM VARCHAR(100), CDFAZENDA INTEGER)",
        "CREATE TABLE FORMDEFAULTCAMPOS (CDFORMDEFAULTCAMPOS INTEGER NOT NULL PRIMARY KEY, CDFORMDEFAULT INTEGER, "
        " NOMECAMPO VARCHAR(100), VALORDEFAULT VARCHAR(1000))",
        "CREATE GENERATOR GEN_FORMDEFAULT",
        "CREATE GENERATOR GEN_FORMDEFAULTCAMPOS",
        // The season's category and situation of an animal.
        "CREATE OR ALTER PROCEDURE SP_RETORNA_CATEGORIA_ATUAL (CDANIMAL INTEGER, CDESTACAO INTEGER, "
        " IGNORA_CATEGORIA_INICIAL INTEGER) RETURNS (CDTIPOANIMAL INTEGER, CDSITUACAOANIMAL INTEGER) AS "
        "BEGIN "
        " CDTIPOANIMAL = NULL; CDSITUACAOANIMAL = NULL; "
        " SELECT FIRST 1 LA.CDTIPOANIMAL, LA.CDSITUACAOANIMAL FROM LOTEANIMAL LA "
        "  JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "  WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO ORDER BY LI.DTIATF DESC "
        "  INTO :CDTIPOANIMAL, :CDSITUACAOANIMAL; "
        " IF (CDTIPOANIMAL IS NULL) THEN "
        "  SELECT FIRST 1 LA.CDTIPOANIMAL, LA.CDSITUACAOANIMAL FROM LOTEANIMAL LA "
        "   JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM WHERE LA.CDANIMAL = :CDANIMAL "
        "   ORDER BY LI.DTIATF DESC INTO :CDTIPOANIMAL, :CDSITUACAOANIMAL; "
        " IF (CDTIPOANIMAL IS NULL AND IGNORA_CATEGORIA_INICIAL = 0) THEN BEGIN "
        "  SELECT A.CDTIPOANIMAL FROM ANIMAL A WHERE A.CDANIMAL = :CDANIMAL INTO :CDTIPOANIMAL; "
        "  CDSITUACAOANIMAL = 0; "
        " END "
        " SUSPEND; "
        "END",
        // The cow's last insemination of the season on or before a date.
        "CREATE OR ALTER PROCEDURE SP_ULTIMA_INSEMINACAO (CDANIMAL INTEGER, CDESTACAO INTEGER, "
        " DTIATF_ENTRADA DATE, CDLOTEITEMPRIORIDADE INTEGER) RETURNS (CDLOTEITEM INTEGER, CDREPRODUTORIATF INTEGER, "
        " CDPARTIDASEMENIATF INTEGER, CDINSEMINADORIATF INTEGER, CDTECNICOIATF INTEGER, "
        " TEMPERATURARETALIATF NUMERIC(10,2), DTIATF DATE, DTLIBERACAOTOUROIATF DATE, CDRACATOURO INTEGER, "
        " ESCORE NUMERIC(10,2), CDLOTEANIMAL INTEGER, ORDEM INTEGER, CDMODELOIMPLANTEPRECOCE INTEGER, CDLOTE INTEGER, "
        " CDRESPONSAVELIMPLANTEPRECOCE INTEGER, USOIMPLANTEPRECOCE VARCHAR(20), DTIMPLANTEPRECOCE DATE) AS "
        "BEGIN "
        " FOR SELECT FIRST 1 LA.CDLOTEITEM, LA.CDREPRODUTORIATF, LA.CDPARTIDASEMENIATF, LA.CDINSEMINADORIATF, "
        "  LA.CDTECNICOIATF, LA.TEMPERATURARETALIATF, LI.DTIATF, LA.DTLIBERACAOTOUROIATF, NULL, LA.ESCORE, "
        "  LA.CDLOTEANIMAL, LI.ORDEM, LI.CDMODELOIMPLANTEPRECOCE, LI.CDLOTE, LI.CDRESPONSAVELIMPLANTEPRECOCE, "
        "  LA.USOIMPLANTEPRECOCE, LA.DTIMPLANTEPRECOCE "
        "  FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "  WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO AND LI.DTIATF <= :DTIATF_ENTRADA "
        "  AND COALESCE(LA.CDREPRODUTORIATF, 0) > 0 AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 "
        "  ORDER BY LI.DTIATF DESC, CASE WHEN LA.CDLOTEITEM = :CDLOTEITEMPRIORIDADE THEN 0 ELSE 1 END, "
        "  LA.CDLOTEANIMAL DESC "
        "  INTO :CDLOTEITEM, :CDREPRODUTORIATF, :CDPARTIDASEMENIATF, :CDINSEMINADORIATF, :CDTECNICOIATF, "
        "  :TEMPERATURARETALIATF, :DTIATF, :DTLIBERACAOTOUROIATF, :CDRACATOURO, :ESCORE, :CDLOTEANIMAL, :ORDEM, "
        "  :CDMODELOIMPLANTEPRECOCE, :CDLOTE, :CDRESPONSAVELIMPLANTEPRECOCE, :USOIMPLANTEPRECOCE, :DTIMPLANTEPRECOCE "
        " DO SUSPEND; "
        "END",
    };
    return ddl;
}

// An open farm database of its own, set as the program's farm connection while it lives.
class Banco {
public:
    // The global connection is switched last, so an exception while the schema is being created
    // leaves ConexaoFazenda as it was.
    Banco()
    {
        m_conexao = m_pasta.CriaBanco(QStringLiteral("BOVITRAK_1.FDB"));
        // Each list entry goes in a call of its own, so the semicolons inside a procedure body
        // need no splitting.
        for (const QString& comando : Ddl())
            m_conexao->ExecutaDireto(comando);
        m_anterior = ConexaoFazenda;
        ConexaoFazenda = m_conexao.get();
    }
    // This body runs before the members are destroyed, so the global stops pointing at m_conexao
    // before that connection is freed. Nested instances must end in reverse order of creation, or
    // the global would be set back to a connection that is already gone.
    ~Banco() { ConexaoFazenda = m_anterior; }

    // Banco keeps ownership; the reference is good only while this object lives.
    Conexao& C() { return *m_conexao; }

    // Inserts one row; the column names are the test's own.
    int Insere(const QString& tabela, const QString& chave, QVariantMap valores)
    {
        // A key given by the test is kept and does not advance the counter. An explicit key above
        // 100 can therefore collide later with a generated one in the same table and break its
        // primary key.
        if (!valores.contains(chave))
            valores.insert(chave, ++m_ultimaChave);
        // Columns and markers grow in the same loop, so both lists follow the map's key order and
        // stay aligned. NOME and CDLOTE give "CDLOTE,NOME" and ":CDLOTE,:NOME".
        QStringList colunas, marcadores;
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
            colunas.append(it.key());
            marcadores.append(QLatin1Char(':') + it.key());
        }
        // Table and column names become part of the SQL text, while the values travel as bound
        // parameters named after their columns.
        m_conexao->Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tabela, colunas.join(QLatin1Char(',')), marcadores.join(QLatin1Char(','))),
                           valores);
        // Read back from the map, so the result is right for both a generated key and one chosen
        // by the caller.
        return valores.value(chave).toInt();
    }

    // ORDEM stays null, and repeated names are accepted because only the key is unique.
    int Estacao(const QString& nome = QStringLiteral("2024/2025"))
    {
        return Insere(QStringLiteral("ESTACAO"), QStringLiteral("CDESTACAO"), {{QStringLiteral("NOME"), nome}});
    }
    // The named arguments are inserted last and replace equal keys in outros. Passing CDANIMAL
    // there fixes the key instead. The type goes to CDTIPOANIMAL, the column the category
    // procedure falls back to; CDTIPOANIMALATUAL stays null unless outros sets it.
    int Animal(const QString& numero, int tipo = 1, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("NUMERO"), numero);
        outros.insert(QStringLiteral("CDTIPOANIMAL"), tipo);
        outros.insert(QStringLiteral("CDFAZENDA"), 1);
        return Insere(QStringLiteral("ANIMAL"), QStringLiteral("CDANIMAL"), outros);
    }
    // Both procedures take the season from this row, so estacao decides in which season the lot's
    // lines are found.
    int Lote(int estacao, const QString& nome = QStringLiteral("Lote"))
    {
        return Insere(QStringLiteral("LOTE"), QStringLiteral("CDLOTE"),
                      {{QStringLiteral("NOME"), nome}, {QStringLiteral("CDESTACAO"), estacao},
                       {QStringLiteral("CDFAZENDA"), 1}});
    }
    // DTIATF is what both procedures sort by, latest first. A phase with a null date is invisible
    // to SP_ULTIMA_INSEMINACAO, since its comparison with the entry date is then not true.
    int Fase(int lote, int ordem, const QDate& dtiatf, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTE"), lote);
        outros.insert(QStringLiteral("ORDEM"), ordem);
        outros.insert(QStringLiteral("DTIATF"), dtiatf);
        return Insere(QStringLiteral("LOTEITEM"), QStringLiteral("CDLOTEITEM"), outros);
    }
    // SP_ULTIMA_INSEMINACAO sees a line only if outros gives a CDREPRODUTORIATF above 0 and
    // CADASTRADOPELODG is null or 0. On equal dates the line of the priority phase wins, then the
    // highest CDLOTEANIMAL. With no match it returns no row, unlike the category procedure.
    int Linha(int fase, int animal, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTEITEM"), fase);
        // Zero or a negative number leaves the column out, which stores a line with a null animal.
        if (animal > 0)
            outros.insert(QStringLiteral("CDANIMAL"), animal);
        return Insere(QStringLiteral("LOTEANIMAL"), QStringLiteral("CDLOTEANIMAL"), outros);
    }
    // Sets just the first diagnosis date; the second and third stay null.
    int Cabecalho(int fase, const QDate& dg1 = {})
    {
        QVariantMap v{{QStringLiteral("CDLOTEITEM"), fase}};
        // The default QDate is invalid, so omitting dg1 leaves the column null.
        if (dg1.isValid())
            v.insert(QStringLiteral("DTDIAGNOSTICODGI"), dg1);
        return Insere(QStringLiteral("LOTEITEMDIAGNOSTICO"), QStringLiteral("CDLOTEITEMDIAGNOSTICO"), v);
    }
    // The schema declares no foreign keys, so the caller must pass a header and a line of the same
    // phase; the database does not check it.
    int Vinculo(int cabecalho, int linha)
    {
        return Insere(QStringLiteral("LOTEITEMDIAGNOSTICOANIMAL"), QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL"),
                      {{QStringLiteral("CDLOTEITEMDIAGNOSTICO"), cabecalho}, {QStringLiteral("CDLOTEANIMAL"), linha}});
    }
    // Takes the key returned by Vinculo, not that of the line or the animal.
    int Diagnostico(int vinculo, const QDate& data, int resultado, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL"), vinculo);
        outros.insert(QStringLiteral("DTDIAGNOSTICO"), data);
        outros.insert(QStringLiteral("CDDIAGNOSTICO"), resultado);
        // The diagnosis number is a default, unlike the three values above: NUMERODG 2 in outros
        // stays 2, and without it the row gets 1.
        if (!outros.contains(QStringLiteral("NUMERODG")))
            outros.insert(QStringLiteral("NUMERODG"), 1);
        return Insere(QStringLiteral("DIAGNOSTICOANIMAL"), QStringLiteral("CDDIAGNOSTICOANIMAL"), outros);
    }
    // This row points straight at animal and season, with no lot or phase, and neither stored
    // procedure reads it.
    int IaConvencional(int animal, int estacao, const QDate& data, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDANIMAL"), animal);
        outros.insert(QStringLiteral("CDESTACAO"), estacao);
        outros.insert(QStringLiteral("DTIA"), data);
        return Insere(QStringLiteral("IACONVENCIONAL"), QStringLiteral("CDIACONVENCIONAL"), outros);
    }

    // Empties every table, keeping the schema (between the cases of one test).
    void Limpa()
    {
        // Child tables are emptied before their parents. The key counter keeps running: if the
        // last key was 107, the next is 108, so a generated key from an earlier case does not
        // reappear.
        for (const char* tabela : {"DIAGNOSTICOANIMAL", "LOTEITEMDIAGNOSTICOANIMAL", "LOTEITEMDIAGNOSTICO",
                                   "IACONVENCIONAL", "LOTEANIMAL", "LOTEITEM", "LOTE", "ANIMAL", "ESTACAO", "SETOR",
                                   "PARAMETRO", "FORMDEFAULTCAMPOS", "FORMDEFAULT"})
            m_conexao->Executa(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    }

private:
    // Declared before m_conexao so that it is destroyed after it, once the connection object is
    // gone.
    PastaDadosTemporaria m_pasta;
    std::unique_ptr<Conexao> m_conexao;
    // Not owned; it just remembers what to restore.
    Conexao* m_anterior = nullptr;
    // One counter serves all tables, so generated keys differ between tables and a query that
    // joins on the wrong key column tends to find nothing. The first one is 101, which leaves 1 to
    // 100 for explicit keys.
    int m_ultimaChave = 100;
};

} // namespace FazendaTeste
