/*
 * Builds the SQL of the IATF report, loads one phase of it and computes what the sheet prints for
 * each cow. Carrega drives it: it first reads the rounds recorded in other phases and the
 * conventional inseminations into two hashes, then opens the cow query, whose calculated fields
 * CalculaLinha fills from the row and those hashes. The decisions on rounds, final diagnosis and
 * origin of the pregnancy sit in CalculaRodadasIATF, which touches neither database nor data set.
 * The totals and the IATF-order table come last, from a walk over the opened rows, while the other
 * five summaries are separate grouped queries.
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

// The literals hold accented letters, as in "Não", so they are decoded as UTF-8 explicitly.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The cows of the phase with the diagnosis of each round recorded on their own row (P1 to
// P3: key, code, date, days of gestation, cyclicity), and the number of their inseminated
// rows of the season up to this phase. Rows that a diagnosis of another origin brought in
// are left out.
QString ComandoMatrizes()
{
    // The loop writes the three rounds' columns and joins with the same aliases D1 to D3, so the
    // two strings have to be used together. QString::arg replaces each %1 of the text with the
    // round number.
    QString rodadas, juncoes;
    for (int n = 1; n <= 3; ++n) {
        // P1, P2 and P3 alone hold the diagnosis key. They are null when the left join finds
        // nothing, and CalculaLinha takes that as "no own round".
        rodadas += QStringLiteral("D%1.CDDIAGNOSTICOANIMAL AS P%1, D%1.CDDIAGNOSTICO AS P%1_CODIGO, "
                                  "D%1.DTDIAGNOSTICO AS P%1_DATA, D%1.DIASGESTACAO AS P%1_DIAS, "
                                  "CAST(D%1.CICLICIDADE AS VARCHAR(2)) AS P%1_CICLICIDADE, ")
                       .arg(n);
        // These joins refer to LIDA, so they are appended after its own join below. The match on
        // NUMERODG keeps a cow on a single row as long as her record holds one diagnosis per
        // round; a second one with the same number would repeat her line and her count in the
        // totals.
        juncoes += QStringLiteral("LEFT JOIN DIAGNOSTICOANIMAL D%1 ON D%1.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                  "LIDA.CDLOTEITEMDIAGNOSTICOANIMAL AND D%1.NUMERODG = %1 ")
                       .arg(n);
    }
    // QTDEIATFSESTACAO counts the cow's rows with a bull in the same season, dated up to and
    // including this phase, so this phase's own insemination is part of the number. The statement
    // ends without an ORDER BY because ComandosRelatorioIATF appends the one asked for.
    return S("SELECT LA.CDLOTEANIMAL, AN.NUMERO, AN.IDENTIFICACAOELETRONICA, AN.NUMEROORDENADO, AN.CDANIMAL, "
             "LI.DTIATF, CR.NOME AS COMPOSICAORACIAL, TA.NOME AS CATEGORIA, RE.NUMERO AS REPRODUTOR, "
             "PS.NOME AS PARTIDA, INS.NOME AS INSEMINADOR, LA.ESCORE AS ECC, L.CDESTACAO, LA.VACAREFUGO, "
             "CAST(LA.CICLICIDADE AS VARCHAR(2)) AS CICLICIDADELINHA, ")
        + rodadas
        + S("(SELECT COUNT(*) FROM LOTEANIMAL A2 JOIN LOTEITEM I2 ON I2.CDLOTEITEM = A2.CDLOTEITEM "
            " JOIN LOTE L2 ON L2.CDLOTE = I2.CDLOTE WHERE A2.CDANIMAL = LA.CDANIMAL "
            " AND L2.CDESTACAO = L.CDESTACAO AND A2.CDREPRODUTORIATF > 0 AND I2.DTIATF <= LI.DTIATF "
            " AND COALESCE(A2.CADASTRADOPELODG, 0) = 0) AS QTDEIATFSESTACAO "
            "FROM LOTEANIMAL LA "
            "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
            "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
            "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
            "LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
            "LEFT JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = LA.CDTIPOANIMAL "
            "LEFT JOIN ANIMAL RE ON RE.CDANIMAL = LA.CDREPRODUTORIATF "
            "LEFT JOIN PARTIDASEMEN PS ON PS.CDPARTIDASEMEN = LA.CDPARTIDASEMENIATF "
            "LEFT JOIN PESSOA INS ON INS.CDPESSOA = LA.CDINSEMINADORIATF "
            "LEFT JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL ")
        + juncoes
        + S("WHERE LA.CDLOTEITEM = :CDLOTEITEM "
            "AND NOT EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL LO "
            "  JOIN DIAGNOSTICOANIMAL DO ON DO.CDLOTEITEMDIAGNOSTICOANIMAL = LO.CDLOTEITEMDIAGNOSTICOANIMAL "
            "  WHERE LO.CDLOTEANIMAL = LA.CDLOTEANIMAL AND (DO.CDLOTEITEMORIGEM > 0 OR DO.ANIMALSEMORIGEM = 1))");
}

// The rounds that other phases recorded for this one, by cow, lowest key first.
const char* const ComandoOutrasFases =
    "SELECT AX.CDANIMAL, DX.NUMERODGORIGINAL, DX.CDDIAGNOSTICO, DX.CDLOTEITEMORIGEM, DX.DTDIAGNOSTICO, "
    "DX.DIASGESTACAO, CAST(DX.CICLICIDADE AS VARCHAR(2)) FROM DIAGNOSTICOANIMAL DX "
    "JOIN LOTEITEMDIAGNOSTICOANIMAL LX ON LX.CDLOTEITEMDIAGNOSTICOANIMAL = DX.CDLOTEITEMDIAGNOSTICOANIMAL "
    "JOIN LOTEANIMAL AX ON AX.CDLOTEANIMAL = LX.CDLOTEANIMAL "
    "WHERE DX.CDLOTEITEMORIGEM = :CDLOTEITEM AND AX.CDLOTEITEM <> :CDLOTEITEM AND DX.NUMERODGORIGINAL BETWEEN 1 AND 3 "
    "ORDER BY DX.CDDIAGNOSTICOANIMAL";

// The conventional inseminations of the phase's cows.
const char* const ComandoIasConvencionais =
    "SELECT IA.CDANIMAL, IA.DTIA FROM IACONVENCIONAL IA WHERE IA.DTIA IS NOT NULL AND IA.CDANIMAL IN "
    "(SELECT LA.CDANIMAL FROM LOTEANIMAL LA WHERE LA.CDLOTEITEM = :CDLOTEITEM)";

// The five summaries: the group and QTDE, in the order of the group.
const char* const ComandoReprodutor =
    "SELECT RE.NUMERO, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "JOIN ANIMAL RE ON RE.CDANIMAL = LA.CDREPRODUTORIATF "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM GROUP BY RE.NUMERO ORDER BY 1";
// The left joins keep inseminated cows without a breed: they form one group with a null name,
// which LeResumo turns into an empty text. The same holds for the category and the inseminator
// below.
const char* const ComandoComposicaoRacial =
    "SELECT CR.NOME, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "LEFT JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
    "LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL GROUP BY CR.NOME ORDER BY 1";
// A missing score is counted together with score 0. The COALESCE has to be repeated in the GROUP
// BY, or null and 0 would come out as two lines both showing 0.
const char* const ComandoEscore =
    "SELECT COALESCE(LA.ESCORE, 0) AS ESCORE, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL AND LA.CDANIMAL IS NOT NULL "
    "GROUP BY COALESCE(LA.ESCORE, 0) ORDER BY 1";
// The category is the one stored on the cow's row of the phase (LA), not on the animal itself.
const char* const ComandoCategoria =
    "SELECT TA.NOME, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "LEFT JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = LA.CDTIPOANIMAL "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL GROUP BY TA.NOME ORDER BY 1";
// Rows with a bull but no inseminator stay in the table, so its counts still add up to the phase's
// rows with a bull.
const char* const ComandoInseminador =
    "SELECT P.NOME, COUNT(1) AS QTDE FROM LOTEANIMAL LA "
    "LEFT JOIN PESSOA P ON P.CDPESSOA = LA.CDINSEMINADORIATF "
    "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDREPRODUTORIATF IS NOT NULL GROUP BY P.NOME ORDER BY 1";

// Runs one summary statement and relies on its shape: the group in column 0 and the count in
// column 1, already sorted. With `numero` the group is formatted as a number instead of taken as
// text, which Carrega asks for on the score.
TResumoIATF LeResumo(Conexao& conexao, const QString& comando, int cdLoteItem, bool numero = false)
{
    // A phase without matching rows gives an empty table, not a line with zero.
    TResumoIATF resumo;
    QSqlQuery q = conexao.Consulta(comando, {{QStringLiteral("CDLOTEITEM"), cdLoteItem}});
    while (q.next())
        resumo.push_back({numero ? FormatoBR::Numero(q.value(0).toDouble()) : q.value(0).toString(),
                          q.value(1).toInt()});
    return resumo;
}

} // namespace

// Turns a code into its printed mark: code 4 takes textos[3], " -V", and with a non-null origin
// becomes " -V*".
QString RetornaTextoDG(const QVariant& codigo, const QVariant& origem)
{
    // The position is the code minus one, so the order has to stay in step with the codes 1 to 6
    // that CalculaTotais counts.
    static const char* const textos[] = {" +P", " +G", " +R", " -V", " -C", " -A"};
    if (codigo.isNull())
        return {};
    bool ok = false;
    // Text that is no number clears `ok`, and codes outside 1 to 6 are stopped here before they
    // index the table.
    const int c = codigo.toInt(&ok);
    if (!ok || c < 1 || c > 6)
        return {};
    QString texto = QLatin1String(textos[c - 1]);
    // The asterisk is added after the code has been accepted, so an origin without a valid code
    // prints nothing at all.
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

QString TextoOrdemMatrizNaEstacao(int quantidade)
{
    return quantidade > 0 ? QString::number(quantidade) : QString();
}

// Counts equal texts in a map sorted by `menor`, then copies it out in that order. The input "2",
// "", "10", "2" gives the empty text with 1, "2" with 2 and "10" with 1.
TResumoIATF ResumoOrdemIATF(const QStringList& ordens)
{
    // By the number the text holds: "2" before "10"; the empty text (no IATF) first.
    auto menor = [](const QString& a, const QString& b) {
        // The map also uses this comparison to decide whether two texts are the same key, so it
        // has to remain a strict ordering.
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
        if (okA != okB)
            return !okA;  // a text that is not a number (the empty one) first
        // Equal numbers written differently, such as "2" and "02", fall through to the text
        // comparison and remain separate lines.
        if (okA && na != nb)
            return na < nb;
        return a < b;
    };
    std::map<QString, int, decltype(menor)> contagem(menor);
    // The cut at 20 characters equals the size Carrega gives the calculated text fields.
    for (const QString& ordem : ordens)
        ++contagem[ordem.left(20)];
    TResumoIATF resumo;
    for (const auto& [nome, qtde] : contagem)
        resumo.push_back({nome, qtde});
    return resumo;
}

// Works in three steps: pick a diagnosis per round, pick the final one, then derive origin and
// cyclicity from the final one. It depends on its arguments alone, so it can be exercised without
// a database.
TRodadasVacaIATF CalculaRodadasIATF(const TDiagnosticoRodadaIATF (&proprios)[3],
                                    const TDiagnosticoRodadaIATF (&outrasFases)[3], const QDate& dataIatf,
                                    const QList<QDate>& iasConvencionais, const QString& ciclicidadeLinha,
                                    const QDate& hoje)
{
    TRodadasVacaIATF r;
    for (int n = 0; n < 3; ++n) {
        if (proprios[n].existe) {
            r.dg[n] = proprios[n].codigo;
        } else if (outrasFases[n].existe) {
            // The origin phase is filled in this branch alone. A null dgOrigem therefore means the
            // cow's own row, and RetornaTextoDG prints such a round without the asterisk.
            r.dg[n] = outrasFases[n].codigo;
            r.dgOrigem[n] = outrasFases[n].faseOrigem;
        }
    }
    const TDiagnosticoRodadaIATF* final = nullptr;
    // The later round wins over where it was recorded: with an own round 1 and a round 2 from
    // another phase, round 2 is the final one. Within the same round the cow's own diagnosis comes
    // first.
    for (int n = 2; n >= 0 && !final; --n) {
        if (proprios[n].existe)
            final = &proprios[n];
        else if (outrasFases[n].existe)
            final = &outrasFases[n];
    }
    // Without any round the final diagnosis and the origin stay empty, and the cyclicity noted on
    // the cow's row is all there is to show.
    if (!final) {
        r.ciclicidade = ciclicidadeLinha == QLatin1String("S") ? S("Sim")
                        : ciclicidadeLinha == QLatin1String("N") ? S("Não") : QString();
        return r;
    }
    r.dg99 = final->codigo;
    // `final` points into one of the two arrays, so comparing addresses tells whether it is the
    // cow's own; otherwise its origin phase goes along for the asterisk.
    if (final != &proprios[0] && final != &proprios[1] && final != &proprios[2])
        r.dg99Origem = final->faseOrigem;
    // A round can exist with a null code. It is still the final one, but as 0 it counts as no
    // pregnancy and leaves `origem` empty.
    const int codigo = final->codigo.isNull() ? 0 : final->codigo.toInt();
    if (codigo >= 1 && codigo <= 3) {
        // Days of gestation that point at the insemination the pregnancy came from.
        const bool temDias = !final->diasGestacao.isNull() && final->data.isValid();
        // Without days of gestation or a diagnosis date `temDias` is false, so this value is not
        // used and the pregnancy ends as "Repasse".
        const int dias = final->diasGestacao.toInt();
        // The days must match exactly. For an IATF on 1 March and a diagnosis on 31 March, 30 days
        // point at the IATF; 20 days point at an insemination on 11 March.
        auto aponta = [&](const QDate& inseminacao) {
            return temDias && inseminacao.isValid() && inseminacao.daysTo(final->data) == dias;
        };
        const QDate limite = final->data.isValid() ? final->data : hoje;
        // The IATF is tested before the conventional inseminations, and "Repasse" is what remains
        // when neither date fits, for example 25 days with the dates above.
        if (aponta(dataIatf)) {
            r.origem = S("IATF");
        } else if (std::any_of(iasConvencionais.begin(), iasConvencionais.end(), [&](const QDate& ia) {
                       // Both limits are exclusive: an insemination on the day of the IATF or on
                       // the day of the diagnosis is not considered.
                       return ia > dataIatf && ia < limite && aponta(ia);
                   })) {
            r.origem = S("IAc");
        } else {
            r.origem = S("Repasse");
        }
    }
    // The cow's row steps in when the final diagnosis has an empty cyclicity. Any value other than
    // "S" or "N" is shown as empty.
    const QString ciclicidade = final->ciclicidade.isEmpty() ? ciclicidadeLinha : final->ciclicidade;
    r.ciclicidade = ciclicidade == QLatin1String("S") ? S("Sim") : ciclicidade == QLatin1String("N") ? S("Não") : QString();
    return r;
}

// Carrega picks the statements by position: 0 the cows, 1 to 5 the summaries, 6 the rounds of
// other phases, 7 the conventional inseminations. A new statement has to go at the end or those
// indexes must move with it.
QStringList ComandosRelatorioIATF(bool porNumeroOrdenado)
{
    // The row key as second criterion gives cows with the same number a fixed order between runs.
    return {ComandoMatrizes() + QStringLiteral(" ORDER BY %1, CDLOTEANIMAL")
                                    .arg(porNumeroOrdenado ? QStringLiteral("NUMEROORDENADO") : QStringLiteral("NUMERO")),
            QLatin1String(ComandoReprodutor), QLatin1String(ComandoComposicaoRacial), QLatin1String(ComandoEscore),
            QLatin1String(ComandoCategoria), QLatin1String(ComandoInseminador), QLatin1String(ComandoOutrasFases),
            QLatin1String(ComandoIasConvencionais)};
}

// The result is a flat list of name and "name=value" pairs. A batch that is not found leaves its
// name empty, as in "lote=12 / ".
QStringList ValoresRelatorioIATF(Conexao& conexao, int cdLote, const QString& nomeEstacao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT NOME FROM LOTE WHERE CDLOTE = :CDLOTE"),
                                   {{QStringLiteral("CDLOTE"), cdLote}});
    const QString nome = q.next() ? q.value(0).toString() : QString();
    return {QStringLiteral("lote"), QStringLiteral("lote=%1 / %2").arg(cdLote).arg(nome), QStringLiteral("estacao"),
            QStringLiteral("estacao=") + nomeEstacao};
}

TDadosRelatorioIATF::TDadosRelatorioIATF() = default;
// Defined here and not in the header because the unique_ptr needs the complete TQueryDataSet,
// which the header only forward-declares.
TDadosRelatorioIATF::~TDadosRelatorioIATF() = default;

// The order of the steps matters: other phases first, then the cow query with its calculated
// fields, then the totals that read them.
void TDadosRelatorioIATF::Carrega(Conexao& conexao, int cdLoteItem)
{
    // LeOutrasFases takes the phase from this member, so it is set before that call.
    m_cdLoteItem = cdLoteItem;
    m_porNumeroOrdenado =
        RetornaValorParametro(conexao, QStringLiteral("TIPOORDENACAOANIMAL")).toString() == QLatin1String("N");
    const QStringList comandos = ComandosRelatorioIATF(m_porNumeroOrdenado);
    // CalculaLinha looks up both hashes, so they must be filled before the data set that calls it
    // is opened.
    LeOutrasFases(conexao, comandos[6], comandos[7]);
    m_matrizes = std::make_unique<TQueryDataSet>(&conexao, comandos[0]);
    TQueryDataSet& cds = *m_matrizes;
    cds.DefineParametro(QStringLiteral("CDLOTEITEM"), cdLoteItem);
    struct Calculado {
        const char* nome;
        TipoDado tipo;
        const char* rotulo;
    };
    // The _REL fields hold the printed marks and carry the column labels, while the plain DG
    // fields keep the numeric codes that CalculaTotais counts. A null label leaves the field's
    // label untouched.
    static const Calculado calculados[] = {
        {"DG1", TipoDado::Inteiro, nullptr},        {"DG1_ORIGEM", TipoDado::Inteiro, nullptr},
        {"DG2", TipoDado::Inteiro, nullptr},        {"DG2_ORIGEM", TipoDado::Inteiro, nullptr},
        {"DG3", TipoDado::Inteiro, nullptr},        {"DG3_ORIGEM", TipoDado::Inteiro, nullptr},
        {"DG99", TipoDado::Inteiro, nullptr},       {"DG99_ORIGEM", TipoDado::Inteiro, nullptr},
        {"ORIGEM", TipoDado::Texto, nullptr},       {"CICLICIDADE", TipoDado::Texto, nullptr},
        {"DG1_REL", TipoDado::Texto, "DG1"},        {"DG2_REL", TipoDado::Texto, "DG2"},
        {"DG3_REL", TipoDado::Texto, "DG3"},        {"DG99_REL", TipoDado::Texto, "Status"},
        {"ORDEMMATRIZNAEM", TipoDado::Texto, "Nº da IATF na EM"}};
    for (const Calculado& c : calculados) {
        Campo& campo = cds.AdicionaCampo(QLatin1String(c.nome), c.tipo, c.tipo == TipoDado::Texto ? 20 : 0,
                                         NaturezaCampo::Calculado);
        if (c.rotulo)
            campo.DefineRotulo(S(c.rotulo));
    }
    // The handler keeps `this`. That holds because the class can be neither copied nor moved, so
    // the object stays where it is for as long as the data set it owns.
    cds.AoCalcularCampos = [this](ConjuntoDados& c) { CalculaLinha(c); };
    cds.Abre();
    cds.CampoPorNome(QStringLiteral("DTIATF")).DefineFormatoExibicao(QStringLiteral("dd/mm/yy"));
    cds.CampoPorNome(QStringLiteral("CDLOTEANIMAL")).DefineVisivel(false);
    cds.CampoPorNome(QStringLiteral("CICLICIDADELINHA")).DefineVisivel(false);
    cds.CampoPorNome(QStringLiteral("QTDEIATFSESTACAO")).DefineVisivel(false);
    // The empty suffix stands for the key columns P1 to P3 themselves. These fifteen columns feed
    // CalculaLinha and are hidden, not removed.
    for (int n = 1; n <= 3; ++n)
        for (const char* sufixo : {"", "_CODIGO", "_DATA", "_DIAS", "_CICLICIDADE"})
            cds.CampoPorNome(QStringLiteral("P%1").arg(n) + QLatin1String(sufixo)).DefineVisivel(false);

    // Indexes 1 to 5 follow the order of ComandosRelatorioIATF.
    m_reprodutor = LeResumo(conexao, comandos[1], cdLoteItem);
    m_composicao = LeResumo(conexao, comandos[2], cdLoteItem);
    m_escore = LeResumo(conexao, comandos[3], cdLoteItem, true);
    m_categoria = LeResumo(conexao, comandos[4], cdLoteItem);
    m_inseminador = LeResumo(conexao, comandos[5], cdLoteItem);
    // Comes after Abre because it walks the cow rows and reads DG99 and ORDEMMATRIZNAEM, which are
    // calculated fields.
    CalculaTotais();
}

void TDadosRelatorioIATF::LeOutrasFases(Conexao& conexao, const QString& diagnosticos, const QString& ias)
{
    // Carrega may run again on the same object for another phase, so the previous phase's entries
    // are dropped first.
    m_outrasFases.clear();
    m_ias.clear();
    const QVariantMap fase{{QStringLiteral("CDLOTEITEM"), m_cdLoteItem}};
    QSqlQuery q = conexao.Consulta(diagnosticos, fase);
    while (q.next()) {
        // Indexing the hash creates the cow's three empty rounds on first use. The statement
        // limits the round to 1 to 3, which keeps the index within 0 to 2.
        TDiagnosticoRodadaIATF& d = m_outrasFases[q.value(0).toInt()][size_t(q.value(1).toInt() - 1)];
        if (d.existe)
            continue;  // the first one of the round
        d.existe = true;
        d.codigo = q.value(2);
        d.faseOrigem = q.value(3);
        d.data = q.value(4).toDate();
        d.diasGestacao = q.value(5);
        d.ciclicidade = q.value(6).toString().trimmed();
    }
    // All dated inseminations of the cow are kept, whatever the season; CalculaRodadasIATF narrows
    // them to those between the IATF and the diagnosis.
    q = conexao.Consulta(ias, fase);
    while (q.next())
        m_ias[q.value(0).toInt()].append(q.value(1).toDate());
}

// Gathers the inputs of CalculaRodadasIATF from the current row and the hashes, then writes the
// result back into the calculated fields.
void TDadosRelatorioIATF::CalculaLinha(ConjuntoDados& c) const
{
    auto campo = [&c](const QString& nome) -> Campo& { return c.CampoPorNome(nome); };
    TDiagnosticoRodadaIATF proprios[3];
    for (int n = 0; n < 3; ++n) {
        const QString p = QStringLiteral("P%1").arg(n + 1);
        TDiagnosticoRodadaIATF& d = proprios[n];
        // The key decides whether the round exists, so a diagnosis whose code is null still takes
        // the place of one from another phase.
        d.existe = !campo(p).EhNulo();
        d.codigo = campo(p + QStringLiteral("_CODIGO")).Valor();
        d.data = campo(p + QStringLiteral("_DATA")).ComoData();
        d.diasGestacao = campo(p + QStringLiteral("_DIAS")).Valor();
        // Trimmed because the value is later compared with exactly "S" and "N".
        d.ciclicidade = campo(p + QStringLiteral("_CICLICIDADE")).Texto().trimmed();
    }
    const int animal = campo(QStringLiteral("CDANIMAL")).ComoInteiro();
    // Stands in for cows without rounds elsewhere. The lookup by constFind adds no entry to the
    // hash, as this const method requires.
    static const std::array<TDiagnosticoRodadaIATF, 3> nenhuma{};
    const auto fora = m_outrasFases.constFind(animal);
    const std::array<TDiagnosticoRodadaIATF, 3>& outras = fora == m_outrasFases.cend() ? nenhuma : *fora;
    // Copied into a plain array because CalculaRodadasIATF takes a reference to an array of three,
    // not a std::array.
    const TDiagnosticoRodadaIATF outrasFases[3] = {outras[0], outras[1], outras[2]};
    const TRodadasVacaIATF r =
        CalculaRodadasIATF(proprios, outrasFases, campo(QStringLiteral("DTIATF")).ComoData(), m_ias.value(animal),
                           campo(QStringLiteral("CICLICIDADELINHA")).Texto().trimmed());
    static const char* const rodadas[] = {"DG1", "DG2", "DG3"};
    for (int n = 0; n < 3; ++n) {
        const QString nome = QLatin1String(rodadas[n]);
        campo(nome).DefineValor(r.dg[n]);
        campo(nome + QStringLiteral("_ORIGEM")).DefineValor(r.dgOrigem[n]);
        campo(nome + QStringLiteral("_REL")).DefineValor(RetornaTextoDG(r.dg[n], r.dgOrigem[n]));
    }
    campo(QStringLiteral("DG99")).DefineValor(r.dg99);
    campo(QStringLiteral("DG99_ORIGEM")).DefineValor(r.dg99Origem);
    campo(QStringLiteral("DG99_REL")).DefineValor(RetornaTextoDG(r.dg99, r.dg99Origem));
    // An empty text is stored as null, so a cow who is not pregnant has no origin rather than a
    // blank one.
    campo(QStringLiteral("ORIGEM")).DefineValor(r.origem.isEmpty() ? QVariant() : QVariant(r.origem));
    campo(QStringLiteral("CICLICIDADE")).DefineValor(r.ciclicidade.isEmpty() ? QVariant() : QVariant(r.ciclicidade));
    campo(QStringLiteral("ORDEMMATRIZNAEM"))
        .DefineValor(TextoOrdemMatrizNaEstacao(campo(QStringLiteral("QTDEIATFSESTACAO")).ComoInteiro()));
}

// Makes one pass over the cows for the counters and collects each one's order text for
// ResumoOrdemIATF.
void TDadosRelatorioIATF::CalculaTotais()
{
    // Resets the counters, which would otherwise add to those of an earlier load.
    m_totais = {};
    QStringList ordens;
    TQueryDataSet& cds = *m_matrizes;
    // The fields are looked up once and read again on each row as the data set moves.
    const Campo& reprodutor = cds.CampoPorNome(QStringLiteral("REPRODUTOR"));
    const Campo& final = cds.CampoPorNome(QStringLiteral("DG99"));
    const Campo& refugo = cds.CampoPorNome(QStringLiteral("VACAREFUGO"));
    const Campo& ordem = cds.CampoPorNome(QStringLiteral("ORDEMMATRIZNAEM"));
    cds.DesabilitaControles();
    for (cds.Primeiro(); !cds.Eof(); cds.Proximo()) {
        ++m_totais.matrizes;
        // REPRODUTOR is the bull's number from a left join, so a row without a bull has an empty
        // text.
        if (!reprodutor.Texto().isEmpty())
            ++m_totais.iatfs;
        // A null final diagnosis becomes 0 and enters no group, so pregnant plus empty cows can be
        // fewer than the lines. Each code adds to its own counter and to its group's sum.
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
        ordens << ordem.Texto();
    }
    // Puts the data set back on the first row, since the loop leaves it at the end.
    if (cds.Ativo())
        cds.Primeiro();
    cds.HabilitaControles();
    // Only when the phase has cows, as the list is built from them.
    m_ordemIATF = ordens.isEmpty() ? TResumoIATF() : ResumoOrdemIATF(ordens);
}
