#pragma once

#include <QStyledItemDelegate>

class Campo;
class ModeloConjuntoDados;
class QTableView;

// A grid column whose editor is a typeable combo box (TComboBoxDigitavel) filled from the
// lookup data set of the column's field, one item per lookup row keyed by the lookup key.
// Choosing an item writes its key into the key field of the grid's data set at once;
// emptying the selection (Delete) writes NULL there. The column must show a lookup field
// of a ModeloConjuntoDados whose key field is writable.
class TComboboxColumn : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TComboboxColumn(QObject* parent = nullptr);

    // Makes column `coluna` of the grid a lookup-combo column (the grid owns the delegate).
    static TComboboxColumn* Instala(QTableView* grade, int coluna);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The data-set model and its index behind a view index (through proxy models).
    static const ModeloConjuntoDados* ModeloDe(const QModelIndex& index, QModelIndex* indiceModelo = nullptr);
};
