#pragma once

#include "gui/services/TTabOrderCustomizado.h"

#include <QList>
#include <memory>

// The field sequences of a register screen: in each, Enter (but in a combo box whose list
// is open) and Tab go to the next control that can take the focus, Shift+Tab to the one
// before; a key released in a typed edit lays its text out again.
std::unique_ptr<TTabOrderCustomizado> CriaOrdemTabulacao(const QList<QList<QWidget*>>& sequencias, QObject* pai = nullptr);
