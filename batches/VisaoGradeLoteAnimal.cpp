/*
 * Provides the table view for one half of a split grid, and the header that draws group titles
 * above its columns. Two views work as partners: when Tab reaches the edge of one,
 * PassaParaParceira hands the cursor to the other through VaiPara. closeEditor catches the move
 * while a cell is being edited and focusNextPrevChild catches it otherwise, so both must keep the
 * same edge rules. The header doubles its height, lets Qt paint the columns in the lower half and
 * paints the groups in the upper half.
 */
#include "VisaoGradeLoteAnimal.h"

#include "ModeloGradeLoteAnimal.h"

#include <QKeyEvent>
#include <QPainter>

// esquerda tells which half this view is, and so where Tab leads from its last column.
TVisaoGradeLoteAnimal::TVisaoGradeLoteAnimal(bool esquerda, QWidget* parent) : QTableView(parent), m_esquerda(esquerda)
{
    setHorizontalHeader(new TCabecalhoGruposGrade(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    // Fixed rows of equal height keep a row of one half level with the same row of its partner.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    setWordWrap(false);
}

// Gives the first column that is not hidden, or -1 when there is no model or no column is visible.
int TVisaoGradeLoteAnimal::PrimeiraColunaVisivel() const
{
    if (!model())
        return -1;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

int TVisaoGradeLoteAnimal::UltimaColunaVisivel() const
{
    if (!model())
        return -1;
    for (int c = model()->columnCount() - 1; c >= 0; --c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

// Makes a cell current and opens its editor if the model allows it, so typing can go on after
// crossing over. A row outside the model is ignored.
void TVisaoGradeLoteAnimal::VaiPara(int linha, int coluna)
{
    if (!model() || linha < 0 || linha >= model()->rowCount())
        return;
    const QModelIndex indice = model()->index(linha, coluna);
    setFocus(Qt::TabFocusReason);
    setCurrentIndex(indice);
    scrollTo(indice);
    if (model()->flags(indice) & Qt::ItemIsEditable)
        edit(indice);
}

// Moves to the other half when the current cell lies on the edge in the direction asked. True
// means the move was handled; false leaves it to the caller.
bool TVisaoGradeLoteAnimal::PassaParaParceira(bool proximo)
{
    if (!m_parceira || !model())
        return false;
    const QModelIndex atual = currentIndex();
    if (!atual.isValid())
        return false;
    if (proximo && atual.column() == UltimaColunaVisivel()) {
        // Left side: on to the step columns of the row; right side: the next row's number.
        if (m_esquerda)
            m_parceira->VaiPara(atual.row(), m_parceira->PrimeiraColunaVisivel());
        else
            m_parceira->VaiPara(atual.row() + 1 < model()->rowCount() ? atual.row() + 1 : atual.row(),
                                TModeloGradeLoteAnimal::ColunaDoCampo(TEnumCampoIatf::NumeroAnimal));
        return true;
    }
    // Going back from the left half's first column is not handled here, so Qt's normal behaviour
    // applies.
    if (!proximo && atual.column() == PrimeiraColunaVisivel() && !m_esquerda) {
        m_parceira->VaiPara(atual.row(), m_parceira->UltimaColunaVisivel());
        return true;
    }
    return false;
}

QModelIndex TVisaoGradeLoteAnimal::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    return QTableView::moveCursor(acao, modificadores);
}

// Tab and Shift+Tab in an editor arrive here as hints to edit the next or previous cell.
void TVisaoGradeLoteAnimal::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica)
{
    const QModelIndex atual = currentIndex();
    if (atual.isValid() && dica == QAbstractItemDelegate::EditNextItem && atual.column() == UltimaColunaVisivel()) {
        // Closing with NoHint stops the base class from moving the cursor within this view before
        // the partner takes over.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        PassaParaParceira(true);
        return;
    }
    if (atual.isValid() && dica == QAbstractItemDelegate::EditPreviousItem && atual.column() == PrimeiraColunaVisivel() &&
        !m_esquerda) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        PassaParaParceira(false);
        return;
    }
    QTableView::closeEditor(editor, dica);
}

// Handles Tab on a cell that is not being edited. The editing state is left out because
// closeEditor already makes the crossing there.
bool TVisaoGradeLoteAnimal::focusNextPrevChild(bool proximo)
{
    if (tabKeyNavigation() && state() != EditingState && PassaParaParceira(proximo))
        return true;
    return QTableView::focusNextPrevChild(proximo);
}

void TVisaoGradeLoteAnimal::keyPressEvent(QKeyEvent* evento)
{
    // Enter on a cell opens its editor; in an editor it commits the cell. It stays in the
    // grid either way: the dialog around it must not take it for its default button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        const QModelIndex atual = currentIndex();
        if (state() != EditingState && atual.isValid() && (model()->flags(atual) & Qt::ItemIsEditable))
            edit(atual);
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}

// ---------------------------------------------------------------------------------------

TCabecalhoGruposGrade::TCabecalhoGruposGrade(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// Twice the normal height makes room for the group band above the column titles.
QSize TCabecalhoGruposGrade::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() * 2);
    return s;
}

// Shifts the column's own title to the lower half: in a header 48 pixels high it is painted from
// 24 down.
void TCabecalhoGruposGrade::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect.adjusted(0, rect.height() / 2, 0, 0), logicalIndex);
}

void TCabecalhoGruposGrade::paintEvent(QPaintEvent* evento)
{
    QHeaderView::paintEvent(evento);
    if (!model())
        return;
    QPainter p(viewport());
    const int meia = height() / 2;
    const auto& colunas = TModeloGradeLoteAnimal::Colunas();
    int inicio = -1;
    // Paints one band from the left edge of its first column to the right edge of its last. The
    // viewport positions follow horizontal scrolling, and a title too long for the band is elided.
    auto desenha = [&](int primeira, int ultima) {
        QString grupo = colunas[primeira].Grupo;
        int x0 = sectionViewportPosition(primeira);
        int x1 = sectionViewportPosition(ultima) + sectionSize(ultima);
        const QRect r(x0, 0, x1 - x0, meia);
        p.fillRect(r, QColor(0x00, 0x56, 0x73));
        p.setPen(QColor(0xFF, 0xFF, 0xFF));
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 0.85);
        p.setFont(f);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, fontMetrics().elidedText(grupo, Qt::ElideRight, r.width()));
        p.setPen(QColor(0xFF, 0xFF, 0xFF, 120));
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // Joins neighbouring visible columns of the same group. The loop runs one step past the end so
    // that the last run is closed too: groups A, A, B draw columns 0-1 at c = 2 and column 2 at c
    // = 3. At that extra step visivel is false, which stops the test below before it reads
    // colunas[c].
    for (int c = 0; c <= int(colunas.size()); ++c) {
        const bool visivel = c < int(colunas.size()) && !isSectionHidden(c);
        if (inicio >= 0 && (!visivel || colunas[c].Grupo != colunas[inicio].Grupo)) {
            int ultima = c - 1;
            while (ultima > inicio && isSectionHidden(ultima))
                --ultima;
            desenha(inicio, ultima);
            inicio = -1;
        }
        // The column that closed one run can open the next in the same pass.
        if (visivel && inicio < 0)
            inicio = c;
    }
}
