#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

class QKeyEvent;

// A screen's own field sequence, independent of the controls' tab order. The screen
// declares the pairs with AddOrdem and passes its key handlers; the object watches the
// key presses and releases of every control that takes part (as an event filter) and
// hands them to those handlers, which move the focus with FocaProximoCampo and
// FocaCampoAnterior. The controls belong to their screen: a control destroyed leaves
// the sequence.
class TTabOrderCustomizado : public QObject {
    Q_OBJECT
public:
    // Answers true when it handled the key (the event then goes no further).
    using TManipuladorTecla = std::function<bool(QWidget* sender, QKeyEvent* evento)>;

    TTabOrderCustomizado(TManipuladorTecla aKeyUp, TManipuladorTecla aKeyDown, QObject* parent = nullptr);

    // aControlePartida -> aProximoControle; unless aIgnoreShiftTab or the second control
    // is null, also the way back. Both controls get the key handlers. A control that has
    // a pair already gets the new one.
    void AddOrdem(QWidget* aControlePartida, QWidget* aProximoControle, bool aIgnoreShiftTab = false);

    // The control declared after / before the sender, or null.
    QWidget* GetProximoCampo(QWidget* aSender) const;
    QWidget* GetCampoAnterior(QWidget* aSender) const;

    // Following the sequence from the sender, the first control that can take the focus
    // (focusable, enabled and visible), or null when none is left; a sequence that loops
    // back is followed once around.
    QWidget* ProximoCampoFocavel(QWidget* aSender) const;
    QWidget* CampoAnteriorFocavel(QWidget* aSender) const;
    // Gives the focus to that control; false when there is none.
    bool FocaProximoCampo(QWidget* aSender);
    bool FocaCampoAnterior(QWidget* aSender);

    static bool PodeReceberFoco(const QWidget* controle);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Participa(QWidget* controle);
    void Remove(QObject* controle);
    QWidget* Segue(const QHash<QWidget*, QPointer<QWidget>>& mapa, QWidget* inicio) const;

public:
    QHash<QWidget*, QPointer<QWidget>> FMapaTabOrder;
    QHash<QWidget*, QPointer<QWidget>> FMapaTabOrderInverso;
    TManipuladorTecla FKeyUp;
    TManipuladorTecla FKeyDown;

private:
    QSet<QWidget*> m_participantes;
};
