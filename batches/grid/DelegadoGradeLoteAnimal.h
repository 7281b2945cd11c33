#pragma once

#include <QStyledItemDelegate>

class TModeloGradeLoteAnimal;

// The editors of the cow grid's cells, on the program's controls: a typeable combo box
// for the lookup and fixed-list cells, typed edits (date, hour) for dates and hours, an
// edit that takes only digits and one decimal comma for doses and the rectal temperature,
// and a plain edit for texts. Check cells are ticked in place. The mouse wheel over a
// closed combo box changes nothing.
class TDelegadoGradeLoteAnimal : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegadoGradeLoteAnimal(TModeloGradeLoteAnimal& modelo, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TModeloGradeLoteAnimal& m_modelo;
    mutable QSize m_tamanhoCaixa;
    mutable QRect m_caixa;
};
