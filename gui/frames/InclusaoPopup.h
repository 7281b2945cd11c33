#pragma once

#include "core/dominio/TiposDominio.h"

#include <QString>

// The steps that the inclusion frames share.

// Each blank (after trimming) parameter shows its own error box; all are examined.
// True when none is blank.
bool ChecaParametrosPopup(const QString& campoChave, const QString& campoTexto, const QString& classe);

// Opens the register screen of the class, registered by name (RegistroTelas.h), in popup
// mode: a new screen, prepared (translated, its filterable grids made ready), shown
// modally through AbrePopup and released on return, also when it fails (the failure goes
// on to the caller). True, with `resultado` holding the saved row's key and text, when
// a record was saved. A class that is not registered, or whose screen cannot open as a
// popup, shows "MSG905" and opens nothing.
bool ExecutaPopupCadastro(const QString& classe, const TPopupInclusao& argumento, TPopupInclusao& resultado);

class ConjuntoDados;
class QComboBox;

// Brings the combo up to date after the record `registro` (key and text) was saved:
// with a data set behind the combo, a query (a data set with a connection) is read
// again, while an in-memory list gets the row appended (`novo`) or its text changed; the
// combo is then filled from the data set again, which is left on the record. Without a
// data set a new record is added as an item and a changed one has its item's text
// replaced. The record is then selected by its key; signals of the combo are held back
// meanwhile, so that whoever follows it hears the selection once.
void AtualizaComboRegistro(QComboBox& combo, ConjuntoDados* conjunto, const QString& campoChave,
                           const QString& campoTexto, const TChaveValor& registro, bool novo);
