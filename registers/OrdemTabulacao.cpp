/*
 * Builds the object that moves the focus along a screen's field sequences, from one handler for
 * released keys and one for pressed keys. The pressed-key handler needs the finished object, which
 * is put in the shared holder after construction.
 */
#include "OrdemTabulacao.h"

#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

std::unique_ptr<TTabOrderCustomizado> CriaOrdemTabulacao(const QList<QList<QWidget*>>& sequencias, QObject* pai)
{
    // The handlers reach the object through this holder, made before it.
    auto ordem = std::make_shared<TTabOrderCustomizado*>(nullptr);
    auto soltou = [](QWidget* controle, QKeyEvent*) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle); edit && TagDe(edit) > 0)
            ReaplicaFormato(edit, false);
        return false;
    };
    auto apertou = [ordem](QWidget* controle, QKeyEvent* evento) {
        // A key pressed before the holder is filled is left alone.
        if (!*ordem)
            return false;
        const int tecla = evento->key();
        if (tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && (evento->modifiers() & Qt::ShiftModifier)))
            return (*ordem)->FocaCampoAnterior(controle);
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (enter) {
            // With the list open, Enter belongs to the combo, which uses it to take the
            // highlighted item.
            if (auto* combo = qobject_cast<QComboBox*>(controle); combo && combo->view() && combo->view()->isVisible())
                return false;
        }
        if (enter || tecla == Qt::Key_Tab)
            return (*ordem)->FocaProximoCampo(controle);
        return false;
    };
    auto objeto = std::make_unique<TTabOrderCustomizado>(soltou, apertou, pai);
    *ordem = objeto.get();
    // Links neighbours only: a, b, c gives a to b and b to c, and shorter sequences add nothing.
    for (const QList<QWidget*>& sequencia : sequencias)
        for (int i = 0; i + 1 < sequencia.size(); ++i)
            objeto->AddOrdem(sequencia[i], sequencia[i + 1]);
    return objeto;
}
