/*
 * Lays out a portrait collection sheet on top of the base template, replacing the contents of its
 * title and footer with its own boxes. The list of steps drives the layout: its length fixes where
 * the columns after it begin, and the same list places the header cells and the mark cells, so the
 * two must keep using the same start and step width. Positions are fixed while the report is
 * built, but which mark cells show is decided row by row when it prints. "qtdeMatrizes" is only
 * declared here; its value comes from the caller.
 */
#include "ModeloColetaDadosIATF.h"

#include "reports/dados/DadosColetaDadosIATF.h"
#include "ModeloBaseRelatorio.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"
#include "reports/banda/ExpressoesRelatorio.h"

namespace {

// The literals hold accented letters, so they are decoded as UTF-8 before being used as text or as
// a message key.
QString S(const char* texto) { return QString::fromUtf8(texto); }
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

const QString Fonte = QStringLiteral("Liberation Sans");
const QColor Cinza(0xD9, 0xD9, 0xD9);
// Width in millimetres of one step's column, used by the header and by the rows alike.
constexpr double LarguraEtapa = 10;

// The text is handed over through a function that returns it, so brackets in a farm or product
// name are printed as they stand instead of being read as an expression. The function keeps its
// own copy, because it runs after the builder has returned.
Elemento& Fixo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return banda.Expressao(x, y, w, h, [texto](const ContextoTexto&) { return texto; });
}

// A bold label and its value on one line of the title.
void Rotulado(Banda& banda, double y, double larguraRotulo, const QString& rotulo, const QString& valor,
              double largura)
{
    Fixo(banda, 0, y, larguraRotulo, 5, rotulo).Fonte(Fonte, 9, true);
    Fixo(banda, larguraRotulo, y, largura - larguraRotulo, 5, valor).Fonte(Fonte, 9);
}

} // namespace

Relatorio ModeloColetaDadosIATF(const TDadosColetaDadosIATF& dados, const QDate& hoje)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Portrait);
    const double largura = r.LarguraUtilMm();
    r.DeclaraVariavel(QStringLiteral("qtdeMatrizes"));

    // Title: the sheet, the farm, the batch, the phase, the cows, the technician and the
    // protocol with one line per step it has.
    const std::vector<TLinhaProtocolo> protocolo = dados.Protocolo();
    // The protocol block starts at 37 mm and takes 5 mm per step, so the title's height follows
    // the data: four steps give 37 + 20 + 3 = 60 mm.
    const double inicioProtocolo = 37;
    const double alturaProtocolo = 5.0 * double(protocolo.size());
    Banda& titulo = r.TituloRelatorio(inicioProtocolo + alturaProtocolo + 3);
    // The base title box and logo go away here; the sheet places its own title from zero.
    titulo.elementos.clear();
    titulo.Texto(0, 0, largura - 40, 8, QStringLiteral("[tituloRel]")).Fonte(Fonte, 14, true);
    Fixo(titulo, largura - 40, 0, 40, 8, FormatoBR::Data(hoje, QStringLiteral("dd/mm/yyyy"))).Fonte(Fonte, 9).Direita();
    Rotulado(titulo, 10, 16, T("Fazenda:"), TextoFazendaColeta(dados.NomeFazenda, dados.NomeProprietario), largura);
    Fixo(titulo, 0, 15, largura, 5, dados.LinhaLote()).Fonte(Fonte, 9);
    Rotulado(titulo, 20, 11, T("Fase:"), dados.LinhaFase(), largura);
    Fixo(titulo, 0, 25, 42, 5, T("Quantidade de matrizes:")).Fonte(Fonte, 9, true);
    titulo.Texto(42, 25, 40, 5, QStringLiteral("[qtdeMatrizes]")).Fonte(Fonte, 9);
    Rotulado(titulo, 30, 17, T("Tecnico:"), dados.Tecnico(), largura);
    // One grey box as tall as all the protocol rows stands to their left; the rows start at 24 mm,
    // where it ends.
    Fixo(titulo, 0, inicioProtocolo, 24, alturaProtocolo, T("Protocolo"))
        .Fonte(Fonte, 9, true)
        .Centro()
        .Moldura()
        .Fundo(Cinza);
    double y = inicioProtocolo;
    for (const TLinhaProtocolo& l : protocolo) {
        Fixo(titulo, 24, y, 14, 5, l.rotulo).Fonte(Fonte, 8.5, true).Moldura();
        Fixo(titulo, 38, y, 12, 5, l.dia).Fonte(Fonte, 8.5).Centro().Moldura();
        Fixo(titulo, 50, y, 22, 5, l.data).Fonte(Fonte, 8.5).Centro().Moldura();
        Fixo(titulo, 72, y, largura - 72, 5, l.produto).Fonte(Fonte, 8.5).Moldura();
        y += 5;
    }

    // The columns: the cow, then one column per dated step, then what is written by hand.
    const std::vector<TEtapaColeta> etapas = dados.Etapas();
    const int n = int(etapas.size());
    // Sum of the widths of the four columns before the steps, 64 mm. It repeats the numbers in
    // `colunas`, so a change to one of those widths must be made here too.
    const double xEtapas = 31 + 14 + 9 + 10;
    // With a usable width of 190 mm and four steps this is 104, which leaves 190 - 104 - 55 = 31
    // mm for the notes. Each further step takes 10 mm from them.
    const double xAcasalamento = xEtapas + LarguraEtapa * n;
    // The width of the steps the phase does not have goes to the notes.
    const double observacao = largura - xAcasalamento - 26 - 29;
    struct Coluna {
        const char* campo;
        const char* titulo;
        double x, w;
        Qt::Alignment alinhamento;
    };
    const Coluna colunas[] = {
        {"NUMERO", "Vaca", 0, 31, Qt::AlignLeft},
        {"RACA", "Raça", 31, 14, Qt::AlignLeft},
        {"ORDEM_MATRIZ_NA_EM", "Ord.", 45, 9, Qt::AlignHCenter},
        {"ESCORE", "ECC", 54, 10, Qt::AlignHCenter},
        {"TOURO", "Acasalamento", xAcasalamento, 26, Qt::AlignLeft},
        {"INSEMINADOR", "Inseminador", xAcasalamento + 26, 29, Qt::AlignLeft},
        {"OBSERVACAO", "Observação", xAcasalamento + 55, observacao, Qt::AlignLeft},
    };
    Banda& cabecalho = r.CabecalhoColuna(9);
    for (const Coluna& c : colunas)
        Fixo(cabecalho, c.x, 0, c.w, 9, T(c.titulo)).Fonte(Fonte, 8, true).Moldura().Fundo(Cinza).Alinha(c.alinhamento);
    // One count per step: above zero opens a day cell spanning that many columns, zero means an
    // earlier cell already covers the column. Counts 2, 0, 1 draw a 20 mm cell at 64 and a 10 mm
    // cell at 84.
    const std::vector<int> dias = CelulasDiaCabecalho(etapas);
    for (int i = 0; i < n; ++i) {
        const double x = xEtapas + LarguraEtapa * i;
        Fixo(cabecalho, x, 0, LarguraEtapa, 4.5, etapas[size_t(i)].rotulo).Fonte(Fonte, 7.5, true).Centro().Moldura().Fundo(Cinza);
        if (dias[size_t(i)] > 0)
            Fixo(cabecalho, x, 4.5, LarguraEtapa * dias[size_t(i)], 4.5, QStringLiteral("D%1").arg(etapas[size_t(i)].dia))
                .Fonte(Fonte, 7.5, true)
                .Centro()
                .Moldura()
                .Fundo(Cinza);
    }

    Banda& linha = r.Dados(6);
    for (const Coluna& c : colunas) {
        Elemento& e = linha.Campo(c.x, 0, c.w, 6, QLatin1String(c.campo))
                          .Fonte(Fonte, 8)
                          .Cresce()
                          .Moldura()
                          .AteFimBanda()
                          .Alinha(c.alinhamento);
        // Replaces the plain field text, so that an order of zero, or one that is null, leaves the
        // box empty.
        if (QLatin1String(c.campo) == QLatin1String("ORDEM_MATRIZ_NA_EM"))
            e.expressao = [](const ContextoTexto& ctx) {
                const QVariant ordem = ctx.Valor(QStringLiteral("ORDEM_MATRIZ_NA_EM"));
                return ordem.toInt() > 0 ? QString::number(ordem.toInt()) : QString();
            };
    }
    // Every cell a step may take on a line (from step s over w columns), printed when the
    // cow's marks give that cell.
    auto celulas = [etapas](const ContextoTexto& ctx) {
        std::vector<QString> marcas;
        // Reads the current row's mark of each step, in step order, so index s of the result
        // matches column s.
        for (const TEtapaColeta& e : etapas)
            marcas.push_back(ctx.Campo(e.marca));
        return CelulasEtapasLinha(etapas, marcas);
    };
    // A box has a fixed width, but how far marks join changes from cow to cow. So a box is made
    // for each start and width that fits, n(n + 1)/2 in all or 6 for three steps, and the
    // visibility test shows those whose width equals the row's count. If steps 0 and 1 join, the
    // 20 mm box at step 0 shows and the 10 mm one stays hidden.
    for (int s = 0; s < n; ++s)
        for (int w = 1; s + w <= n; ++w)
            linha.Campo(xEtapas + LarguraEtapa * s, 0, LarguraEtapa * w, 6, etapas[size_t(s)].marca)
                .Fonte(Fonte, 8, true)
                .Centro()
                .Moldura()
                .AteFimBanda()
                .VisivelQuando([celulas, s, w](const ContextoTexto& ctx) { return celulas(ctx)[size_t(s)] == w; });
    r.DadosDe(dados.Matrizes(), QStringLiteral("DBDataSetColetaIATF"));

    // Relies on the base template having a page footer, since the pointer is used unchecked. The
    // two lines run from 1 to 6 and from 6 to 11 mm, up to the height of the base footer.
    Banda& rodape = *r.BandaDo(TipoBanda::RodapePagina);
    rodape.elementos.clear();
    rodape.Texto(0, 1, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]")).Centro().Moldura();
    rodape.Texto(0, 6, largura, 5, QStringLiteral("HARVOLI IATF - [DBDataSetFazenda.\"NOME\"]")).Moldura();
    return r;
}
