/*
 * Counts whole days between dates and passes date formatting on to FormatoBR. Each difference ends
 * up in the QDateTime form of DiferencaDias, which turns both sides into milliseconds from one day
 * zero and divides once, so the null and rounding rules live in one place.
 */
#include "DatasDominio.h"

#include "core/dataset/FormatoBR.h"

namespace {

constexpr qint64 MsPorDia = 86400000;
const qint64 DiaZeroJuliano = QDate(1899, 12, 30).toJulianDay();

// Milliseconds since 30/12/1899 00:00 as a wall-clock count (no time zone).
qint64 MsDesdeDiaZero(const QDateTime& data)
{
    // A null date gives the same count as 30/12/1899 00:00, so a difference with one null side is
    // large rather than an error.
    if (!data.isValid())
        return 0;
    const qint64 dias = data.date().toJulianDay() - DiaZeroJuliano;
    return dias * MsPorDia + data.time().msecsSinceStartOfDay();
}

// Midnight on both sides leaves no fraction to cut. An invalid date stays a null QDateTime and so
// still counts as day 0.
QDateTime ComoDataHora(const QDate& data)
{
    return data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
}

} // namespace

// The subtraction comes before the division, so elapsed time decides and not the calendar: 02/01
// 06:00 minus 01/01 18:00 is 12 hours, which gives 0.
int DiferencaDias(const QDateTime& a, const QDateTime& b)
{
    // Integer division truncates toward zero, as the whole-days rule asks.
    return static_cast<int>((MsDesdeDiaZero(a) - MsDesdeDiaZero(b)) / MsPorDia);
}

int DiferencaDias(const QDate& a, const QDate& b)
{
    return DiferencaDias(ComoDataHora(a), ComoDataHora(b));
}

// Cutting toward zero is symmetric, so the negated result equals B - A.
int DiferencaDiasInversa(const QDateTime& a, const QDateTime& b)
{
    return -DiferencaDias(a, b);
}

int DiferencaDiasInversa(const QDate& a, const QDate& b)
{
    return -DiferencaDias(a, b);
}

int DiferencaDiasAbsoluta(const QDateTime& a, const QDateTime& b)
{
    return std::abs(DiferencaDias(a, b));
}

int DiferencaDiasAbsoluta(const QDate& a, const QDate& b)
{
    return std::abs(DiferencaDias(a, b));
}

QString FormataData(const QString& formato, const QDateTime& data)
{
    return FormatoBR::DataHora(data, formato);
}

QString FormataData(const QString& formato, const QDate& data)
{
    return FormatoBR::Data(data, formato);
}

QString FormataDataHora(const QString& formato, const QDateTime& data)
{
    return FormataData(formato, data);
}
