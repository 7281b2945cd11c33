#pragma once

#include "core/db/ConexoesAtuais.h"

#include <QString>

class QWidget;
class TdtmPrincipal;

// Program-wide state, read and written on the user-interface thread only.
extern TdtmPrincipal* dtmPrincipal;   // the data module
extern QWidget* frmPrincipal;         // the main window
extern QString EstiloTelas;           // the style sheet every screen takes
extern int TipoCadastroAnimal;        // 1 cows, 2 bulls, -1 none
