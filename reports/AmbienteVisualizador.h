#pragma once

#include "IAmbienteVisualizador.h"

// The environment the report viewers use: the one installed, or, when none is, a plain one
// (no pictures, the default font, no look applied, every save dialog cancelled).
IAmbienteVisualizador& AmbienteVisualizador();
// Sets the environment (not owned) and returns the one it replaces; null gives the plain one
// back.
IAmbienteVisualizador* DefineAmbienteVisualizador(IAmbienteVisualizador* ambiente);
