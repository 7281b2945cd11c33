/*
 * Gathers the printed content of one phase's IATF report from the database. Carrega opens the
 * query of the cows with its calculated text fields, runs five grouped summaries and then has
 * CalculaTotais walk the open rows once for the totals and the IATF-order table. The diagnosis of
 * each round is chosen in SQL, and the handler of the calculated fields turns its code and origin
 * into text through RetornaTextoDG. The totals count the codes, not the texts, so both must agree
 * on what codes 1 to 6 mean.
 */
#include "DadosRelatorioIATF.h"

#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/dominio/ValoresBanco.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// A round's diagnosis recorded in another phase for this one: the first such row of the
// cow (lowest key). `%1` is the round.
const char* const DiagnosticoEmOutraFase =
    "(SELECT FIRST 1 DX.CDDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL DX "
    "JOIN LOTEITEMDIAGNOSTICOANIMAL LX ON LX.CDLOTEITEMDIAGNOSTICOANIMAL = DX.CDLOTEITEMDIAGNOSTICOANIMAL "
    "JOIN LOTEANIMAL AX ON AX.CDLOTEANIMAL = LX.CDLOTEANIMAL "
    "WHERE AX.CDANIMAL = LA.CDANIMAL AND AX.CDLOTEITEM <> LA.CDLOTEITEM "
    "AND DX.CDLOTEITEMORIGEM = LA.CDLOTEITEM AND DX.NUMERODGORIGINAL = %1 "
    "ORDER BY DX.CDDIAGNOSTICOANIMAL)";

// The round's diagnosis of the cow's own row (the first, should there be two).
const char* const DiagnosticoProprio =
    "(SELECT FIRST 1 DP.CDDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL DP "
    "WHERE DP.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL AND DP.NUMERODG = %1 "
    "ORDER BY DP.CDDIAGNOSTICOANIMAL)";

// The cows of the phase. X reads the rows with the keys of each round's diagnosis, own
// (P1..P3) and recorded elsewhere (E1..E3); Y chooses each round's diagnosis and the final
// one (round 3, then 2, then 1; own before elsewhere); the outer query reads them.
QString ComandoMatrizes()
{
    // The innermost query finds keys only, so that each diagnosis row is joined once, by its
    // chosen key, however many columns the outer query takes from it.
    QString proprios, outros;
    // Every piece ends in a comma because the QTDEIATFSESTACAO subquery follows them in the column
    // list; the two strings cannot be moved to its end as they are.
    for (int n = 1; n <= 3; ++n) {
        proprios += QString::fromLatin1(DiagnosticoProprio).arg(n) + QStringLiteral(" AS P%1, ").arg(n);
        outros += QString::fromLatin1(DiagnosticoEmOutraFase).arg(n) + QStringLiteral(" AS E%1, ").arg(n);
    }
    // FINALFORA repeats the order of the COALESCE behind K99 (P3, E3, P2, E2, P1, E1), and the two
    // must change together or the "*" lands on the wrong final status. ORIGEM is filled for codes
    // 1 to 3 only, by matching days of gestation: a diagnosis 40 days after the IATF with 40 days
    // of gestation is 'IATF', with 19 days and a conventional insemination 21 days after the IATF
    // it is 'IAc', and with no match it is 'Repasse'. QTDEIATFSESTACAO counts the cow's rows with
    // a bull in the season up to this phase's date.
    return S("SELECT Y.CDLOTEANIMAL, Y.NUMERO, Y.IDENTIFICACAOELETRONICA, Y.NUMEROORDENADO, Y.CDANIMAL, Y.DTIATF, "
             "Y.COMPOSICAORACIAL, Y.CATEGORIA, Y.REPRODUTOR, Y.PARTIDA, Y.INSEMINADOR, Y.ECC, "
             "G1.CDDIAGNOSTICO AS DG1, IIF(Y.P1 IS NULL, G1.CDLOTEITEMORIGEM, NULL) AS DG1_ORIGEM, "
             "G2.CDDIAGNOSTICO AS DG2, IIF(Y.P2 IS NULL, G2.CDLOTEITEMORIGEM, NULL) AS DG2_ORIGEM, "
             "G3.CDDIAGNOSTICO AS DG3, IIF(Y.P3 IS NULL, G3.CDLOTEITEMORIGEM, NULL) AS DG3_ORIGEM, "
             "G9.CDDIAGNOSTICO AS DG99, IIF(Y.FINALFORA = 1, G9.CDLOTEITEMORIGEM, NULL) AS DG99_ORIGEM, "
             "CASE WHEN G9.CDDIAGNOSTICO IN (1, 2, 3) THEN "
             "  CASE WHEN G9.DIASGESTACAO = G9.DTDIAGNOSTICO - Y.DTIATF THEN CAST('IATF' AS VARCHAR(7)) "
             "       WHEN EXISTS (SELECT 1 FROM IACONVENCIONAL IA WHERE IA.CDANIMAL = Y.CDANIMAL "
             "                    AND IA.DTIA > Y.DTIATF AND IA.DTIA < COALESCE(G9.DTDIAGNOSTICO, CURRENT_DATE) "
             "                    AND G9.DIASGESTACAO = G9.DTDIAGNOSTICO - IA.DTIA) THEN CAST('IAc' AS VARCHAR(7)) "
             "       ELSE CAST('Repasse' AS VARCHAR(7)) END END AS ORIGEM, "
             "Y.CDESTACAO, Y.VACAREFUGO, "
             "CAST(CASE COALESCE(NULLIF(CAST(G9.CICLICIDADE AS VARCHAR(2)), ''), Y.CICLICIDADELINHA) "
             "  WHEN 'S' THEN 'Sim' WHEN 'N' THEN 'Não' END AS VARCHAR(3)) AS CICLICIDADE, "
             "Y.QTDEIATFSESTACAO "
             "FROM (SELECT X.*, COALESCE(X.P1, X.E1) AS K1, COALESCE(X.P2, X.E2) AS K2, COALESCE(X.P3, X.E3) AS K3, "
             "  COALESCE(X.P3, X.E3, X.P2, X.E2, X.P1, X.E1) AS K99, "
             "  CASE WHEN X.P3 IS NOT NULL THEN 0 WHEN X.E3 IS NOT NULL THEN 1 WHEN X.P2 IS NOT NULL THEN 0 "
             "       WHEN X.E2 IS NOT NULL THEN 1 WHEN X.P1 IS NOT NULL THEN 0 WHEN X.E1 IS NOT NULL THEN 1 "
             "       ELSE 0 END AS FINALFORA "
             "  FROM (SELECT LA.CDLOTEANIMAL, AN.NUMERO, AN.IDENTIFICACAOELETRONICA, AN.NUMEROORDENADO, AN.CDANIMAL, "
             "    LI.DTIATF, CR.NOME AS COMPOSICAORACIAL, TA.NOME AS CATEGORIA, RE.NUMERO AS REPRODUTOR, "
             "    PS.NOME AS PARTIDA, INS.NOME AS INSEMINADOR, LA.ESCORE AS ECC, L.CDESTACAO, LA.VACAREFUGO, "
             "    CAST(LA.CICLICIDADE AS VARCHAR(2)) AS CICLICIDADELINHA, ")
        + proprios + outros
        + S("    (SELECT COUNT(*) FROM LOTEANIMAL A2 JOIN LOTEITEM I2 ON I2.CDLOTEITEM = A2.CDLOTEITEM "
            "     JOIN LOTE L2 ON L2.CDLOTE = I2.CDLOTE WHERE A2.CDANIMAL = LA.CDANIMAL "
            "     AND L2.CDESTACAO = L.CDESTACAO AND A2.CDREPRODUTORIATF > 0 AND I2.DTIATF <= LI.DTIATF "
            "     AND COALESCE(A2.CADASTRADOPELODG, 0) = 0) AS QTDEIATFSESTACAO "
            "    FROM LOTEANIMAL LA "
            "    JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
            "    JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
            "    JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
            "    LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
            "    LEFT JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = LA.CDTIPOANIMAL "
            "    LEFT JOIN ANIMAL RE ON RE.CDANIMAL = LA.CDREPRODUTORIATF "
            "    LEFT JOIN PARTIDASEMEN PS ON PS.CDPARTIDASEMEN = LA.CDPARTIDASEMENIATF "
            "    LEFT JOIN PESSOA INS ON INS.CDPESSOA = LA.CDINSEMINADORIATF "
            "    LEFT JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL "
            "    WHERE LA.CDLOTEITEM = :CDLOTEITEM "
            "    AND NOT EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL LO "
            "      JOIN DIAGNOSTICOANIMAL DO ON DO.CDLOTEITEMDIAGNOSTICOANIMAL = LO.CDLOTEITEMDIAGNOSTICOANIMAL "
            "      WHERE LO.CDLOTEANIMAL = LA.CDLOTEANIMAL AND (DO.CDLOTEITEMORIGEM > 0 OR DO.ANIMALSEMORIGEM = 1))"
            "  ) X) Y "
            "LEFT JOIN DIAGNOSTICOANIMAL G1 ON G1.CDDIAGNOSTICOANIMAL = Y.K1 "
            "LEFT JOIN DIAGNOSTICOANIMAL G2 ON G2.CDDIAGNOSTICOANIMAL = Y.K2 "
            "LEFT JOIN DIAGNOSTICOANIMAL G3 ON G3.CDDIAGNOSTICOANIMAL = Y.K3 "
            "LEFT JOIN DIAGNOSTICOANIMAL G9 ON G9.CDDIAGNOSTICOANIMAL = Y.K99");
}

// The five summaries: the group and QTDE, in the order of the group.
const char* const ComandoReprodutor =
    "SELECT RE.NUMERO, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "JOIN ANIMAL RE ON RE.CDANIMAL = LA.CDREPRODUTORIATF "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM GROUP BY RE.NUMERO ORDER BY 1";
// The breed comes from the animal's record. The outer joins keep a cow without one, under a null
// name, while the bull condition limits the count to inseminated rows.
const char* const ComandoComposicaoRacial =
    "SELECT CR.NOME, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "LEFT JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
    "LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL GROUP BY CR.NOME ORDER BY 1";
// A missing score counts as 0. The grouping repeats the COALESCE so that null and 0 share one line
// instead of making two.
const char* const ComandoEscore =
    "SELECT COALESCE(LA.ESCORE, 0) AS ESCORE, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL AND LA.CDANIMAL IS NOT NULL "
    "GROUP BY COALESCE(LA.ESCORE, 0) ORDER BY 1";
// The category is the one stored on the cow's row in the phase, not read from her animal record.
const char* const ComandoCategoria =
    "SELECT TA.NOME, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "LEFT JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = LA.CDTIPOANIMAL "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL GROUP BY TA.NOME ORDER BY 1";
// Inseminated rows without an inseminator form one group with a null name, which LeResumo turns
// into an empty text.
const char* const ComandoInseminador =
    "SELECT P.NOME, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "LEFT JOIN PESSOA P ON P.CDPESSOA = LA.CDINSEMINADORIATF "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL GROUP BY P.NOME ORDER BY 1";

// Reads by position, so each command must return the group first and the count second. Lines keep
// the order of the query. With `numero` the group is formatted as a number, which the score needs;
// otherwise its plain text is used.
TResumoIATF LeResumo(Conexao& conexao, const char* comando, int cdLoteItem, bool numero = false)
{
    TResumoIATF resumo;
    QSqlQuery q = conexao.Consulta(QLatin1String(comando), {{QStringLiteral("CDLOTEITEM"), cdLoteItem}});
    while (q.next())
        resumo.push_back({numero ? FormatoBR::Numero(q.value(0).toDouble()) : q.value(0).toString(),
                          q.value(1).toInt()});
    return resumo;
}

} // namespace

// The code picks the text by position: 4 gives " -V", or " -V*" when there is an origin. Without a
// valid code the origin is ignored, so a lone "*" is never printed.
QString RetornaTextoDG(const QVariant& codigo, const QVariant& origem)
{
    static const char* const textos[] = {" +P", " +G", " +R", " -V", " -C", " -A"};
    if (codigo.isNull())
        return {};
    bool ok = false;
    // The conversion is checked because the code arrives as a variant; the range test after it
    // keeps the index inside the six texts.
    const int c = codigo.toInt(&ok);
    if (!ok || c < 1 || c > 6)
        return {};
    QString texto = QLatin1String(textos[c - 1]);
    if (!origem.isNull())
        texto += QLatin1Char('*');
    return texto;
}

QStringList LegendaDiagnosticosIATF()
{
    return {S("+G = Prenha gemelar"),
            S("+P = Prenha normal"),
            S("+R = Prenha absorvendo"),
            S("-A = Vazia em anestro"),
            S("-C = Vazia cliclando"),
            S("-V = Vazia sem avaliações adicionais")};
}

QString NotaDiagnosticoOutroLote() { return S("*Diagnóstico realizado em outro lote ou etapa"); }

// The empty text for zero is also the key under which ResumoOrdemIATF groups the cows without an
// IATF.
QString TextoOrdemMatrizNaEstacao(int quantidade)
{
    return quantidade > 0 ? QString::number(quantidade) : QString();
}

TResumoIATF ResumoOrdemIATF(const QStringList& ordens)
{
    // By the number the text holds: "2" before "10"; the empty text (no IATF) first.
    auto menor = [](const QString& a, const QString& b) {
        // The empty text fails the conversion, which is how it comes to sort ahead of the numbers.
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
        if (okA != okB)
            return !okA;  // a text that is not a number (the empty one) first
        if (okA && na != nb)
            return na < nb;
        // Reached for two non-numbers or for equal numbers. Comparing the texts keeps "2" and "02"
        // as separate lines; without it the map would take them for the same key.
        return a < b;
    };
    std::map<QString, int, decltype(menor)> contagem(menor);
    // The cut at 20 characters matches the 20 given to ORDEMMATRIZNAEM in Carrega. Texts alike up
    // to there share a line.
    for (const QString& ordem : ordens)
        ++contagem[ordem.left(20)];
    TResumoIATF resumo;
    for (const auto& [nome, qtde] : contagem)
        resumo.push_back({nome, qtde});
    return resumo;
}

QStringList ValoresRelatorioIATF(Conexao& conexao, int cdLote, const QString& nomeEstacao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT NOME FROM LOTE WHERE CDLOTE = :CDLOTE"),
                                   {{QStringLiteral("CDLOTE"), cdLote}});
    // A batch that is not found leaves the name empty, and the value becomes, for batch 12,
    // "lote=12 / ".
    const QString nome = q.next() ? q.value(0).toString() : QString();
    // The name is put in after the key, so a "%1" inside a batch name is not mistaken for a
    // placeholder.
    return {QStringLiteral("lote"), QStringLiteral("lote=%1 / %2").arg(cdLote).arg(nome), QStringLiteral("estacao"),
            QStringLiteral("estacao=") + nomeEstacao};
}

// Defined here and not in the header because the unique_ptr needs the complete TQueryDataSet to
// delete it.
TDadosRelatorioIATF::TDadosRelatorioIATF() = default;
TDadosRelatorioIATF::~TDadosRelatorioIATF() = default;

// Must run before Matrizes() is used, since the data set does not exist until then. A second call
// replaces that data set, so references to it or its fields taken earlier are no longer valid.
void TDadosRelatorioIATF::Carrega(Conexao& conexao, int cdLoteItem)
{
    m_cdLoteItem = cdLoteItem;
    m_porNumeroOrdenado =
        RetornaValorParametro(conexao, QStringLiteral("TIPOORDENACAOANIMAL")).toString() == QLatin1String("N");
    // The ordering refers to columns of the outermost SELECT, so both names must stay in its list.
    // CDLOTEANIMAL settles ties, keeping cows with the same number in a fixed order from one run
    // to the next.
    m_matrizes = std::make_unique<TQueryDataSet>(
        &conexao, ComandoMatrizes() + QStringLiteral(" ORDER BY %1, CDLOTEANIMAL")
                                          .arg(m_porNumeroOrdenado ? QStringLiteral("NUMEROORDENADO")
                                                                   : QStringLiteral("NUMERO")));
    TQueryDataSet& cds = *m_matrizes;
    cds.DefineParametro(QStringLiteral("CDLOTEITEM"), cdLoteItem);
    struct Calculado {
        const char* nome;
        const char* rotulo;
    };
    // The first text is the field's name, which CalculaTotais and the handler below look up; the
    // second is only its label.
    static const Calculado calculados[] = {{"DG1_REL", "DG1"},
                                           {"DG2_REL", "DG2"},
                                           {"DG3_REL", "DG3"},
                                           {"DG99_REL", "Status"},
                                           {"ORDEMMATRIZNAEM", "Nº da IATF na EM"}};
    for (const Calculado& c : calculados)
        cds.AdicionaCampo(QLatin1String(c.nome), TipoDado::Texto, 20, NaturezaCampo::Calculado)
            .DefineRotulo(S(c.rotulo));
    // The names are built from the round: DG2 reads DG2 and DG2_ORIGEM and writes DG2_REL. A new
    // round therefore needs all three. The handler captures nothing and works on the data set it
    // is given, so it does not depend on this object.
    cds.AoCalcularCampos = [](ConjuntoDados& c) {
        static const char* const rodadas[] = {"DG1", "DG2", "DG3", "DG99"};
        for (const char* r : rodadas) {
            const QString nome = QLatin1String(r);
            c.CampoPorNome(nome + QStringLiteral("_REL"))
                .DefineValor(RetornaTextoDG(c.CampoPorNome(nome).Valor(),
                                            c.CampoPorNome(nome + QStringLiteral("_ORIGEM")).Valor()));
        }
        c.CampoPorNome(QStringLiteral("ORDEMMATRIZNAEM"))
            .DefineValor(TextoOrdemMatrizNaEstacao(c.CampoPorNome(QStringLiteral("QTDEIATFSESTACAO")).ComoInteiro()));
    };
    // Opened only once the parameter, the calculated fields and their handler are in place,
    // because the rows need all of them.
    cds.Abre();
    cds.CampoPorNome(QStringLiteral("DTIATF")).DefineFormatoExibicao(QStringLiteral("dd/mm/yy"));
    // Hidden but kept in the query: the handler reads QTDEIATFSESTACAO, and CDLOTEANIMAL takes
    // part in the ordering.
    for (const char* oculto : {"CDLOTEANIMAL", "QTDEIATFSESTACAO"})
        cds.CampoPorNome(QLatin1String(oculto)).DefineVisivel(false);

    m_reprodutor = LeResumo(conexao, ComandoReprodutor, cdLoteItem);
    m_composicao = LeResumo(conexao, ComandoComposicaoRacial, cdLoteItem);
    m_escore = LeResumo(conexao, ComandoEscore, cdLoteItem, true);
    m_categoria = LeResumo(conexao, ComandoCategoria, cdLoteItem);
    m_inseminador = LeResumo(conexao, ComandoInseminador, cdLoteItem);
    // Comes after the opening because it walks the cows and reads their calculated IATF order.
    CalculaTotais();
}

// Walks the cows from the first to the last and leaves the cursor on the first again, ready for
// whoever prints them.
void TDadosRelatorioIATF::CalculaTotais()
{
    // Starts from zero so that a repeated Carrega does not add to the totals of the previous
    // phase.
    m_totais = {};
    QStringList ordens;
    TQueryDataSet& cds = *m_matrizes;
    // The fields are looked up once, outside the loop; each reference gives the value of the row
    // the cursor is on.
    const Campo& reprodutor = cds.CampoPorNome(QStringLiteral("REPRODUTOR"));
    const Campo& final = cds.CampoPorNome(QStringLiteral("DG99"));
    const Campo& refugo = cds.CampoPorNome(QStringLiteral("VACAREFUGO"));
    const Campo& ordem = cds.CampoPorNome(QStringLiteral("ORDEMMATRIZNAEM"));
    // Paired with HabilitaControles after the loop; a return added between them would leave the
    // controls disabled.
    cds.DesabilitaControles();
    for (cds.Primeiro(); !cds.Eof(); cds.Proximo()) {
        ++m_totais.matrizes;
        if (!reprodutor.Texto().isEmpty())
            ++m_totais.iatfs;
        // A cow without a final diagnosis takes 0 and enters no status. With 10 cows, 4 pregnant
        // and 3 empty, the other 3 appear only in `matrizes`, so the two groups need not add up to
        // it.
        switch (final.EhNulo() ? 0 : final.ComoInteiro()) {
        case 1: ++m_totais.prenhaNormal; ++m_totais.prenhas; break;
        case 2: ++m_totais.prenhaGemelar; ++m_totais.prenhas; break;
        case 3: ++m_totais.prenhaAbsorvendo; ++m_totais.prenhas; break;
        case 4: ++m_totais.vaziasSemAvaliacoes; ++m_totais.vazias; break;
        case 5: ++m_totais.vaziasCiclando; ++m_totais.vazias; break;
        case 6: ++m_totais.vaziasAnestro; ++m_totais.vazias; break;
        default: break;
        }
        if (refugo.ComoInteiro() == 1)
            ++m_totais.refugo;
        // Empty texts are added as well, so the counts of the IATF-order table add up to
        // `matrizes`.
        ordens << ordem.Texto();
    }
    if (cds.Ativo())
        cds.Primeiro();
    cds.HabilitaControles();
    // Only when the phase has cows, as the list is built from them.
    m_ordemIATF = ordens.isEmpty() ? TResumoIATF() : ResumoOrdemIATF(ordens);
}
