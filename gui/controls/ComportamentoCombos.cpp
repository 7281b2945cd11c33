#include "ComportamentoCombos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QWheelEvent>

TComportamentoCombos::TComportamentoCombos(QObject* parent) : QObject(parent) {}

TComportamentoCombos& TComportamentoCombos::Instala()
{
    static QPointer<TComportamentoCombos> instalado;
    if (!instalado) {
        instalado = new TComportamentoCombos(qApp);
        qApp->installEventFilter(instalado);
    }
    return *instalado;
}

bool TComportamentoCombos::AceitaItemBranco(const QComboBox* combo)
{
    return combo && !combo->isEditable() && combo->currentIndex() >= 0
           && !combo->property("semItemEmBranco").toBool() && qobject_cast<QStandardItemModel*>(combo->model())
           && combo->modelColumn() == 0 && !combo->rootModelIndex().isValid();
}

bool TComportamentoCombos::PossuiItemBranco(const QComboBox* combo)
{
    return combo && combo->count() > 0 && combo->itemData(0, PapelItemBranco).toBool();
}

void TComportamentoCombos::InsereItemBranco(QComboBox* combo)
{
    if (m_comboComBranco == combo && PossuiItemBranco(combo))
        return;
    RemoveItemBranco();
    if (!AceitaItemBranco(combo))
        return;
    // Silent: the choice stays the same item, only its position moves while the list is open.
    const QSignalBlocker bloqueio(combo);
    combo->insertItem(0, QString());
    combo->setItemData(0, true, PapelItemBranco);
    m_comboComBranco = combo;
}

void TComportamentoCombos::RemoveItemBranco()
{
    QComboBox* combo = m_comboComBranco;
    m_comboComBranco = nullptr;
    if (!PossuiItemBranco(combo))
        return;
    const QSignalBlocker bloqueio(combo);
    combo->removeItem(0);
}

void TComportamentoCombos::PassaRodaAdiante(QComboBox* combo, const QWheelEvent& roda)
{
    QPointF posicao = combo->mapToParent(roda.position());
    for (QWidget* w = combo->parentWidget(); w; w = w->parentWidget()) {
        QWheelEvent copia(posicao, roda.globalPosition(), roda.pixelDelta(), roda.angleDelta(), roda.buttons(),
                          roda.modifiers(), roda.phase(), roda.inverted(), roda.source());
        copia.ignore();
        QApplication::sendEvent(w, &copia);
        if (copia.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            return;
        posicao = w->mapToParent(posicao);
    }
}

QComboBox* TComportamentoCombos::ComboDaLista(QObject* objeto)
{
    // viewport -> view -> list frame -> combo
    for (int nivel = 0; objeto && nivel < 4; ++nivel, objeto = objeto->parent())
        if (auto* combo = qobject_cast<QComboBox*>(objeto))
            return nivel > 0 ? combo : nullptr;
    return nullptr;
}

bool TComportamentoCombos::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Polish:
        // The wheel gives no focus: it would turn every combo it passes into the one it changes.
        if (auto* combo = qobject_cast<QComboBox*>(objeto); combo && combo->focusPolicy() == Qt::WheelFocus)
            combo->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel: {
        auto* combo = qobject_cast<QComboBox*>(objeto);
        if (!combo && objeto->parent())
            combo = qobject_cast<QComboBox*>(objeto->parent());  // the text of an editable combo
        if (combo && !combo->hasFocus()) {
            // The widgets under the combo take the wheel instead, the nearest first, as Qt
            // hands on a wheel that a widget leaves: the screen scrolls.
            PassaRodaAdiante(combo, *static_cast<QWheelEvent*>(evento));
            evento->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // Before the list opens, so that it is sized with the blank item.
        if (auto* combo = qobject_cast<QComboBox*>(objeto);
            combo && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton && combo->isEnabled())
            InsereItemBranco(combo);
        break;
    case QEvent::KeyPress:
        // F4 and Alt+Down open the list; a list opened by typing the beginning of an item
        // keeps to the items (the typed search walks them).
        if (auto* combo = qobject_cast<QComboBox*>(objeto); combo && combo->isEnabled()) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_F4
                || ((tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Up)
                    && (tecla->modifiers() & Qt::AltModifier)))
                InsereItemBranco(combo);
        }
        break;
    case QEvent::Hide:
        if (objeto->inherits("QComboBoxPrivateContainer") && objeto->parent() == m_comboComBranco)
            RemoveItemBranco();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::ShortcutOverride: {  // where the open list takes Enter
        QComboBox* combo = ComboDaLista(objeto);
        if (!combo || combo != m_comboComBranco || !combo->view())
            break;
        QAbstractItemView* lista = combo->view();
        QModelIndex escolhido;
        if (evento->type() == QEvent::MouseButtonRelease) {
            if (objeto != lista->viewport())
                break;
            escolhido = lista->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
        } else {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (objeto != lista || (tecla != Qt::Key_Return && tecla != Qt::Key_Enter))
                break;
            escolhido = lista->currentIndex();
        }
        if (!escolhido.isValid() || escolhido.row() != 0 || !PossuiItemBranco(combo))
            break;
        // The blank item chosen: the list closes (taking the item away) and the choice clears.
        combo->hidePopup();
        RemoveItemBranco();
        combo->setCurrentIndex(-1);
        // The user's choice, as Qt tells a chosen item: bindings write what is chosen.
        emit combo->activated(-1);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
