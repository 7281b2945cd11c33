/*
 * Walks the object tree below a form or frame and flattens it into a list, each parent before its
 * children. EhConteinerComponentes decides where the walk goes down: into panels and pages, not
 * into controls.
 */
#include "ListaComponentes.h"

#include "Frame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>

namespace {

bool EhInternoQt(const QObject* objeto)
{
    return objeto->objectName().startsWith(QLatin1String("qt_"));
}

void Coleta(const QObject* dono, QObjectList& lista)
{
    // What a scroll area shows lives in its viewport; its scroll bars are its own.
    if (auto* area = qobject_cast<const QScrollArea*>(dono))
        dono = area->viewport();
    for (QObject* filho : dono->children()) {
        // A "qt_" helper is not listed but is still walked below, so the pages inside a tab
        // widget's inner stack are found.
        if (!EhInternoQt(filho))
            lista << filho;
        // The frame itself is listed by now; its controls come from a separate call with the frame
        // as dono.
        if (qobject_cast<Frame*>(filho))
            continue;
        if (filho->isWidgetType() && EhConteinerComponentes(static_cast<QWidget*>(filho)))
            Coleta(filho, lista);
    }
}

} // namespace

bool EhConteinerComponentes(const QWidget* widget)
{
    if (!widget)
        return false;
    // Must come first: a QScrollArea is also a QAbstractScrollArea and the test below would refuse
    // it.
    if (qobject_cast<const QScrollArea*>(widget))
        return true;
    return !(qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QAbstractButton*>(widget)
             || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
             || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLabel*>(widget)
             || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QProgressBar*>(widget)
             || qobject_cast<const QCalendarWidget*>(widget) || qobject_cast<const QTabBar*>(widget));
}

QObjectList ListaComponentes(const QObject* dono)
{
    QObjectList lista;
    if (dono)
        Coleta(dono, lista);
    return lista;
}
