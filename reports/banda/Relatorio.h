#pragma once

#include "ElementosRelatorio.h"

#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

class ConjuntoDados;
class FonteLinhas;

// A report as its author writes it: the page set-up, the bands with their boxes, the
// groups of the data rows, the variables and the named pictures. Writing one:
//
//   Relatorio r;
//   r.Paisagem();
//   r.TituloRelatorio(12).Texto(0, 0, 150, 10, "[tituloRel]").Fonte("Liberation Sans", 14, true);
//   r.Tabela({{"NUMERO", "Número", 30}, {"NOME", "Nome", 80}});   // column header + data band
//   r.DadosDe(conjunto).SombraAlternada(QColor(235, 235, 235));
//   r.AgrupaPor("CATEGORIA").Rodape(6).Texto(0, 0, 100, 6, "Total: [COUNT]");
//   r.RodapePagina(6).Texto(0, 0, 190, 6, "[Page#] [GetTexto('de')] [TotalPages#]").Centro();
//   SecaoRelatorio& s = r.AcrescentaSecao(fonteResumo);                 // a second list
//   s.Cabecalho(6).Texto(0, 0, 80, 6, "Resumo").Negrito();
//   s.Dados(5).Campo(0, 0, 60, 5, "NOME");
//
// MontadorRelatorio lays it out into pages; PintorRelatorio draws them.
class Relatorio {
public:
    Relatorio();
    ~Relatorio();
    // A copy takes the design, the variables and the pictures; the data source too.
    Relatorio(const Relatorio& outro);
    Relatorio& operator=(const Relatorio& outro);

    // ---- Page: A4, 10 mm margins, portrait unless told.
    Relatorio& Retrato() { m_orientacao = QPageLayout::Portrait; return *this; }
    Relatorio& Paisagem() { m_orientacao = QPageLayout::Landscape; return *this; }
    Relatorio& Margens(double mm) { m_margens = QMarginsF(mm, mm, mm, mm); return *this; }
    Relatorio& Margens(const QMarginsF& mm) { m_margens = mm; return *this; }
    QPageLayout::Orientation Orientacao() const { return m_orientacao; }
    const QMarginsF& MargensMm() const { return m_margens; }
    // The paper and the printable width, in millimetres, for the orientation.
    QSizeF TamanhoPaginaMm() const;
    double LarguraUtilMm() const { return TamanhoPaginaMm().width() - m_margens.left() - m_margens.right(); }
    QPageLayout LayoutPagina() const;

    // ---- Bands. Each call gives the band of that kind, made on first use.
    Banda& TituloRelatorio(double altura) { return BandaFixa(TipoBanda::TituloRelatorio, altura); }
    Banda& CabecalhoPagina(double altura) { return BandaFixa(TipoBanda::CabecalhoPagina, altura); }
    Banda& CabecalhoColuna(double altura) { return BandaFixa(TipoBanda::CabecalhoColuna, altura); }
    Banda& Dados(double altura) { return BandaFixa(TipoBanda::Dados, altura); }
    Banda& Sumario(double altura) { return BandaFixa(TipoBanda::Sumario, altura); }
    Banda& RodapePagina(double altura) { return BandaFixa(TipoBanda::RodapePagina, altura); }
    // The band of a kind, or null when the report has none.
    const Banda* BandaDo(TipoBanda tipo) const;
    Banda* BandaDo(TipoBanda tipo);
    // A group level inside the previous ones, changing when the column's value changes.
    Grupo& AgrupaPor(const QString& campo);
    const std::deque<Grupo>& Grupos() const { return m_grupos; }
    // A list of its own after the data rows (and their groups) and before the summary;
    // the lists print in the order they were added.
    SecaoRelatorio& AcrescentaSecao(std::shared_ptr<FonteLinhas> fonte = {});
    const std::deque<SecaoRelatorio>& Secoes() const { return m_secoes; }
    // A framed column header and a data band of one box per column, side by side; the
    // data band's height is `alturaLinha`.
    Banda& Tabela(const std::vector<ColunaTabela>& colunas, double alturaCabecalho = 6, double alturaLinha = 5);

    // ---- The rows of the data band: a source the report owns, or a data set it reads.
    Relatorio& DadosDe(std::shared_ptr<FonteLinhas> fonte, const QString& nome = QStringLiteral("DBDataSet"));
    Relatorio& DadosDe(ConjuntoDados& conjunto, const QString& nome = QStringLiteral("DBDataSet"));
    FonteLinhas* Fonte() const { return m_fonte.get(); }
    const QString& NomeFonte() const { return m_nomeFonte; }
    // A data set behind the data band, when it was given as one.
    ConjuntoDados* ConjuntoDadosFonte() const { return m_conjunto; }

    // A named source of one row ("DBDataSetFazenda"): its columns' texts by name.
    void DefineFonteNomeada(const QString& nome, const QHash<QString, QString>& valores);
    bool TextoFonteNomeada(const QString& fonte, const QString& coluna, QString& texto) const;

    // ---- Variables: declared by the report, given values (expressions) by its caller.
    void DeclaraVariavel(const QString& nome, const QString& expressao = QStringLiteral("''"));
    // Declared by this report or one of its continuations.
    bool PossuiVariavel(const QString& nome) const;
    // Sets a declared variable (here and in the continuations that declare it); false
    // (nothing set) for a name none of them declares.
    bool DefineVariavel(const QString& nome, const QString& expressao);
    QString Variavel(const QString& nome) const;
    QStringList Variaveis() const { return m_nomesVariaveis; }

    // ---- Pictures by name; a null image leaves the box empty.
    void DefineImagem(const QString& nome, const QImage& imagem);
    QImage Imagem(const QString& nome) const { return m_imagens.value(nome.toLower()); }
    bool PossuiElementoImagem(const QString& nome) const;

    const std::vector<std::unique_ptr<Banda>>& Bandas() const { return m_bandas; }

    // ---- Continuations: reports whose pages follow this one's, each with its own paper,
    // bands and rows (a landscape summary followed by a portrait list). The page number
    // and count run through all of them. The named sources, the pictures and the values
    // of variables given to this report reach its continuations too.
    Relatorio& Continua(const Relatorio& continuacao);
    const std::vector<std::unique_ptr<Relatorio>>& Continuacoes() const { return m_continuacoes; }

private:
    Banda& BandaFixa(TipoBanda tipo, double altura);

    QPageLayout::Orientation m_orientacao = QPageLayout::Portrait;
    QMarginsF m_margens{10, 10, 10, 10};
    std::vector<std::unique_ptr<Banda>> m_bandas;
    std::deque<Grupo> m_grupos;
    std::deque<SecaoRelatorio> m_secoes;
    std::shared_ptr<FonteLinhas> m_fonte;
    ConjuntoDados* m_conjunto = nullptr;
    QString m_nomeFonte = QStringLiteral("DBDataSet");
    QHash<QString, QHash<QString, QString>> m_fontesNomeadas;  // keys lower-cased
    QStringList m_nomesVariaveis;
    QHash<QString, QString> m_variaveis;  // keys lower-cased
    QHash<QString, QImage> m_imagens;     // keys lower-cased
    std::vector<std::unique_ptr<Relatorio>> m_continuacoes;
};
