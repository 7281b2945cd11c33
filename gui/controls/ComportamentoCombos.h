#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QEvent;
class QWheelEvent;

// How every combo box of the program behaves, whatever screen made it (an event filter
// on the application, installed once by AplicaAparenciaPrograma):
// - the mouse wheel changes a combo's choice only while the combo has the focus; over
//   any other combo it scrolls the screen under it, and a combo never takes the focus
//   from the wheel;
// - the list of a combo that holds a choice, opened by a click, F4 or Alt+Down (not by
//   typing the beginning of an item), starts with a blank item: choosing it
//   clears the choice (the combo shows nothing, a bound field becomes empty). The item
//   is there only while the list is open, so positions and keys read by the screens are
//   those of the items they filled. A combo whose choice may not be cleared sets the
//   property "semItemEmBranco" to true; editable combos are cleared by their text.
class TComportamentoCombos : public QObject {
    Q_OBJECT
public:
    explicit TComportamentoCombos(QObject* parent = nullptr);

    // The filter in use, made and installed on the application at the first call.
    static TComportamentoCombos& Instala();

    // The data role that marks the blank item while the list is open.
    static constexpr int PapelItemBranco = Qt::UserRole + 77;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static bool AceitaItemBranco(const QComboBox* combo);
    static bool PossuiItemBranco(const QComboBox* combo);
    void InsereItemBranco(QComboBox* combo);
    void RemoveItemBranco();
    // The combo whose open list `objeto` is (the list's frame, the view or its viewport).
    static QComboBox* ComboDaLista(QObject* objeto);
    static void PassaRodaAdiante(QComboBox* combo, const QWheelEvent& roda);

    QPointer<QComboBox> m_comboComBranco;
};
