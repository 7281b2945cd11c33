#pragma once

#include "gui/screens/AmbienteVisualizadorTelas.h"
#include "reports/AmbienteVisualizador.h"

// The report viewers' environment of the screen services, as the program installs it,
// installed while it lives. Link gui_screens to use it.
class AmbienteVisualizadorTeste {
public:
    AmbienteVisualizadorTeste() : m_anterior(DefineAmbienteVisualizador(&m_ambiente)) {}
    ~AmbienteVisualizadorTeste() { DefineAmbienteVisualizador(m_anterior); }
    AmbienteVisualizadorTeste(const AmbienteVisualizadorTeste&) = delete;
    AmbienteVisualizadorTeste& operator=(const AmbienteVisualizadorTeste&) = delete;

private:
    AmbienteVisualizadorTelas m_ambiente;
    IAmbienteVisualizador* m_anterior;
};
