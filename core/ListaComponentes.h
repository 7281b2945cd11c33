#pragma once

#include <QObjectList>

class QObject;

// The objects that a form or frame owns directly, in the order they were created.
QObjectList ListaComponentes(const QObject* dono);
