#pragma once

#include <QStyledItemDelegate>

class TModeloGradeDG;

// The cells of the diagnosis grid: the tick box, the pictures of the status and the
// no-confirmation columns (from the shared image list, 20 x 20), the texts, and over every
// cell but the tick a light red on the rows of cull cows. The editors of the cells the
// model lets the user change are the program's controls: a typeable combo box for the
// diagnosis, the responsible person and the cyclicity, an edit for the number of a line
// added blank (40 characters), the days of gestation (digits), the score (digits and one
// decimal comma) and the observation (600 characters).
class TDelegadoGradeDG : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegadoGradeDG(TModeloGradeDG& modelo, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* evento, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    TModeloGradeDG& m_modelo;
};
