/*
 * Builds the landscape report in printing order: a title line added to the base title, the list of
 * cows bound to a dataset, a block of totals, six small tables and a closing legend. The list
 * reads its rows from the dataset when it prints, while the totals and the tables use values taken
 * while the report is built. The tables share one routine, which copies each summary into a memory
 * source and adds it as a new section, so the order of the calls is the order on paper. The batch
 * and season are declared as variables here and get their values from the caller.
 */
#include "ModeloRelatorioIATF.h"

#include "reports/dados/DadosRelatorioIATF.h"
#include "ModeloBaseRelatorio.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"
#include "reports/banda/ExpressoesRelatorio.h"
#include "reports/banda/FonteMemoria.h"

namespace {

// Accented captions are stored as UTF-8 bytes and must be decoded as such, or they would not match
// their message keys.
QString S(const char* texto) { return QString::fromUtf8(texto); }
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

const QString Fonte = QStringLiteral("Liberation Sans");
// Type size shared by the rows of the cow list and of the summary tables.
constexpr double PontosDados = 7.5;
const QColor Cinza(0xD9, 0xD9, 0xD9);

// A box whose text is fixed when the report is made (never read as a template).
Elemento& Fixo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return banda.Expressao(x, y, w, h, [texto](const ContextoTexto&) { return texto; });
}

// A column holds no position: its left edge is the sum of the widths before it, so the order of
// the table is the order on the page. `titulo` is kept untranslated and goes through T only when
// the header is drawn.
struct Coluna {
    const char* campo;
    const char* titulo;
    double largura;
    Qt::Alignment alinhamento;
};

// The columns of the list of cows; the widths fill the 277 mm of the page.
const Coluna Colunas[] = {
    {"NUMERO", "Nº Matriz", 22, Qt::AlignLeft},
    {"IDENTIFICACAOELETRONICA", "Id. Eletrônica", 32, Qt::AlignLeft},
    {"DTIATF", "Data Ins.", 14, Qt::AlignHCenter},
    {"COMPOSICAORACIAL", "Raça matriz", 26, Qt::AlignLeft},
    {"CATEGORIA", "Categ. Partos", 28, Qt::AlignLeft},
    {"REPRODUTOR", "Reprodutor", 20, Qt::AlignLeft},
    {"PARTIDA", "Partida", 20, Qt::AlignLeft},
    {"INSEMINADOR", "Inseminador", 28, Qt::AlignLeft},
    {"ECC", "ECC", 9, Qt::AlignHCenter},
    {"DG1_REL", "DG1", 10, Qt::AlignHCenter},
    {"DG2_REL", "DG2", 10, Qt::AlignHCenter},
    {"DG3_REL", "DG3", 10, Qt::AlignHCenter},
    {"DG99_REL", "Status", 11, Qt::AlignHCenter},
    {"ORIGEM", "Origem", 14, Qt::AlignHCenter},
    {"ORDEMMATRIZNAEM", "Nº IATF na EM", 14, Qt::AlignHCenter},
    {"CICLICIDADE", "Cicl.", 9, Qt::AlignHCenter},
};

// Copies the groups into a source of its own, held by shared pointer so that it lives on in the
// section after this function returns. Values are added by position and must follow the order
// NOME, QTDE; an empty summary gives a source without rows.
std::shared_ptr<FonteMemoria> FonteDoResumo(const TResumoIATF& resumo)
{
    auto fonte = std::make_shared<FonteMemoria>(QStringList{QStringLiteral("NOME"), QStringLiteral("QTDE")});
    for (const TLinhaResumoIATF& linha : resumo)
        fonte->Acrescenta({linha.nome, linha.qtde});
    return fonte;
}

// One summary table: its heading, the two column titles and a line per group.
void Tabela(Relatorio& r, const TResumoIATF& resumo, const char* titulo, const char* coluna)
{
    constexpr double nome = 80, qtde = 22, linha = 4.5;
    // The header repeats when the table goes on to another page, so its rows are not left without
    // captions.
    SecaoRelatorio& secao = r.AcrescentaSecao(FonteDoResumo(resumo)).RepeteCabecalho();
    // The heading takes 2 to 7 mm and the captions 8 to 13, so the captions end right where the
    // first row begins.
    Banda& cabecalho = secao.Cabecalho(13);
    // Made 60 mm wider than the table, 162 in all, because some headings are longer than its 102
    // mm.
    Fixo(cabecalho, 0, 2, nome + qtde + 60, 5, T(titulo)).Fonte(Fonte, 9, true);
    Fixo(cabecalho, 0, 8, nome, 5, T(coluna)).Fonte(Fonte, 8, true).Moldura().Fundo(Cinza);
    Fixo(cabecalho, nome, 8, qtde, 5, T("IATFs")).Fonte(Fonte, 8, true).Moldura().Fundo(Cinza).Centro();
    Banda& dados = secao.Dados(linha);
    dados.Campo(0, 0, nome, linha, QStringLiteral("NOME")).Fonte(Fonte, PontosDados).Moldura();
    dados.Campo(nome, 0, qtde, linha, QStringLiteral("QTDE")).Fonte(Fonte, PontosDados).Moldura().Centro();
}

} // namespace

Relatorio ModeloRelatorioIATF(const TDadosRelatorioIATF& dados)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Landscape);
    const double largura = r.LarguraUtilMm();
    // The names must be declared for "[lote]" and "[estacao]" in the title to refer to something.
    r.DeclaraVariavel(QStringLiteral("lote"));
    r.DeclaraVariavel(QStringLiteral("estacao"));

    // Title: the title, the logo, the batch and the season.
    Banda& titulo = r.TituloRelatorio(AlturaTituloBase + 8);
    // The band's elements are not cleared here, so the base title and logo stay; the new line sits
    // at 13 to 18 mm in a band raised to 24.
    Fixo(titulo, 0, 13, 12, 5, T("Lote") + QLatin1Char(':')).Fonte(Fonte, 9, true);
    titulo.Texto(12, 13, 130, 5, QStringLiteral("[lote]")).Fonte(Fonte, 9);
    Fixo(titulo, 145, 13, 17, 5, T("Estação") + QLatin1Char(':')).Fonte(Fonte, 9, true);
    titulo.Texto(162, 13, 70, 5, QStringLiteral("[estacao]")).Fonte(Fonte, 9);

    // The list of cows.
    Banda& cabecalho = r.CabecalhoColuna(8);
    Banda& linha = r.Dados(4.5);
    // Tested for each row as it prints. A null flag converts to 0 and so prints in black.
    const auto cor = [](const ContextoTexto& c) {
        return c.Valor(QStringLiteral("VACAREFUGO")).toInt() == 1 ? QColor(Qt::red) : QColor(Qt::black);
    };
    double x = 0;
    // Caption and field are placed with the same running x, which keeps the header and the rows
    // aligned whatever the widths are.
    for (const Coluna& c : Colunas) {
        Fixo(cabecalho, x, 0, c.largura, 8, T(c.titulo))
            .Fonte(Fonte, 7, true)
            .Quebra()
            .Moldura()
            .Fundo(Cinza)
            .Alinha(c.alinhamento);
        linha.Campo(x, 0, c.largura, 4.5, QLatin1String(c.campo))
            .Fonte(Fonte, PontosDados)
            .Cresce()
            .Moldura()
            .AteFimBanda()
            .Alinha(c.alinhamento)
            .CorQuando(cor);
        x += c.largura;
    }
    r.DadosDe(dados.Matrizes(), QStringLiteral("DBRelatorio"));

    // The totals, a list without rows of its own.
    const TTotaisRelatorioIATF& t = dados.Totais();
    // A section without a source still prints its header band, which here carries the whole block.
    // The last line ends at 34.5 + 4.5 = 39 mm, inside the 40; a further line needs a taller band.
    Banda& totais = r.AcrescentaSecao().Cabecalho(40);
    // Puts the translated label and the number into one text, such as "Vazias: 12"; `negrito`
    // picks out the sums.
    auto total = [&](double x0, double y, double w, const char* rotulo, int valor, bool negrito = false) {
        Fixo(totais, x0, y, w, 4.5, T(rotulo) + QStringLiteral(": ") + QString::number(valor))
            .Fonte(Fonte, 8.5, negrito);
    };
    total(0, 3, 70, "Total de matrizes", t.matrizes, true);
    total(75, 3, 70, "Total de IATFs", t.iatfs, true);
    total(150, 3, 70, "Matrizes refugo", t.refugo, true);
    Fixo(totais, 0, 10, 120, 5, T("Análise pelo status final")).Fonte(Fonte, 9, true);
    total(0, 15.5, 70, "Prenha gemelar", t.prenhaGemelar);
    total(0, 20, 70, "Prenha normal", t.prenhaNormal);
    total(0, 24.5, 70, "Prenha absorvendo", t.prenhaAbsorvendo);
    total(0, 29, 70, "Prenhas", t.prenhas, true);
    total(75, 15.5, 90, "Vazias em anestro", t.vaziasAnestro);
    total(75, 20, 90, "Vazias ciclando", t.vaziasCiclando);
    total(75, 24.5, 90, "Vazias sem avaliações adicionais", t.vaziasSemAvaliacoes);
    total(75, 29, 90, "Vazias", t.vazias, true);
    Fixo(totais, 0, 34.5, largura, 4.5, T("*Matrizes marcadas como refugo na IATF serão exibidas em vermelho"))
        .Fonte(Fonte, 8)
        .Italico()
        .Cor(Qt::red);

    // The six summaries.
    Tabela(r, dados.PorReprodutor(), "Resumo por reprodutor", "Reprodutor");
    Tabela(r, dados.PorComposicaoRacial(), "Resumo por raça da matriz", "Raça");
    Tabela(r, dados.PorEscore(), "Resumo por escore de condição corporal da matriz na IATF", "ECC");
    Tabela(r, dados.PorCategoria(), "Resumo por categoria de partos da matriz na IATF", "Categoria");
    Tabela(r, dados.PorInseminador(), "Resumo por inseminador", "Inseminador");
    Tabela(r, dados.PorOrdemIATF(), "Nº IATF na estação de monta", "Nº da IATF");

    // The legend after the last table.
    const QStringList legenda = LegendaDiagnosticosIATF();
    // Height for the heading, the entries, one blank line and the note. Five entries give 8 + 4 *
    // 7 = 36 mm: the entries end at 28 and the note runs from 32 to 36.
    Banda& sumario = r.Sumario(8 + 4 * (legenda.size() + 2));
    Fixo(sumario, 0, 4, 60, 4, T("Legenda:")).Fonte(Fonte, 8.5, true);
    double y = 8;
    for (const QString& l : legenda) {
        // The entries are already QString, so they go straight to translation without the UTF-8
        // step.
        Fixo(sumario, 0, y, 120, 4, RetornaMensagem(l)).Fonte(Fonte, 8);
        y += 4;
    }
    Fixo(sumario, 0, y + 4, 120, 4, RetornaMensagem(NotaDiagnosticoOutroLote())).Fonte(Fonte, 8);

    // Page footer: the page of the pages and the farm.
    Banda& rodape = *r.BandaDo(TipoBanda::RodapePagina);
    rodape.elementos.clear();
    rodape.Texto(0, 1, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]")).Centro().Moldura();
    rodape.Texto(0, 6, largura, 5, QStringLiteral("HARVOLI IATF - [DBDataSetFazenda.\"NOME\"]")).Moldura();
    return r;
}
