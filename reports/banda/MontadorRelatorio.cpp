/*
 * Lays a report out as pages of items placed in millimetres. Executa compiles the bands, opens the
 * first page and reads the source one row ahead, to know which groups end before it moves on.
 * Emite passes a band through Mede, which builds its items at y = 0, decides on a page break and
 * lets Coloca shift them onto the last page at m_y. Page numbers stay as pieces until
 * TextoPaginado fills them in, as the total is known only at the end. Monta runs one Montagem per
 * report and appends the pages of its continuations.
 */
#include "MontadorRelatorio.h"

#include "FonteLinhas.h"
#include "Relatorio.h"
#include "core/dataset/FormatoBR.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Text is measured at one fixed resolution, so line breaks do not depend on the screen or printer.
// One pixel is 25.4 / 1200 = 0.0212 mm, and 600 pixels are 12.7 mm.
constexpr double DpiReferencia = 1200.0;
constexpr double MmPorPx = 25.4 / DpiReferencia;
constexpr double FolgaH = 0.6;  // inner margin of a text box, left and right
constexpr double FolgaV = 0.3;  // top and bottom
// Slack in millimetres for the rounding that builds up in m_y, so a band that just fills the page
// is not pushed to the next.
constexpr double Tolerancia = 0.01;

// The device every text is measured on.
QImage& DispositivoReferencia()
{
    static QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 1200 / 0.0254 rounds to 47244 dots per metre, the unit QImage takes. MmPorPx holds only
        // while the image keeps this resolution.
        const int dpm = static_cast<int>(std::lround(DpiReferencia / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return imagem;
}

// A copy of one row, indexed by source column, which stays readable after the source has moved on.
struct LinhaDados {
    std::vector<QString> textos;
    std::vector<QVariant> valores;
};

// Row count and sums of a group, a section or the whole report. `somas` and `inteiras` run
// parallel to Montagem::m_colunasSoma, and an entry of `inteiras` stays true while the values
// added to that sum are whole.
struct Agregado {
    int contagem = 0;
    std::vector<double> somas;
    std::vector<bool> inteiras;
};

// Points into the report's own Elemento, so the report's bands must stay in place while it is laid
// out. `fonte` is the index shared by m_p.fontes and m_metricas, and stays -1 for anything but
// text.
struct ElementoCompilado {
    const Elemento* elemento = nullptr;
    std::vector<PecaModelo> pecas;
    bool paginado = false;  // names the page number or count
    int fonte = -1;
};

struct BandaCompilada {
    const Banda* banda = nullptr;
    const QStringList* colunas = nullptr;  // of the source its boxes name
    std::vector<ElementoCompilado> elementos;
};

// A list of its own (SecaoRelatorio) ready to be printed.
struct SecaoCompilada {
    const SecaoRelatorio* secao = nullptr;
    // The compiled bands below keep a pointer to this list, so the object must not be copied or
    // moved once they are compiled.
    QStringList colunas;
    BandaCompilada cabecalho, dados, rodape;
};

class Contexto : public ContextoTexto {
public:
    Contexto(const QStringList& colunas, const LinhaDados* linha, int numero, bool inicioPagina)
        : m_colunas(colunas), m_linha(linha), m_numero(numero), m_inicioPagina(inicioPagina) {}
    QString Campo(const QString& nome) const override
    {
        // The name must match exactly, case included, unlike a name in a template's brackets.
        const int c = m_colunas.indexOf(nome, 0);
        return (m_linha && c >= 0) ? m_linha->textos[static_cast<size_t>(c)] : QString();
    }
    QVariant Valor(const QString& nome) const override
    {
        const int c = m_colunas.indexOf(nome, 0);
        return (m_linha && c >= 0) ? m_linha->valores[static_cast<size_t>(c)] : QVariant();
    }
    int Linha() const override { return m_numero; }
    bool InicioPagina() const override { return m_inicioPagina; }

private:
    const QStringList& m_colunas;
    const LinhaDados* m_linha;
    int m_numero;
    bool m_inicioPagina;
};

// The state of one layout run. It serves for one call of Executa, which moves the result out at
// its end.
class Montagem {
public:
    explicit Montagem(const Relatorio& r) : m_r(r) {}
    RelatorioPreparado Executa();

private:
    int Fonte(const QFont& fonte);
    // The band's boxes against the columns of its source; the sums of the data band are
    // kept only for the report's own rows (`somas`).
    BandaCompilada Compila(const Banda* banda, const QStringList& colunas, bool somas = true);
    QString Resolve(const std::vector<PecaModelo>& pecas, const LinhaDados* linha, const Agregado* agregado) const;
    QString FormataSoma(const Agregado& agregado, int coluna) const;
    // The items of the band laid at y = 0, and its height.
    double Mede(const BandaCompilada& banda, const LinhaDados* linha, const Agregado* agregado, bool sombra,
                std::vector<ItemPagina>& itens);
    // Puts the band on the page, or on a new one when it does not fit there together with
    // `reserva` millimetres more (what must follow it on the same page).
    void Emite(const BandaCompilada& banda, const LinhaDados* linha, const Agregado* agregado, bool sombra = false,
               bool quebraAntes = false, double reserva = 0);
    void Coloca(std::vector<ItemPagina>& itens, double y, double altura);
    void NovaPagina();
    void LeLinha(FonteLinhas& fonte, size_t colunas, LinhaDados& linha) const;
    void EmiteSecoes();
    void EmiteSecao(const SecaoRelatorio& secao);
    void Acumula(Agregado& agregado, const LinhaDados& linha) const;
    Agregado NovoAgregado() const;

    const Relatorio& m_r;
    RelatorioPreparado m_p;
    std::vector<QFontMetricsF> m_metricas;
    QStringList m_colunas;
    // Columns that some SUM names; a column's position here is its position in every Agregado that
    // holds sums.
    std::vector<int> m_colunasSoma;
    VocabularioModelo m_vocabulario;

    BandaCompilada m_titulo, m_cabPagina, m_cabColuna, m_dados, m_sumario, m_rodape;
    std::vector<BandaCompilada> m_cabGrupo, m_rodGrupo;
    // Column of each group's field, -1 when the source has none by that name.
    std::vector<int> m_colunaGrupo;
    std::vector<LinhaDados> m_linhaAbertura;  // the row each open group started with
    // Groups below this number have their header printed and their footer pending; NovaPagina
    // repeats headers for these only.
    size_t m_gruposAbertos = 0;

    double m_y = 0;
    // Where m_y stood once the page's headers were placed; a band starting here never causes a
    // page break.
    double m_inicioConteudo = 0;
    double m_limite = 0;
    double m_largura = 0;
    bool m_emDados = false;
    const SecaoCompilada* m_secaoAtual = nullptr;  // a list whose rows are being printed
    int m_numeroLinha = 0;
    bool m_medeNoInicio = false;  // the band being measured opens the page's content
    std::vector<ItemPagina> m_temp;
};

int Montagem::Fonte(const QFont& fonte)
{
    for (size_t i = 0; i < m_p.fontes.size(); ++i)
        if (m_p.fontes[i] == fonte)
            return static_cast<int>(i);
    QFont f = fonte;
    // Without hinting, glyph widths scale evenly, so widths measured at 1200 dpi also hold at
    // other output resolutions.
    f.setHintingPreference(QFont::PreferNoHinting);
    m_p.fontes.push_back(f);
    m_metricas.emplace_back(f, &DispositivoReferencia());
    return static_cast<int>(m_p.fontes.size() - 1);
}

BandaCompilada Montagem::Compila(const Banda* banda, const QStringList& colunas, bool somas)
{
    BandaCompilada c;
    c.banda = banda;
    c.colunas = &colunas;
    if (!banda)
        return c;
    // Variables and named sources are shared by the whole report; only the column names differ for
    // a section.
    VocabularioModelo vocabulario = m_vocabulario;
    vocabulario.colunas = colunas;
    for (const Elemento& e : banda->elementos) {
        ElementoCompilado ec;
        ec.elemento = &e;
        if (e.tipo == TipoElemento::Texto) {
            ec.fonte = Fonte(e.fonte);
            if (!e.expressao)
                ec.pecas = CompilaModelo(e.modelo, vocabulario);
            for (const PecaModelo& p : ec.pecas) {
                ec.paginado |= p.tipo == PecaModelo::Tipo::Pagina || p.tipo == PecaModelo::Tipo::TotalPaginas;
                // Each summed column is noted once, in the order found. Sections stay out, because
                // their column numbers belong to another source.
                if (somas && p.tipo == PecaModelo::Tipo::Soma
                    && std::find(m_colunasSoma.begin(), m_colunasSoma.end(), p.coluna) == m_colunasSoma.end())
                    m_colunasSoma.push_back(p.coluna);
            }
        }
        c.elementos.push_back(std::move(ec));
    }
    return c;
}

QString Montagem::FormataSoma(const Agregado& agregado, int coluna) const
{
    // With m_colunasSoma = {4, 2}, column 2 has index 1. A section's aggregate carries only a
    // count, so a sum asked of it gives an empty text.
    const size_t i = static_cast<size_t>(
        std::find(m_colunasSoma.begin(), m_colunasSoma.end(), coluna) - m_colunasSoma.begin());
    if (i >= agregado.somas.size())
        return {};
    // The values 10 and 5 print as the whole number 15, but 2.5 and 0.5 print their sum 3 with two
    // decimals, since the values had fractions.
    if (agregado.inteiras[i])
        return FormatoBR::Inteiro(static_cast<qlonglong>(std::llround(agregado.somas[i])));
    return FormatoBR::Numero(agregado.somas[i], QStringLiteral("#,##0.00"));
}

QString Montagem::Resolve(const std::vector<PecaModelo>& pecas, const LinhaDados* linha,
                          const Agregado* agregado) const
{
    if (pecas.size() == 1 && pecas[0].tipo == PecaModelo::Tipo::Coluna)
        return linha ? linha->textos[static_cast<size_t>(pecas[0].coluna)] : QString();
    QString texto;
    for (const PecaModelo& p : pecas) {
        switch (p.tipo) {
        case PecaModelo::Tipo::Literal: texto += p.texto; break;
        case PecaModelo::Tipo::Coluna:
            if (linha)
                texto += linha->textos[static_cast<size_t>(p.coluna)];
            break;
        case PecaModelo::Tipo::Linha: texto += QString::number(m_numeroLinha); break;
        case PecaModelo::Tipo::Contagem:
            if (agregado)
                texto += QString::number(agregado->contagem);
            break;
        case PecaModelo::Tipo::Soma:
            if (agregado)
                texto += FormataSoma(*agregado, p.coluna);
            break;
        case PecaModelo::Tipo::Pagina:
        case PecaModelo::Tipo::TotalPaginas: break;
        }
    }
    return texto;
}

// Builds the items without touching the page, so it can run just to learn a height. It may run
// more than once for the same row, which means the callbacks `visivel`, `corTexto` and `expressao`
// should have no side effects. m_numeroLinha and m_medeNoInicio must be set before the call, as
// the callbacks see them through Contexto.
double Montagem::Mede(const BandaCompilada& banda, const LinhaDados* linha, const Agregado* agregado, bool sombra,
                      std::vector<ItemPagina>& itens)
{
    itens.clear();
    double altura = banda.banda->altura;
    static const QStringList semColunas;
    const Contexto contexto(banda.colunas ? *banda.colunas : semColunas, linha, m_numeroLinha, m_medeNoInicio);
    std::vector<size_t> ateFim;  // items that reach the band's bottom
    if (sombra && banda.banda->sombraAlternada.isValid()) {
        ItemPagina fundo;
        fundo.tipo = ItemPagina::Tipo::Retangulo;
        fundo.retangulo = QRectF(0, 0, m_largura, altura);  // height fixed in Coloca
        fundo.fundo = banda.banda->sombraAlternada;
        itens.push_back(std::move(fundo));
    }
    for (const ElementoCompilado& ec : banda.elementos) {
        const Elemento& e = *ec.elemento;
        if (e.visivel && !e.visivel(contexto))
            continue;
        // A Moldura, or the frame or fill of a text box, is the first item the element adds, so
        // the present size is its index.
        if (e.ateFimBanda && (e.tipo == TipoElemento::Moldura || e.moldura || e.fundo.isValid()))
            ateFim.push_back(itens.size());
        switch (e.tipo) {
        case TipoElemento::Linha: {
            ItemPagina item;
            item.tipo = ItemPagina::Tipo::Linha;
            item.retangulo = e.retangulo;
            item.cor = e.cor;
            item.espessura = e.espessura;
            itens.push_back(std::move(item));
            break;
        }
        case TipoElemento::Moldura: {
            ItemPagina item;
            item.tipo = ItemPagina::Tipo::Retangulo;
            item.retangulo = e.retangulo;
            item.cor = e.cor;
            item.fundo = e.fundo;
            item.espessura = e.espessura;
            itens.push_back(std::move(item));
            break;
        }
        case TipoElemento::Imagem: {
            const QImage imagem = m_r.Imagem(e.nomeImagem);
            // A null or empty picture prints nothing and leaves its place blank.
            if (imagem.isNull() || imagem.width() <= 0 || imagem.height() <= 0)
                break;
            // Scaled to the box, proportions kept, centred.
            QSizeF tamanho = QSizeF(imagem.size()).scaled(e.retangulo.size(), Qt::KeepAspectRatio);
            ItemPagina item;
            item.tipo = ItemPagina::Tipo::Imagem;
            // A 400 x 200 picture in a 30 x 30 box becomes 30 x 15 and starts 7.5 mm below the
            // box's top.
            item.retangulo = QRectF(e.retangulo.left() + (e.retangulo.width() - tamanho.width()) / 2,
                                    e.retangulo.top() + (e.retangulo.height() - tamanho.height()) / 2,
                                    tamanho.width(), tamanho.height());
            item.imagem = imagem;
            itens.push_back(std::move(item));
            break;
        }
        case TipoElemento::Texto: {
            const QFontMetricsF& fm = m_metricas[static_cast<size_t>(ec.fonte)];
            const double ascendente = fm.ascent() * MmPorPx;
            const double entrelinha = fm.lineSpacing() * MmPorPx;
            const QRectF interno = e.retangulo.adjusted(FolgaH, FolgaV, -FolgaH, -FolgaV);
            // Index of the frame if one is added next; without a frame it equals the item count,
            // which the growth step below tests.
            const size_t posMoldura = itens.size();
            if (e.moldura || e.fundo.isValid()) {
                ItemPagina caixa;
                caixa.tipo = ItemPagina::Tipo::Retangulo;
                caixa.retangulo = e.retangulo;
                caixa.cor = e.cor;
                caixa.fundo = e.fundo;
                caixa.espessura = e.moldura ? e.espessura : 0;
                itens.push_back(std::move(caixa));
            }
            const QColor cor = e.corTexto ? e.corTexto(contexto) : e.cor;
            // The final width depends on the page number, so the item carries the box, alignment
            // and ascent instead of finished lines. Such a text is neither wrapped nor able to
            // grow. "Pág. [Page#]/[TotalPages#]" keeps four pieces, two literals and two left for
            // TextoPaginado.
            if (ec.paginado) {
                ItemPagina item;
                item.tipo = ItemPagina::Tipo::TextoPaginado;
                item.retangulo = interno;
                item.fonte = ec.fonte;
                item.cor = cor;
                item.alinhamento = e.alinhamento;
                item.ascendente = ascendente;
                // Everything but the page number and count is known now.
                for (const PecaModelo& p : ec.pecas) {
                    if (p.tipo == PecaModelo::Tipo::Pagina || p.tipo == PecaModelo::Tipo::TotalPaginas)
                        item.pecas.push_back(p);
                    else
                        item.pecas.push_back({PecaModelo::Tipo::Literal, Resolve({p}, linha, agregado), -1});
                }
                itens.push_back(std::move(item));
                break;
            }
            QString texto;
            if (e.expressao) {
                texto = e.expressao(contexto);
            } else {
                texto = Resolve(ec.pecas, linha, agregado);
            }
            if (texto.isEmpty())
                break;
            // Lines: the text's own breaks, then the box's width when it wraps.
            std::vector<std::pair<QString, double>> linhas;
            const double larguraPx = interno.width() / MmPorPx;
            auto acrescenta = [&](const QString& paragrafo) {
                const double w = fm.horizontalAdvance(paragrafo);
                if (!e.quebraLinha || w <= larguraPx) {
                    linhas.emplace_back(paragrafo, w);
                    return;
                }
                // Same font and device as `fm`, so the breaks agree with the widths measured
                // above.
                QTextLayout layout(paragrafo, m_p.fontes[static_cast<size_t>(ec.fonte)], &DispositivoReferencia());
                layout.beginLayout();
                for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                    l.setLineWidth(larguraPx);
                    QString parte = paragrafo.mid(l.textStart(), l.textLength());
                    // Blanks at a break would shift a right-aligned or centred line, so they go
                    // before the width is taken.
                    while (!parte.isEmpty() && parte.back().isSpace())
                        parte.chop(1);
                    linhas.emplace_back(parte, fm.horizontalAdvance(parte));
                }
                layout.endLayout();
            };
            if (texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r'))) {
                QString normal = texto;
                // CR LF is reduced first so that it makes one break, not two. An empty paragraph
                // still adds a line and keeps its height.
                normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                for (const QString& p : normal.split(QLatin1Char('\n')))
                    acrescenta(p);
            } else {
                acrescenta(texto);
            }
            const double alturaTexto = static_cast<double>(linhas.size()) * entrelinha;
            QRectF caixa = interno;
            // Three lines of 4 mm in a box 5 mm high at y = 1 need 12 mm: the band grows to at
            // least 1 + 12 + 0.6 = 13.6 mm and the frame to 12.6 mm. Boxes further down the band
            // keep their place.
            if (e.cresce && alturaTexto > interno.height()) {
                caixa.setHeight(alturaTexto);
                altura = std::max(altura, e.retangulo.top() + alturaTexto + 2 * FolgaV);
                if (posMoldura < itens.size())
                    itens[posMoldura].retangulo.setHeight(alturaTexto + 2 * FolgaV);
            }
            // When the text is taller than a box that does not grow, centring puts y0 above the
            // box and the text sticks out evenly at both ends: 8 mm in 4.4 mm starts 1.8 mm
            // higher.
            double y0 = caixa.top();
            if (e.alinhamento & Qt::AlignVCenter)
                y0 = caixa.top() + (caixa.height() - alturaTexto) / 2;
            else if (e.alinhamento & Qt::AlignBottom)
                y0 = caixa.bottom() - alturaTexto;
            ItemPagina item;
            item.tipo = ItemPagina::Tipo::Texto;
            item.retangulo = caixa;
            item.fonte = ec.fonte;
            item.cor = cor;
            item.linhas.reserve(linhas.size());
            for (size_t i = 0; i < linhas.size(); ++i) {
                const double w = linhas[i].second * MmPorPx;
                double x = caixa.left();
                if (e.alinhamento & Qt::AlignRight)
                    x = caixa.right() - w;
                else if (e.alinhamento & Qt::AlignHCenter)
                    x = caixa.left() + (caixa.width() - w) / 2;
                // The origin lies on the baseline, hence the ascent added to the top of the line.
                item.linhas.push_back({QPointF(x, y0 + static_cast<double>(i) * entrelinha + ascendente),
                                       std::move(linhas[i].first)});
            }
            itens.push_back(std::move(item));
            break;
        }
        }
    }
    // The band's height is final only now that each box has been measured.
    if (sombra && banda.banda->sombraAlternada.isValid())
        itens.front().retangulo.setHeight(altura);
    for (size_t i : ateFim)
        if (i < itens.size())
            itens[i].retangulo.setHeight(altura - itens[i].retangulo.top());
    return altura;
}

// Turns band coordinates into page coordinates and moves the items to the last page, leaving
// `itens` empty. The text lines carry origins of their own, so they are shifted as well as the
// rectangle.
void Montagem::Coloca(std::vector<ItemPagina>& itens, double y, double altura)
{
    Q_UNUSED(altura);
    const QPointF deslocamento(m_r.MargensMm().left(), y);
    auto& destino = m_p.paginas.back().itens;
    for (ItemPagina& item : itens) {
        item.retangulo.translate(deslocamento);
        for (LinhaPreparada& l : item.linhas)
            l.origem += deslocamento;
        destino.push_back(std::move(item));
    }
    itens.clear();
}

void Montagem::Emite(const BandaCompilada& banda, const LinhaDados* linha, const Agregado* agregado, bool sombra,
                     bool quebraAntes, double reserva)
{
    if (!banda.banda)
        return;
    std::vector<ItemPagina> itens;
    // A band at the top of the content is printed there whatever its height, as a new page would
    // give it no more room.
    const bool noInicio = m_y <= m_inicioConteudo + Tolerancia;
    m_medeNoInicio = noInicio;
    double altura = Mede(banda, linha, agregado, sombra, itens);
    // With m_y = 270, a band of 8 mm, a reserve of 6 mm and a limit of 280 mm, 284 is too far and
    // a new page starts.
    if (!noInicio && (quebraAntes || m_y + altura + reserva > m_limite + Tolerancia)) {
        NovaPagina();
        // Measured again as the page's first band.
        m_medeNoInicio = true;
        // InicioPagina() now answers true, which may change texts and so the height.
        altura = Mede(banda, linha, agregado, sombra, itens);
    }
    m_medeNoInicio = false;
    Coloca(itens, m_y, altura);
    m_y += altura;
}

void Montagem::NovaPagina()
{
    const bool primeira = m_p.paginas.empty();
    m_p.paginas.emplace_back();
    m_p.paginas.back().orientacao = m_p.orientacao;
    m_p.paginas.back().tamanhoMm = m_p.tamanhoMm;
    m_y = m_r.MargensMm().top();
    m_inicioConteudo = m_y;
    // Headers are placed directly and not through Emite, which could call NovaPagina again from
    // within itself.
    auto colocaFixa = [&](const BandaCompilada& b, const LinhaDados* linha) {
        if (!b.banda)
            return;
        std::vector<ItemPagina> itens;
        const double altura = Mede(b, linha, nullptr, false, itens);
        Coloca(itens, m_y, altura);
        m_y += altura;
    };
    if (primeira)
        colocaFixa(m_titulo, nullptr);
    colocaFixa(m_cabPagina, nullptr);
    // Set only while the report's own rows are printed, so pages opened by sections or the summary
    // carry no column header.
    if (m_emDados) {
        colocaFixa(m_cabColuna, nullptr);
        // A repeated header shows the row its group started with, not the row about to be printed.
        for (size_t g = 0; g < m_gruposAbertos; ++g)
            if (m_r.Grupos()[g].repeteCabecalho)
                colocaFixa(m_cabGrupo[g], &m_linhaAbertura[g]);
    } else if (m_secaoAtual && m_secaoAtual->secao->repeteCabecalho) {
        colocaFixa(m_secaoAtual->cabecalho, nullptr);
    }
    m_inicioConteudo = m_y;
}

void Montagem::LeLinha(FonteLinhas& fonte, size_t n, LinhaDados& linha) const
{
    linha.textos.resize(n);
    linha.valores.resize(n);
    for (size_t c = 0; c < n; ++c) {
        linha.textos[c] = fonte.Texto(static_cast<int>(c));
        linha.valores[c] = fonte.Valor(static_cast<int>(c));
    }
}

void Montagem::EmiteSecoes()
{
    // Each section counts its rows from 1; the report's own count is put back for the summary's
    // [Line#].
    const int numeroLinha = m_numeroLinha;
    for (const SecaoRelatorio& secao : m_r.Secoes())
        EmiteSecao(secao);
    m_numeroLinha = numeroLinha;
}

void Montagem::EmiteSecao(const SecaoRelatorio& secao)
{
    auto temBanda = [](const Banda& b) { return b.altura > 0 || !b.elementos.empty(); };
    FonteLinhas* fonte = secao.fonte.get();
    SecaoCompilada c;
    c.secao = &secao;
    if (fonte)
        c.colunas = fonte->Colunas();
    c.cabecalho = Compila(temBanda(secao.cabecalho) ? &secao.cabecalho : nullptr, c.colunas, false);
    c.dados = Compila(temBanda(secao.dados) ? &secao.dados : nullptr, c.colunas, false);
    c.rodape = Compila(temBanda(secao.rodape) ? &secao.rodape : nullptr, c.colunas, false);
    const size_t n = static_cast<size_t>(c.colunas.size());

    Agregado contagem;
    LinhaDados atual, proxima;
    bool haLinha = fonte && c.dados.banda && fonte->Primeira();
    m_numeroLinha = 1;
    double reserva = 0;  // the header stays on the page of the first row
    // The first row is read before the header is printed, since the header may show its columns
    // and must share a page with it.
    if (haLinha) {
        LeLinha(*fonte, n, atual);
        std::vector<ItemPagina> itens;
        reserva = Mede(c.dados, &atual, nullptr, false, itens);
    }
    Emite(c.cabecalho, haLinha ? &atual : nullptr, nullptr, false, secao.cabecalho.novaPaginaAntes, reserva);
    // Set after the header, so that a page break caused by the header itself does not print it
    // twice.
    m_secaoAtual = &c;
    const bool imprimiuLinhas = haLinha;
    while (haLinha) {
        m_numeroLinha = contagem.contagem + 1;
        Emite(c.dados, &atual, nullptr, m_numeroLinha % 2 == 0);
        ++contagem.contagem;
        haLinha = fonte->Proxima();
        if (haLinha) {
            LeLinha(*fonte, n, proxima);
            std::swap(atual, proxima);
        }
    }
    // Cleared before the footer, so a footer that moves to a new page does not bring the header
    // along.
    m_secaoAtual = nullptr;
    if (fonte)
        fonte->Terminou();
    Emite(c.rodape, imprimiuLinhas ? &atual : nullptr, &contagem, false, secao.rodape.novaPaginaAntes);
}

Agregado Montagem::NovoAgregado() const
{
    Agregado a;
    // Sized by m_colunasSoma, so this may be called only once the report's bands have been
    // compiled.
    a.somas.assign(m_colunasSoma.size(), 0.0);
    a.inteiras.assign(m_colunasSoma.size(), true);
    return a;
}

void Montagem::Acumula(Agregado& agregado, const LinhaDados& linha) const
{
    ++agregado.contagem;
    for (size_t i = 0; i < m_colunasSoma.size(); ++i) {
        const QVariant& v = linha.valores[static_cast<size_t>(m_colunasSoma[i])];
        // A null counts as a row but adds nothing to the sum.
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        agregado.somas[i] += d;
        if (d != std::floor(d))
            agregado.inteiras[i] = false;
    }
}

RelatorioPreparado Montagem::Executa()
{
    m_p.orientacao = m_r.Orientacao();
    m_p.tamanhoMm = m_r.TamanhoPaginaMm();
    m_p.layout = m_r.LayoutPagina();
    m_largura = m_r.LarguraUtilMm();
    FonteLinhas* fonte = m_r.Fonte();
    if (fonte)
        m_colunas = fonte->Colunas();
    m_vocabulario.colunas = m_colunas;
    m_vocabulario.variavel = [this](const QString& nome, QString& texto) {
        if (!m_r.PossuiVariavel(nome))
            return false;
        texto = ValorExpressao(m_r.Variavel(nome));
        return true;
    };
    m_vocabulario.fonte = [this](const QString& nome, const QString& coluna, QString& texto) {
        return m_r.TextoFonteNomeada(nome, coluna, texto);
    };

    // Compiling also collects the SUM columns, so the bands and the groups come before the first
    // NovoAgregado.
    m_titulo = Compila(m_r.BandaDo(TipoBanda::TituloRelatorio), m_colunas);
    m_cabPagina = Compila(m_r.BandaDo(TipoBanda::CabecalhoPagina), m_colunas);
    m_cabColuna = Compila(m_r.BandaDo(TipoBanda::CabecalhoColuna), m_colunas);
    m_dados = Compila(m_r.BandaDo(TipoBanda::Dados), m_colunas);
    m_sumario = Compila(m_r.BandaDo(TipoBanda::Sumario), m_colunas);
    m_rodape = Compila(m_r.BandaDo(TipoBanda::RodapePagina), m_colunas);
    for (const Grupo& g : m_r.Grupos()) {
        m_cabGrupo.push_back(Compila(g.cabecalho.altura > 0 || !g.cabecalho.elementos.empty() ? &g.cabecalho : nullptr,
                                     m_colunas));
        m_rodGrupo.push_back(Compila(g.rodape.altura > 0 || !g.rodape.elementos.empty() ? &g.rodape : nullptr,
                                     m_colunas));
        m_colunaGrupo.push_back(static_cast<int>(m_colunas.indexOf(g.campo)));
    }
    m_linhaAbertura.resize(m_cabGrupo.size());

    const double paginaAltura = m_p.tamanhoMm.height();
    const double alturaRodape = m_rodape.banda ? m_rodape.banda->altura : 0;
    // A page of 297 mm with a bottom margin of 10 and a footer of 8 leaves 279. The footer's
    // declared height is what is reserved.
    m_limite = paginaAltura - m_r.MargensMm().bottom() - alturaRodape;

    // m_emDados is still false, so the first page opens with title and page header only; the
    // column header follows once there are rows.
    NovaPagina();

    Agregado total = NovoAgregado();
    if (fonte && m_dados.banda && fonte->Primeira()) {
        const size_t grupos = m_cabGrupo.size();
        std::vector<Agregado> agregados(grupos, NovoAgregado());
        // Returns the outermost group whose value differs, or `grupos` when none does. With two
        // groups, going from (1, 2) to (1, 3) gives 1, and from (1, 2) to (2, 2) gives 0, so the
        // inner group ends too although its value is the same. A group without a column is passed
        // over.
        auto nivelQueMuda = [&](const LinhaDados& a, const LinhaDados& b) {
            for (size_t g = 0; g < grupos; ++g) {
                const int c = m_colunaGrupo[g];
                if (c >= 0 && a.valores[static_cast<size_t>(c)] != b.valores[static_cast<size_t>(c)])
                    return g;
            }
            return grupos;
        };
        const size_t n = static_cast<size_t>(m_colunas.size());
        LinhaDados atual, proxima;
        LeLinha(*fonte, n, atual);
        bool haProxima = true;
        size_t abre = 0;
        // The column header goes below the title, on the page where the rows start.
        m_emDados = true;
        if (m_cabColuna.banda)
            Emite(m_cabColuna, nullptr, nullptr);
        // The title and column header do not count as content, so a first group header with
        // novaPaginaAntes stays on this page.
        m_inicioConteudo = m_y;
        while (true) {
            // Opens the groups from the outer to the inner. m_gruposAbertos leaves out group g
            // while its header prints, so a page break at that moment repeats just the outer ones.
            for (size_t g = abre; g < grupos; ++g) {
                agregados[g] = NovoAgregado();
                m_gruposAbertos = g;
                m_linhaAbertura[g] = atual;
                Emite(m_cabGrupo[g], &atual, nullptr, false, m_cabGrupo[g].banda && m_cabGrupo[g].banda->novaPaginaAntes);
                m_gruposAbertos = g + 1;
            }
            ++m_numeroLinha;
            Emite(m_dados, &atual, nullptr, m_numeroLinha % 2 == 0);
            for (Agregado& a : agregados)
                Acumula(a, atual);
            Acumula(total, atual);
            haProxima = fonte->Proxima();
            if (haProxima)
                LeLinha(*fonte, n, proxima);
            const size_t fecha = haProxima ? nivelQueMuda(atual, proxima) : 0;
            // From the inner group outwards: 3 groups and fecha = 1 close 2 and then 1. A footer
            // prints while its group still counts as open, so a page break before it can repeat
            // the group's header.
            for (size_t g = grupos; g-- > fecha;) {
                Emite(m_rodGrupo[g], &atual, &agregados[g]);
                m_gruposAbertos = g;
            }
            if (!haProxima)
                break;
            abre = fecha;
            // After the last row the loop ends before this swap, so the summary gets the last row
            // in `atual`.
            std::swap(atual, proxima);
        }
        m_emDados = false;
        m_gruposAbertos = 0;
        fonte->Terminou();
        EmiteSecoes();
        if (m_sumario.banda)
            Emite(m_sumario, &atual, &total, false, m_sumario.banda->novaPaginaAntes);
    } else {
        if (fonte)
            fonte->Terminou();
        EmiteSecoes();
        if (m_sumario.banda)
            Emite(m_sumario, nullptr, &total);
    }

    // The page footer, the same on every page but for the page number and count.
    if (m_rodape.banda) {
        // Measured once and copied to each page, at the end because `total` and the list of pages
        // are complete only then.
        std::vector<ItemPagina> itens;
        const double altura = Mede(m_rodape, nullptr, &total, false, itens);
        const double y = paginaAltura - m_r.MargensMm().bottom() - alturaRodape;
        for (PaginaPreparada& pagina : m_p.paginas) {
            std::vector<ItemPagina> copia = itens;
            m_p.paginas.back().itens.swap(pagina.itens);  // Coloca writes to the last page
            Coloca(copia, y, altura);
            m_p.paginas.back().itens.swap(pagina.itens);
        }
    }
    return std::move(m_p);
}

} // namespace

// `pagina` counts from 0, so page 0 of 12 prints as 1 and 12.
QString RelatorioPreparado::TextoPaginado(const ItemPagina& item, int pagina, int total)
{
    QString texto;
    for (const PecaModelo& p : item.pecas) {
        if (p.tipo == PecaModelo::Tipo::Pagina)
            texto += QString::number(pagina + 1);
        else if (p.tipo == PecaModelo::Tipo::TotalPaginas)
            texto += QString::number(total);
        else
            texto += p.texto;
    }
    return texto;
}

// Appended pages keep their own size; an index out of range gives the report's own.
QSizeF RelatorioPreparado::TamanhoPaginaMm(int pagina) const
{
    if (pagina < 0 || pagina >= QuantidadePaginas())
        return tamanhoMm;
    return paginas[static_cast<size_t>(pagina)].tamanhoMm;
}

QPageLayout RelatorioPreparado::LayoutPagina(int pagina) const
{
    if (pagina < 0 || pagina >= QuantidadePaginas())
        return layout;
    QPageLayout l = layout;
    l.setOrientation(paginas[static_cast<size_t>(pagina)].orientacao);
    return l;
}

void RelatorioPreparado::Acrescenta(RelatorioPreparado outro)
{
    // The other's fonts join these; its items point at them by their new places.
    std::vector<int> lugar;
    // With fonts {A, B} here and {B, C} in the other, `lugar` is {1, 2} and C is added at the end.
    lugar.reserve(outro.fontes.size());
    for (const QFont& f : outro.fontes) {
        const auto it = std::find(fontes.begin(), fontes.end(), f);
        if (it != fontes.end()) {
            lugar.push_back(static_cast<int>(it - fontes.begin()));
        } else {
            lugar.push_back(static_cast<int>(fontes.size()));
            fontes.push_back(f);
        }
    }
    for (PaginaPreparada& pagina : outro.paginas) {
        for (ItemPagina& item : pagina.itens)
            if (item.fonte >= 0)
                item.fonte = lugar[static_cast<size_t>(item.fonte)];
        paginas.push_back(std::move(pagina));
    }
}

RelatorioPreparado MontadorRelatorio::Monta(const Relatorio& relatorio)
{
    RelatorioPreparado preparado = Montagem(relatorio).Executa();
    // Monta calls itself, so a continuation's own continuations follow right after it; a report
    // must not be reachable from itself, or this would not end.
    for (const auto& continuacao : relatorio.Continuacoes())
        preparado.Acrescenta(Monta(*continuacao));
    return preparado;
}
