#pragma once

#include "core/dominio/registros/TFormDefault.h"

#include <QString>
#include <memory>

class Conexao;
class QWidget;

// Per farm and per screen, the last value of a few controls, given back the next time
// the screen opens. On the screen's farm connection; the farm is the active one. The
// statements are those of core/dominio/ConsultasFormDefault.

// The screen's remembered values for the active farm (name compared in any case), or
// null when the screen has none.
std::unique_ptr<TFormDefault> CarregaFormDefault(Conexao& conexao, const QWidget* form);
// Remembers the control's current value (a check box "1"/"0", a line edit its text, any
// other control "") for its screen and the active farm. A control outside a named
// screen is not remembered.
void GravaFormDefault(Conexao& conexao, const QWidget* controle);
// Writes the screen row and its entries, inside a transaction it begins when none is
// open; nothing without entries. A failure rolls back what it began and is thrown again
// as ExcecaoSistema with the same message.
void GravaFormDefaultBanco(Conexao& conexao, TFormDefault& formDefault);
// The stored entry of the screen row for the control name (any case), or null.
std::unique_ptr<TFormDefaultCampos> RetornaCampoFormDefault(Conexao& conexao, int cdFormDefault,
                                                            const QString& nomeCampo);

// The value remembered for a check box: "1" ticked; "0" or an unreadable value not.
bool ValorDefaultMarcado(const QString& valor);
