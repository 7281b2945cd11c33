/*
 * Builds one query for a batch, runs it on demand and dresses its fields for display. The
 * constructor prepares the data set over the text from Comando, DefineLote sets the batch
 * parameter, and Abre then reads the rows and gives the fields their translated labels and
 * visibility. The opened data set is shared: Quantidade walks the same cursor that callers reach
 * through Animais. The total line is a free function that takes the number from its caller.
 */
#include "DadosAnimaisSemOrigem.h"

#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"

namespace {

// The literals hold accented Portuguese, so they are decoded as UTF-8; reading them as Latin-1
// would garble the accents.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The diagnosis of one round on the row's link (the first, should there be two).
const char* const Rodada =
    "(SELECT FIRST 1 D.CDDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL D "
    "WHERE D.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL AND D.NUMERODG = %1 "
    "ORDER BY D.CDDIAGNOSTICOANIMAL)";

// The statement is built from the inside out. The innermost select reads the cow rows with their
// diagnosis keys K1 to K3, Y picks the first and last non-zero key, and X is joined to the
// diagnosis tables for names and dates. The outer joins stay LEFT so that a cow with no diagnosis
// is still listed, with empty diagnosis columns.
QString Comando()
{
    QString rodadas;
    // COALESCE turns a missing round into 0, which the CASE tests above 0 skip. With K1 = 0, K2 =
    // 52 and K3 = 60 the earlier key is 52 and the final one 60; with K2 alone both are 52.
    // Another round would need a K4 here and in both CASE lists.
    for (int n = 1; n <= 3; ++n)
        rodadas += QStringLiteral(", COALESCE(") + QString::fromLatin1(Rodada).arg(n) + QStringLiteral(", 0) AS K%1").arg(n);
    // The forecast goes back from the diagnosis by the days of gestation and forward by
    // DURACAOGESTACAO: a cow found at 40 days, with a duration of 290, is due 250 days after the
    // diagnosis. The duration comes through a cross join with the first PARAMETRO row, so an empty
    // PARAMETRO would leave no rows at all.
    return S("SELECT DF.DTDIAGNOSTICO, "
             "IIF(X.CDREPRODUTORIATF > 0, X.DTIATF, NULL) AS DATAINSEMINACAO, X.NUMERO, "
             "CAST(IIF(X.CDREPRODUTORIATF > 0, 'Sim', 'Não') AS VARCHAR(3)) AS INSEMINADA, X.RACA, X.CATEGORIAANIMAL, "
             "X.CDLOTEANIMAL, X.CDDIAGNOSTICOANIMALANTERIOR, X.CDDIAGNOSTICOANIMALFINAL, "
             "GA.NOME AS DIAGNOSTICOANTERIOR, GF.NOME AS DIAGNOSTICOFINAL, DF.DIASGESTACAO, "
             "CASE WHEN DF.CDDIAGNOSTICO IN (1, 2, 3) AND DF.PRENHADAIATF = 1 THEN CAST('IATF' AS VARCHAR(7)) "
             "     WHEN DF.CDDIAGNOSTICO IN (1, 2, 3) THEN CAST('REPASSE' AS VARCHAR(7)) "
             "     ELSE CAST('' AS VARCHAR(7)) END AS EVENTO, "
             "IIF(DF.CDDIAGNOSTICO IN (1, 2, 3), (DF.DTDIAGNOSTICO - DF.DIASGESTACAO) + P.DURACAOGESTACAO, NULL) "
             "AS PREVISAO_PARTO "
             "FROM (SELECT Y.*, "
             "  CASE WHEN Y.K1 > 0 THEN Y.K1 WHEN Y.K2 > 0 THEN Y.K2 WHEN Y.K3 > 0 THEN Y.K3 ELSE 0 END "
             "  AS CDDIAGNOSTICOANIMALANTERIOR, "
             "  CASE WHEN Y.K3 > 0 THEN Y.K3 WHEN Y.K2 > 0 THEN Y.K2 WHEN Y.K1 > 0 THEN Y.K1 ELSE 0 END "
             "  AS CDDIAGNOSTICOANIMALFINAL "
             "  FROM (SELECT LA.CDLOTEANIMAL, LA.CDREPRODUTORIATF, LI.DTIATF, AN.NUMERO, AN.NUMEROORDENADO, "
             "    CR.NOME AS RACA, TA.NOME AS CATEGORIAANIMAL")
        + rodadas
        + S("    FROM LOTEANIMAL LA "
            "    JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL AND AN.CDLOTEANIMALORIGEM = LA.CDLOTEANIMAL "
            "    JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
            "    LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
            "    LEFT JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = AN.CDTIPOANIMAL "
            "    LEFT JOIN LOTEITEMDIAGNOSTICO LID ON LID.CDLOTEITEM = LI.CDLOTEITEM "
            "    LEFT JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICO = LID.CDLOTEITEMDIAGNOSTICO "
            "      AND LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL "
            "    WHERE LI.CDLOTE = :CDLOTE) Y) X "
            "LEFT JOIN DIAGNOSTICOANIMAL DA ON DA.CDDIAGNOSTICOANIMAL = X.CDDIAGNOSTICOANIMALANTERIOR "
            "LEFT JOIN DIAGNOSTICOANIMAL DF ON DF.CDDIAGNOSTICOANIMAL = X.CDDIAGNOSTICOANIMALFINAL "
            "LEFT JOIN DIAGNOSTICO GA ON GA.CDDIAGNOSTICO = DA.CDDIAGNOSTICO "
            "LEFT JOIN DIAGNOSTICO GF ON GF.CDDIAGNOSTICO = DF.CDDIAGNOSTICO "
            "CROSS JOIN (SELECT FIRST 1 PR.DURACAOGESTACAO FROM PARAMETRO PR ORDER BY PR.CDPARAMETRO) P "
            "ORDER BY X.NUMEROORDENADO, X.NUMERO, X.CDLOTEANIMAL");
}

} // namespace

// Defined here, where TQueryDataSet is a complete type, because the unique_ptr has to delete it.
TDadosAnimaisSemOrigem::~TDadosAnimaisSemOrigem() = default;

TDadosAnimaisSemOrigem::TDadosAnimaisSemOrigem(Conexao& conexao)
    : m_animais(std::make_unique<TQueryDataSet>(&conexao, Comando()))
{
    // Gives the parameter a value from the start; DefineLote replaces it before the rows are read.
    m_animais->DefineParametro(QStringLiteral("CDLOTE"), 0);
}

void TDadosAnimaisSemOrigem::DefineLote(int cdLote)
{
    // Only the parameter changes here; Abre has to follow for the rows of the new batch to be
    // read.
    m_animais->DefineParametro(QStringLiteral("CDLOTE"), cdLote);
}

void TDadosAnimaisSemOrigem::Abre()
{
    TQueryDataSet& c = *m_animais;
    // Closing first makes a repeated call run the query again with the current parameter.
    c.Fecha();
    c.Abre();
    struct Titulo {
        const char* campo;
        const char* titulo;
    };
    static const Titulo titulos[] = {
        {"DATAINSEMINACAO", "Data inseminação"}, {"NUMERO", "Nº animal"},         {"INSEMINADA", "Inseminada"},
        {"RACA", "Raça"},                        {"CATEGORIAANIMAL", "Categoria"}, {"DIAGNOSTICOANTERIOR", "DG anterior"},
        {"DIAGNOSTICOFINAL", "DG final"},        {"DIASGESTACAO", "Dias gestação"}, {"EVENTO", "Evento"},
        {"PREVISAO_PARTO", "Previsão de parto"}};
    // The table keeps the untranslated texts and the translation is looked up at each opening. A
    // name here must match a column alias in Comando.
    for (const Titulo& t : titulos)
        c.CampoPorNome(QLatin1String(t.campo)).DefineRotulo(RetornaMensagem(S(t.titulo)));
    // Hidden columns stay in the data set, so code can still read the keys by name.
    for (const char* oculto : {"DTDIAGNOSTICO", "CDLOTEANIMAL", "CDDIAGNOSTICOANIMALANTERIOR", "CDDIAGNOSTICOANIMALFINAL"})
        c.CampoPorNome(QLatin1String(oculto)).DefineVisivel(false);
}

int TDadosAnimaisSemOrigem::Quantidade() const
{
    // Counted by walking the rows, as the CSV's total is the rows it lists.
    TQueryDataSet& c = *m_animais;
    if (!c.Ativo())
        return 0;
    int quantidade = 0;
    // This call and HabilitaControles below form a pair; a return placed between them would leave
    // the controls disabled.
    c.DesabilitaControles();
    for (c.Primeiro(); !c.Eof(); c.Proximo())
        ++quantidade;
    // The walk ends past the last row, so the cursor goes back to the first one. The row that was
    // current before the call is not restored.
    c.Primeiro();
    c.HabilitaControles();
    return quantidade;
}

// The label's closing space is part of the text looked up for translation and separates it from
// the number: untranslated, 3 gives "Total de animais sem origem:... 3".
QString LinhaTotalAnimaisSemOrigem(int quantidade)
{
    // The label is translated on its own and the number follows it.
    return RetornaMensagem(S("Total de animais sem origem:... ")) + QString::number(quantidade);
}
