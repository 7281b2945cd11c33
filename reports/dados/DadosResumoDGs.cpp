/*
 * Counts the pregnancy diagnoses of one batch by round, origin class and diagnosis code, and lists
 * its cows with their final diagnosis. Carrega drives it: ContaDiagnosticos runs first and fills
 * the analysis per IATF order and m_ultimaPrenhez, then the listing opens and ContaStatusFinal
 * walks it for the final counts and the calving forecast. That order matters, because both counts
 * go through Classe, which looks up the cow's last pregnancy in m_ultimaPrenhez. Codes and rounds
 * start at 1 while the counter arrays start at 0, so a value is checked before it becomes an
 * index.
 */
#include "DadosResumoDGs.h"

#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/dominio/ValoresBanco.h"
#include "core/mensagens/Traducoes.h"

#include <QSet>
#include <QSqlQuery>
#include <map>

namespace {

// Accented captions such as "Número" must be decoded as UTF-8; QLatin1String, used for plain field
// names, would garble them.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The cow rows of the batch that a diagnosis of another origin did not bring in, as the
// listing and the IATF report take them.
const char* const NaoTrazidaPorDiagnostico =
    "NOT EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL VX JOIN DIAGNOSTICOANIMAL DX ON "
    "DX.CDLOTEITEMDIAGNOSTICOANIMAL = VX.CDLOTEITEMDIAGNOSTICOANIMAL WHERE VX.CDLOTEANIMAL = %1.CDLOTEANIMAL "
    "AND (DX.CDLOTEITEMORIGEM > 0 OR DX.ANIMALSEMORIGEM = 1))";

// The key of the row's diagnosis of round `n`: recorded on the row itself or, without one,
// the first recorded for the cow in another phase for this one.
QString DiagnosticoDaRodada(int n)
{
    // The result is two subqueries separated by a comma, not one expression, so it fits only
    // inside an argument list such as COALESCE(...). It expects an outer row with the alias LA.
    // arg(n) replaces both %1, and the lowest key decides which diagnosis is the first recorded.
    return QStringLiteral(
               "(SELECT FIRST 1 D.CDDIAGNOSTICOANIMAL FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D ON "
               "D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE V.CDLOTEANIMAL = LA.CDLOTEANIMAL "
               "AND D.NUMERODG = %1 ORDER BY D.CDDIAGNOSTICOANIMAL), "
               "(SELECT FIRST 1 D.CDDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL D JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
               "V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL O ON "
               "O.CDLOTEANIMAL = V.CDLOTEANIMAL WHERE O.CDANIMAL = LA.CDANIMAL AND D.CDLOTEITEMORIGEM = LA.CDLOTEITEM "
               "AND O.CDLOTEITEM <> LA.CDLOTEITEM AND D.NUMERODGORIGINAL = %1 ORDER BY D.CDDIAGNOSTICOANIMAL)")
        .arg(n);
}

// Guards each use of codigo - 1 as an index: code 0, which stands for a null diagnosis, is refused
// here.
bool CodigoValido(int codigo) { return codigo >= 1 && codigo <= QuantidadeCodigosDG; }

} // namespace

// The short text is a part of the counter names built by NomeContadorDG, so changing it renames
// those counters.
QString TextoClasseOrigem(TClasseOrigemPrenhez classe)
{
    // SI leaves the switch instead of returning, so the last return serves it and also a value
    // that matches no enumerator.
    switch (classe) {
    case TClasseOrigemPrenhez::IA: return QStringLiteral("IA");
    case TClasseOrigemPrenhez::RE: return QStringLiteral("RE");
    case TClasseOrigemPrenhez::SI: break;
    }
    return QStringLiteral("SI");
}

// RE has a double caption because RetornaClasseOrigemPrenhez puts origins 1 and 2 in that one
// class. The caption is returned untranslated.
QString LegendaClasseOrigem(TClasseOrigemPrenhez classe)
{
    switch (classe) {
    case TClasseOrigemPrenhez::IA: return QStringLiteral("IATF");
    case TClasseOrigemPrenhez::RE: return QStringLiteral("Rep/IAc");
    case TClasseOrigemPrenhez::SI: break;
    }
    return QStringLiteral("Sem IA");
}

QString LegendaCodigoDG(int codigo)
{
    // Six captions in code order, found at codigo - 1: code 4 gives "Vazia s/ av. adic.". A larger
    // QuantidadeCodigosDG needs a caption here too, or the check below would let an index run past
    // the end.
    static const char* const legendas[] = {"Prenha normal",      "Prenha gemelar", "Prenha absorvendo",
                                           "Vazia s/ av. adic.", "Vazia ciclando", "Vazia em anestro"};
    return CodigoValido(codigo) ? S(legendas[codigo - 1]) : QString();
}

// Round 2, class RE and code 5 give "QTDED2RE_5". The values are not checked here.
QString NomeContadorDG(int rodada, TClasseOrigemPrenhez classe, int codigo)
{
    return QStringLiteral("QTDED%1%2_%3").arg(rodada).arg(TextoClasseOrigem(classe)).arg(codigo);
}

// Chooses the class in steps: the cow's last pregnancy overrides the row's own origin; only when
// there is no pregnancy and no origin do the insemination and the bull decide; with none of these
// the class is SI.
TClasseOrigemPrenhez RetornaClasseOrigemPrenhez(const QVariant& origemLinha, bool temPrenhez,
                                               const QVariant& origemUltimaPrenhez, int cdReprodutor,
                                               int cdIaConvencional)
{
    QVariant origem = origemLinha;
    // A pregnancy recorded without an origin counts as origin 0, so it ends as IA and never
    // reaches the fallback below.
    if (temPrenhez)
        origem = origemUltimaPrenhez.isNull() ? QVariant(0) : origemUltimaPrenhez;
    if (origem.isNull()) {
        // The conventional insemination is tested before the IATF bull: a row with both keys
        // becomes origin 2 and so RE, not IA. Keys of 0 mean there is none.
        if (cdIaConvencional > 0)
            origem = 2;
        else if (cdReprodutor > 0)
            origem = 0;
    }
    if (origem.isNull())
        return TClasseOrigemPrenhez::SI;
    // Any origin other than 0, 1 or 2 falls into SI.
    switch (origem.toInt()) {
    case 0: return TClasseOrigemPrenhez::IA;
    case 1:
    case 2: return TClasseOrigemPrenhez::RE;
    default: return TClasseOrigemPrenhez::SI;
    }
}

// The share of one code in the row's total, from 0 to 100: 3 of 12 give 25. An empty row or an
// invalid code gives 0, which also avoids dividing by zero.
double TLinhaContagemDG::Percentual(int codigo) const
{
    const int total = Total();
    if (total == 0 || !CodigoValido(codigo))
        return 0;
    // The 100.0 comes first so that the division is done in floating point; with integers, 1 of 3
    // would give 33.
    return 100.0 * qtde[size_t(codigo - 1)] / total;
}

double TLinhaContagemDG::PercentualPositivos() const
{
    const int total = Total();
    return total == 0 ? 0 : 100.0 * Positivos() / total;
}

TLinhaContagemDG& TLinhaContagemDG::operator+=(const TLinhaContagemDG& outra)
{
    for (size_t i = 0; i < qtde.size(); ++i)
        qtde[i] += outra.qtde[i];
    return *this;
}

TLinhaContagemDG TContadoresRodadaDG::Total() const
{
    TLinhaContagemDG total;
    for (const TLinhaContagemDG& linha : classes)
        total += linha;
    return total;
}

// A round or code out of range answers 0, so a caller may ask for any combination without checking
// it first.
int TAnaliseIATFDG::Contador(int rodada, TClasseOrigemPrenhez classe, int codigo) const
{
    if (rodada < 1 || rodada > QuantidadeRodadasDG || !CodigoValido(codigo))
        return 0;
    return rodadas[size_t(rodada - 1)].Da(classe).qtde[size_t(codigo - 1)];
}

// Adds up diagnoses, not cows: a cow diagnosed in three rounds of this IATF counts three times,
// whereas the final status counts a cow row once.
TLinhaContagemDG TAnaliseIATFDG::TotalIATF() const
{
    TLinhaContagemDG total;
    for (const TContadoresRodadaDG& rodada : rodadas)
        total += rodada.Total();
    return total;
}

// A diagnosis with an origin phase is reported under that phase's order and under its original
// round, when it has one. The same :CDLOTE is used in several places of the text.
QString TDadosResumoDGs::ComandoDiagnosticos(bool somenteMesmaOrigem)
{
    // LT is the phase of the row the diagnosis is recorded on, LT_ORIGEM its origin phase.
    // The latest conventional insemination between the IATF and the diagnosis is read as
    // one value, so that a diagnosis is one row however many there are.
    QString comando = S(
        "SELECT AN.NUMERO, LA.CDANIMAL, COALESCE(LT_ORIGEM.ORDEM, LT.ORDEM) AS ORDEM_IATF, DA.CDDIAGNOSTICO, "
        "DA.ORIGEMPRENHEZ, COALESCE(DA.NUMERODGORIGINAL, DA.NUMERODG) AS NUMERODG, "
        "COALESCE(LA.CDREPRODUTORIATF, (SELECT FIRST 1 LO.CDREPRODUTORIATF FROM LOTEANIMAL LO "
        "  WHERE LO.CDLOTEITEM = DA.CDLOTEITEMORIGEM AND LO.CDANIMAL = LA.CDANIMAL ORDER BY LO.CDLOTEANIMAL)) "
        "AS REPRODUTOR, "
        "(SELECT FIRST 1 IA.CDIACONVENCIONAL FROM IACONVENCIONAL IA WHERE IA.CDANIMAL = LA.CDANIMAL "
        "  AND IA.DTIA BETWEEN COALESCE(LT_ORIGEM.DTIATF, LT.DTIATF) AND DA.DTDIAGNOSTICO "
        "  ORDER BY IA.DTIA DESC, IA.CDIACONVENCIONAL DESC) AS CDIACONVENCIONAL, "
        "DA.CDDIAGNOSTICOANIMAL "
        "FROM DIAGNOSTICOANIMAL DA "
        "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
        "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
        "JOIN LOTEITEM LT ON LT.CDLOTEITEM = LA.CDLOTEITEM "
        "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
        "LEFT JOIN LOTEITEM LT_ORIGEM ON LT_ORIGEM.CDLOTEITEM = DA.CDLOTEITEMORIGEM "
        "WHERE (LT.CDLOTE = :CDLOTE");
    // With the flag, a diagnosis recorded in batch 7 whose origin is batch 5 is left out when 7 is
    // loaded, yet still counted when 5 is loaded, through the second condition. Without the flag
    // it appears in both.
    if (somenteMesmaOrigem)
        comando += S(" AND (DA.CDLOTEITEMORIGEM IS NULL OR LT_ORIGEM.CDLOTE = :CDLOTE)");
    // Column 3 is ORDEM_IATF, so moving the selected columns changes the sort. ContaDiagnosticos
    // relies on this order: it creates the analyses as the orders appear, and between equal rounds
    // the later key wins.
    comando += S(") OR (COALESCE(LT_ORIGEM.CDLOTE, LT.CDLOTE) = :CDLOTE) "
                 "ORDER BY 3, DA.CDDIAGNOSTICOANIMAL");
    return comando;
}

// The inner join to F drops cow rows without a diagnosis. The left join to IACONVENCIONAL may
// repeat a row, once per insemination strictly between the IATF and the diagnosis, and
// ContaStatusFinal allows for that.
QString TDadosResumoDGs::ComandoListagemMatrizes(bool porNumeroOrdenado)
{
    // R: each cow row of the batch with the key of its final diagnosis, the latest round
    // present searched from round 3 down; rows brought in by a diagnosis of another origin,
    // and rows of a cow that has a later phase of the batch, are left out.
    const QString naoTrazida = QString::fromLatin1(NaoTrazidaPorDiagnostico);
    // The calving forecast exists only for codes 1 to 3: with a gestation of 290 days and 30 days
    // already gone, it falls 260 days after the diagnosis. DIASGESTACAO goes to one of two
    // columns, depending on whether the origin is 0 or another value.
    const QString comando =
        S("SELECT AN.NUMERO, F.DTDIAGNOSTICO, IIF(LA.CDREPRODUTORIATF IS NOT NULL, LI.DTIATF, NULL) AS ULTIATF, "
          "IIF(F.ORIGEMPRENHEZ = 0, F.DIASGESTACAO, NULL) AS DIF_IATF_DG, "
          "IIF(F.ORIGEMPRENHEZ <> 0, F.DIASGESTACAO, NULL) AS DIAS_PRENHE_REIAC, "
          "DG.NOME AS DIAGNOSTICO, "
          "CASE F.ORIGEMPRENHEZ WHEN 0 THEN CAST('IATF ' || LI.ORDEM AS VARCHAR(20)) "
          "WHEN 1 THEN CAST('Repasse' AS VARCHAR(20)) WHEN 2 THEN CAST('IAc' AS VARCHAR(20)) END AS ORIGEM, "
          "IIF(F.CDDIAGNOSTICO BETWEEN 1 AND 3, "
          "DATEADD(DAY, CAST(:DURACAOGESTACAO AS INTEGER) - F.DIASGESTACAO, F.DTDIAGNOSTICO), NULL) AS PREVISAO_PARTO, "
          "IIF(F.ORIGEMPRENHEZ IN (0, 2), COALESCE(TIA.NUMERO, TRE.NUMERO), NULL) AS TOURO, "
          "LA.CDANIMAL, F.CDDIAGNOSTICO, LI.CDLOTE, LI.ORDEM, F.ORIGEMPRENHEZ, AN.NUMEROORDENADO, "
          "IA.CDIACONVENCIONAL, LA.CDREPRODUTORIATF, LA.CDLOTEANIMAL "
          "FROM (SELECT LA.CDLOTEANIMAL, COALESCE(")
        + DiagnosticoDaRodada(3) + QStringLiteral(", ") + DiagnosticoDaRodada(2) + QStringLiteral(", ")
        + DiagnosticoDaRodada(1)
        + S(") AS CDFINAL FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
            "WHERE LI.CDLOTE = :CDLOTE AND ")
        + naoTrazida.arg(QStringLiteral("LA"))
        + S(" AND NOT EXISTS (SELECT 1 FROM LOTEANIMAL LP JOIN LOTEITEM LIP ON LIP.CDLOTEITEM = LP.CDLOTEITEM "
            "  WHERE LIP.CDLOTE = LI.CDLOTE AND LP.CDANIMAL = LA.CDANIMAL AND LIP.ORDEM > LI.ORDEM AND ")
        + naoTrazida.arg(QStringLiteral("LP"))
        + S(")) R "
            "JOIN DIAGNOSTICOANIMAL F ON F.CDDIAGNOSTICOANIMAL = R.CDFINAL "
            "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = R.CDLOTEANIMAL "
            "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
            "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
            "LEFT JOIN DIAGNOSTICO DG ON DG.CDDIAGNOSTICO = F.CDDIAGNOSTICO "
            "LEFT JOIN ANIMAL TRE ON TRE.CDANIMAL = LA.CDREPRODUTORIATF "
            "LEFT JOIN IACONVENCIONAL IA ON IA.CDANIMAL = LA.CDANIMAL AND IA.DTIA > LI.DTIATF "
            "  AND IA.DTIA < COALESCE(F.DTDIAGNOSTICO, CURRENT_DATE) "
            "LEFT JOIN ANIMAL TIA ON TIA.CDANIMAL = IA.CDREPRODUTOR "
            "ORDER BY ");
    // The keys after the cow's number make the order of repeated rows fixed, with her
    // inseminations from oldest to newest.
    return comando + (porNumeroOrdenado ? S("AN.NUMEROORDENADO") : S("AN.NUMERO"))
           + S(", LA.CDLOTEANIMAL, IA.DTIA, IA.CDIACONVENCIONAL");
}

TDadosResumoDGs::TDadosResumoDGs() = default;
TDadosResumoDGs::~TDadosResumoDGs() = default;

// May be called again for another batch: the earlier results are cleared and the listing is
// replaced, so a reference to the previous listing must not be kept.
void TDadosResumoDGs::Carrega(Conexao& conexao, int cdLote, bool somenteMesmaOrigem)
{
    m_cdLote = cdLote;
    m_somenteMesmaOrigem = somenteMesmaOrigem;
    // The counters are only ever incremented, so anything left from an earlier load would be added
    // to the new batch.
    m_analise.clear();
    m_final = {};
    m_previsao.clear();
    m_ultimaPrenhez.clear();
    // Must come after the batch and the flag are stored, which it reads, and before
    // ContaStatusFinal, which needs m_ultimaPrenhez.
    ContaDiagnosticos(conexao);

    const bool porNumeroOrdenado =
        RetornaValorParametro(conexao, QStringLiteral("TIPOORDENACAOANIMAL")).toString() == QLatin1String("N");
    const QVariant duracao = RetornaValorParametro(conexao, QStringLiteral("DURACAOGESTACAO"));
    m_listagem = std::make_unique<TQueryDataSet>(&conexao, ComandoListagemMatrizes(porNumeroOrdenado));
    TQueryDataSet& cds = *m_listagem;
    cds.DefineParametro(QStringLiteral("CDLOTE"), cdLote);
    // Without a configured duration the parameter goes as null, which makes PREVISAO_PARTO null in
    // every row and leaves m_previsao empty. Turning it into 0 would give false dates instead.
    cds.DefineParametro(QStringLiteral("DURACAOGESTACAO"), duracao.isNull() ? QVariant() : QVariant(duracao.toInt()));
    cds.Abre();
    const std::pair<const char*, const char*> rotulos[] = {
        {"NUMERO", "Número"},
        {"DTDIAGNOSTICO", "Data do DG final"},
        {"ULTIATF", "Última IATF"},
        {"DIF_IATF_DG", "Dif IATF - DG"},
        {"DIAS_PRENHE_REIAC", "Dias pren. (IAc/Rep.)"},
        {"DIAGNOSTICO", "Diagnóstico"},
        {"ORIGEM", "Origem"},
        {"PREVISAO_PARTO", "Previsão de parto"},
        {"TOURO", "Touro"}};
    for (const auto& [campo, rotulo] : rotulos)
        cds.CampoPorNome(QLatin1String(campo)).DefineRotulo(RetornaMensagem(S(rotulo)));
    // These columns are hidden, not removed from the statement: ContaStatusFinal reads several of
    // them by name.
    for (const char* oculto : {"CDANIMAL", "CDDIAGNOSTICO", "CDLOTE", "ORDEM", "ORIGEMPRENHEZ", "NUMEROORDENADO",
                               "CDIACONVENCIONAL", "CDREPRODUTORIATF", "CDLOTEANIMAL"})
        cds.CampoPorNome(QLatin1String(oculto)).DefineVisivel(false);
    ContaStatusFinal();
}

// One row of ComandoDiagnosticos, kept in memory because the rows are gone over twice. The
// integers use 0 for null, but origem stays a QVariant, since 0 is a real origin (IA) and must
// differ from no origin.
struct TDadosResumoDGs::Diagnostico {
    int cdAnimal = 0, ordem = 0, codigo = 0, rodada = 0, reprodutor = 0, iaConvencional = 0;
    QVariant origem;
};

// Works in two passes: the first finds each cow's last pregnancy per order, the second counts. One
// pass would not do, because a round 1 row takes its class from a pregnancy that may only come in
// a later row.
void TDadosResumoDGs::ContaDiagnosticos(Conexao& conexao)
{
    std::vector<Diagnostico> diagnosticos;
    {
        QSqlQuery q = conexao.Consulta(ComandoDiagnosticos(m_somenteMesmaOrigem),
                                       {{QStringLiteral("CDLOTE"), m_cdLote}});
        // Columns are read by position, so they must follow the select list of
        // ComandoDiagnosticos; the cow's number (0) and the diagnosis key (8) are not needed.
        while (q.next()) {
            Diagnostico d;
            d.cdAnimal = q.value(1).toInt();
            d.ordem = q.value(2).toInt();
            d.codigo = q.value(3).isNull() ? 0 : q.value(3).toInt();
            d.origem = q.value(4);
            d.rodada = q.value(5).toInt();
            d.reprodutor = q.value(6).toInt();
            d.iaConvencional = q.value(7).toInt();
            diagnosticos.push_back(std::move(d));
        }
    }
    // The pregnant diagnoses of each cow at each IATF order, by round: the last one's
    // origin is the pregnancy's (qryDiagnosticosAux). Rows come by key within an order.
    QHash<QPair<int, int>, int> rodadaUltima;
    for (const Diagnostico& d : diagnosticos) {
        if (d.codigo < 1 || d.codigo > 3)
            continue;
        const QPair<int, int> chave(d.cdAnimal, d.ordem);
        // Only a strictly higher round already stored blocks the row. With rounds 1, 3 and 2 in
        // key order, 3 replaces 1 and 2 is skipped; a second round 3 would replace the first.
        const auto it = rodadaUltima.constFind(chave);
        if (it != rodadaUltima.cend() && *it > d.rodada)
            continue;
        rodadaUltima.insert(chave, d.rodada);
        m_ultimaPrenhez.insert(chave, d.origem);
    }
    for (const Diagnostico& d : diagnosticos) {
        const QString rotulo = QStringLiteral("IATF%1").arg(d.ordem);
        auto analise = std::find_if(m_analise.begin(), m_analise.end(),
                                    [&](const TAnaliseIATFDG& a) { return a.rotulo == rotulo; });
        // The entry is created before the round and code are checked, so an order whose diagnoses
        // have no counter still appears, with zeros.
        if (analise == m_analise.end()) {
            TAnaliseIATFDG nova;
            nova.ordem = d.ordem;
            nova.rotulo = rotulo;
            m_analise.push_back(nova);
            // push_back may move the elements, so the iterator is taken again.
            analise = m_analise.end() - 1;
        }
        // A round above 3 or a code outside 1 to 6 has no counter.
        if (d.rodada < 1 || d.rodada > QuantidadeRodadasDG || !CodigoValido(d.codigo))
            continue;
        const TClasseOrigemPrenhez classe = Classe(d.cdAnimal, d.ordem, d.origem, d.reprodutor, d.iaConvencional);
        ++analise->rodadas[size_t(d.rodada - 1)].Da(classe).qtde[size_t(d.codigo - 1)];
    }
}

// The pregnancy found applies to all rows of the cow at that order: if round 1 was empty and round
// 3 pregnant with origin 1, both count under RE.
TClasseOrigemPrenhez TDadosResumoDGs::Classe(int cdAnimal, int ordem, const QVariant& origem, int reprodutor,
                                             int iaConvencional) const
{
    const auto it = m_ultimaPrenhez.constFind(QPair<int, int>(cdAnimal, ordem));
    const bool temPrenhez = it != m_ultimaPrenhez.cend();
    return RetornaClasseOrigemPrenhez(origem, temPrenhez, temPrenhez ? *it : QVariant(), reprodutor, iaConvencional);
}

// Takes the final counts and the forecast from the open listing in one walk, so both agree with
// the rows shown.
void TDadosResumoDGs::ContaStatusFinal()
{
    TQueryDataSet& cds = *m_listagem;
    // The fields are looked up once, before the loop, and then give the values of whichever row is
    // current.
    const Campo& linha = cds.CampoPorNome(QStringLiteral("CDLOTEANIMAL"));
    const Campo& animal = cds.CampoPorNome(QStringLiteral("CDANIMAL"));
    const Campo& ordem = cds.CampoPorNome(QStringLiteral("ORDEM"));
    const Campo& codigo = cds.CampoPorNome(QStringLiteral("CDDIAGNOSTICO"));
    const Campo& origem = cds.CampoPorNome(QStringLiteral("ORIGEMPRENHEZ"));
    const Campo& reprodutor = cds.CampoPorNome(QStringLiteral("CDREPRODUTORIATF"));
    const Campo& ia = cds.CampoPorNome(QStringLiteral("CDIACONVENCIONAL"));
    const Campo& previsao = cds.CampoPorNome(QStringLiteral("PREVISAO_PARTO"));
    // By date: the forecast's lines come in the order of the calvings.
    std::map<std::pair<int, int>, int> partos;
    QSet<int> contadas;
    cds.DesabilitaControles();
    for (cds.Primeiro(); !cds.Eof(); cds.Proximo()) {
        // The list repeats a cow row for each conventional insemination; she counts once.
        if (contadas.contains(linha.ComoInteiro()))
            continue;
        contadas.insert(linha.ComoInteiro());
        // A null code becomes 0, which has no counter, so the row is left out of the final counts.
        const int c = codigo.EhNulo() ? 0 : codigo.ComoInteiro();
        if (CodigoValido(c)) {
            const TClasseOrigemPrenhez classe = Classe(animal.ComoInteiro(), ordem.ComoInteiro(), origem.Valor(),
                                                       reprodutor.ComoInteiro(), ia.ComoInteiro());
            ++m_final.Da(classe).qtde[size_t(c - 1)];
        }
        // Rows without a forecast, such as those of empty cows, add nothing to the calvings.
        if (!previsao.EhNulo()) {
            const QDate data = previsao.ComoData();
            if (data.isValid())
                ++partos[{data.year(), data.month()}];
        }
    }
    // The walk ends past the last row, so the listing goes back to its first one for whoever reads
    // it next.
    if (cds.Ativo())
        cds.Primeiro();
    cds.HabilitaControles();
    // The key holds the year before the month, so December 2024 comes ahead of January 2025.
    // Months without calvings get no line.
    for (const auto& [mesAno, quantidade] : partos)
        m_previsao.push_back({mesAno.second, RetornaNomeMes(mesAno.second), mesAno.first, quantidade});
}
