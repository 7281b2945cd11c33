/*
 * Produces the activity lists of a farm, one per activity type, and turns them into report data,
 * CSV lines and workbook sheets. A table of descriptions holds each type's titles, SQL fragments
 * and columns, and ComandoLista assembles the statement from it together with the filters. Carrega
 * gives each type its statement but opens the selected ones alone. A closed list counts as zero
 * rows, and this is how the totals and both exports pass over types that were not asked for. Types
 * are numbered from 1, while the table and the lists are indexed from 0.
 */
#include "DadosResumoAtividades.h"

#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dataset/TextoCsv.h"
#include "core/db/Conexao.h"
#include "core/dominio/ValoresBanco.h"
#include "core/mensagens/Traducoes.h"

#include <QDateTime>

namespace {

// Decodes the literals as UTF-8, since titles and SQL texts contain accents such as "Luteólise".
QString S(const char* texto) { return QString::fromUtf8(texto); }

// Pairs a column of the statement with its heading. `campo` must match a name or alias in the
// type's SELECT, because Carrega looks it up in the opened list.
struct Coluna {
    const char* campo;
    const char* rotulo;  // null: hidden
};

// A null field means the type lacks that part: no date column, no CSV title or no sheet. `selecao`
// and `condicao` are null for the two types whose whole statement ComandoBase writes itself.
struct Tipo {
    const char* titulo;    // of the list in the report
    const char* total;     // its footer
    const char* resumo;    // its line in the summary
    const char* csv;       // its title in the CSV
    const char* planilha;  // its sheet
    const char* data;      // its date column; null for none
    const char* selecao;   // the columns, in the report's order, then the hidden ones
    const char* condicao;  // which rows
    std::vector<Coluna> colunas;
};

// The cow's IATF order in the season at the phase, its own insemination counted (as
// RetornaOrdemMatrizLoteItem gives it); null for none. The season is compared as "+ 0" so
// that the batch is reached from the cow's phase by its key, not every batch of the season
// from the season's index for each of her rows.
const char* const OrdemMatrizNaEstacao =
    "(SELECT NULLIF(COUNT(*), 0) FROM LOTEANIMAL A2 JOIN LOTEITEM I2 ON I2.CDLOTEITEM = A2.CDLOTEITEM "
    "JOIN LOTE L2 ON L2.CDLOTE = I2.CDLOTE WHERE A2.CDANIMAL = LA.CDANIMAL AND L2.CDESTACAO + 0 = LT.CDESTACAO "
    "AND A2.CDREPRODUTORIATF > 0 AND I2.DTIATF <= LI.DTIATF AND COALESCE(A2.CADASTRADOPELODG, 0) = 0) "
    "AS ORDEMMATRIZNAEM";

// Starts with a comma and ends with a space because it is placed between the type's own columns
// and FROM. These columns are hidden by Carrega, as no type lists them in `colunas`.
const char* const ChavesLinha = ", AN.NUMEROORDENADO, LA.CDANIMAL, LA.CDLOTEITEM, LT.CDESTACAO ";

// Shared by the types that name neither a person nor a product. Each table entry takes its own
// copy.
const std::vector<Coluna> ColunasPadrao{
    {"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"LOTE", "Lote"}, {"ORDEMMATRIZNAEM", "Nº IA na EM"}};

// Returns the description without checking the number: `tipo` has to be between 1 and
// QuantidadeTiposAtividade, which callers taking outside input test with TipoValido first.
const Tipo& DescricaoTipo(int tipo)
{
    // The position in the table is the type number minus one. Reordering entries would break the
    // numbers used in JuncoesLinhas and the Tipo constants compared elsewhere. The alias P in a
    // selection depends on the join that JuncoesLinhas adds for that type, and %ORDEM% is replaced
    // by the season-order subquery.
    static const Tipo tipos[QuantidadeTiposAtividade] = {
        {"Listagem de implante", "Total de implantes:", "Implante", "Lista de implantes", "Lista de implante",
         "LI.DTIMPLANTE",
         "CAST('Implante' AS VARCHAR(20)) AS TIPO, P.NOME AS RESPONSAVEL, LT.NOME AS LOTE, %ORDEM%",
         "LA.CDPRODUTOIMPLANTE IS NOT NULL",
         {{"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"RESPONSAVEL", "Responsável"}, {"LOTE", "Lote"},
          {"ORDEMMATRIZNAEM", "Nº IA na EM"}}},
        {"Listagem de luteólise 1", "Total de luteólise 1:", "Luteólise 1", "Lista de luteólise 1",
         "Lista de luteólise 1", "LI.DTLUTEOLISE1",
         "CAST('Luteólise 1' AS VARCHAR(20)) AS TIPO, LT.NOME AS LOTE, %ORDEM%", "LA.CDPRODUTOLUTEOLISE1 IS NOT NULL",
         ColunasPadrao},
        {"Listagem de luteólise 2", "Total de luteólise 2:", "Luteólise 2", "Lista de luteólise 2",
         "Lista de luteólise 2", "LI.DTLUTEOLISE2",
         "CAST('Luteólise 2' AS VARCHAR(20)) AS TIPO, LT.NOME AS LOTE, %ORDEM%", "LA.CDPRODUTOLUTEOLISE2 IS NOT NULL",
         ColunasPadrao},
        {"Listagem de estímulo de desenvolvimento folicular final",
         "Total de estímulo de desenvolvimento folicular final:", "Estímulo de desenvolvimento folicular final",
         "Lista de estímulo de desenvolvimento folicular final", "EDFF", "LI.DTESTIMULODESENVOLVIMENTO",
         // The product, then "RB" and "ECG" when given, ", " only between parts present.
         "CAST('EDFF' AS VARCHAR(20)) AS TIPO, LT.NOME AS LOTE, %ORDEM%, "
         "CAST(TRIM(LEADING ', ' FROM COALESCE(P.NOME, '') "
         "|| IIF(LA.RBESTIMULODESENVOLVIMENTO = 1, CAST(', RB' AS VARCHAR(5)), CAST('' AS VARCHAR(5))) "
         "|| IIF(LA.ECGESTIMULODESENVOLVIMENTO = 1, CAST(', ECG' AS VARCHAR(5)), CAST('' AS VARCHAR(5)))) "
         "AS VARCHAR(120)) AS COMPLEMENTO, "
         "P.NOME AS PRODUTO, LA.RBESTIMULODESENVOLVIMENTO AS RB, LA.ECGESTIMULODESENVOLVIMENTO AS ECG",
         "(LA.CDPRODUTOESTIMULODES IS NOT NULL OR LA.RBESTIMULODESENVOLVIMENTO = 1 "
         "OR LA.ECGESTIMULODESENVOLVIMENTO = 1)",
         {{"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"LOTE", "Lote"}, {"ORDEMMATRIZNAEM", "Nº IA na EM"},
          {"COMPLEMENTO", "Complemento"}, {"PRODUTO", nullptr}, {"RB", nullptr}, {"ECG", nullptr}}},
        {"Listagem de estímulo ovulatório", "Total de estímulo ovulatório:", "Estímulo ovulatório",
         "Lista de estímulo ovulatório", "Estímulo ovulatório", "LI.DTESTIMULOOVULATORIO",
         "CAST('EO' AS VARCHAR(20)) AS TIPO, LT.NOME AS LOTE, %ORDEM%", "LA.CDPRODUTOESTIMULOOVULATORIO IS NOT NULL",
         ColunasPadrao},
        {"Listagem de retirada", "Total de retirada:", "Retirada", "Lista de retirada", "Retirada", "LI.DTRETIRADA",
         "CAST('Retirada' AS VARCHAR(20)) AS TIPO, LT.NOME AS LOTE, "
         "CASE LA.STATUSIMPLANTERETIRADA WHEN 'RN' THEN CAST('Retirado normalmente' AS VARCHAR(30)) "
         "WHEN 'PA' THEN CAST('Perda antecipada' AS VARCHAR(30)) WHEN 'DE' THEN CAST('Desconhecido' AS VARCHAR(30)) "
         "END AS COMPLEMENTO, P.NOME AS RESPONSAVEL, %ORDEM%",
         "LA.STATUSIMPLANTERETIRADA IN ('RN', 'PA', 'DE')",
         {{"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"LOTE", "Lote"}, {"COMPLEMENTO", "Complemento"},
          {"RESPONSAVEL", "Responsável"}, {"ORDEMMATRIZNAEM", "Nº IA na EM"}}},
        {"Listagem de IATF", "Total de IATF:", "IATF", "Lista de IATF", "IATF", "LI.DTIATF",
         "CAST('IATF ' || LI.ORDEM AS VARCHAR(20)) AS TIPO, RE.NUMERO AS TOURO, LT.NOME AS LOTE, "
         "P.NOME AS RESPONSAVEL, PS.NOME AS PARTIDA, %ORDEM%",
         "1 = 1",
         {{"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"TOURO", "Touro"}, {"LOTE", "Lote"},
          {"RESPONSAVEL", "Inseminador"}, {"PARTIDA", "Partida"}, {"ORDEMMATRIZNAEM", "Nº IA na EM"}}},
        {"Listagem de diagnóstico", "Total de diagnóstico:", "Diagnóstico", "Lista de diagnóstico", "Diagnostico",
         "DA.DTDIAGNOSTICO", nullptr, nullptr,
         {{"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"RESULTADO", "Resultado"}, {"LOTE", "Lote"},
          {"LOTE_ORIGEM", "Lote"}, {"RESPONSAVEL", "Responsável"}}},
        {"Listagem de IAc", "Total de IAc:", "IAc", "Lista de IAc", "IAc", "IA.DTIA", nullptr, nullptr,
         {{"NUMERO", "Vaca"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"TOURO", "Touro"}, {"PARTIDA", "Partida"},
          {"RESPONSAVEL", "Inseminador"}}},
        {"Listagem de vacas refugo", "Total de vacas refugo:", "Vacas refugo", nullptr, nullptr, nullptr,
         "LT.NOME AS LOTE", "LA.VACAREFUGO = 1", {{"NUMERO", "Vaca"}, {"LOTE", "Lote"}}},
    };
    return tipos[tipo - 1];
}

// The guard for the 1-based numbers; 0 would read before the start of the table.
bool TipoValido(int tipo) { return tipo >= 1 && tipo <= QuantidadeTiposAtividade; }

// The person, product and bull each list names.
QString JuncoesLinhas(int tipo)
{
    // P is a person for types 1, 6 and 7 but the product for type 4, so a selection that uses P
    // has to be read with its case here. Types whose selection needs no extra table get an empty
    // text.
    switch (tipo) {
    case 1: return S("LEFT JOIN PESSOA P ON P.CDPESSOA = LA.CDRESPONSAVELIMPLANTE ");
    case 4: return S("LEFT JOIN PRODUTO P ON P.CDPRODUTO = LA.CDPRODUTOESTIMULODES ");
    case 6: return S("LEFT JOIN PESSOA P ON P.CDPESSOA = LA.CDRESPONSAVELRETIRADA ");
    case 7:
        // The bull is an inner join while the others are left joins. It drops rows without a bull,
        // which is why the IATF entry can have "1 = 1" as its condition.
        return S("JOIN ANIMAL RE ON RE.CDANIMAL = LA.CDREPRODUTORIATF "
                 "LEFT JOIN PESSOA P ON P.CDPESSOA = LA.CDINSEMINADORIATF "
                 "LEFT JOIN PARTIDASEMEN PS ON PS.CDPARTIDASEMEN = LA.CDPARTIDASEMENIATF ");
    default: return {};
    }
}

// Gives the statement up to an open WHERE clause and without ORDER BY, so that ComandoLista can
// append " AND ..." filters directly. Where the type has a date, DATA is the second column, which
// the ", 2" in the ordering relies on.
QString ComandoBase(int tipo)
{
    const Tipo& t = DescricaoTipo(tipo);
    // Starts from the diagnoses, so a cow with several of them has several rows. LOTE_ORIGEM falls
    // back to the row's own batch when the diagnosis has no origin phase. The exclusion of rows
    // brought in by a diagnosis, applied at the end of this method, is not part of this statement.
    if (tipo == TipoDiagnostico)
        return S("SELECT AN.NUMERO, DA.DTDIAGNOSTICO AS DATA, CAST('DG' AS VARCHAR(20)) AS TIPO, DG.NOME AS RESULTADO, "
                 "LT.NOME AS LOTE, COALESCE(LT_ORIGEM.NOME, LT.NOME) AS LOTE_ORIGEM, RESP.NOME AS RESPONSAVEL")
               + QLatin1String(ChavesLinha)
               + S("FROM DIAGNOSTICOANIMAL DA "
                   "JOIN DIAGNOSTICO DG ON DG.CDDIAGNOSTICO = DA.CDDIAGNOSTICO "
                   "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = "
                   "DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                   "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
                   "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                   "JOIN LOTE LT ON LT.CDLOTE = LI.CDLOTE "
                   "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
                   "LEFT JOIN LOTEITEM LI_ORIGEM ON LI_ORIGEM.CDLOTEITEM = DA.CDLOTEITEMORIGEM "
                   "LEFT JOIN LOTE LT_ORIGEM ON LT_ORIGEM.CDLOTE = LI_ORIGEM.CDLOTE "
                   "LEFT JOIN PESSOA RESP ON RESP.CDPESSOA = DA.CDRESPONSAVELDIAGNOSTICO "
                   "WHERE DA.CDDIAGNOSTICO IS NOT NULL");
    // Conventional inseminations have no phase or batch here, so the alias LT does not exist.
    // ComandoLista must therefore leave the batch filter and the batch ordering out for this type.
    // The condition on the key provides the WHERE that the date filters attach to.
    if (tipo == TipoIAc)
        return S("SELECT AN.NUMERO, IA.DTIA AS DATA, CAST('IAC' AS VARCHAR(20)) AS TIPO, RE.NUMERO AS TOURO, "
                 "PS.NOME AS PARTIDA, INS.NOME AS RESPONSAVEL, AN.NUMEROORDENADO, IA.CDANIMAL, IA.CDIACONVENCIONAL, "
                 "IA.CDESTACAO "
                 "FROM IACONVENCIONAL IA "
                 "JOIN ANIMAL AN ON AN.CDANIMAL = IA.CDANIMAL "
                 "JOIN ANIMAL RE ON RE.CDANIMAL = IA.CDREPRODUTOR "
                 "LEFT JOIN PARTIDASEMEN PS ON PS.CDPARTIDASEMEN = IA.CDPARTIDASEMEN "
                 "LEFT JOIN PESSOA INS ON INS.CDPESSOA = IA.CDINSEMINADOR "
                 "WHERE IA.CDIACONVENCIONAL > 0");
    // Entries without the %ORDEM% marker, such as the culled cows, pass through the replacement
    // unchanged.
    QString selecao = S(t.selecao);
    selecao.replace(QStringLiteral("%ORDEM%"), QLatin1String(OrdemMatrizNaEstacao));
    QString comando = S("SELECT AN.NUMERO, ");
    // A type without a date gets no DATA column at all, rather than a null one.
    if (t.data)
        comando += QLatin1String(t.data) + S(" AS DATA, ");
    // The order of the pieces is fixed: the type's joins come after the common ones because they
    // refer to LA, and the type's condition opens the WHERE clause that the exclusion below
    // continues.
    comando += selecao + QLatin1String(ChavesLinha)
               + S("FROM LOTEANIMAL LA "
                   "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                   "JOIN LOTE LT ON LT.CDLOTE = LI.CDLOTE "
                   "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL ")
               + JuncoesLinhas(tipo) + S("WHERE ") + S(t.condicao)
               // Rows brought in by a diagnosis of another origin are not the phase's.
               + S(" AND NOT EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL VX JOIN DIAGNOSTICOANIMAL DX ON "
                   "DX.CDLOTEITEMDIAGNOSTICOANIMAL = VX.CDLOTEITEMDIAGNOSTICOANIMAL WHERE VX.CDLOTEANIMAL = "
                   "LA.CDLOTEANIMAL AND (DX.CDLOTEITEMORIGEM > 0 OR DX.ANIMALSEMORIGEM = 1))");
    return comando;
}

// A field's value as the workbook takes it: dates as dates.
QVariant ValorPlanilha(const Campo& campo)
{
    // A date-time loses its time of day, so 05/03 14:30 is written as 05/03. Other types, nulls
    // included, pass through as they are.
    const QVariant valor = campo.Valor();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    return valor;
}

} // namespace

// An unknown type gives an empty text here and in the functions below instead of reaching the
// table.
QString TituloListaAtividade(int tipo) { return TipoValido(tipo) ? S(DescricaoTipo(tipo).titulo) : QString(); }
QString RotuloTotalAtividade(int tipo) { return TipoValido(tipo) ? S(DescricaoTipo(tipo).total) : QString(); }
QString NomeResumoAtividade(int tipo) { return TipoValido(tipo) ? S(DescricaoTipo(tipo).resumo) : QString(); }
// Also empty for a known type without a CSV title, such as the culled cows.
QString TituloCsvAtividade(int tipo)
{
    return TipoValido(tipo) && DescricaoTipo(tipo).csv ? S(DescricaoTipo(tipo).csv) : QString();
}
// Follows the same rule for sheets: an empty name when the type is unknown or has none.
QString NomePlanilhaAtividade(int tipo)
{
    return TipoValido(tipo) && DescricaoTipo(tipo).planilha ? S(DescricaoTipo(tipo).planilha) : QString();
}

// Appends filters and ordering to the base statement. The texts depend on which parameters are
// present, so Carrega has to bind the date parameters under the same conditions.
QString TDadosResumoAtividades::ComandoLista(int tipo, const TParametrosResumoAtividades& parametros,
                                             bool porNumeroOrdenado)
{
    QString comando = ComandoBase(tipo);
    // An empty list of batches means no restriction. The IAc statement has no batch to compare
    // with and ignores the selection.
    if (!parametros.lotes.isEmpty() && tipo != TipoIAc) {
        // For diagnoses the filter uses the batch that the list will show. With the origin chosen,
        // a diagnosis made in batch 5 for a phase of batch 3 is found under 3, and one without
        // origin under its own batch.
        const QString coluna = tipo == TipoDiagnostico && parametros.diagnosticoNaOrigem
                                   ? S("COALESCE(LT_ORIGEM.CDLOTE, LT.CDLOTE)")
                                   : S("LT.CDLOTE");
        comando += S(" AND ") + CondicaoListaChaves(coluna, parametros.lotes);
    }
    // Both limits are inclusive and independent, so a single valid date leaves the period open at
    // the other end. The culled cows have no date column and are listed whatever the period.
    if (const char* data = DescricaoTipo(tipo).data) {
        if (parametros.dataInicial.isValid())
            comando += S(" AND ") + QLatin1String(data) + S(" >= :DATAINI");
        if (parametros.dataFinal.isValid())
            comando += S(" AND ") + QLatin1String(data) + S(" <= :DATAFIM");
    }
    // The farm's choice of order applies to the cow; the batch name, the date and the key that
    // follow separate rows of the same cow.
    comando += porNumeroOrdenado ? S(" ORDER BY AN.NUMEROORDENADO") : S(" ORDER BY AN.NUMERO");
    if (tipo != TipoIAc)
        comando += S(", LT.NOME");
    // Then by date and key, so that a cow's rows of one batch come in the order they happened.
    if (DescricaoTipo(tipo).data)
        comando += S(", 2");
    // The key belongs to the table the rows come from, since LA does not exist in the IAc
    // statement. As last criterion it gives rows that tie on all the others a fixed order.
    comando += tipo == TipoIAc ? S(", IA.CDIACONVENCIONAL")
               : tipo == TipoDiagnostico ? S(", DA.CDDIAGNOSTICOANIMAL")
                                         : S(", LA.CDLOTEANIMAL");
    return comando;
}

// Creates the data sets up front, so Lista can return a reference before Carrega has run; until
// then they are closed and Quantidade gives 0.
TDadosResumoAtividades::TDadosResumoAtividades()
{
    for (auto& lista : m_listas)
        lista = std::make_unique<TQueryDataSet>();
}

TDadosResumoAtividades::~TDadosResumoAtividades() = default;

// Can be called repeatedly with other parameters, because each list is closed and set up again.
// The passed connection is handed to the lists, opened or not.
void TDadosResumoAtividades::Carrega(Conexao& conexao, const TParametrosResumoAtividades& parametros)
{
    m_parametros = parametros;
    // The parameter is read once, so all lists share the same cow order within a load.
    const bool porNumeroOrdenado =
        RetornaValorParametro(conexao, QStringLiteral("TIPOORDENACAOANIMAL")).toString() == QLatin1String("N");
    for (int tipo = 1; tipo <= QuantidadeTiposAtividade; ++tipo) {
        TQueryDataSet& lista = *m_listas[size_t(tipo - 1)];
        // Closing comes before the test of the selection. A type that was open in an earlier load
        // and is no longer selected would otherwise keep its old rows in the totals and the
        // exports.
        lista.Fecha();
        lista.LimpaParametros();
        lista.DefineConexao(&conexao);
        lista.DefineComandoTexto(ComandoLista(tipo, parametros, porNumeroOrdenado));
        if (!TipoSelecionado(tipo))
            continue;  // it prints nothing and the exports skip it
        // Mirrors the conditions in ComandoLista, so that a parameter is bound exactly when the
        // statement contains it.
        if (DescricaoTipo(tipo).data) {
            if (parametros.dataInicial.isValid())
                lista.DefineParametro(QStringLiteral("DATAINI"), parametros.dataInicial);
            if (parametros.dataFinal.isValid())
                lista.DefineParametro(QStringLiteral("DATAFIM"), parametros.dataFinal);
        }
        lista.DefineRegistraAlteracoes(false);
        lista.Abre();
        // Starts with everything hidden, so keys and helper columns stay out of the report and the
        // exports. A column added to a selection remains unseen until it is also listed in the
        // type's `colunas`.
        for (int i = 0; i < lista.QuantidadeCampos(); ++i)
            lista.CampoEm(i).DefineVisivel(false);
        for (const Coluna& c : DescricaoTipo(tipo).colunas) {
            Campo& campo = lista.CampoPorNome(QLatin1String(c.campo));
            // A null label keeps the field available by name but hidden, as with PRODUTO, RB and
            // ECG of the EDFF list.
            campo.DefineVisivel(c.rotulo != nullptr);
            if (c.rotulo)
                campo.DefineRotulo(RetornaMensagem(S(c.rotulo)));
        }
        // The loop above has made both batch columns visible under the same label. This step has
        // to follow it and leaves one of them visible, the one the batch filter also uses.
        if (tipo == TipoDiagnostico) {
            // "Lote": the batch the diagnosis was recorded in, or its batch of origin.
            lista.CampoPorNome(QStringLiteral("LOTE")).DefineVisivel(!parametros.diagnosticoNaOrigem);
            lista.CampoPorNome(QStringLiteral("LOTE_ORIGEM")).DefineVisivel(parametros.diagnosticoNaOrigem);
        }
    }
}

// The range is checked by an assertion, which release builds usually drop, so callers must pass a
// valid type.
TQueryDataSet& TDadosResumoAtividades::Lista(int tipo) const
{
    Q_ASSERT(TipoValido(tipo));
    return *m_listas[size_t(tipo - 1)];
}

// Gives 0 for an unknown type and for a list that is not open, so callers need not ask whether the
// type was selected.
int TDadosResumoAtividades::Quantidade(int tipo) const
{
    if (!TipoValido(tipo))
        return 0;
    const TQueryDataSet& lista = Lista(tipo);
    return lista.Ativo() ? lista.QuantidadeRegistros() : 0;
}

// Adds up rows, not cows: a cow with an implant and an IATF in the period counts twice.
int TDadosResumoAtividades::TotalGeral() const
{
    int total = 0;
    for (int tipo = 1; tipo <= QuantidadeTiposAtividade; ++tipo)
        total += Quantidade(tipo);
    return total;
}

// The loop stops before the culled cows, which have no list in the CSV or the workbook. Rows of
// that type alone therefore still make the export empty.
bool TDadosResumoAtividades::ExportacaoVazia() const
{
    for (int tipo = 1; tipo < TipoVacasRefugo; ++tipo)
        if (Quantidade(tipo) > 0)
            return false;
    return true;
}

// After the general title each type with rows adds a blank line, its translated title and the text
// of its data set. Types without rows leave no title behind.
QStringList TDadosResumoAtividades::LinhasCsv() const
{
    QStringList linhas{RetornaMensagem(QStringLiteral("Resumo de atividades"))};
    for (int tipo = 1; tipo < TipoVacasRefugo; ++tipo) {
        if (Quantidade(tipo) == 0)
            continue;
        linhas << QString() << RetornaMensagem(TituloCsvAtividade(tipo)) << DataSetParaTexto(Lista(tipo));
    }
    return linhas;
}

// Builds one sheet per type with rows, up to the culled cows, and then the totals sheet. The walk
// moves the lists' current row, although the method is const.
std::vector<TPlanilhaXlsx> TDadosResumoAtividades::Planilhas() const
{
    std::vector<TPlanilhaXlsx> planilhas;
    for (int tipo = 1; tipo < TipoVacasRefugo; ++tipo) {
        if (Quantidade(tipo) == 0)
            continue;
        TQueryDataSet& lista = Lista(tipo);
        TPlanilhaXlsx p;
        p.nome = RetornaMensagem(NomePlanilhaAtividade(tipo));
        // The chosen fields are remembered as pointers and read again on each row. The headings
        // come from the same loop, so headings and values stay aligned.
        std::vector<const Campo*> campos;
        for (int i = 0; i < lista.QuantidadeCampos(); ++i) {
            const Campo& campo = lista.CampoEm(i);
            // Hidden columns and columns with a blank label are both left out, in agreement with
            // the visibility Carrega has set.
            if (!campo.Visivel() || campo.Rotulo().trimmed().isEmpty())
                continue;
            campos.push_back(&campo);
            p.cabecalho << campo.Rotulo();
        }
        // Column 0 is the cow's number, which each statement selects first, and it is the one
        // marked as text.
        p.colunasTexto = {0};
        p.linhas.reserve(size_t(lista.QuantidadeRegistros()));
        lista.DesabilitaControles();
        // The whole list is walked from the first row, wherever its cursor stood before, and is
        // put back on the first row afterwards.
        for (lista.Primeiro(); !lista.Eof(); lista.Proximo()) {
            QVariantList valores;
            valores.reserve(qsizetype(campos.size()));
            for (const Campo* campo : campos)
                valores << ValorPlanilha(*campo);
            // `valores` is created anew for each row, so its content can be moved into the sheet
            // instead of copied.
            p.linhas.push_back(std::move(valores));
        }
        lista.Primeiro();
        lista.HabilitaControles();
        planilhas.push_back(std::move(p));
    }
    // This sheet is added even when no list has rows, so the result holds at least one sheet.
    TPlanilhaXlsx totais;
    totais.nome = RetornaMensagem(QStringLiteral("Totais"));
    totais.cabecalho = QStringList{RetornaMensagem(QStringLiteral("Tipo")), RetornaMensagem(QStringLiteral("Total"))};
    // Unlike the loop above, this one covers all types: the culled cows appear here with their
    // count, and types without rows or not selected appear with 0.
    for (int tipo = 1; tipo <= QuantidadeTiposAtividade; ++tipo)
        totais.linhas.push_back({RetornaMensagem(NomeResumoAtividade(tipo)), Quantidade(tipo)});
    // Comes from the same Quantidade values as the lines above it, so it equals their sum.
    totais.linhas.push_back({RetornaMensagem(QStringLiteral("Total geral")), TotalGeral()});
    planilhas.push_back(std::move(totais));
    return planilhas;
}
