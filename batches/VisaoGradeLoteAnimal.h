#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

// One side of the cow grid: the frozen left side or the scrolling right side. Both show
// the same model through the same selection; Tab and Enter past the last column of one
// side go on in the other (from the right side's last column to the next row's number).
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

protected:
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;
    bool focusNextPrevChild(bool proximo) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // True when the move left this side for the other one.
    bool PassaParaParceira(bool proximo);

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
