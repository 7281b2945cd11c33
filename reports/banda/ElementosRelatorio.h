#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ContextoTexto;
class FonteLinhas;

// The pieces a report is written in. Every length is in millimetres; positions inside a
// band are measured from the band's top left corner, which sits on the left margin.

enum class TipoElemento { Texto, Imagem, Linha, Moldura };

// One object of a band: a text box, a picture, a line or a frame. The setters return the
// element itself so that a report reads as one statement per box.
struct Elemento {
    TipoElemento tipo = TipoElemento::Texto;
    QRectF retangulo;  // a line runs from the top left to the bottom right corner
    // Text box: a template of fixed text and bracketed expressions (ExpressoesRelatorio.h)
    // or, when set, a function of the row being printed.
    QString modelo;
    std::function<QString(const ContextoTexto&)> expressao;
    QFont fonte{QStringLiteral("Liberation Sans"), 9};
    QColor cor = Qt::black;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quebraLinha = false;  // wrap the text at the box's width
    bool cresce = false;       // the box (and its band) grows with the wrapped text
    bool moldura = false;      // a frame around the box
    QColor fundo;              // invalid: no fill
    double espessura = 0.2;    // of the frame or the line
    // Picture: a named picture of the report (Relatorio::DefineImagem).
    QString nomeImagem;
    // Decided for each printing of the band, from the row being printed: whether the box
    // is printed at all (a hidden box leaves its place empty) and the text's colour.
    std::function<bool(const ContextoTexto&)> visivel;
    std::function<QColor(const ContextoTexto&)> corTexto;
    bool ateFimBanda = false;  // frame and fill reach the band's bottom when the band grows

    Elemento& Fonte(const QString& familia, double pontos, bool negrito = false)
    {
        fonte = QFont(familia);
        fonte.setPointSizeF(pontos);
        fonte.setBold(negrito);
        return *this;
    }
    Elemento& Tamanho(double pontos) { fonte.setPointSizeF(pontos); return *this; }
    Elemento& Negrito(bool valor = true) { fonte.setBold(valor); return *this; }
    Elemento& Italico(bool valor = true) { fonte.setItalic(valor); return *this; }
    Elemento& Cor(const QColor& valor) { cor = valor; return *this; }
    Elemento& Alinha(Qt::Alignment valor)
    {
        if (!(valor & Qt::AlignVertical_Mask))
            valor |= Qt::AlignVCenter;
        alinhamento = valor;
        return *this;
    }
    Elemento& Centro() { return Alinha(Qt::AlignHCenter); }
    Elemento& Direita() { return Alinha(Qt::AlignRight); }
    Elemento& Quebra(bool valor = true) { quebraLinha = valor; return *this; }
    Elemento& Cresce(bool valor = true) { cresce = valor; quebraLinha = quebraLinha || valor; return *this; }
    Elemento& Moldura(bool valor = true) { moldura = valor; return *this; }
    Elemento& Fundo(const QColor& valor) { fundo = valor; return *this; }
    Elemento& Espessura(double mm) { espessura = mm; return *this; }
    Elemento& VisivelQuando(std::function<bool(const ContextoTexto&)> f) { visivel = std::move(f); return *this; }
    Elemento& CorQuando(std::function<QColor(const ContextoTexto&)> f) { corTexto = std::move(f); return *this; }
    Elemento& AteFimBanda(bool valor = true) { ateFimBanda = valor; return *this; }
};

enum class TipoBanda {
    TituloRelatorio,   // once, at the top of the first page
    CabecalhoPagina,   // at the top of every page
    CabecalhoColuna,   // at the top of every page that prints data rows
    CabecalhoGrupo,
    Dados,             // once per row of the data source
    RodapeGrupo,
    Sumario,           // once, after the last row
    RodapePagina,      // at the bottom of every page
};

// A band: a strip as wide as the page between the margins, holding elements.
struct Banda {
    TipoBanda tipo = TipoBanda::Dados;
    double altura = 5;
    std::vector<Elemento> elementos;
    QColor sombraAlternada;       // data band: fill of every second row
    bool novaPaginaAntes = false;  // starts on a new page (group header, summary)

    // Builders: a box at (x, y) of the band, w wide and h high.
    Elemento& Texto(double x, double y, double w, double h, const QString& modelo);
    // The displayed text of a field of the data row.
    Elemento& Campo(double x, double y, double w, double h, const QString& campo);
    // Any text computed from the row.
    Elemento& Expressao(double x, double y, double w, double h, std::function<QString(const ContextoTexto&)> f);
    // A named picture, scaled to the box keeping its proportions.
    Elemento& Imagem(double x, double y, double w, double h, const QString& nome);
    Elemento& Linha(double x1, double y1, double x2, double y2);
    Elemento& Moldura(double x, double y, double w, double h);
    Banda& SombraAlternada(const QColor& cor) { sombraAlternada = cor; return *this; }
    Banda& NovaPaginaAntes(bool valor = true) { novaPaginaAntes = valor; return *this; }
};

// A group of consecutive data rows with the same value in a field.
struct Grupo {
    QString campo;
    Banda cabecalho{TipoBanda::CabecalhoGrupo, 0, {}, {}, false};
    Banda rodape{TipoBanda::RodapeGrupo, 0, {}, {}, false};
    bool repeteCabecalho = false;  // the header again at the top of a page that continues the group

    Banda& Cabecalho(double altura) { cabecalho.altura = altura; return cabecalho; }
    Banda& Rodape(double altura) { rodape.altura = altura; return rodape; }
    Grupo& RepeteCabecalho(bool valor = true) { repeteCabecalho = valor; return *this; }
};

// A list of its own printed after the data rows of the report and before its summary:
// a header, one data band per row of its own source and a footer. Its bands name the
// columns of its own source. Without a source (or with an empty one) the header and the
// footer print once, with no row between them.
struct SecaoRelatorio {
    std::shared_ptr<FonteLinhas> fonte;
    Banda cabecalho{TipoBanda::CabecalhoGrupo, 0, {}, {}, false};
    Banda dados{TipoBanda::Dados, 0, {}, {}, false};
    Banda rodape{TipoBanda::RodapeGrupo, 0, {}, {}, false};
    bool repeteCabecalho = false;  // the header again at the top of a page that continues the rows

    Banda& Cabecalho(double altura) { cabecalho.altura = altura; return cabecalho; }
    Banda& Dados(double altura) { dados.altura = altura; return dados; }
    Banda& Rodape(double altura) { rodape.altura = altura; return rodape; }
    SecaoRelatorio& RepeteCabecalho(bool valor = true) { repeteCabecalho = valor; return *this; }
};

// A column of a simple table (Relatorio::Tabela).
struct ColunaTabela {
    QString campo;
    QString titulo;
    double largura = 20;
    Qt::Alignment alinhamento = Qt::AlignLeft;
};
