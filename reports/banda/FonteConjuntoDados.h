#pragma once

#include "FonteLinhas.h"

class Campo;
class ConjuntoDados;

// The rows of a data set, as its fields show them (the display text of each field).
// The data set's controls are suspended while the report reads it, and it is left on its
// first row. Not owned.
class FonteConjuntoDados : public FonteLinhas {
public:
    explicit FonteConjuntoDados(ConjuntoDados& conjunto);
    ~FonteConjuntoDados() override;

    QStringList Colunas() const override;
    bool Primeira() override;
    bool Proxima() override;
    QString Texto(int coluna) const override;
    QVariant Valor(int coluna) const override;
    void Terminou() override;

private:
    ConjuntoDados& m_conjunto;
    std::vector<Campo*> m_campos;
    bool m_suspenso = false;
};
