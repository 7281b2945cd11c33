#pragma once

// The look and the shared behaviour of every screen, set once on the application where
// the program starts (and by the tests that make the README's pictures, so that they show
// what users see): the program's font, the screens' style sheet (EstiloTelas, loaded from the resource at the
// first call) and the combo boxes' behaviour (TComportamentoCombos). Screens set no style
// sheet of their own. Calling it again changes nothing.
void AplicaAparenciaPrograma();
