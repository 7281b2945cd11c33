/*
 * Moves the keyboard focus along two maps, one from a control to its successor and one to its
 * predecessor. AddOrdem fills them and installs this object as event filter on both controls;
 * eventFilter then passes their key events to FKeyDown and FKeyUp, whose answer decides whether
 * the control still sees the key. Segue does the walking in both directions, and Remove takes a
 * destroyed control out.
 */
#include "TTabOrderCustomizado.h"

#include <QEvent>
#include <QKeyEvent>

TTabOrderCustomizado::TTabOrderCustomizado(TManipuladorTecla aKeyUp, TManipuladorTecla aKeyDown, QObject* parent)
    : QObject(parent), FKeyUp(std::move(aKeyUp)), FKeyDown(std::move(aKeyDown))
{
}

void TTabOrderCustomizado::AddOrdem(QWidget* aControlePartida, QWidget* aProximoControle, bool aIgnoreShiftTab)
{
    if (!aControlePartida)
        return;
    // A null successor is stored too: the sequence ends here, but the control still gets its keys
    // filtered.
    FMapaTabOrder.insert(aControlePartida, aProximoControle);
    if (!aIgnoreShiftTab && aProximoControle)
        FMapaTabOrderInverso.insert(aProximoControle, aControlePartida);
    Participa(aControlePartida);
    if (aProximoControle)
        Participa(aProximoControle);
}

QWidget* TTabOrderCustomizado::GetProximoCampo(QWidget* aSender) const
{
    return FMapaTabOrder.value(aSender).data();
}

QWidget* TTabOrderCustomizado::GetCampoAnterior(QWidget* aSender) const
{
    return FMapaTabOrderInverso.value(aSender).data();
}

bool TTabOrderCustomizado::PodeReceberFoco(const QWidget* controle)
{
    // isVisible is also false while a parent is hidden, so a control on a hidden page is skipped.
    return controle && controle->isEnabled() && controle->isVisible() && controle->focusPolicy() != Qt::NoFocus;
}

QWidget* TTabOrderCustomizado::Segue(const QHash<QWidget*, QPointer<QWidget>>& mapa, QWidget* inicio) const
{
    // The start counts as visited, so the sender is never its own successor. With A -> B -> C -> A
    // and B and C disabled, the walk tries B and C, meets A again and gives null instead of
    // looping for ever.
    QSet<QWidget*> visitados{inicio};
    for (QWidget* atual = mapa.value(inicio).data(); atual; atual = mapa.value(atual).data()) {
        if (visitados.contains(atual))
            return nullptr;
        if (PodeReceberFoco(atual))
            return atual;
        visitados.insert(atual);
    }
    return nullptr;
}

QWidget* TTabOrderCustomizado::ProximoCampoFocavel(QWidget* aSender) const
{
    return Segue(FMapaTabOrder, aSender);
}

QWidget* TTabOrderCustomizado::CampoAnteriorFocavel(QWidget* aSender) const
{
    return Segue(FMapaTabOrderInverso, aSender);
}

bool TTabOrderCustomizado::FocaProximoCampo(QWidget* aSender)
{
    QWidget* destino = ProximoCampoFocavel(aSender);
    if (destino)
        destino->setFocus(Qt::TabFocusReason);
    return destino != nullptr;
}

bool TTabOrderCustomizado::FocaCampoAnterior(QWidget* aSender)
{
    QWidget* destino = CampoAnteriorFocavel(aSender);
    if (destino)
        destino->setFocus(Qt::BacktabFocusReason);
    return destino != nullptr;
}

void TTabOrderCustomizado::Participa(QWidget* controle)
{
    // A control in the middle of a sequence arrives here from two pairs, but needs only one
    // connection to destroyed.
    if (m_participantes.contains(controle))
        return;
    m_participantes.insert(controle);
    controle->installEventFilter(this);
    connect(controle, &QObject::destroyed, this, [this](QObject* objeto) { Remove(objeto); });
}

void TTabOrderCustomizado::Remove(QObject* controle)
{
    // The object is being destroyed: compare addresses only.
    for (auto* mapa : {&FMapaTabOrder, &FMapaTabOrderInverso}) {
        // Only entries keyed by the control are erased. Where it is the value, the QPointer
        // already reads null, so a walk ends there.
        for (auto it = mapa->begin(); it != mapa->end();) {
            if (static_cast<QObject*>(it.key()) == controle)
                it = mapa->erase(it);
            else
                ++it;
        }
    }
    for (auto it = m_participantes.begin(); it != m_participantes.end();) {
        if (static_cast<QObject*>(*it) == controle)
            it = m_participantes.erase(it);
        else
            ++it;
    }
}

bool TTabOrderCustomizado::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
        return QObject::eventFilter(objeto, evento);
    auto* controle = qobject_cast<QWidget*>(objeto);
    if (!controle || !m_participantes.contains(controle))
        return QObject::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const TManipuladorTecla& manipulador = evento->type() == QEvent::KeyPress ? FKeyDown : FKeyUp;
    if (manipulador && manipulador(controle, tecla))
        return true;
    return QObject::eventFilter(objeto, evento);
}
