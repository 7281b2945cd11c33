#pragma once

#include "ConjuntoDados.h"

// The controls of a data set held off while the object lives (ConjuntoDados::
// DesabilitaControles) and let go again however the block ends, a failure included; then
// they hear DadosAlterados once. For a walk over the rows that the screen should not follow.
class ControlesDesabilitados {
public:
    explicit ControlesDesabilitados(ConjuntoDados& conjunto) : m_conjunto(conjunto) { m_conjunto.DesabilitaControles(); }
    ~ControlesDesabilitados() { m_conjunto.HabilitaControles(); }
    ControlesDesabilitados(const ControlesDesabilitados&) = delete;
    ControlesDesabilitados& operator=(const ControlesDesabilitados&) = delete;

private:
    ConjuntoDados& m_conjunto;
};
