#pragma once

#include <QHeaderView>
#include <QString>
#include <QStyledItemDelegate>

class Conexao;
class ConjuntoDados;
class QTableView;
class TCheckList;

// The shared behaviours of the list grids (QTableView over a ModeloConjuntoDados):
// - the check column, drawn from the grid's check list (the rows that bulk operations
//   act on): a ticked or empty box for each row the list has an item for, nothing for
//   the others; a click on a cell of the column ticks or unticks that row;
// - with the header: a click on the check column's header ticks every row, or unticks
//   them all when all were ticked; its header shows a ticked box when every row is;
//   a click on another header sorts the grid by that column (OrdenaGrid); a screen that
//   offers IFormDisableable is disabled while a header click runs;
// - the mandatory columns of the simple register grids (field group 5) shaded light red.

// Sets the grid up. With a check list, `campoMarcacao` names the field of the check
// column and the list's CampoChave the field whose text keys each row. The grid keeps a
// reference to the list (not owned), which must outlive it.
// `conexao` is the screen's, where a sort by the cow number reads how the farm orders numbers
// (none: the number is sorted as text).
void ConfiguraEventosGrid(QTableView* grade, bool comCabecalho, TCheckList* lista = nullptr,
                          const QString& campoMarcacao = {}, Conexao* conexao = nullptr);
// The check column alone: the field `campoMarcacao` of the grid's model shows and flips
// the ticks of the list (keyed by its CampoChave). Nothing without a list or a field.
void DefineColunaMarcacao(QTableView* grade, TCheckList* lista, const QString& campoMarcacao);
// True when the grid was given a check list.
bool PossuiCheckList(const QTableView* grade);
TCheckList* CheckListDoGrid(const QTableView* grade);

// Sorts the grid's data set by the field of the column (OrdenaDataSet); the cow number
// (NUMEROMATRIZ) by NUMEROORDENADO when the farm orders numbers as numbers (PARAMETRO
// TIPOORDENACAOANIMAL 'N', read from `conexao`; as text without one).
void OrdenaGrid(QTableView* grade, int coluna, Conexao* conexao = nullptr);
// Toggles the data set's order on the field: its ascending index "<field>__IdxA" unless
// that is the current one, then the descending "<field>__IdxD" (each made on first use).
// False, with nothing done, for a field that the data set lacks or that cannot be
// ordered (lookup, memo, binary).
bool OrdenaDataSet(ConjuntoDados& conjunto, const QString& campo);

// The grid's cells: the check column and the mandatory shading; the rest as usual.
class DelegadoGrade : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr QRgb CorObrigatorioImpar = 0xFFFFADAD;
    static constexpr QRgb CorObrigatorioPar = 0xFFFFCCCC;

    explicit DelegadoGrade(QTableView* grade);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // True when the mandatory-field map lists the column for the grid's screen.
    bool ColunaObrigatoria(int coluna) const;

private:
    QTableView* m_grade;
};

// The header of a grid with a check column.
class CabecalhoGrade : public QHeaderView {
    Q_OBJECT
public:
    explicit CabecalhoGrade(QTableView* grade);
    // The header click of a column: tick-all on the check column, sorting elsewhere.
    void ClicaColuna(int coluna);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QTableView* m_grade;
};

// The pictures of the check column: a ticked and an empty box (drawn: the image list
// has no box pictures).
QPixmap ImagemMarcacao(bool marcado, const QSize& tamanho);
