#pragma once

// The domain's small helpers: yes/no codes, body scores, month names. Dates are in
// DatasDominio.h, database values in ValoresBanco.h.

#include <QString>
#include <QStringList>

// --- Yes / no / not informed ---------------------------------------------------------------
// 0 -> "S", 1 -> "N", 2 -> "NI", any other -> "".
QString RetornaSimNao(int codigo);
// Upper-cased "S" -> 0, "N" -> 1, "NI" -> 2, any other -> -1.
int RetornaCodigoSimNao(const QString& texto);

// --- Body score ------------------------------------------------------------------------------
// True for a score of at most 5 in steps of 0.25 (checked on whole hundredths); otherwise
// shows why ("MSG163" above 5, "MSG186" off the steps) and answers false.
bool ValidaEscore(double escore);

// --- Texts -----------------------------------------------------------------------------------
// The month's name (1 to 12) in the current language; "" for any other number.
QString RetornaNomeMes(int mes);
// "0123456789" and the decimal separator of the program's number format.
QString RetornaCaracteresDecimais();
