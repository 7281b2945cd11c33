/*
 * Prints one section per activity type that has rows, then a closing table that counts every type,
 * those at zero included. Both loops run over the type numbers from 1 to QuantidadeTiposAtividade,
 * and that number selects the dataset, the columns, the titles and the counts. Type numbers must
 * therefore stay contiguous and agree with the switch that chooses the columns. The base title is
 * changed only when a period was given.
 */
#include "ModeloResumoAtividades.h"

#include "ModeloBaseRelatorio.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"
#include "reports/banda/ExpressoesRelatorio.h"
#include "reports/banda/FonteConjuntoDados.h"
#include "reports/dados/DadosResumoAtividades.h"

namespace {

// Decodes the accented literals as UTF-8, for use as message keys or as field captions.
QString S(const char* texto) { return QString::fromUtf8(texto); }
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

const QString Fonte = QStringLiteral("Liberation Sans");
const QColor Cinza(0xD9, 0xD9, 0xD9);
constexpr double AlturaLinha = 4.5;

// The text is returned by a function instead of being given as a template, so a bracket in it has
// no special meaning.
Elemento& Fixo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return banda.Expressao(x, y, w, h, [texto](const ContextoTexto&) { return texto; });
}

// One column of a list: the dataset field, the caption before translation and the width in
// millimetres.
struct Coluna {
    const char* campo;
    const char* titulo;
    double largura;
};

// The columns of each list, filling the 190 mm of the page.
std::vector<Coluna> Colunas(int tipo, bool diagnosticoNaOrigem)
{
    // Each case adds up to 190 mm, for example 24 + 20 + 24 + 50 + 50 + 22 for type 1, so a width
    // can grow only if another in the same case shrinks. The fields named must exist in the
    // dataset that Lista fetches for that type.
    switch (tipo) {
    case 1:
        return {{"NUMERO", "Vaca", 24}, {"DATA", "Data", 20}, {"TIPO", "Tipo", 24}, {"RESPONSAVEL", "Responsável", 50},
                {"LOTE", "Lote", 50}, {"ORDEMMATRIZNAEM", "Nº IA na EM", 22}};
    case 4:
        return {{"NUMERO", "Vaca", 24}, {"DATA", "Data", 20}, {"TIPO", "Tipo", 18}, {"LOTE", "Lote", 50},
                {"ORDEMMATRIZNAEM", "Nº IA na EM", 22}, {"COMPLEMENTO", "Complemento", 56}};
    case 6:
        return {{"NUMERO", "Vaca", 22}, {"DATA", "Data", 18}, {"TIPO", "Tipo", 20}, {"LOTE", "Lote", 40},
                {"COMPLEMENTO", "Complemento", 32}, {"RESPONSAVEL", "Responsável", 38},
                {"ORDEMMATRIZNAEM", "Nº IA na EM", 20}};
    case 7:
        return {{"NUMERO", "Vaca", 20}, {"DATA", "Data", 18}, {"TIPO", "Tipo", 16}, {"TOURO", "Touro", 22},
                {"LOTE", "Lote", 36}, {"RESPONSAVEL", "Inseminador", 36}, {"PARTIDA", "Partida", 22},
                {"ORDEMMATRIZNAEM", "Nº IA na EM", 20}};
    // The caption stays "Lote" either way; the parameter only changes which field fills it.
    case TipoDiagnostico:
        return {{"NUMERO", "Vaca", 22}, {"DATA", "Data", 18}, {"TIPO", "Tipo", 12}, {"RESULTADO", "Resultado", 44},
                {diagnosticoNaOrigem ? "LOTE_ORIGEM" : "LOTE", "Lote", 50}, {"RESPONSAVEL", "Responsável", 44}};
    case TipoIAc:
        return {{"NUMERO", "Vaca", 26}, {"DATA", "Data", 22}, {"TIPO", "Tipo", 18}, {"TOURO", "Touro", 34},
                {"PARTIDA", "Partida", 40}, {"RESPONSAVEL", "Inseminador", 50}};
    case TipoVacasRefugo:
        return {{"NUMERO", "Vaca", 40}, {"LOTE", "Lote", 150}};
    // A type without a case of its own also ends up here, so its dataset must supply these five
    // fields.
    default:  // luteolysis 1 and 2, EO
        return {{"NUMERO", "Vaca", 30}, {"DATA", "Data", 24}, {"TIPO", "Tipo", 30}, {"LOTE", "Lote", 76},
                {"ORDEMMATRIZNAEM", "Nº IA na EM", 30}};
    }
}

void Lista(Relatorio& r, const TDadosResumoAtividades& dados, int tipo)
{
    // The section reads this dataset when the report prints, not here, which is why the data must
    // still exist by then.
    TQueryDataSet& lista = dados.Lista(tipo);
    SecaoRelatorio& secao = r.AcrescentaSecao(std::make_shared<FonteConjuntoDados>(lista)).RepeteCabecalho();
    // The title occupies 3 to 8 mm and the captions 9 to 15, ending where the first row starts.
    Banda& cabecalho = secao.Cabecalho(15);
    Fixo(cabecalho, 0, 3, r.LarguraUtilMm(), 5, RetornaMensagem(TituloListaAtividade(tipo))).Fonte(Fonte, 9.5, true);
    Banda& linha = secao.Dados(AlturaLinha);
    double x = 0;
    for (const Coluna& c : Colunas(tipo, dados.Parametros().diagnosticoNaOrigem)) {
        // Wrapped in QLatin1String to compare the characters; comparing the bare pointers would
        // compare addresses.
        const bool centro = QLatin1String(c.campo) == QLatin1String("DATA")
                            || QLatin1String(c.campo) == QLatin1String("ORDEMMATRIZNAEM");
        Fixo(cabecalho, x, 9, c.largura, 6, T(c.titulo))
            .Fonte(Fonte, 7.5, true)
            .Moldura()
            .Fundo(Cinza)
            .Alinha(centro ? Qt::AlignHCenter : Qt::AlignLeft);
        linha.Campo(x, 0, c.largura, AlturaLinha, QLatin1String(c.campo))
            .Fonte(Fonte, 7.5)
            .Moldura()
            .Cresce()
            .AteFimBanda()
            .Alinha(centro ? Qt::AlignHCenter : Qt::AlignLeft);
        x += c.largura;
    }
    Banda& rodape = secao.Rodape(8);
    // The count comes from the data object, the same call that decides whether the list is printed
    // and that fills the closing table, so the figures agree.
    const int quantidade = dados.Quantidade(tipo);
    Fixo(rodape, 0, 1.5, r.LarguraUtilMm(), 5,
         RetornaMensagem(RotuloTotalAtividade(tipo)) + QLatin1Char(' ') + QString::number(quantidade))
        .Fonte(Fonte, 8.5, true);
}

// The totals: one band, kept on one page.
void Resumo(Relatorio& r, const TDadosResumoAtividades& dados)
{
    constexpr double tipoLargura = 110, totalLargura = 30, altura = 5, topo = 8;
    // Two rows more than there are types, for the captions and the grand total. Ten types would
    // give 8 + 5 * 12 + 2 = 70 mm.
    Banda& sumario = r.Sumario(topo + altura * (QuantidadeTiposAtividade + 2) + 2);
    Fixo(sumario, 0, topo, tipoLargura, altura, T("Tipo")).Fonte(Fonte, 8, true).Moldura().Fundo(Cinza);
    Fixo(sumario, tipoLargura, topo, totalLargura, altura, T("Total")).Fonte(Fonte, 8, true).Moldura().Fundo(Cinza).Centro();
    double y = topo + altura;
    // `y` is declared outside and advances with the type, so after the loop it already points
    // below the last row, where the grand total goes.
    for (int tipo = 1; tipo <= QuantidadeTiposAtividade; ++tipo, y += altura) {
        Fixo(sumario, 0, y, tipoLargura, altura, RetornaMensagem(NomeResumoAtividade(tipo))).Fonte(Fonte, 8).Moldura();
        Fixo(sumario, tipoLargura, y, totalLargura, altura, QString::number(dados.Quantidade(tipo)))
            .Fonte(Fonte, 8)
            .Moldura()
            .Centro();
    }
    Fixo(sumario, 0, y, tipoLargura, altura, T("Total geral")).Fonte(Fonte, 8, true).Moldura().Fundo(Cinza);
    Fixo(sumario, tipoLargura, y, totalLargura, altura, QString::number(dados.TotalGeral()))
        .Fonte(Fonte, 8, true)
        .Moldura()
        .Fundo(Cinza)
        .Centro();
}

} // namespace

Relatorio ModeloResumoAtividades(const TDadosResumoAtividades& dados)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Portrait);
    const double largura = r.LarguraUtilMm();
    r.DeclaraVariavel(QStringLiteral("dataini"));
    r.DeclaraVariavel(QStringLiteral("datafim"));
    r.DeclaraVariavel(QStringLiteral("diagnosticonaorigem"));
    const TParametrosResumoAtividades& p = dados.Parametros();
    // One valid date is enough for the line to appear. With neither, the title band keeps the
    // height and contents of the base template.
    if (p.dataInicial.isValid() || p.dataFinal.isValid()) {
        Banda& titulo = r.TituloRelatorio(AlturaTituloBase + 7);
        Fixo(titulo, 0, 14, 18, 5, T("Período") + QLatin1Char(':')).Fonte(Fonte, 9, true);
        titulo.Texto(18, 14, 100, 5, QStringLiteral("[dataini] [GetTexto('a')] [datafim]")).Fonte(Fonte, 9);
    }

    // Types without rows get no section at all, so no empty headings are printed; they still show
    // as 0 in the table.
    for (int tipo = 1; tipo <= QuantidadeTiposAtividade; ++tipo)
        if (dados.Quantidade(tipo) > 0)
            Lista(r, dados, tipo);
    Resumo(r, dados);

    // Needs the footer that the base template creates; its boxes are replaced, while its height is
    // kept.
    Banda& rodape = *r.BandaDo(TipoBanda::RodapePagina);
    rodape.elementos.clear();
    rodape.Texto(0, 1, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]")).Centro().Moldura();
    rodape.Texto(0, 6, largura, 5, QStringLiteral("HARVOLI IATF - [DBDataSetFazenda.\"NOME\"]")).Moldura();
    return r;
}
