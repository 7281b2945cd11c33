#pragma once

// Puts the registers of this folder into the screen registry (gui/services/RegistroTelas.h)
// under their class names, so that the main menu's pictures and the inclusion frames
// open them.
void RegistraCadastros();
