#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// The fixed Brazilian format of every value the data sets show or read, whatever the
// machine's locale: dates dd/MM/yyyy, times HH:mm:ss, decimal comma, no grouping
// unless a display format asks for it.
namespace FormatoBR {

QString Numero(double valor);                       // up to 15 significant digits
QString Numero(double valor, const QString& formato);  // "#0.00", "#,##0.00", "0", "0.0#"
QString Inteiro(qlonglong valor, const QString& formato = {});
QString Data(const QDate& data, const QString& formato = {});
QString Hora(const QTime& hora, const QString& formato = {});
// The time of day is left out at midnight.
QString DataHora(const QDateTime& momento, const QString& formato = {});

std::optional<double> LeNumero(const QString& texto);
std::optional<qlonglong> LeInteiro(const QString& texto);
std::optional<QDate> LeData(const QString& texto);
std::optional<QTime> LeHora(const QString& texto);
std::optional<QDateTime> LeDataHora(const QString& texto);

// A display format written with the letters d, m, y, h, n, s (n for minutes) as a Qt
// date-time format.
QString FormatoQt(const QString& formato);

// Raises the failure of a text that could not be read as the value it should hold; `campo`
// is the caption of the field it was meant for, when known.
[[noreturn]] void LancaErroConversao(const QString& mensagem, const QString& campo = {});

} // namespace FormatoBR
