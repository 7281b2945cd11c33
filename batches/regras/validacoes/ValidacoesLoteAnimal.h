#pragma once

#include <QString>

// Whether a cow's category and situation may go together: situation "1" belongs with the
// categories "1" and "8" and only with them. Codes are compared as exact texts.
class TValidacoesLoteAnimal {
public:
    // Empty when the pair is valid, else the text of "MSG117".
    static QString ValidaCombinacaoCategoriaSituacao(const QString& cdCategoria, const QString& cdSituacao);
};
