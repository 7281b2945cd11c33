#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include "batches/regras/grade/DadosLoteAnimal.h"

// One side of the cow grid: the frozen left side or the scrolling right side. Both show
// the same model through the same selection. Tab, and Enter in an editor, walk the chain
// of a row's cells (CadeiaTab) across both sides, from the observation to the next row's
// number; Shift+Tab walks it back.
class TVisaoGradeLoteAnimal : public QTableView {
    Q_OBJECT
public:
    explicit TVisaoGradeLoteAnimal(bool esquerda, QWidget* parent = nullptr);

    void DefineParceira(TVisaoGradeLoteAnimal* parceira) { m_parceira = parceira; }
    bool Esquerda() const { return m_esquerda; }
    // The first and last columns this side shows.
    int PrimeiraColunaVisivel() const;
    int UltimaColunaVisivel() const;
    // Puts the cursor on the cell and opens its editor when it has one.
    void VaiPara(int linha, int coluna);
    // The cells Tab and Enter go through on every row, in order, the observation last. The
    // IATF hour, GnRH, cull cow, heat at 36 h and 48 h and early-implant cells, the tick,
    // the row state and the IATF order are not in it.
    static const QList<TEnumCampoIatf>& CadeiaTab();

protected:
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;
    bool focusNextPrevChild(bool proximo) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // Moves the cursor to the next (or previous) cell of the chain, on either side; true
    // when the key was taken (also when there is no cell to go to).
    bool MoveNaCadeia(bool proximo);
    // The cell holds a value its row's save refused.
    bool CelulaRecusada(const QModelIndex& indice) const;

    bool m_esquerda;
    QPointer<TVisaoGradeLoteAnimal> m_parceira;
};

// A header of two rows: the group caption over its columns, then each column's caption.
class TCabecalhoGruposGrade : public QHeaderView {
    Q_OBJECT
public:
    explicit TCabecalhoGruposGrade(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* evento) override;
};
