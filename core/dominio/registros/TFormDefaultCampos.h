#pragma once

#include <QString>

// One remembered control value of a screen (a FORMDEFAULTCAMPOS row).
struct TFormDefaultCampos {
    int CdFormDefaultCampos = 0;
    QString NomeCampo;
    QString ValorDefaultCampo;   // "0"/"1" for a check box, the text for an edit
};
