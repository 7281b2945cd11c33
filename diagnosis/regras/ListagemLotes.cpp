/*
 * Composes the SQL of the batch listing and of its filter lists, reads two farm settings and
 * deletes batches. Comando runs nothing: it returns the statement and fills the parameter map, and
 * the two must be executed together because the placeholders present depend on the filter.
 * Deletion takes two calls in order: ImpedimentoExclusao looks for diagnoses, and ExcluiLotes then
 * deletes without looking again. Nothing is kept between calls.
 */
#include "ListagemLotes.h"

#include "core/db/Conexao.h"
#include "core/db/ListaChaves.h"
#include "core/db/TransacaoGuard.h"
#include "core/mensagens/Traducoes.h"

namespace ListagemLotes {

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Tests UTF-16 units, so a character stored as a surrogate pair is refused too, both halves being
// above 0xFF. An empty text passes.
bool CabeEmLatin1(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// '%' + the text upper-cased + '%', its own wildcards escaped with '\'.
QString Padrao(const QString& texto)
{
    QString t = texto.toUpper();
    // The backslash is doubled first; done later, it would also double the ones just put before
    // '%' and '_'. Typing a_5% gives %A\_5\%%, where only the outer '%' signs are wildcards.
    t.replace(QLatin1Char('\\'), S("\\\\")).replace(QLatin1Char('%'), S("\\%")).replace(QLatin1Char('_'), S("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace

// The phase comes from comparing two counts per batch: its phases and its distinct diagnosis
// dates. With 2 phases and 1 date, NUMEROIATF > NUMERODG gives "IATF2"; a second date makes it
// "DG2", or "DG2*" with cows from another batch. A batch whose phases have no cows still appears,
// as LOTEANIMAL is left-joined and COUNT of its null key is 0; a batch without any phase does not,
// as LOTEITEM is inner-joined.
QString Comando(const TFiltroListagemLotes& f, QVariantMap& p)
{
    // The cows are counted per batch first; the diagnosis dates are then counted once per
    // batch (joined to the counted batches, not to every cow row).
    QString sql = S(
        "SELECT CDLOTE, NOMELOTE, SIGLA, NOMESETOR, NOMEESTACAO, "
        "CAST(TRIM(CASE WHEN QTDEMATRIZES = 0 THEN 'PLS' "
        " WHEN QTDEINSEMINADOS = 0 AND NUMEROIATF = 1 THEN 'PLC' "
        " ELSE TRIM(CASE WHEN NUMEROIATF > NUMERODG THEN 'IATF' ELSE 'DG' END) || CAST(NUMEROIATF AS VARCHAR(10)) || "
        " CASE WHEN QTDEMESCLADOS > 0 THEN '*' ELSE '' END END) AS VARCHAR(8)) AS FASE "
        "FROM (SELECT B.*, COALESCE(DG.NUMERODG, 0) AS NUMERODG FROM ("
        "SELECT LOTE.CDLOTE, LOTE.NOME AS NOMELOTE, LOTE.SIGLA, SETOR.NOME AS NOMESETOR, "
        "ESTACAO.NOME AS NOMEESTACAO, "
        "COUNT(LOTEANIMAL.CDANIMAL) AS QTDEMATRIZES, "
        "SUM(CASE WHEN LOTEANIMAL.CDLOTEITEMORIGEM IS NOT NULL AND (LOTEITEMORIGINAL.CDLOTE IS NULL OR "
        " LOTEITEMORIGINAL.CDLOTE <> LOTE.CDLOTE) THEN 1 ELSE 0 END) AS QTDEMESCLADOS, "
        "COUNT(LOTEANIMAL.CDPARTIDASEMENIATF) AS QTDEINSEMINADOS, "
        "COUNT(DISTINCT LOTEITEM.CDLOTEITEM) AS NUMEROIATF "
        "FROM LOTE "
        "JOIN ESTACAO ON ESTACAO.CDESTACAO = LOTE.CDESTACAO "
        "LEFT JOIN FOMENTO ON FOMENTO.CDFOMENTO = LOTE.CDFOMENTO "
        "LEFT JOIN SETOR ON SETOR.CDSETOR = LOTE.CDSETOR "
        "JOIN LOTEITEM ON LOTEITEM.CDLOTE = LOTE.CDLOTE "
        "LEFT JOIN LOTEANIMAL ON LOTEANIMAL.CDLOTEITEM = LOTEITEM.CDLOTEITEM "
        "LEFT JOIN LOTEITEM LOTEITEMORIGINAL ON LOTEITEMORIGINAL.CDLOTEITEM = LOTEANIMAL.CDLOTEITEMORIGEM "
        "WHERE 1 = 1");
    // Parameters left from an earlier call would have no placeholder in this statement. From here
    // each filter adds its own "AND" after "WHERE 1 = 1", and all must be added before the GROUP
    // BY text.
    p.clear();
    // The season is bound whatever its value; 0 does not mean "every season", while 0 in the
    // sector or batch leaves that filter out.
    sql += S("  AND ESTACAO.CDESTACAO = :CDESTACAO");
    p.insert(S("CDESTACAO"), f.CdEstacao);
    // SETOR is left-joined, so batches without a sector are listed until this condition is added,
    // which a null key cannot meet.
    if (f.CdSetor > 0) {
        sql += S("  AND SETOR.CDSETOR = :CDSETOR");
        p.insert(S("CDSETOR"), f.CdSetor);
    }
    if (f.CdLote > 0) {
        sql += S("  AND LOTE.CDLOTE = :CDLOTE");
        p.insert(S("CDLOTE"), f.CdLote);
    }
    const auto filtroTexto = [&](const QString& texto, const char* coluna, int tamanho, const char* parametro) {
        if (texto.trimmed().isEmpty())
            return;
        // The condition that is false for every row replaces the LIKE, and no parameter is
        // inserted, so the map still matches the placeholders.
        if (!CabeEmLatin1(texto)) {
            sql += S("  AND 1 = 0");
            return;
        }
        // The pattern may need twice the column's size, since each typed character can gain a
        // backslash, plus room for the two '%': 204 for NOME and 20 for SIGLA. The value bound
        // below is cut to the same length.
        sql += QStringLiteral("  AND UPPER(CAST(LOTE.%1 AS VARCHAR(%2) CHARACTER SET ISO8859_1)) COLLATE PT_BR LIKE "
                              "CAST(:%3 AS VARCHAR(%4) CHARACTER SET ISO8859_1) ESCAPE '\\'")
                   .arg(QLatin1String(coluna))
                   .arg(tamanho)
                   .arg(QLatin1String(parametro))
                   .arg(2 * tamanho + 4);
        p.insert(QLatin1String(parametro), Padrao(texto.trimmed()).left(2 * tamanho + 4));
    };
    filtroTexto(f.NomeLote, "NOME", 100, "NOMELOTE");
    filtroTexto(f.Sigla, "SIGLA", 8, "SIGLA");
    // EXISTS keeps the counts whole: joining and filtering on the cow would count only her rows
    // and turn the batch's figures into hers. The number must match exactly, unlike the name and
    // acronym.
    if (!f.Matriz.trimmed().isEmpty()) {
        sql += S("  AND EXISTS (SELECT 1 FROM ANIMAL A JOIN LOTEANIMAL LA ON LA.CDANIMAL = A.CDANIMAL JOIN LOTEITEM LI ON "
                 "LI.CDLOTEITEM = LA.CDLOTEITEM WHERE LI.CDLOTE = LOTE.CDLOTE AND A.NUMERO = :NUMERO)");
        p.insert(S("NUMERO"), f.Matriz);
    }
    // A diagnosis date counts for the batch of the phase it was made for and for the batch of the
    // cow row it hangs on. UNION and DISTINCT make many cows diagnosed on one day a single date.
    sql += S("      GROUP BY LOTE.CDLOTE, LOTE.NOME, LOTE.SIGLA, SETOR.NOME, ESTACAO.NOME) B "
             "LEFT JOIN (SELECT CDLOTE, COUNT(DISTINCT DTDIAGNOSTICO) AS NUMERODG FROM ("
             "  SELECT D.DTDIAGNOSTICO, LIO.CDLOTE FROM DIAGNOSTICOANIMAL D "
             "  JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL "
             "  JOIN LOTEITEM LIO ON LIO.CDLOTEITEM = D.CDLOTEITEMORIGEM "
             "  UNION "
             "  SELECT D.DTDIAGNOSTICO, LID.CDLOTE FROM DIAGNOSTICOANIMAL D "
             "  JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL "
             "  JOIN LOTEANIMAL LAD ON LAD.CDLOTEANIMAL = V.CDLOTEANIMAL "
             "  JOIN LOTEITEM LID ON LID.CDLOTEITEM = LAD.CDLOTEITEM) DATAS GROUP BY CDLOTE) DG ON DG.CDLOTE = B.CDLOTE"
             ") DADOSLOTEIATF");
    return sql;
}

// Stops at the first batch found with diagnoses, so the message names one batch even when several
// are blocked. Both the phase headers and the cows' own diagnosis links are searched, as either
// alone is enough to refuse.
QString ImpedimentoExclusao(Conexao& conexao, const QList<qint64>& lotes)
{
    for (const TListaChaves& grupo : DivideListaChaves(lotes)) {
        const QString lista = TextoListaChaves(grupo);
        QSqlQuery q = conexao.Consulta(
            QStringLiteral("SELECT FIRST 1 L.NOME FROM LOTE L WHERE L.CDLOTE IN (%1) AND (EXISTS (SELECT 1 FROM "
                           "LOTEITEMDIAGNOSTICO H JOIN LOTEITEM LI ON LI.CDLOTEITEM = H.CDLOTEITEM WHERE LI.CDLOTE = "
                           "L.CDLOTE) OR EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN LOTEANIMAL LA ON "
                           "LA.CDLOTEANIMAL = V.CDLOTEANIMAL JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM WHERE "
                           "LI.CDLOTE = L.CDLOTE))")
                .arg(lista));
        // The text is looked up with its %1 still in place and filled afterwards, so the look-up
        // key does not vary with the batch name.
        if (q.next())
            return RetornaMensagem(S("O lote \"%1\" possui diagnósticos e não pode ser excluído.")).replace(S("%1"), q.value(0).toString());
    }
    return {};
}

void ExcluiLotes(Conexao& conexao, const QList<qint64>& lotes)
{
    // One guard spans all the groups: a failure in the third also undoes the first two.
    TransacaoGuard transacao(conexao);
    for (const TListaChaves& grupo : DivideListaChaves(lotes)) {
        const QString lista = TextoListaChaves(grupo);
        // Cow rows are found through their phases, so they must go first. With LOTEITEM already
        // emptied, this subquery would return nothing and the cow rows would stay behind.
        const QString fases = QStringLiteral("SELECT CDLOTEITEM FROM LOTEITEM WHERE CDLOTE IN (%1)").arg(lista);
        conexao.Executa(QStringLiteral("DELETE FROM LOTEANIMAL WHERE CDLOTEITEM IN (%1)").arg(fases));
        conexao.Executa(QStringLiteral("DELETE FROM LOTEITEM WHERE CDLOTE IN (%1)").arg(lista));
        conexao.Executa(QStringLiteral("DELETE FROM LOTE WHERE CDLOTE IN (%1)").arg(lista));
    }
    transacao.Confirma();
}

TConsulta Estacoes() { return {S("SELECT CDESTACAO, NOME FROM ESTACAO ORDER BY UPPER(NOME)"), {}}; }

TConsulta SetoresAtivos()
{
    // A sector whose ATIVO is null counts as active.
    return {S("SELECT CDSETOR, NOME FROM SETOR WHERE COALESCE(ATIVO, 1) = 1 ORDER BY UPPER(NOME)"), {}};
}

TConsulta LotesDaEstacao(int cdEstacao)
{
    return {S("SELECT CDLOTE, NOME FROM LOTE WHERE CDESTACAO = :CDESTACAO ORDER BY UPPER(NOME)"),
            {{S("CDESTACAO"), cdEstacao}}};
}

int EstacaoPadrao(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(S("SELECT FIRST 1 CDESTACAOPADRAO FROM PARAMETRO ORDER BY CDPARAMETRO"));
    // A null default season also reads as 0, the same answer as having no PARAMETRO row.
    return q.next() ? q.value(0).toInt() : 0;
}

int MaximoFasesPorLote(Conexao& conexao)
{
    QSqlQuery q =
        conexao.Consulta(S("SELECT FIRST 1 COALESCE(MAXIMOIATFSPORLOTE, 0) FROM PARAMETRO ORDER BY CDPARAMETRO"));
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace ListagemLotes
