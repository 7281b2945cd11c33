#pragma once

#include "FonteLinhas.h"

#include <QStringList>
#include <QVariant>
#include <vector>

// Rows held in memory, for lists a report computes itself (totals, small summaries).
// Each value is shown as given, or as its plain text when no text is given.
class FonteMemoria : public FonteLinhas {
public:
    explicit FonteMemoria(QStringList colunas);

    // A row: one value per column, in column order (missing ones are null), and the texts
    // to show for them (missing ones: the value's text, empty for null).
    void Acrescenta(const QVariantList& valores, const QStringList& textos = {});
    int Quantidade() const { return static_cast<int>(m_linhas.size()); }
    // A value or a text of a row (from 0) and column.
    QVariant ValorEm(int linha, int coluna) const;
    QString TextoEm(int linha, int coluna) const;

    QStringList Colunas() const override { return m_colunas; }
    bool Primeira() override;
    bool Proxima() override;
    QString Texto(int coluna) const override;
    QVariant Valor(int coluna) const override;

private:
    struct Linha {
        QVariantList valores;
        QStringList textos;
    };
    QStringList m_colunas;
    std::vector<Linha> m_linhas;
    size_t m_atual = 0;
};
