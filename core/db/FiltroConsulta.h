#pragma once

#include "TConsulta.h"

#include <QList>
#include <QString>
#include <QVariant>

// The filter of a listing, declared rather than written: each field names a column of the
// program's own, the kind of value it compares and how; MontaConsultaFiltrada builds the
// statement with a condition for every field that has a value, each value bound (":F1",
// ":F2", ...). No text that a user typed ever becomes part of the statement.
//
//   const TListagem setores{QStringLiteral("SELECT * FROM SETOR"), {}, QStringLiteral("UPPER(NOME)")};
//   const TCampoFiltro nome{QStringLiteral("NOME"), TTipoCampoFiltro::TextoSemAcento, TOperadorFiltro::Contem};
//   TConsulta c = MontaConsultaFiltrada(setores, {{nome, QStringLiteral("50%")}});
//   // SELECT * FROM SETOR WHERE CAST(NOME AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR
//   //   LIKE CAST(:F1 AS VARCHAR(210) CHARACTER SET ISO8859_1) ESCAPE '\' ORDER BY UPPER(NOME)
//   // with F1 = "%50\%%": the '%' typed is a character, not a wildcard.

// How a field's column is compared with its value.
enum class TTipoCampoFiltro {
    // Text as it is stored: case and accents count.
    Texto,
    // UPPER(column) against the value, which the caller gives in capitals.
    TextoMaiusculas,
    // Both sides as ISO8859_1 text of Tamanho characters, upper-cased: case counts not.
    TextoSemCaixa,
    // Both sides as ISO8859_1 text under the PT_BR collation: neither case nor accents count.
    TextoSemAcento,
    Inteiro,
    Data,
    // A list of integer keys (QList<qint64>, or a text "1,2,3" of whole numbers): Em only.
    Chaves,
};

enum class TOperadorFiltro {
    Igual,
    // The value anywhere in the column (texts only): LIKE '%value%', with the '%', '_' and
    // '\' typed escaped, so that they match themselves.
    Contem,
    MaiorOuIgual,
    MenorOuIgual,
    // Chaves: the column among the keys (an empty list filters nothing). Inteiro: the value
    // among the columns that Coluna lists, separated by commas.
    Em,
    // No value compared: the condition holds when the value is true.
    Nulo,
    NaoNulo,
};

struct TCampoFiltro {
    // The column, or the columns for Inteiro + Em; identifiers of the program's own.
    QString Coluna;
    TTipoCampoFiltro Tipo = TTipoCampoFiltro::Texto;
    TOperadorFiltro Operador = TOperadorFiltro::Igual;
    // A statement of the program's own that the condition goes into, in place of "%1"
    // ("EXISTS (SELECT 1 FROM ANIMAL A WHERE A.CDANIMAL = IA.CDANIMAL AND %1)"); empty: none.
    QString Moldura;
    // The rows whose column is null pass too: "(condition OR column IS NULL)".
    bool OuNulo = false;
    // The column's length, for the kinds that compare as ISO8859_1 text.
    int Tamanho = 100;
};

// A listing's statement: the SELECT ... FROM, the condition every row meets (empty: none)
// and the ORDER BY list (empty: none).
struct TListagem {
    QString Selecao;
    QString Condicao;
    QString Ordem;
};

// A field with its value: a null QVariant, an empty text, a false value for Nulo and
// NaoNulo, or an empty key list leave the field out of the filter.
struct TValorFiltro {
    TCampoFiltro Campo;
    QVariant Valor;
};

// True when the value leaves its field out of the filter.
bool ValorFiltroVazio(const TCampoFiltro& campo, const QVariant& valor);
// The text with '\', '%' and '_' escaped by '\' (for LIKE ... ESCAPE '\').
QString EscapaPadraoLike(const QString& texto);
// The condition of one field with its value bound in `parametros` under `nomeParametro`;
// empty when the value leaves the field out. Throws ExcecaoSistema for a kind and an
// operator that do not go together, or a key list that is not made of whole numbers.
QString CondicaoFiltro(const TCampoFiltro& campo, const QVariant& valor, const QString& nomeParametro,
                       QVariantMap& parametros);
// The listing with the condition of every field that has a value, joined by AND after its
// own condition, and its order.
TConsulta MontaConsultaFiltrada(const TListagem& listagem, const QList<TValorFiltro>& valores);
