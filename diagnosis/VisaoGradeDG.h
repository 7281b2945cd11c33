#pragma once

#include <QTableView>

class TDelegadoGradeDG;
class TModeloGradeDG;

// The diagnosis grid ("gridDados"): one view over the round's model with its delegate,
// the columns' widths, a header whose clicks the screen turns into an order (ClicouCabecalho)
// and that cannot be rearranged, the tick-all click on the tick column's header, and no
// context menu.
class TVisaoGradeDG : public QTableView {
    Q_OBJECT
public:
    explicit TVisaoGradeDG(QWidget* parent = nullptr);

    // Shows the model with the grid's delegate and widths.
    void DefineModelo(TModeloGradeDG* modelo);
    TModeloGradeDG* Modelo() const { return m_modelo; }

protected:
    // A value its save refused keeps the cursor on its cell, for the user to correct it:
    // Tab or Enter do not move on from it.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;

signals:
    // A click on a column's header other than the tick's.
    void ClicouCabecalho(int coluna);

private:
    void ClicaCabecalho(int coluna);

    TModeloGradeDG* m_modelo = nullptr;
    TDelegadoGradeDG* m_delegado = nullptr;
};
