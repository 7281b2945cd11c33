/*
 * Runs the look-ups on cow rows and phases, each as one SQL statement handed to Conexao::Consulta
 * with named values. Three of the functions pass the query back for the caller to step through;
 * the one that finds the animal of a row reads that single row itself. The phase list is the only
 * statement put together from optional parts: each filter appends its condition and, where it has
 * a value, adds the parameter at the same time. The functions share no state and can be called in
 * any order.
 */
#include "ConsultasPopupsLote.h"

#include "core/db/Conexao.h"

namespace {

using M = TEnumTipoManejo;

QString S(const char* t) { return QString::fromUtf8(t); }

// The phase columns that say a step was planned: its date, and its product where it has one.
QString CondicaoManejoFase(M manejo)
{
    // COALESCE turns a missing product into 0, so a step with a date but no product does not count
    // as planned. Removal, IATF and early implant are judged by their date alone. Each text names
    // the alias LI, so the statement that takes it in must call LOTEITEM by that alias.
    switch (manejo) {
    case M::tmImplante: return QStringLiteral("LI.DTIMPLANTE IS NOT NULL AND COALESCE(LI.CDPRODUTOIMPLANTE, 0) > 0");
    case M::tmLuteolise1:
        return QStringLiteral("LI.DTLUTEOLISE1 IS NOT NULL AND COALESCE(LI.CDPRODUTOLUTEOLISE1, 0) > 0");
    case M::tmLuteolise2:
        return QStringLiteral("LI.DTLUTEOLISE2 IS NOT NULL AND COALESCE(LI.CDPRODUTOLUTEOLISE2, 0) > 0");
    case M::tmEDFF:
        return QStringLiteral("LI.DTESTIMULODESENVOLVIMENTO IS NOT NULL AND COALESCE(LI.CDPRODUTOESTIMULODES, 0) > 0");
    case M::tmEOV:
        return QStringLiteral("LI.DTESTIMULOOVULATORIO IS NOT NULL AND COALESCE(LI.CDPRODUTOESTIMULOOVULATORIO, 0) > 0");
    case M::tmRetirada: return QStringLiteral("LI.DTRETIRADA IS NOT NULL");
    case M::tmIatf: return QStringLiteral("LI.DTIATF IS NOT NULL");
    case M::tmImplantePrecoce: return QStringLiteral("LI.DTIMPLANTEPRECOCE IS NOT NULL");
    case M::tmNenhum: break;
    }
    // A kind without planning columns gives an empty text, which cannot stand after an AND;
    // callers should ask only for steps that have a condition above.
    return {};
}

} // namespace

namespace ConsultasPopupsLote {

QSqlQuery UltimaLinhaDaMatriz(Conexao& conexao, int cdAnimal)
{
    // The newest IATF date comes first and FIRST 1 keeps only that row. A null CADASTRADOPELODG
    // counts as 0, so such rows still qualify. The category stored on the row wins over the
    // animal's own. Composition, category and situation are left joins, so a cow without one of
    // them still returns her row with that name null.
    return conexao.Consulta(
        S("SELECT FIRST 1 LA.CDLOTEANIMAL, LA.CDLOTEITEM, LA.CICLICIDADE, LA.ESCORE, LA.CDREPRODUTORIATF, "
          "LA.CDSITUACAOANIMAL, AN.IDENTIFICACAOELETRONICA, AN.NUMERO, LI.DTIATF, LT.CDESTACAO, "
          "LT.NOME AS NOMELOTE, CR.NOME AS COMPOSICAO, TA.NOME AS CATEGORIA, SA.NOME AS SITUACAO "
          "FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
          "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL JOIN LOTE LT ON LT.CDLOTE = LI.CDLOTE "
          "LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
          "LEFT JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = COALESCE(LA.CDTIPOANIMAL, AN.CDTIPOANIMAL) "
          "LEFT JOIN SITUACAOANIMAL SA ON SA.CDSITUACAOANIMAL = LA.CDSITUACAOANIMAL "
          "WHERE AN.CDANIMAL = :CDANIMAL AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 "
          "ORDER BY LI.DTIATF DESC"),
        {{S("CDANIMAL"), cdAnimal}});
}

QSqlQuery DiagnosticosEmOutrosLotes(Conexao& conexao, int cdAnimal, int cdLoteItemOrigem, int numeroDg,
                                    bool buscaOriginal)
{
    // LI is the phase of the row the diagnosis belongs to, LI_ORIGEM the phase it came from. Both
    // are inner joins, so a diagnosis without an origin phase is not returned.
    QString sql = S("SELECT L_ORIGEM.CDLOTE AS CDLOTEORIGEM, L_ORIGEM.NOME AS NOMELOTEORIGEM, "
                    "LI_ORIGEM.ORDEM AS ORDEMORIGEM, L.CDLOTE, L.NOME, LI.ORDEM AS FASE, DA.NUMERODG "
                    "FROM DIAGNOSTICOANIMAL DA "
                    "JOIN LOTEITEMDIAGNOSTICOANIMAL LDA ON LDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                    "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LDA.CDLOTEANIMAL "
                    "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                    "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                    "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                    "JOIN LOTEITEM LI_ORIGEM ON LI_ORIGEM.CDLOTEITEM = DA.CDLOTEITEMORIGEM "
                    "JOIN LOTE L_ORIGEM ON L_ORIGEM.CDLOTE = LI_ORIGEM.CDLOTE "
                    "WHERE A.CDANIMAL = :CDANIMAL ");
    // Both variants use the same placeholder names, so one parameter map serves either. In the
    // second one :CDLOTEITEMORIGEM is compared with the diagnosis's own phase and
    // :NUMERODGORIGINAL with its current round, in spite of their names.
    sql += buscaOriginal
        ? S("AND DA.CDLOTEITEMORIGEM = :CDLOTEITEMORIGEM AND DA.NUMERODGORIGINAL = :NUMERODGORIGINAL")
        : S("AND LI.CDLOTEITEM = :CDLOTEITEMORIGEM AND DA.NUMERODG = :NUMERODGORIGINAL");
    sql += S(" ORDER BY DA.NUMERODG, DA.CDDIAGNOSTICOANIMAL");
    return conexao.Consulta(sql, {{S("CDANIMAL"), cdAnimal},
                                  {S("CDLOTEITEMORIGEM"), cdLoteItemOrigem},
                                  {S("NUMERODGORIGINAL"), numeroDg}});
}

QSqlQuery FasesParaSelecao(Conexao& conexao, int cdEstacao, const QString& texto, bool porSigla,
                           TTipoManejoSet manejos)
{
    // WHERE 1 = 1 lets every optional filter start with AND, whichever of them comes first.
    QString comando = S("SELECT LI.CDLOTEITEM, LI.ORDEM, L.CDLOTE, L.NOME AS NOMELOTE, L.SIGLA, E.NOME AS NOMEESTACAO, "
                        "(SELECT NUMERO_DG FROM SP_RETORNA_ORDEM_LOTEITEM(LI.CDLOTEITEM)) AS NUMERO_DG "
                        "FROM LOTE L INNER JOIN ESTACAO E ON E.CDESTACAO = L.CDESTACAO "
                        "INNER JOIN LOTEITEM LI ON LI.CDLOTE = L.CDLOTE WHERE 1 = 1");
    QVariantMap parametros;
    if (cdEstacao > 0) {
        comando += S(" AND E.CDESTACAO = :CDESTACAO");
        parametros.insert(S("CDESTACAO"), cdEstacao);
    }
    if (!texto.isEmpty()) {
        // The typed text is a bound value: it is searched for, never read as SQL.
        comando += S(" AND CAST(%1 AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR "
                     "LIKE '%' || CAST(:TEXTO AS VARCHAR(100) CHARACTER SET ISO8859_1) || '%'")
                       .arg(porSigla ? S("L.SIGLA") : S("L.NOME"));
        parametros.insert(S("TEXTO"), texto);
    }
    // Each step in the set adds its own AND, so the conditions narrow the list together: with
    // tmRetirada and tmIatf, a phase needs both DTRETIRADA and DTIATF filled in.
    for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m)
        if (manejos.Contem(static_cast<M>(m)))
            comando += S(" AND ") + CondicaoManejoFase(static_cast<M>(m));
    comando += S(" ORDER BY L.NOME, LI.ORDEM");
    return conexao.Consulta(comando, parametros);
}

QVariant AnimalDaLinha(Conexao& conexao, int cdLoteAnimal)
{
    QSqlQuery q = conexao.Consulta(S("SELECT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEANIMAL = :C"), {{S("C"), cdLoteAnimal}});
    return q.next() ? q.value(0) : QVariant();
}

} // namespace ConsultasPopupsLote
