#pragma once

#include "gui/cadastro/TfrmPadraoCadastro.h"

#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;
class TComunicaComPortaSerial;
class TQueryDataSet;

// What the registers that find animals by number or electronic tag share: the text filter
// with its choice "Igual a" / "Contendo", and the screen's own stick-reader port.

// The filter's edit (40 characters at most) and its two choices, in a group of their own
// with "Igual a" chosen, built on `pai` under the object names given.
void CriaFiltroIgualContendo(QWidget* pai, QLineEdit*& edit, const char* nomeEdit, QRadioButton*& igual,
                             const char* nomeIgual, QRadioButton*& contendo, const char* nomeContendo);

// The filter fields of that filter on `coluna` (an identifier of the caller's, never typed),
// inside `moldura` when one is given: the text typed in `edit`, trimmed and in capitals,
// equal to UPPER(coluna), or with `contendo` chosen found anywhere in it. Nothing is
// filtered while nothing is typed.
QList<TCampoFiltroTela> CamposIgualContendo(const QLineEdit* edit, const QRadioButton* contendo, const QString& coluna,
                                            const QString& moldura = {});

// The screen's own port with the farm's reader settings, opened (it stays closed when no
// device is set or the reader is absent); `aoLer` runs in `tela` whenever bytes arrive.
// The screen owns the port and frees it with LiberaPortaLeitor.
TComunicaComPortaSerial* AbrePortaLeitor(QObject* tela, std::function<void()> aoLer);
// Cuts `tela` off the port, closes and frees it; `porta` is null afterwards.
void LiberaPortaLeitor(TComunicaComPortaSerial*& porta, QObject* tela);
