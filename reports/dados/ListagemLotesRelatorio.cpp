/*
 * Supplies the season and sector lists as fixed statements and builds the batch listing from
 * whichever choices were made. MontaListagemLotesRelatorio adds a condition and its parameter
 * together, so the text and the bound values stay matched. It only prepares the data set; opening
 * it is left to the caller.
 */
#include "ListagemLotesRelatorio.h"

#include "core/dataset/TQueryDataSet.h"

QString ComandoEstacoesRelatorio()
{
    return QStringLiteral("SELECT CDESTACAO, NOME FROM ESTACAO ORDER BY UPPER(NOME)");
}

QString ComandoSetoresRelatorio()
{
    // A sector with a null ATIVO counts as active; only another value than 1 hides it.
    return QStringLiteral("SELECT CDSETOR, NOME FROM SETOR WHERE COALESCE(ATIVO, 1) = 1 ORDER BY UPPER(NOME)");
}

// The inner query counts per batch and the outer one turns the counts into FASE, testing PLS
// before PLC. With 3 phases and 2 dated headers, 3 > 2 gives IATF3; a third dated header gives
// DG3. Two phases without insemination give IATF2, since PLC needs exactly one.
void MontaListagemLotesRelatorio(TQueryDataSet& dataSet, const TFiltroLotesRelatorio& filtro)
{
    dataSet.Fecha();
    // Without this, a parameter of an earlier filter would stay although the new text may no
    // longer name it.
    dataSet.LimpaParametros();
    QString condicoes;
    if (filtro.cdEstacao > 0) {
        // Each condition starts with spaces and AND because it is glued to "WHERE 1 = 1", which
        // lets any subset of them apply.
        condicoes += QStringLiteral("  AND ESTACAO.CDESTACAO = :CDESTACAO");
        dataSet.DefineParametro(QStringLiteral("CDESTACAO"), filtro.cdEstacao);
    }
    // SETOR is left-joined, so a batch without a sector is listed until a sector is chosen; this
    // condition then drops it.
    if (filtro.cdSetor > 0) {
        condicoes += QStringLiteral("  AND SETOR.CDSETOR = :CDSETOR");
        dataSet.DefineParametro(QStringLiteral("CDSETOR"), filtro.cdSetor);
    }
    const QString numero = filtro.numero.trimmed();
    if (!numero.isEmpty()) {
        // EXISTS only tests that the cow is in some phase of the batch. Filtering the joined
        // LOTEANIMAL rows instead would reduce the counts to her rows and change FASE.
        condicoes += QStringLiteral(
            "  AND EXISTS (SELECT 1 FROM ANIMAL AN JOIN LOTEANIMAL LAN ON LAN.CDANIMAL = AN.CDANIMAL "
            "JOIN LOTEITEM LIN ON LIN.CDLOTEITEM = LAN.CDLOTEITEM "
            "WHERE LIN.CDLOTE = LOTE.CDLOTE AND AN.NUMERO = :NUMERO)");
        dataSet.DefineParametro(QStringLiteral("NUMERO"), numero);
    }
    // Per batch: its rows with a cow, its inseminated rows, its phases and the diagnosis
    // headers of its phases that hold a date.
    dataSet.DefineComandoTexto(
        QStringLiteral(
            "SELECT X.CDLOTE, X.NOMELOTE, X.NOMESETOR, X.NOMEESTACAO, "
            "CASE WHEN X.QTDEMATRIZES = 0 THEN 'PLS' "
            "WHEN X.QTDEINSEMINADOS = 0 AND X.NUMEROIATF = 1 THEN 'PLC' "
            "ELSE X.FASE_LOTE || X.NUMEROIATF END AS FASE "
            "FROM (SELECT LOTE.CDLOTE, LOTE.NOME AS NOMELOTE, SETOR.NOME AS NOMESETOR, ESTACAO.NOME AS NOMEESTACAO, "
            "COUNT(LOTEANIMAL.CDANIMAL) AS QTDEMATRIZES, COUNT(LOTEANIMAL.CDPARTIDASEMENIATF) AS QTDEINSEMINADOS, "
            "COUNT(DISTINCT LOTEITEM.CDLOTEITEM) AS NUMEROIATF, COALESCE(DG.NUMERODG, 0) AS NUMERODG, "
            "IIF(COUNT(DISTINCT LOTEITEM.CDLOTEITEM) > COALESCE(DG.NUMERODG, 0), CAST('IATF' AS VARCHAR(4)), "
            "CAST('DG' AS VARCHAR(4))) AS FASE_LOTE "
            "FROM LOTE "
            "INNER JOIN ESTACAO ON ESTACAO.CDESTACAO = LOTE.CDESTACAO "
            "INNER JOIN LOTEITEM ON LOTEITEM.CDLOTE = LOTE.CDLOTE "
            "LEFT JOIN SETOR ON SETOR.CDSETOR = LOTE.CDSETOR "
            "LEFT JOIN LOTEANIMAL ON LOTEANIMAL.CDLOTEITEM = LOTEITEM.CDLOTEITEM "
            "LEFT JOIN (SELECT LID.CDLOTE, COUNT(*) AS NUMERODG FROM LOTEITEMDIAGNOSTICO D "
            "  JOIN LOTEITEM LID ON LID.CDLOTEITEM = D.CDLOTEITEM "
            "  WHERE D.DTDIAGNOSTICODGI IS NOT NULL OR D.DTDIAGNOSTICODGII IS NOT NULL "
            "  OR D.DTDIAGNOSTICODGIII IS NOT NULL GROUP BY LID.CDLOTE) DG ON DG.CDLOTE = LOTE.CDLOTE "
            "WHERE 1 = 1")
        + condicoes
        + QStringLiteral(" GROUP BY LOTE.CDLOTE, LOTE.NOME, SETOR.NOME, ESTACAO.NOME, DG.NUMERODG) X "
                         "ORDER BY X.NOMELOTE"));
}
