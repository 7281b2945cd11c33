#pragma once

#include <QDate>

class QCalendarWidget;
class QEvent;
class QLineEdit;
class QWidget;

// What the date frames share: the typed-date rule of their edits, the look of their
// drop-down calendar and the reading of a date edit.

// The date of a date edit; a null date when it is empty or holds no valid date.
QDate DataDoEdit(const QLineEdit* edit);
// The rule of a date edit being left: a text that is not empty and not a valid date (on
// or after 01/01/1900) is cleared and "MSG9" is shown. False when the text was refused.
bool ChecaDataDigitada(QLineEdit* edit);
// The edit's event as the date frames treat it: Tab, Shift+Tab, Enter and Return over a
// refused text are swallowed (true); the focus leaving checks the text too.
bool TrataEventoEditData(QLineEdit* edit, QEvent* evento);
// A hidden drop-down calendar of 202 x 180, light grey, in Portuguese, on today's date.
QCalendarWidget* CriaCalendarioFrame(QWidget* pai);
// The edit takes the date as the program writes it (dd/MM/yyyy); its bindings hear it.
void EscreveDataNoEdit(QLineEdit* edit, const QDate& data);
