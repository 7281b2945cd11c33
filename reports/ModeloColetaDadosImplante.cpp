/*
 * Draws a landscape form to be filled in by hand, with its heading and boxes in the page header
 * and one framed line per row of the dataset received. A single array of column edges, added up
 * from the widths, places both the two-level column header and the row cells. The widths and the
 * field table are matched by index, so a column must be added, removed or moved in both at once,
 * and the indices used in the header adjusted.
 */
#include "ModeloColetaDadosImplante.h"

#include "ModeloBaseRelatorio.h"
#include "core/mensagens/Traducoes.h"

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

const QString Fonte = QStringLiteral("Liberation Sans");
const QColor Cinza(0xD9, 0xD9, 0xD9);

// Prints the text as given, with no expression in it evaluated; the copy is held by the function
// because it is called at print time.
Elemento& Fixo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return banda.Expressao(x, y, w, h, [texto](const ContextoTexto&) { return texto; });
}

// Column widths in millimetres, in the order of the fields; 277 in all.
constexpr double Larguras[17] = {44, 44, 20, 6, 6, 6, 6, 6, 6, 6, 10, 10, 24, 16, 16, 16, 35};

} // namespace

// Entry i is printed in the column with width i. The drawing code reads the names only; the sizes
// are for whoever creates the dataset.
const CampoColetaImplante CamposColetaImplante[17] = {
    {"NUMEROMATRIZ", 40}, {"RACA", 100},          {"NASC_OU_IDADE", 8},   {"CAT_NULIPARA", 1},
    {"CAT_NULIPARA_PRECOCE", 1}, {"CAT_PRIM", 1}, {"CAT_PRIM_PRECOCE", 1}, {"CAT_SECUNDIPARA", 1},
    {"CAT_MULTIPARA", 1}, {"CAT_NAO_INFORMADA", 20}, {"SITUACAO_PARIDA", 4}, {"SITUACAO_SOLTEIRA", 4},
    {"DT_ULT_PARTO", 8},  {"ECC", 5},             {"CICLICIDADE", 10},    {"USO_IMPLANTE", 5},
    {"OBSERVACOES", 20},
};

Relatorio ModeloColetaDadosImplante(ConjuntoDados& linhas)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Landscape);
    // Set before the usable width is read. Left and right stay at 10, giving 297 - 20 = 277 mm;
    // top and bottom of 8 leave 194 mm, and less the 24, 15 and 10 mm bands that is 145, room for
    // 24 lines of 6 mm.
    r.Margens(QMarginsF(10, 8, 10, 8));
    const double largura = r.LarguraUtilMm();

    // The title band is not printed.
    Banda& titulo = r.TituloRelatorio(0);
    // Giving the band no height does not remove its contents, so the base title and logo are
    // dropped as well.
    titulo.elementos.clear();

    // On every page: the heading and the boxes to fill in.
    Banda& cabecalho = r.CabecalhoPagina(24);
    Fixo(cabecalho, 0, 0, largura, 7, T("Coleta de dados - IMPLANTE")).Fonte(Fonte, 12, true).Centro();
    // A null entry is a place without a box; the last row has three boxes and leaves the fourth
    // place empty.
    const char* const caixas[3][4] = {{"Fazenda", "Respons. implante", "Implante", "Uso do implante"},
                                      {"Lote", "Horário do implante", "Estrogênio", "Página"},
                                      {"Data implante", "Mod. manejo", "Dose", nullptr}};
    // Adds up to the full 277 mm.
    const double larguraCaixa[4] = {69, 69, 69, 70};
    for (int l = 0; l < 3; ++l) {
        double x = 0;
        for (int c = 0; c < 4; ++c) {
            if (caixas[l][c])
                Fixo(cabecalho, x, 8 + 5 * l, larguraCaixa[c], 5, T(caixas[l][c]) + QLatin1Char(':'))
                    .Fonte(Fonte, 7.5, true)
                    .Alinha(Qt::AlignLeft | Qt::AlignTop)
                    .Moldura();
            // Moves on for empty places too, so boxes stay aligned from row to row.
            x += larguraCaixa[c];
        }
    }

    // The column header, two levels deep.
    Banda& colunas = r.CabecalhoColuna(15);
    // Eighteen edges for seventeen columns: column i runs from x[i] to x[i + 1], and x[17] is the
    // right end, 277. A group's width is a difference of edges, as in x[10] - x[3] = 150 - 108 =
    // 42 mm for the seven categories.
    double x[18] = {0};
    for (int i = 0; i < 17; ++i)
        x[i + 1] = x[i] + Larguras[i];
    // Returns the element so that a caller can still adjust it, as the category codes do with
    // their size.
    auto caixa = [&](double x0, double y, double w, double h, const QString& texto) -> Elemento& {
        return Fixo(colunas, x0, y, w, h, texto).Fonte(Fonte, 7.5, true).Centro().Quebra().Moldura().Fundo(Cinza);
    };
    caixa(x[0], 0, Larguras[0], 15, T("Número da matriz"));
    caixa(x[1], 0, Larguras[1], 15, T("Raça"));
    caixa(x[2], 0, Larguras[2], 15, T("Nasc.") + QLatin1Char('\n') + T("ou Idade"));
    // A group caption is 9 mm high and its columns' captions 6, which together match the 15 mm of
    // the single-level boxes.
    caixa(x[3], 0, x[10] - x[3], 9, T("Categoria") + QLatin1Char('\n') + T("(nº partos)"));
    const char* const categorias[] = {"0", "0 p", "1", "1 p", "2", "3 +", "?"};
    // These are codes, not words, so they skip translation; the smaller type suits boxes only 6 mm
    // wide.
    for (int i = 0; i < 7; ++i)
        caixa(x[3 + i], 9, Larguras[3 + i], 6, S(categorias[i])).Tamanho(6.5);
    caixa(x[10], 0, x[12] - x[10], 9, T("Situação"));
    caixa(x[10], 9, Larguras[10], 6, T("Par"));
    caixa(x[11], 9, Larguras[11], 6, T("Sol"));
    caixa(x[12], 0, Larguras[12], 15, T("Dt. Últ.") + QLatin1Char('\n') + T("Parto"));
    caixa(x[13], 0, Larguras[13], 15, T("ECC"));
    caixa(x[14], 0, Larguras[14], 15, T("Ciclici-") + QLatin1Char('\n') + T("dade"));
    caixa(x[15], 0, Larguras[15], 15, T("Uso") + QLatin1Char('\n') + T("impla-") + QLatin1Char('\n') + T("nte"));
    caixa(x[16], 0, Larguras[16], 15, T("Observações"));

    // One framed line per row.
    Banda& dados = r.Dados(6);
    for (int i = 0; i < 17; ++i)
        dados.Campo(x[i], 0, Larguras[i], 6, QLatin1String(CamposColetaImplante[i].nome)).Fonte(Fonte, 8).Moldura();
    r.DadosDe(linhas, QStringLiteral("frxDBDataset1"));

    Banda& rodape = r.RodapePagina(10);
    rodape.elementos.clear();
    rodape.Texto(0, 0, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]")).Centro().Moldura();
    rodape.Texto(0, 5, largura, 5, QStringLiteral("HARVOLI IATF - [DBDataSetFazenda.\"NOME\"]")).Moldura();
    return r;
}
