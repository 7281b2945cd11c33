#pragma once

#include <QFrame>
#include <QHash>
#include <QPointer>

class QComboBox;
class QLabel;

// The short-name panel lying over a combo box of the batch editor whose items have long
// descriptions (categories, situations, products with their active principles): while an
// item is chosen it covers the combo's text with that item's short name; with no item
// chosen, or no short name known, it is hidden. A click on the panel or its label drops
// the combo's list down and focuses it. Named "pnl" + the combo's name and its label
// "lbl" + the combo's name ("cbCategoriaDLA": pnlCbCategoriaDLA, lblCbCategoriaDLA).
class TPainelNomeCurto : public QFrame {
    Q_OBJECT
public:
    // `nomesCurtos`: item key (the combo's item data) -> short name; owned by the screen.
    TPainelNomeCurto(QComboBox* combo, const QHash<QString, QString>* nomesCurtos);

    QLabel* Rotulo() const { return m_rotulo; }
    // Shows the chosen item's short name, or hides the panel.
    void Atualiza();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void Posiciona();

    QPointer<QComboBox> m_combo;
    const QHash<QString, QString>* m_nomesCurtos;
    QLabel* m_rotulo;
};
