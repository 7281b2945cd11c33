/*
 * Builds a report in two parts: landscape pages with two counting tables and a calving forecast,
 * followed by a portrait list of cows joined on at the end. The tables do not read the data
 * directly: it is first turned into rows in memory sources, with labels and percentages ready to
 * print. Both counting tables share one row layout, in which values are stored by position and
 * cells look them up by name, so the column list and the row builder must change together. A flag
 * in each row selects the plain or the total style when it prints.
 */
#include "ModeloResumoDGs.h"

#include "ModeloBaseRelatorio.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"
#include "reports/banda/ExpressoesRelatorio.h"
#include "reports/banda/FonteMemoria.h"
#include "reports/dados/DadosResumoDGs.h"

namespace {

// Needed for the accented captions, whose bytes are UTF-8.
QString S(const char* texto) { return QString::fromUtf8(texto); }
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

const QString Fonte = QStringLiteral("Liberation Sans");
const QColor Cinza(0xD9, 0xD9, 0xD9);
// Background of the total rows, lighter than the grey of the captions so that the two can be told
// apart.
const QColor CinzaClaro(0xF0, 0xF0, 0xF0);
constexpr double AlturaLinha = 4.5;

// The columns of the tables of page 1, in millimetres.
constexpr double LarguraIATF = 18, LarguraDG = 14, LarguraOrigem = 20;
// A code takes 11 + 13 = 24 mm. In the final status table the label and the totals use 48 + 84 =
// 132 of the 277 mm, which leaves 145, room for six codes at most.
constexpr double LarguraQtde = 11, LarguraPercentual = 13;
constexpr double LarguraTotal = 18, LarguraTotalLinha = 16, LarguraPercentualFinal = 16;
// The final status has one label column, a little narrower, for its two percentages.
constexpr double LarguraOrigemFinal = 48;
// Left edge of the first code in the analysis table: 18 + 14 + 20 = 52 mm, the sum of its label
// columns.
constexpr double InicioCodigos = LarguraIATF + LarguraDG + LarguraOrigem;

// Prints the given text literally. It is captured by value because the function is called later,
// at print time.
Elemento& Fixo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return banda.Expressao(x, y, w, h, [texto](const ContextoTexto&) { return texto; });
}

// Caption style for the tables of both parts. The element is returned so that a caller can change
// a setting afterwards, as the cow list does with the alignment.
Elemento& Titulo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return Fixo(banda, x, y, w, h, texto).Fonte(Fonte, 7, true).Quebra().Moldura().Fundo(Cinza).Centro();
}

// The columns of a counting line: its labels, then per code QTDE<n> and PERC<n>, then the
// totals and their shares; TOTAL marks the lines that add others (printed in bold), and
// IATF_BLOCO and DG_BLOCO name the phase and the round the line belongs to.
QStringList ColunasContagem()
{
    // This order is a contract with AcrescentaLinha, which fills the values by position. There are
    // three labels, two columns per code and eight closing columns, so six codes would make 23.
    // TOTAL_LINHA is a count, while TOTAL is the 0 or 1 flag.
    QStringList colunas{QStringLiteral("IATF"), QStringLiteral("DG"), QStringLiteral("ORIGEM")};
    for (int c = 1; c <= QuantidadeCodigosDG; ++c)
        colunas << QStringLiteral("QTDE%1").arg(c) << QStringLiteral("PERC%1").arg(c);
    colunas << QStringLiteral("POSITIVOS") << QStringLiteral("NEGATIVOS") << QStringLiteral("TOTAL_LINHA")
            << QStringLiteral("PERC_POSITIVOS") << QStringLiteral("PERC_GERAL") << QStringLiteral("TOTAL")
            << QStringLiteral("IATF_BLOCO") << QStringLiteral("DG_BLOCO");
    return colunas;
}

// The labels of a counting line: those it shows, and the phase and round it belongs to.
struct RotulosLinha {
    // Left empty on lines where the label would only repeat the one above.
    QString iatf, dg, origem;
    // Filled even where the visible label is empty, so that a line landing at the top of a page
    // can still name its block.
    QString iatfBloco, dgBloco;
};

// One counting line. `percentualGeral` is the share of all final diagnoses (the final
// status only).
void AcrescentaLinha(FonteMemoria& fonte, const RotulosLinha& rotulos, const TLinhaContagemDG& linha, bool total,
                     double percentualGeral = -1)
{
    QVariantList valores{rotulos.iatf, rotulos.dg, rotulos.origem};
    // Codes count from 1 and the array from 0, so code 1 is in qtde[0]. The count is stored as a
    // number and the percentage as finished text.
    for (int c = 1; c <= QuantidadeCodigosDG; ++c)
        valores << linha.qtde[size_t(c - 1)] << TextoPercentualDG(linha.Percentual(c));
    // A negative share, the default, means that the line has none and gives an empty text; a real
    // share of zero still prints as a number.
    valores << linha.Positivos() << linha.Negativos() << linha.Total() << TextoPercentualDG(linha.PercentualPositivos())
            << (percentualGeral < 0 ? QString() : TextoPercentualDG(percentualGeral)) << (total ? 1 : 0)
            << rotulos.iatfBloco << rotulos.dgBloco;
    fonte.Acrescenta(valores);
}

// A box of a counting line: plain, or bold on grey on a line that adds others.
void Celula(Banda& banda, double x, double w, const QString& campo, Qt::Alignment alinhamento = Qt::AlignHCenter)
{
    // Weight and background are fixed when a box is made, so each cell becomes two boxes in the
    // same place with opposite visibility tests. Just one of them prints for a given row; a new
    // style setting usually has to go on both.
    const auto total = [](const ContextoTexto& c) { return c.Valor(QStringLiteral("TOTAL")).toInt() == 1; };
    banda.Campo(x, 0, w, AlturaLinha, campo)
        .Fonte(Fonte, 7)
        .Moldura()
        .Alinha(alinhamento)
        .VisivelQuando([total](const ContextoTexto& c) { return !total(c); });
    banda.Campo(x, 0, w, AlturaLinha, campo)
        .Fonte(Fonte, 7, true)
        .Moldura()
        .Fundo(CinzaClaro)
        .Alinha(alinhamento)
        .VisivelQuando(total);
}

// The box of a phase's or a round's label: on the block's first line, and again on the
// first line of a page the block goes on to.
void CelulaRotulo(Banda& banda, double x, double w, const QString& campo, const QString& campoBloco)
{
    // The line's own label wins. When it is empty and the line is the first on a page, the block's
    // label is used instead: if a page breaks inside DGII, its first line shows the phase and
    // "DGII" again. On a phase's total line the round is empty in both fields, so that box stays
    // blank.
    const auto texto = [campo, campoBloco](const ContextoTexto& c) {
        const QString proprio = c.Campo(campo);
        return proprio.isEmpty() && c.InicioPagina() ? c.Campo(campoBloco) : proprio;
    };
    const auto total = [](const ContextoTexto& c) { return c.Valor(QStringLiteral("TOTAL")).toInt() == 1; };
    // Same pair of opposite boxes as in Celula, but with a computed text instead of a field.
    banda.Expressao(x, 0, w, AlturaLinha, texto)
        .Fonte(Fonte, 7)
        .Moldura()
        .Centro()
        .VisivelQuando([total](const ContextoTexto& c) { return !total(c); });
    banda.Expressao(x, 0, w, AlturaLinha, texto)
        .Fonte(Fonte, 7, true)
        .Moldura()
        .Fundo(CinzaClaro)
        .Centro()
        .VisivelQuando(total);
}

// The header of a counting table: the label columns (`rotulos`, each with its width), the
// codes with "Qtde" and "%", and the total columns (`totais`).
void CabecalhoContagem(Banda& banda, double y, const std::vector<std::pair<QString, double>>& rotulos,
                       const std::vector<std::pair<QString, double>>& totais)
{
    // The two levels add up to 11.5 mm, the height that the callers reserve for this table; change
    // it here and there together.
    constexpr double linha1 = 7, linha2 = 4.5;
    double x = 0;
    // Label and total captions cover both levels, while a code has its legend above and its two
    // captions below.
    for (const auto& [texto, largura] : rotulos) {
        Titulo(banda, x, y, largura, linha1 + linha2, texto);
        x += largura;
    }
    for (int c = 1; c <= QuantidadeCodigosDG; ++c) {
        Titulo(banda, x, y, LarguraQtde + LarguraPercentual, linha1, RetornaMensagem(LegendaCodigoDG(c)));
        Titulo(banda, x, y + linha1, LarguraQtde, linha2, T("Qtde"));
        Titulo(banda, x + LarguraQtde, y + linha1, LarguraPercentual, linha2, QStringLiteral("%"));
        x += LarguraQtde + LarguraPercentual;
    }
    for (const auto& [texto, largura] : totais) {
        Titulo(banda, x, y, largura, linha1 + linha2, texto);
        x += largura;
    }
}

// Must walk the columns in the same order and with the same widths as CabecalhoContagem, or the
// figures drift away from their captions. Here the text in each pair of `totais` is a field name,
// not a caption.
void CelulasCodigosETotais(Banda& dados, double x, const std::vector<std::pair<QString, double>>& totais)
{
    for (int c = 1; c <= QuantidadeCodigosDG; ++c) {
        Celula(dados, x, LarguraQtde, QStringLiteral("QTDE%1").arg(c));
        Celula(dados, x + LarguraQtde, LarguraPercentual, QStringLiteral("PERC%1").arg(c));
        x += LarguraQtde + LarguraPercentual;
    }
    for (const auto& [campo, largura] : totais) {
        Celula(dados, x, largura, campo);
        x += largura;
    }
}

std::shared_ptr<FonteMemoria> FonteAnalise(const TDadosResumoDGs& dados)
{
    auto fonte = std::make_shared<FonteMemoria>(ColunasContagem());
    // Indexed by round, so these names must cover QuantidadeRodadasDG; another round needs another
    // name.
    static const char* const rodadas[] = {"DGI", "DGII", "DGIII"};
    const TClasseOrigemPrenhez classes[] = {TClasseOrigemPrenhez::IA, TClasseOrigemPrenhez::RE,
                                            TClasseOrigemPrenhez::SI};
    for (const TAnaliseIATFDG& a : dados.Analise()) {
        // Each round adds one line per class and a total, and the phase closes with its own total.
        // Three rounds give 3 * 4 + 1 = 13 lines per phase.
        for (int r = 0; r < QuantidadeRodadasDG; ++r) {
            const TContadoresRodadaDG& rodada = a.rodadas[size_t(r)];
            // Starts again with every round, so the round's label appears once per round, and the
            // phase's only when this is also the first round.
            bool primeira = true;
            const QString dg = S(rodadas[r]);
            for (TClasseOrigemPrenhez classe : classes) {
                // The phase's label on its first line, the round's on the round's first.
                AcrescentaLinha(*fonte,
                                {r == 0 && primeira ? a.rotulo : QString(), primeira ? dg : QString(),
                                 RetornaMensagem(LegendaClasseOrigem(classe)), a.rotulo, dg},
                                rodada.Da(classe), false);
                primeira = false;
            }
            // No visible phase or round label, but both block names are passed for the case where
            // this total opens a page.
            AcrescentaLinha(*fonte, {QString(), QString(), T("Total"), a.rotulo, dg}, rodada.Total(), true);
        }
        // The round's block name is empty as well, because this line adds up the whole phase.
        AcrescentaLinha(*fonte, {QString(), QString(), T("Total da IATF"), a.rotulo, QString()}, a.TotalIATF(), true);
    }
    return fonte;
}

std::shared_ptr<FonteMemoria> FonteStatusFinal(const TDadosResumoDGs& dados)
{
    auto fonte = std::make_shared<FonteMemoria>(ColunasContagem());
    const TContadoresRodadaDG& final = dados.StatusFinal();
    // Computed once and used twice: as the divisor of every general share and as the last line of
    // the table.
    const TLinhaContagemDG total = final.Total();
    // The positives of a line against all final diagnoses of every class.
    auto geral = [&total](const TLinhaContagemDG& linha) {
        // Guards against dividing by zero when there are no final diagnoses. With 80 in all, a
        // class with 30 positives gives 100 * 30 / 80 = 37.5, whereas PERC_POSITIVOS is worked out
        // from the line's own counts.
        return total.Total() == 0 ? 0.0 : 100.0 * linha.Positivos() / total.Total();
    };
    // Block names are left empty, since this table has no phase or round columns to repeat.
    for (TClasseOrigemPrenhez classe :
         {TClasseOrigemPrenhez::IA, TClasseOrigemPrenhez::RE, TClasseOrigemPrenhez::SI})
        AcrescentaLinha(*fonte, {QString(), QString(), RetornaMensagem(LegendaClasseOrigem(classe)), {}, {}},
                        final.Da(classe), false, geral(final.Da(classe)));
    AcrescentaLinha(*fonte, {QString(), QString(), T("Total"), {}, {}}, total, true, geral(total));
    return fonte;
}

std::shared_ptr<FonteMemoria> FontePrevisao(const TDadosResumoDGs& dados)
{
    // The values below follow this column order, and the months keep the order in which the data
    // gives them.
    auto fonte = std::make_shared<FonteMemoria>(
        QStringList{QStringLiteral("MES"), QStringLiteral("ANO"), QStringLiteral("QUANTIDADE")});
    for (const TPrevisaoPartoDG& p : dados.PrevisaoParto())
        fonte->Acrescenta({p.nomeMes, p.ano, p.quantidade});
    return fonte;
}

// Called once for each part, since each is a report with its own footer. The width is taken from
// the report received, so the boxes fit landscape and portrait alike.
void Rodape(Relatorio& r)
{
    const double largura = r.LarguraUtilMm();
    Banda& rodape = *r.BandaDo(TipoBanda::RodapePagina);
    rodape.elementos.clear();
    rodape.Texto(0, 1, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]")).Centro().Moldura();
    rodape.Texto(0, 6, largura, 5, QStringLiteral("HARVOLI IATF - [DBDataSetFazenda.\"NOME\"]")).Moldura();
}

// The title band with the batch and the season; the season from `xEstacao` on.
void TituloComLote(Relatorio& r, double xEstacao)
{
    // Both parts print these two variables, and each is a separate report, so each needs its own
    // declaration.
    r.DeclaraVariavel(QStringLiteral("lote"));
    r.DeclaraVariavel(QStringLiteral("estacao"));
    Banda& titulo = r.TituloRelatorio(AlturaTituloBase + 8);
    Fixo(titulo, 0, 13, 12, 5, T("Lote") + QLatin1Char(':')).Fonte(Fonte, 9, true);
    // Starts at 12 and ends 3 mm before the season's label: with `xEstacao` at 135 the batch has
    // 120 mm and ends at 132.
    titulo.Texto(12, 13, xEstacao - 15, 5, QStringLiteral("[lote]")).Fonte(Fonte, 9);
    Fixo(titulo, xEstacao, 13, 17, 5, T("Estação") + QLatin1Char(':')).Fonte(Fonte, 9, true);
    // Takes what is left to the right margin, 277 - 135 - 17 = 125 mm on the landscape pages.
    titulo.Texto(xEstacao + 17, 13, r.LarguraUtilMm() - xEstacao - 17, 5, QStringLiteral("[estacao]")).Fonte(Fonte, 9);
}

// A heading of page 1 above its table, `espaco` millimetres below what comes before.
void Cabecalho(SecaoRelatorio& secao, const QString& titulo, double espaco, double alturaTabela,
               const std::function<void(Banda&, double)>& tabela)
{
    // The height is the space, 8 mm for the heading and the table's captions. With a space of 4
    // and captions of 11.5 it is 23.5: the heading runs from 6 to 11 and the captions from 12 to
    // the end of the band.
    Banda& cabecalho = secao.Cabecalho(espaco + 8 + alturaTabela);
    Fixo(cabecalho, 0, espaco + 2, 270, 5, titulo).Fonte(Fonte, 9, true);
    // Runs at once, so the callers' lambdas may safely refer to their local variables; it receives
    // the height at which to start drawing.
    tabela(cabecalho, espaco + 8);
}

// Page 2: a line per cow.
Relatorio ListaDeMatrizes(const TDadosResumoDGs& dados)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Portrait);
    TituloComLote(r, 100);
    // Asks for the title band a second time to raise it from 24 to 32 mm, making room for the
    // heading at 21 to 27 below the batch line. It has to follow TituloComLote, which sets the
    // lower height.
    Banda& titulo = r.TituloRelatorio(AlturaTituloBase + 16);
    Fixo(titulo, 0, 21, r.LarguraUtilMm(), 6, T("Relação de matrizes do lote")).Fonte(Fonte, 10, true);
    // `zeroEmBranco` marks the day counts, where a zero is to be printed as an empty box.
    struct Coluna {
        const char* campo;
        const char* titulo;
        double largura;
        bool zeroEmBranco;
    };
    // The widths add up to the 190 mm of the portrait page. The headings are translated while
    // drawing, not here, so the table can be static.
    static const Coluna colunas[] = {
        {"NUMERO", "Número", 20, false},
        {"DTDIAGNOSTICO", "Data do DG final", 18, false},
        {"ULTIATF", "Última IATF", 18, false},
        {"DIF_IATF_DG", "Dif IATF - DG", 14, true},
        {"DIAS_PRENHE_REIAC", "Dias pren. (IAc/Rep.)", 18, true},
        {"DIAGNOSTICO", "Diagnóstico", 48, false},
        {"ORIGEM", "Origem", 16, false},
        {"PREVISAO_PARTO", "Previsão", 18, false},
        {"TOURO", "Touro", 20, false},
    };
    Banda& cabecalho = r.CabecalhoColuna(8);
    Banda& linha = r.Dados(AlturaLinha);
    double x = 0;
    for (const Coluna& c : colunas) {
        const Qt::Alignment alinhamento = QLatin1String(c.campo) == QLatin1String("DIAGNOSTICO")
                                              ? Qt::AlignLeft
                                              : Qt::Alignment(Qt::AlignHCenter);
        // Titulo centres its text; the later call overrides that so the caption follows its
        // column.
        Titulo(cabecalho, x, 0, c.largura, 8, T(c.titulo)).Alinha(alinhamento);
        const QString campo = QLatin1String(c.campo);
        if (c.zeroEmBranco) {
            // Zero days are left blank (as is a forecast that is not there).
            linha.Expressao(x, 0, c.largura, AlturaLinha, [campo](const ContextoTexto& t) {
                     // The raw value decides whether to print, and the text itself comes from the
                     // field. A null is tested apart from zero, though both leave the box empty; a
                     // negative number is not zero and is printed.
                     const QVariant v = t.Valor(campo);
                     return v.isNull() || v.toInt() == 0 ? QString() : t.Campo(campo);
                 })
                .Fonte(Fonte, 7.5)
                .Moldura()
                .AteFimBanda()
                .Alinha(alinhamento);
        } else {
            linha.Campo(x, 0, c.largura, AlturaLinha, campo).Fonte(Fonte, 7.5).Moldura().Cresce().AteFimBanda().Alinha(
                alinhamento);
        }
        x += c.largura;
    }
    r.DadosDe(dados.ListagemMatrizes(), QStringLiteral("dbdsListagemMatrizes"));
    Rodape(r);
    return r;
}

} // namespace

// Keeps two decimals and at least one digit before them, so zero is shown as a number and not as
// an empty box. It is the one place that sets how percentages look in the counting tables.
QString TextoPercentualDG(double valor)
{
    return FormatoBR::Numero(valor, QStringLiteral("#0.00"));
}

Relatorio ModeloResumoDGs(const TDadosResumoDGs& dados)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Landscape);
    // The season starts further right than in the cow list, which passes 100, because this page is
    // wider.
    TituloComLote(r, 135);

    // The analysis, per IATF phase.
    const std::vector<std::pair<QString, double>> rotulos{
        {T("IATF"), LarguraIATF}, {T("DG"), LarguraDG}, {T("Origem"), LarguraOrigem}};
    // Captions for the four fields given to CelulasCodigosETotais below, in the same order and
    // with the same widths.
    const std::vector<std::pair<QString, double>> totais{{T("Total linha +"), LarguraTotal},
                                                         {T("Total linha -"), LarguraTotal},
                                                         {T("Total linha"), LarguraTotalLinha},
                                                         {T("% +"), LarguraTotal}};
    SecaoRelatorio& analise = r.AcrescentaSecao(FonteAnalise(dados)).RepeteCabecalho();
    // 11.5 is the height of the two-level captions that the function draws; a smaller value would
    // leave them outside the band.
    Cabecalho(analise, T("Análise dos diagnósticos"), 0, 11.5,
              [&](Banda& b, double y) { CabecalhoContagem(b, y, rotulos, totais); });
    Banda& linhas = analise.Dados(AlturaLinha);
    CelulaRotulo(linhas, 0, LarguraIATF, QStringLiteral("IATF"), QStringLiteral("IATF_BLOCO"));
    CelulaRotulo(linhas, LarguraIATF, LarguraDG, QStringLiteral("DG"), QStringLiteral("DG_BLOCO"));
    Celula(linhas, LarguraIATF + LarguraDG, LarguraOrigem, QStringLiteral("ORIGEM"), Qt::AlignLeft);
    // Starts where the three label columns end, and lists the fields in the order of `totais`.
    CelulasCodigosETotais(linhas, InicioCodigos, {{QStringLiteral("POSITIVOS"), LarguraTotal},
                                   {QStringLiteral("NEGATIVOS"), LarguraTotal},
                                   {QStringLiteral("TOTAL_LINHA"), LarguraTotalLinha},
                                   {QStringLiteral("PERC_POSITIVOS"), LarguraTotal}});

    // The cows' final status.
    const std::vector<std::pair<QString, double>> totaisFinal{{T("Total linha +"), LarguraTotal},
                                                              {T("Total linha -"), LarguraTotal},
                                                              {T("Total linha"), LarguraTotalLinha},
                                                              {T("% + origem"), LarguraPercentualFinal},
                                                              {T("% + geral"), LarguraPercentualFinal}};
    SecaoRelatorio& final = r.AcrescentaSecao(FonteStatusFinal(dados)).RepeteCabecalho();
    // The space of 4 mm separates this table from the analysis above it. Its only label column is
    // the origin, so it passes a single label to the shared header.
    Cabecalho(final,
              T("Total final de matrizes do lote selecionado - Independentemente do local de diagnóstico"), 4, 11.5,
              [&](Banda& b, double y) { CabecalhoContagem(b, y, {{T("Origem"), LarguraOrigemFinal}}, totaisFinal); });
    Banda& linhasFinal = final.Dados(AlturaLinha);
    Celula(linhasFinal, 0, LarguraOrigemFinal, QStringLiteral("ORIGEM"), Qt::AlignLeft);
    // PERC_GERAL is used only here; in the rows of the analysis it is an empty text.
    CelulasCodigosETotais(linhasFinal, LarguraOrigemFinal, {{QStringLiteral("POSITIVOS"), LarguraTotal},
                                        {QStringLiteral("NEGATIVOS"), LarguraTotal},
                                        {QStringLiteral("TOTAL_LINHA"), LarguraTotalLinha},
                                        {QStringLiteral("PERC_POSITIVOS"), LarguraPercentualFinal},
                                        {QStringLiteral("PERC_GERAL"), LarguraPercentualFinal}});

    // The calving forecast.
    SecaoRelatorio& previsao = r.AcrescentaSecao(FontePrevisao(dados)).RepeteCabecalho();
    // Single-level captions, hence 7 mm instead of 11.5. Their positions and widths, 0, 40 and 60
    // with 40, 20 and 40, are repeated in the cells below and must be changed together.
    Cabecalho(previsao, T("Previsão de partos de matrizes do lote - Independentemente do local de diagnóstico"), 4, 7,
              [](Banda& b, double y) {
                  Titulo(b, 0, y, 40, 7, T("Mês"));
                  Titulo(b, 40, y, 20, 7, T("Ano"));
                  Titulo(b, 60, y, 40, 7, T("Quantidade de partos"));
              });
    Banda& linhasPrevisao = previsao.Dados(AlturaLinha);
    linhasPrevisao.Campo(0, 0, 40, AlturaLinha, QStringLiteral("MES")).Fonte(Fonte, 7.5).Moldura();
    linhasPrevisao.Campo(40, 0, 20, AlturaLinha, QStringLiteral("ANO")).Fonte(Fonte, 7.5).Moldura().Centro();
    linhasPrevisao.Campo(60, 0, 40, AlturaLinha, QStringLiteral("QUANTIDADE")).Fonte(Fonte, 7.5).Moldura().Centro();

    Rodape(r);
    // The cow list is a complete report with its own orientation, title, columns and dataset,
    // added after the sections above.
    r.Continua(ListaDeMatrizes(dados));
    return r;
}
