#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// --- Dates -------------------------------------------------------------------------------
// Whole days of A - B, the fraction (time of day) cut toward zero. A null date counts as
// day 0 (30/12/1899).
int DiferencaDias(const QDateTime& a, const QDateTime& b);
int DiferencaDias(const QDate& a, const QDate& b);
int DiferencaDiasInversa(const QDateTime& a, const QDateTime& b);
int DiferencaDiasInversa(const QDate& a, const QDate& b);
// Whole days of the larger minus the smaller, never negative.
int DiferencaDiasAbsoluta(const QDateTime& a, const QDateTime& b);
int DiferencaDiasAbsoluta(const QDate& a, const QDate& b);
// The date in the program's format (FormatoBR), with a format text in the letters d, m,
// y, h, n (minutes) and s ("dd/mm/yyyy hh:nn").
QString FormataData(const QString& formato, const QDateTime& data);
QString FormataData(const QString& formato, const QDate& data);
QString FormataDataHora(const QString& formato, const QDateTime& data);
