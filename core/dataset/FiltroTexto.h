#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class Campo;
class ConjuntoDados;

// A filter written as text, checked against the row a data set is evaluating:
//   comparison := operand ( = | <> | < | > | <= | >= ) operand | operand IS [NOT] NULL
//   operand    := field name | [field name] | 'text' | number | NULL
//   filter     := comparisons joined with AND, OR, NOT and parentheses
// A text ending in '*' compared with '=' or '<>' matches by its beginning. A literal
// compared with a field is read as a value of that field's kind; a comparison with a
// null side is false, except "= NULL" and "<> NULL", which test for null.
class FiltroTexto {
public:
    FiltroTexto(const QString& texto, const ConjuntoDados& conjunto);
    ~FiltroTexto();
    FiltroTexto(const FiltroTexto&) = delete;
    FiltroTexto& operator=(const FiltroTexto&) = delete;

    bool Avalia() const;

    struct No;

private:
    std::unique_ptr<No> m_raiz;
};
