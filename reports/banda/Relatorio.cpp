/*
 * Holds the description of a report and offers the calls that build it: bands with their elements,
 * groups, sections, the data source, variables, images and continuations. Nothing is laid out or
 * drawn here. The builder calls return references to the stored objects, so settings chained on
 * them change the report itself. Names of sources, variables and images are turned to lower case
 * as keys, which makes lookups ignore case. Values defined on a report are also passed down to the
 * continuations it already has.
 */
#include "Relatorio.h"

#include "FonteConjuntoDados.h"
#include "FonteLinhas.h"

#include <QPageSize>

Elemento& Banda::Texto(double x, double y, double w, double h, const QString& modelo)
{
    Elemento e;
    e.tipo = TipoElemento::Texto;
    e.retangulo = QRectF(x, y, w, h);
    e.modelo = modelo;
    elementos.push_back(std::move(e));
    return elementos.back();
}

// A field is a text whose model is the name in brackets: "peso" becomes "[peso]".
Elemento& Banda::Campo(double x, double y, double w, double h, const QString& campo)
{
    return Texto(x, y, w, h, QLatin1Char('[') + campo + QLatin1Char(']'));
}

// The element is an ordinary text with no model; the function is stored beside it in expressao.
Elemento& Banda::Expressao(double x, double y, double w, double h, std::function<QString(const ContextoTexto&)> f)
{
    Elemento& e = Texto(x, y, w, h, {});
    e.expressao = std::move(f);
    return e;
}

// Only the name is kept here. The picture itself is given to the report through DefineImagem,
// before or after this call.
Elemento& Banda::Imagem(double x, double y, double w, double h, const QString& nome)
{
    Elemento e;
    e.tipo = TipoElemento::Imagem;
    e.retangulo = QRectF(x, y, w, h);
    e.nomeImagem = nome;
    elementos.push_back(std::move(e));
    return elementos.back();
}

Elemento& Banda::Linha(double x1, double y1, double x2, double y2)
{
    Elemento e;
    e.tipo = TipoElemento::Linha;
    // Built from two points without normalising, so a rising line keeps its direction: (0, 10) to
    // (50, 0) gives height -10. Normalising would turn it into a falling one.
    e.retangulo = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    elementos.push_back(std::move(e));
    return elementos.back();
}

Elemento& Banda::Moldura(double x, double y, double w, double h)
{
    Elemento e;
    e.tipo = TipoElemento::Moldura;
    e.retangulo = QRectF(x, y, w, h);
    e.moldura = true;
    elementos.push_back(std::move(e));
    return elementos.back();
}

Relatorio::Relatorio()
{
    // DefineVariavel only sets declared names, so this one can be given a value in any report
    // without a declaration.
    DeclaraVariavel(QStringLiteral("tituloRel"));
}

Relatorio::~Relatorio() = default;

Relatorio::Relatorio(const Relatorio& outro)
{
    *this = outro;
}

// Bands and continuations are held by unique_ptr and are cloned, so changing one report leaves the
// other's alone. Data sources are shared: both reports read through the same source objects and
// point to the same ConjuntoDados.
Relatorio& Relatorio::operator=(const Relatorio& outro)
{
    // Without this test, clearing m_bandas below would destroy the very bands about to be copied.
    if (this == &outro)
        return *this;
    m_orientacao = outro.m_orientacao;
    m_margens = outro.m_margens;
    m_bandas.clear();
    for (const auto& banda : outro.m_bandas)
        m_bandas.push_back(std::make_unique<Banda>(*banda));
    m_grupos = outro.m_grupos;
    m_secoes = outro.m_secoes;
    m_fonte = outro.m_fonte;
    m_conjunto = outro.m_conjunto;
    m_nomeFonte = outro.m_nomeFonte;
    m_fontesNomeadas = outro.m_fontesNomeadas;
    m_nomesVariaveis = outro.m_nomesVariaveis;
    m_variaveis = outro.m_variaveis;
    m_imagens = outro.m_imagens;
    m_continuacoes.clear();
    for (const auto& continuacao : outro.m_continuacoes)
        m_continuacoes.push_back(std::make_unique<Relatorio>(*continuacao));
    return *this;
}

// Stores a copy, so later changes to the argument have no effect here. Named sources and images of
// this report replace those of the same name in the copy; variables are not carried over. The
// return value is this report, not the new continuation.
Relatorio& Relatorio::Continua(const Relatorio& continuacao)
{
    m_continuacoes.push_back(std::make_unique<Relatorio>(continuacao));
    Relatorio& nova = *m_continuacoes.back();
    // What was given to this report so far holds for the new one too.
    for (auto it = m_fontesNomeadas.cbegin(); it != m_fontesNomeadas.cend(); ++it)
        nova.m_fontesNomeadas.insert(it.key(), it.value());
    for (auto it = m_imagens.cbegin(); it != m_imagens.cend(); ++it)
        nova.m_imagens.insert(it.key(), it.value());
    return *this;
}

QSizeF Relatorio::TamanhoPaginaMm() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // A4 is 210 x 297 mm upright and 297 x 210 mm in landscape.
    return m_orientacao == QPageLayout::Landscape ? a4.transposed() : a4;
}

QPageLayout Relatorio::LayoutPagina() const
{
    // The margins are zero so that the device's origin falls on the corner of the paper, where the
    // page drawing expects it. The report's own m_margens do not enter the layout.
    return QPageLayout(QPageSize(QPageSize::A4), m_orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Keeps at most one band of a type. Asking again for an existing one changes its height and leaves
// its elements in place.
Banda& Relatorio::BandaFixa(TipoBanda tipo, double altura)
{
    if (Banda* existente = BandaDo(tipo)) {
        existente->altura = altura;
        return *existente;
    }
    // Each band has its own allocation, so a Banda& handed out earlier stays valid when m_bandas
    // grows.
    auto banda = std::make_unique<Banda>();
    banda->tipo = tipo;
    banda->altura = altura;
    m_bandas.push_back(std::move(banda));
    return *m_bandas.back();
}

const Banda* Relatorio::BandaDo(TipoBanda tipo) const
{
    for (const auto& banda : m_bandas)
        if (banda->tipo == tipo)
            return banda.get();
    return nullptr;
}

Banda* Relatorio::BandaDo(TipoBanda tipo)
{
    // The cast is sound because this overload runs on a non-const report, whose bands are not
    // const either.
    return const_cast<Banda*>(static_cast<const Relatorio*>(this)->BandaDo(tipo));
}

Grupo& Relatorio::AgrupaPor(const QString& campo)
{
    Grupo grupo;
    grupo.campo = campo;
    m_grupos.push_back(std::move(grupo));
    return m_grupos.back();
}

SecaoRelatorio& Relatorio::AcrescentaSecao(std::shared_ptr<FonteLinhas> fonte)
{
    SecaoRelatorio secao;
    secao.fonte = std::move(fonte);
    m_secoes.push_back(std::move(secao));
    return m_secoes.back();
}

// Builds the title cell and the field cell of a column with the same x and width, so they line up
// across the two bands. Widths 30, 50 and 20 start at 0, 30 and 80. The data band is returned for
// further elements.
Banda& Relatorio::Tabela(const std::vector<ColunaTabela>& colunas, double alturaCabecalho, double alturaLinha)
{
    Banda& cabecalho = CabecalhoColuna(alturaCabecalho);
    Banda& dados = Dados(alturaLinha);
    double x = 0;
    for (const ColunaTabela& coluna : colunas) {
        cabecalho.Texto(x, 0, coluna.largura, alturaCabecalho, coluna.titulo)
            .Negrito()
            .Moldura()
            .Fundo(QColor(0xD9, 0xD9, 0xD9))
            .Alinha(coluna.alinhamento);
        dados.Campo(x, 0, coluna.largura, alturaLinha, coluna.campo).Moldura().Alinha(coluna.alinhamento);
        x += coluna.largura;
    }
    return dados;
}

Relatorio& Relatorio::DadosDe(std::shared_ptr<FonteLinhas> fonte, const QString& nome)
{
    m_fonte = std::move(fonte);
    // Drops the pointer left by an earlier call with a ConjuntoDados, which would no longer belong
    // to m_fonte.
    m_conjunto = nullptr;
    m_nomeFonte = nome;
    return *this;
}

Relatorio& Relatorio::DadosDe(ConjuntoDados& conjunto, const QString& nome)
{
    DadosDe(std::make_shared<FonteConjuntoDados>(conjunto), nome);
    // Must come after the call above, which clears m_conjunto. Only the address is kept, so the
    // data set must outlive this report and its copies.
    m_conjunto = &conjunto;
    return *this;
}

// Column names are lowered as well, since TextoFonteNomeada looks them up that way. Defining a
// name again replaces the whole set of values; columns missing from the new one are gone.
void Relatorio::DefineFonteNomeada(const QString& nome, const QHash<QString, QString>& valores)
{
    QHash<QString, QString> porNome;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        porNome.insert(it.key().toLower(), it.value());
    m_fontesNomeadas.insert(nome.toLower(), porNome);
    for (const auto& continuacao : m_continuacoes)
        continuacao->DefineFonteNomeada(nome, valores);
}

// False means the source is unknown, and texto is left as it was. A known source without that
// column returns true with an empty text.
bool Relatorio::TextoFonteNomeada(const QString& fonte, const QString& coluna, QString& texto) const
{
    const auto it = m_fontesNomeadas.constFind(fonte.toLower());
    if (it == m_fontesNomeadas.cend())
        return false;
    texto = it->value(coluna.toLower());
    return true;
}

// Declaring a name again replaces its expression but does not list it twice: after "Total" and
// then "TOTAL", the list still shows "Total".
void Relatorio::DeclaraVariavel(const QString& nome, const QString& expressao)
{
    if (!PossuiVariavel(nome))
        m_nomesVariaveis << nome;
    m_variaveis.insert(nome.toLower(), expressao);
}

bool Relatorio::PossuiVariavel(const QString& nome) const
{
    if (m_variaveis.contains(nome.toLower()))
        return true;
    for (const auto& continuacao : m_continuacoes)
        if (continuacao->PossuiVariavel(nome))
            return true;
    return false;
}

// Sets the variable wherever it is declared, here and in the continuations, and creates none.
// False means that no report of the chain knows the name.
bool Relatorio::DefineVariavel(const QString& nome, const QString& expressao)
{
    bool definida = false;
    if (m_variaveis.contains(nome.toLower())) {
        m_variaveis.insert(nome.toLower(), expressao);
        definida = true;
    }
    for (const auto& continuacao : m_continuacoes)
        definida = continuacao->DefineVariavel(nome, expressao) || definida;
    return definida;
}

// Looks in this report alone, unlike PossuiVariavel, and gives an empty text for an undeclared
// name.
QString Relatorio::Variavel(const QString& nome) const
{
    return m_variaveis.value(nome.toLower());
}

void Relatorio::DefineImagem(const QString& nome, const QImage& imagem)
{
    m_imagens.insert(nome.toLower(), imagem);
    for (const auto& continuacao : m_continuacoes)
        continuacao->DefineImagem(nome, imagem);
}

// Tells whether some element asks for this picture, not whether DefineImagem has supplied it.
// Fixed bands, group and section bands and the continuations are searched.
bool Relatorio::PossuiElementoImagem(const QString& nome) const
{
    auto procura = [&](const Banda& banda) {
        for (const Elemento& e : banda.elementos)
            if (e.tipo == TipoElemento::Imagem && e.nomeImagem.compare(nome, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const auto& banda : m_bandas)
        if (procura(*banda))
            return true;
    for (const Grupo& grupo : m_grupos)
        if (procura(grupo.cabecalho) || procura(grupo.rodape))
            return true;
    for (const SecaoRelatorio& secao : m_secoes)
        if (procura(secao.cabecalho) || procura(secao.dados) || procura(secao.rodape))
            return true;
    for (const auto& continuacao : m_continuacoes)
        if (continuacao->PossuiElementoImagem(nome))
            return true;
    return false;
}
