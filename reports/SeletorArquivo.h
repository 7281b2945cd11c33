#pragma once

#include "ISeletorArquivo.h"

// The save dialog in use: the Qt file dialog unless another was set.
ISeletorArquivo& SeletorArquivo();
// Sets the dialog used by every export (not owned) and returns the one it replaces; null
// gives the Qt dialog back.
ISeletorArquivo* DefineSeletorArquivo(ISeletorArquivo* seletor);
