#pragma once

#include "core/dominio/registros/TFormDefault.h"

#include <QString>
#include <memory>

class Conexao;

// The remembered control values of the screens (FORMDEFAULT and FORMDEFAULTCAMPOS), per
// farm and per screen name, on the farm connection given.
namespace ConsultasFormDefault {

// The row of the screen (name compared in any case) for the farm, with its entries in
// key order; null when there is none.
std::unique_ptr<TFormDefault> Carrega(Conexao& conexao, const QString& nomeForm, int cdFazenda);
// The entry of the screen row for the control name (any case), or null.
std::unique_ptr<TFormDefaultCampos> Campo(Conexao& conexao, int cdFormDefault, const QString& nomeCampo);
// Writes the screen row (when it is not there) and its entries (each inserted or updated),
// inside a transaction it begins when none is open; nothing without entries. A failure
// rolls back what it began and is thrown again as ExcecaoSistema with the same message.
void Grava(Conexao& conexao, TFormDefault& formDefault);

} // namespace ConsultasFormDefault
