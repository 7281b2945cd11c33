/*
 * Returns the direct children of an object, or an empty list for null.
 */
#include "ListaComponentes.h"

#include <QObject>

QObjectList ListaComponentes(const QObject* dono)
{
    return dono ? dono->children() : QObjectList{};
}
