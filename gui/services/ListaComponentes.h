#pragma once

#include <QObjectList>

class QObject;
class QWidget;

// The objects that a form or frame owns, in the order they were created: every object
// placed on it, also inside its panels, group boxes, tab pages and scroll areas. A frame
// placed on it is listed, but not what the frame holds (the frame owns that). The inner
// parts of a control (a combo box's list, a spin box's edit, a grid's scroll bars) and
// Qt's own helper widgets ("qt_" names) are not listed.
QObjectList ListaComponentes(const QObject* dono);

// True for a widget whose children are components of its owner (a panel, a group box,
// a tab page); false for a control, whose children are its own inner parts.
bool EhConteinerComponentes(const QWidget* widget);
