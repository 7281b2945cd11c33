/*
 * Loads the cows and the header of one phase of a batch and turns the header into the texts and
 * column layout of a data collection sheet. Carrega must come first: it opens both queries and
 * reads the farm's names, and the other methods then answer from those data sets, or with empty
 * results when there is no header. The table Etapas ties each protocol step to its columns, so
 * that ListaProtocolos, Etapas and Protocolo treat the steps in the same order. The two cell
 * functions take that step list and work out which neighbouring cells merge, for the heading and
 * for a cow's row. The free text functions need no database.
 */
#include "DadosColetaDadosIATF.h"

#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FazendaAtiva.h"

#include <QSqlQuery>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// One row per cow row of the phase. The breed composition is joined on the left, so that
// a cow without one is listed too.
const char* const ComandoMatrizes =
    "SELECT AN.NUMERO, CAST(SUBSTRING(CR.NOME FROM 1 FOR 6) AS VARCHAR(6)) AS RACA, "
    "(SELECT O.ORDEM FROM SP_RETORNA_ORDEM_MATRIZ_NA_EM(L.CDESTACAO, LA.CDANIMAL, LI.DTIATF) O) AS ORDEM_MATRIZ_NA_EM, "
    "LA.ESCORE, TOURO.NUMERO AS TOURO, INS.NOME AS INSEMINADOR, "
    "LA.CDPRODUTOIMPLANTE, LA.CDPRODUTOLUTEOLISE1, LA.CDPRODUTOLUTEOLISE2, LA.CDPRODUTOESTIMULODES, "
    "LA.CDPRODUTOESTIMULOOVULATORIO, LA.CDESTROGENIOIMPLANTE, "
    "IIF(LA.CDPRODUTOIMPLANTE IS NULL, CAST('' AS VARCHAR(1)), CAST('X' AS VARCHAR(1))) AS IMPLANTE_EXECUTADO, "
    "IIF(LA.CDPRODUTOLUTEOLISE1 IS NULL, CAST('' AS VARCHAR(1)), CAST('X' AS VARCHAR(1))) AS LUT1_EXECUTADO, "
    "IIF(LA.CDPRODUTOLUTEOLISE2 IS NULL, CAST('' AS VARCHAR(1)), CAST('X' AS VARCHAR(1))) AS LUT2_EXECUTADO, "
    "IIF(LA.CDPRODUTOESTIMULODES IS NULL, CAST('' AS VARCHAR(1)), CAST('X' AS VARCHAR(1))) AS EDFF_EXECUTADO, "
    "IIF(LA.CDPRODUTOESTIMULOOVULATORIO IS NULL, CAST('' AS VARCHAR(1)), CAST('X' AS VARCHAR(1))) AS EOV_EXECUTADO, "
    "IIF(COALESCE(LA.STATUSIMPLANTERETIRADA, '') = '', CAST('' AS VARCHAR(1)), CAST('X' AS VARCHAR(1))) AS RET_EXECUTADA, "
    "LA.OBSERVACAO "
    "FROM LOTEITEM LI "
    "JOIN LOTEANIMAL LA ON LA.CDLOTEITEM = LI.CDLOTEITEM "
    "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
    "LEFT JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = AN.CDCOMPOSICAORACIAL "
    "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
    "LEFT JOIN ANIMAL TOURO ON TOURO.CDANIMAL = LA.CDREPRODUTORIATF "
    "LEFT JOIN PESSOA INS ON INS.CDPESSOA = LA.CDINSEMINADORIATF "
    "WHERE LI.CDLOTEITEM = :CDLOTEITEM "
    "ORDER BY AN.NUMEROORDENADO, AN.NUMERO, LA.CDLOTEANIMAL";

// The D_ columns count days from the implant date, so an implant followed by LUT1 a week later
// gives D_LUT1 = 7. A null on either side of the subtraction gives a null day. Products and
// technician are joined on the left, since a phase may lack some of them and must still return its
// header.
const char* const ComandoCabecalho =
    "SELECT L.CDLOTE, L.SIGLA, L.NOME, LI.DTIMPLANTE, LI.DTLUTEOLISE1, LI.DTLUTEOLISE2, "
    "LI.DTESTIMULODESENVOLVIMENTO, LI.DTESTIMULOOVULATORIO, LI.DTRETIRADA, LI.DTIATF, T.NOME AS NOME_TECNICO, "
    "CAST(LI.DTLUTEOLISE1 - LI.DTIMPLANTE AS INTEGER) AS D_LUT1, "
    "CAST(LI.DTLUTEOLISE2 - LI.DTIMPLANTE AS INTEGER) AS D_LUT2, "
    "CAST(LI.DTESTIMULODESENVOLVIMENTO - LI.DTIMPLANTE AS INTEGER) AS D_EDFF, "
    "CAST(LI.DTESTIMULOOVULATORIO - LI.DTIMPLANTE AS INTEGER) AS D_EOV, "
    "CAST(LI.DTRETIRADA - LI.DTIMPLANTE AS INTEGER) AS D_RET, "
    "CAST(LI.DTIATF - LI.DTIMPLANTE AS INTEGER) AS D_IATF, "
    "PI.NOME AS PRODUTOIMPLANTE, PE.NOME AS ESTROGENIO, P1.NOME AS PRODUTOLUT1, P2.NOME AS PRODUTOLUT2, "
    "PD.NOME AS PRODUTOEDFF, PO.NOME AS PRODUTOEOV, LI.DOSEESTROGENIO, LI.DOSELUTEOLISE1, LI.DOSELUTEOLISE2, "
    "LI.DOSEESTIMULODESENVOLVIMENTO, LI.DOSEESTIMULOOVULATORIO, LI.ORDEM "
    "FROM LOTEITEM LI "
    "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
    "LEFT JOIN PRODUTO PI ON PI.CDPRODUTO = LI.CDPRODUTOIMPLANTE "
    "LEFT JOIN PRODUTO PE ON PE.CDPRODUTO = LI.CDESTROGENIOIMPLANTE "
    "LEFT JOIN PRODUTO P1 ON P1.CDPRODUTO = LI.CDPRODUTOLUTEOLISE1 "
    "LEFT JOIN PRODUTO P2 ON P2.CDPRODUTO = LI.CDPRODUTOLUTEOLISE2 "
    "LEFT JOIN PRODUTO PD ON PD.CDPRODUTO = LI.CDPRODUTOESTIMULODES "
    "LEFT JOIN PRODUTO PO ON PO.CDPRODUTO = LI.CDPRODUTOESTIMULOOVULATORIO "
    "LEFT JOIN PESSOA T ON T.CDPESSOA = LI.CDTECNICOIATF "
    "WHERE LI.CDLOTEITEM = :CDLOTEITEM";

// The dated steps, in protocol order: label, header date, header day, row mark.
struct Etapa {
    const char* rotulo;
    const char* data;
    const char* dia;
    // Alias in ComandoMatrizes that holds 'X' when the step was carried out on the cow and an
    // empty text otherwise.
    const char* marca;
    // Null together with dose for a step without a product; Protocolo tests only this field before
    // reading both columns.
    const char* produto;
    const char* dose;
};
// The position in this table is also the index into the date and day arrays, whose size of five is
// fixed in ListaProtocolos and in the loops. The order matters too, because only adjacent steps
// are ever merged.
const Etapa Etapas[5] = {
    {"LUT1", "DTLUTEOLISE1", "D_LUT1", "LUT1_EXECUTADO", "PRODUTOLUT1", "DOSELUTEOLISE1"},
    {"LUT2", "DTLUTEOLISE2", "D_LUT2", "LUT2_EXECUTADO", "PRODUTOLUT2", "DOSELUTEOLISE2"},
    {"EDFF", "DTESTIMULODESENVOLVIMENTO", "D_EDFF", "EDFF_EXECUTADO", "PRODUTOEDFF", "DOSEESTIMULODESENVOLVIMENTO"},
    {"EOV", "DTESTIMULOOVULATORIO", "D_EOV", "EOV_EXECUTADO", "PRODUTOEOV", "DOSEESTIMULOOVULATORIO"},
    {"RET", "DTRETIRADA", "D_RET", "RET_EXECUTADA", nullptr, nullptr},
};

// 7 gives "D7"; a null day gives a bare "D" rather than a misleading "D0".
QString Dia(const QVariant& d) { return QStringLiteral("D") + (d.isNull() ? QString() : QString::number(d.toInt())); }

} // namespace

// Keeps the steps that have a valid date, so positions in the result can differ from those in
// Etapas: with only LUT1 and RET dated, RET is at index 1. Each entry therefore carries its own
// label and mark column. A null day on a dated step becomes 0.
std::vector<TEtapaColeta> ListaProtocolos(const QDate (&datas)[5], const QVariant (&dias)[5])
{
    std::vector<TEtapaColeta> lista;
    for (int i = 0; i < 5; ++i)
        if (datas[i].isValid())
            lista.push_back({QLatin1String(Etapas[i].rotulo), QLatin1String(Etapas[i].marca), dias[i].toInt()});
    return lista;
}

// Gives each step the number of columns its day heading spans, with 0 for a cell swallowed by the
// one on its left. Days 7, 7, 9, 9, 9 give 2, 0, 3, 0, 0. The spans add up to the number of steps,
// so the heading keeps the width of the table.
std::vector<int> CelulasDiaCabecalho(const std::vector<TEtapaColeta>& etapas)
{
    std::vector<int> celulas(etapas.size(), 1);
    // Going from right to left lets a span already gathered move on whole to its left neighbour.
    // The test happens before the decrement, so the last index used is 1, i - 1 stays valid, and
    // an empty list never enters the loop.
    for (size_t i = etapas.size(); i-- > 1;) {
        if (etapas[i].dia == etapas[i - 1].dia) {
            celulas[i - 1] += celulas[i];
            celulas[i] = 0;
        }
    }
    return celulas;
}

// Like the heading's spans, but two steps merge only when the cow's marks are equal as well as the
// days. Three steps on day 7 marked X, X and empty give 2, 0, 1, so a step left undone keeps a
// cell of its own.
std::vector<int> CelulasEtapasLinha(const std::vector<TEtapaColeta>& etapas, const std::vector<QString>& marcas)
{
    std::vector<int> celulas(etapas.size(), 1);
    // A step beyond the end of marcas counts as unmarked, so a shorter list is accepted.
    auto marca = [&](size_t i) { return i < marcas.size() ? marcas[i] : QString(); };
    for (size_t i = 1; i < etapas.size(); ++i) {
        if (etapas[i].dia != etapas[i - 1].dia || marca(i) != marca(i - 1))
            continue;
        celulas[i] = 0;
        // The left neighbour may itself be merged already and hold 0, so the search goes back to
        // the cell that began the run. For three equal steps, the third skips index 1 and raises
        // index 0 from 2 to 3.
        for (size_t j = i; j-- > 0;)
            if (celulas[j] > 0) {
                ++celulas[j];
                break;
            }
    }
    return celulas;
}

QString TextoFazendaColeta(const QString& nome, const QString& proprietario)
{
    // The parentheses appear only when there is an owner, as a farm without one comes with an
    // empty name.
    return proprietario.isEmpty() ? nome : nome + QStringLiteral(" (") + proprietario + QLatin1Char(')');
}

QString TextoLoteColeta(const QString& nome, const QString& sigla)
{
    // A name that already contains "lote", in any case, gets no prefix: "Lote 12" stays as it is,
    // while "12" with the code "A" becomes "Lote: 12 - Sigla: A".
    QString texto = nome.toUpper().contains(QLatin1String("LOTE")) ? nome : QStringLiteral("Lote: ") + nome;
    if (!sigla.isEmpty())
        texto += QStringLiteral(" - Sigla: ") + sigla;
    return texto;
}

QString TextoFaseColeta(const QString& fase, int ordem)
{
    // "IATF2" is returned unchanged, while "DG1" with order 2 becomes "IATF2 - DG1".
    if (fase.toUpper().contains(QLatin1String("IATF")))
        return fase;
    // The number is filled in before the phase is appended, so a percent sign in the phase's name
    // is not taken for a placeholder.
    return QStringLiteral("IATF%1 - ").arg(ordem) + fase;
}

QString TextoProdutoDose(const QString& produto, const QVariant& dose)
{
    // Only a null dose is left out; a dose of zero is still printed, with its two decimals and the
    // unit.
    if (dose.isNull())
        return produto;
    return produto + QStringLiteral(" - ") + FormatoBR::Numero(dose.toDouble(), QStringLiteral("#0.00"))
           + QStringLiteral(" ml");
}

TDadosColetaDadosIATF::TDadosColetaDadosIATF() = default;
// The destructor is defined where TQueryDataSet is complete, which the owning pointers require.
TDadosColetaDadosIATF::~TDadosColetaDadosIATF() = default;

// Each call replaces both data sets, so references to the earlier ones or to their fields must not
// be kept across it.
void TDadosColetaDadosIATF::Carrega(Conexao& conexao, int cdLoteItem)
{
    m_cdLoteItem = cdLoteItem;
    m_matrizes = std::make_unique<TQueryDataSet>(&conexao, QLatin1String(ComandoMatrizes));
    m_matrizes->DefineParametro(QStringLiteral("CDLOTEITEM"), cdLoteItem);
    m_matrizes->Abre();

    m_cabecalho = std::make_unique<TQueryDataSet>(&conexao, QLatin1String(ComandoCabecalho));
    m_cabecalho->DefineParametro(QStringLiteral("CDLOTEITEM"), cdLoteItem);
    // The calculated field and its handler are set before Abre, so they are in place when the
    // header row is read. The handler keeps a reference to the connection, which must therefore
    // outlive this data set.
    m_cabecalho->AdicionaCampo(QStringLiteral("FASE_LOTEITEM"), TipoDado::Texto, 20, NaturezaCampo::Calculado);
    // The phase's name as the batch side gives it ("IATF2", "DG1", "PLC"); empty for none.
    m_cabecalho->AoCalcularCampos = [&conexao, cdLoteItem](ConjuntoDados& c) {
        Campo& fase = c.CampoPorNome(QStringLiteral("FASE_LOTEITEM"));
        // A phase already filled in is kept, which spares another database lookup when the fields
        // are calculated again.
        if (!fase.Texto().isEmpty())
            return;
        if (const auto f = RetornaFaseLote(conexao, cdLoteItem))
            fase.DefineValor(f->NomeFase);
    };
    m_cabecalho->Abre();

    // Cleared first because the query may return no row, and the names of an earlier load would
    // otherwise remain.
    NomeFazenda.clear();
    NomeProprietario.clear();
    // The farm is the active one, not one read from the phase. The left join still returns its
    // name when it has no owner.
    QSqlQuery q = conexao.Consulta(S("SELECT F.NOME, P.NOME FROM FAZENDA F LEFT JOIN PESSOA P "
                                     "ON P.CDPESSOA = F.CDPROPRIETARIO WHERE F.CDFAZENDA = :CDFAZENDA"),
                                   {{QStringLiteral("CDFAZENDA"), CodigoFazendaAtiva()}});
    if (q.next()) {
        NomeFazenda = q.value(0).toString();
        NomeProprietario = q.value(1).toString();
    }
}

int TDadosColetaDadosIATF::QuantidadeMatrizes() const
{
    // Zero until Carrega has created the data set.
    return m_matrizes ? m_matrizes->QuantidadeRegistros() : 0;
}

std::vector<TEtapaColeta> TDadosColetaDadosIATF::Etapas() const
{
    QDate datas[5];
    QVariant dias[5];
    // Without a header the dates stay invalid, so ListaProtocolos returns an empty list.
    if (m_cabecalho && !m_cabecalho->Vazio())
        for (int i = 0; i < 5; ++i) {
            // The :: reaches the table, as the plain name means this method here.
            datas[i] = m_cabecalho->CampoPorNome(QLatin1String(::Etapas[i].data)).ComoData();
            dias[i] = m_cabecalho->CampoPorNome(QLatin1String(::Etapas[i].dia)).Valor();
        }
    return ListaProtocolos(datas, dias);
}

// Lists the protocol as printable lines: the implant first, then the dated steps in table order,
// then the insemination. The first and last lines are present whenever there is a header, even if
// their dates are empty; a step between them without a date is left out.
std::vector<TLinhaProtocolo> TDadosColetaDadosIATF::Protocolo() const
{
    std::vector<TLinhaProtocolo> linhas;
    if (!m_cabecalho || m_cabecalho->Vazio())
        return linhas;
    const TQueryDataSet& c = *m_cabecalho;
    auto campo = [&](const char* nome) -> const Campo& { return c.CampoPorNome(QLatin1String(nome)); };
    // The dose goes after the joined names, next to the estrogen it belongs to, in the form
    // "implant; estrogen - dose ml".
    QString implante = campo("PRODUTOIMPLANTE").Texto() + QStringLiteral("; ") + campo("ESTROGENIO").Texto();
    if (!campo("DOSEESTROGENIO").EhNulo())
        implante = TextoProdutoDose(implante, campo("DOSEESTROGENIO").Valor());
    // The implant is the day the others are counted from, so its day is the fixed text D0.
    linhas.push_back({QStringLiteral("IMP"), QStringLiteral("D0"), campo("DTIMPLANTE").Texto(), implante});
    for (const Etapa& e : ::Etapas) {
        if (campo(e.data).EhNulo())
            continue;
        linhas.push_back({QLatin1String(e.rotulo), Dia(campo(e.dia).Valor()), campo(e.data).Texto(),
                          e.produto ? TextoProdutoDose(campo(e.produto).Texto(), campo(e.dose).Valor()) : QString()});
    }
    linhas.push_back({QStringLiteral("IATF"), Dia(campo("D_IATF").Valor()), campo("DTIATF").Texto(), QString()});
    return linhas;
}

QString TDadosColetaDadosIATF::LinhaLote() const
{
    if (!m_cabecalho || m_cabecalho->Vazio())
        return {};
    return TextoLoteColeta(m_cabecalho->CampoPorNome(QStringLiteral("NOME")).Texto(),
                           m_cabecalho->CampoPorNome(QStringLiteral("SIGLA")).Texto());
}

QString TDadosColetaDadosIATF::LinhaFase() const
{
    if (!m_cabecalho || m_cabecalho->Vazio())
        return {};
    // ORDEM matters only for a phase name without "IATF", where it supplies the number in front.
    return TextoFaseColeta(m_cabecalho->CampoPorNome(QStringLiteral("FASE_LOTEITEM")).Texto(),
                           m_cabecalho->CampoPorNome(QStringLiteral("ORDEM")).ComoInteiro());
}

QString TDadosColetaDadosIATF::Tecnico() const
{
    // An empty text covers a header that was not loaded or found; the left join also leaves the
    // name empty when the phase has no technician.
    if (!m_cabecalho || m_cabecalho->Vazio())
        return {};
    return m_cabecalho->CampoPorNome(QStringLiteral("NOME_TECNICO")).Texto();
}
