#pragma once

// Closes every screen when the program is asked to end (DefineFechamentoTelas of
// core/inicio/EncerramentoPrograma.h): every modal screen is rejected (a screen that is
// rejected commits nothing) and every window closed. User-interface thread only.
void FechaTodasAsTelas();
