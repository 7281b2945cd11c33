#pragma once

#include "IDialogosEscolha.h"

// The dialogs in use: Qt's folder dialog, save dialog and input box unless others were set.
IDialogosEscolha& DialogosEscolha();
// Sets the dialogs (not owned) and returns the ones they replace; null gives Qt's back.
IDialogosEscolha* DefineDialogosEscolha(IDialogosEscolha* dialogos);
