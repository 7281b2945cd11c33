#pragma once

#include "TiposConjuntoDados.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class ConjuntoDados;

// One field of a data set: its description and the access to its value in the data
// set's current row (or in the row the data set is evaluating for a filter, a
// calculation or a model). A field belongs to its data set.
class Campo {
public:
    Campo(ConjuntoDados& conjunto, const QString& nome, TipoDado tipo, int tamanho, NaturezaCampo natureza);
    Campo(const Campo&) = delete;
    Campo& operator=(const Campo&) = delete;

    ConjuntoDados& Conjunto() const { return *m_conjunto; }
    const QString& Nome() const { return m_nome; }
    TipoDado Tipo() const { return m_tipo; }
    NaturezaCampo Natureza() const { return m_natureza; }
    // Characters of a text field; 0 for other kinds.
    int Tamanho() const { return m_tamanho; }
    // Digits after the decimal point of a decimal field.
    int Escala() const { return m_escala; }
    // The table the column came from, when the query says so.
    const QString& TabelaOrigem() const { return m_tabelaOrigem; }
    // Position among the data set's fields.
    int Indice() const;

    // The label shown in grid headers and messages: the name until one is given.
    QString Rotulo() const { return m_rotulo.isEmpty() ? m_nome : m_rotulo; }
    void DefineRotulo(const QString& rotulo) { m_rotulo = rotulo; }
    bool Visivel() const { return m_visivel; }
    void DefineVisivel(bool visivel) { m_visivel = visivel; }
    // Not null in the database. The data set checks it only when asked to
    // (ConjuntoDados::DefineChecaRequeridos).
    bool Requerido() const { return m_requerido; }
    void DefineRequerido(bool requerido) { m_requerido = requerido; }
    bool SomenteLeitura() const { return m_somenteLeitura || m_natureza == NaturezaCampo::Pesquisa; }
    void DefineSomenteLeitura(bool valor) { m_somenteLeitura = valor; }
    // Formats in the letters of the number and date patterns ("#0.00", "dd/mm/yyyy").
    const QString& FormatoExibicao() const { return m_formatoExibicao; }
    void DefineFormatoExibicao(const QString& formato) { m_formatoExibicao = formato; }
    const QString& FormatoEdicao() const { return m_formatoEdicao; }
    void DefineFormatoEdicao(const QString& formato) { m_formatoEdicao = formato; }

    // A lookup field: the row of `lista` whose `camposChavePesquisa` equal this data
    // set's `camposChave` (names joined with ';') gives the value of `campoResultado`.
    ConjuntoDados* ConjuntoPesquisa() const { return m_lista; }
    const QString& CamposChave() const { return m_camposChave; }
    const QString& CamposChavePesquisa() const { return m_camposChavePesquisa; }
    const QString& CampoResultado() const { return m_campoResultado; }
    void DefinePesquisa(ConjuntoDados* lista, const QString& camposChave, const QString& camposChavePesquisa,
                        const QString& campoResultado);

    // The value in its kind's Qt type (QString, int, qlonglong, bool, double, QDate,
    // QTime, QDateTime, QByteArray), or a null QVariant.
    QVariant Valor() const;
    bool EhNulo() const { return Valor().isNull(); }
    // The value before the row's first change: the loaded value of a changed row, null
    // for an inserted one, the current value of an unchanged one.
    QVariant ValorAntigo() const;

    // The value as text without display format: numbers with a decimal comma, dates
    // dd/MM/yyyy, empty for null.
    QString Texto() const;
    // What a grid shows and what an edit offers: the text handler's answer when there
    // is one, else the value through the display / edit format.
    QString TextoExibicao() const;
    QString TextoEdicao() const;

    int ComoInteiro() const;
    qlonglong ComoInteiroGrande() const;
    double ComoDouble() const;
    bool ComoBooleano() const;
    QDate ComoData() const;          // invalid QDate for null
    QDateTime ComoDataHora() const;  // invalid QDateTime for null

    // Writes the value into the row being edited or inserted (the data set must be in
    // edit or insert state). A text is read in the Brazilian format; an empty text
    // clears a field that does not hold text.
    void DefineValor(const QVariant& valor);
    void DefineTexto(const QString& texto) { DefineValor(texto); }
    void Limpa() { DefineValor(QVariant()); }

    // The value as this field's kind holds it; a value that cannot be read raises a
    // conversion failure ("'x' is not a valid date").
    QVariant Converte(const QVariant& valor) const;

    // Called after the field took a new value through DefineValor.
    std::function<void(Campo&)> AoMudar;
    // Replaces the text a grid shows (exibicao true) or an edit offers (false).
    std::function<QString(const Campo&, bool exibicao)> AoObterTexto;

private:
    friend class ConjuntoDados;

    QString TextoFormatado(const QString& formato) const;

    ConjuntoDados* m_conjunto;
    QString m_nome;
    TipoDado m_tipo;
    NaturezaCampo m_natureza;
    int m_tamanho = 0;
    int m_escala = 0;
    QString m_tabelaOrigem;
    QString m_rotulo;
    bool m_visivel = true;
    bool m_requerido = false;
    bool m_somenteLeitura = false;
    QString m_formatoExibicao;
    QString m_formatoEdicao;
    ConjuntoDados* m_lista = nullptr;
    QString m_camposChave;
    QString m_camposChavePesquisa;
    QString m_campoResultado;
    int m_coluna = -1;         // column of the store; -1 for a lookup field
    bool m_declarado = false;  // added by code: kept when the data set closes
};
