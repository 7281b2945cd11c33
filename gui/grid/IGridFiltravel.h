#pragma once

#include <QString>

// A frame with a filterable grid: the screen-opening routine (PreparaFormulario) prepares
// every such frame of a new screen once, through its invokable PreparaGridFiltro(), after
// the screen's constructor has given the frame its key field.
class IGridFiltravel {
public:
    virtual ~IGridFiltravel() = default;
    virtual void PreparaGridFiltro() = 0;
    virtual QString RetornaCampoDefaultFiltragem() const = 0;
};
