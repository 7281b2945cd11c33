#pragma once

#include <QString>
#include <QVariantMap>

// A statement of the program's own with its bound values: what a query module answers
// when a screen's data set or combo box is to open it rather than the module running it.
// The text holds no value of its own making: every value a user typed, a list or a key
// gave travels in Parametros, bound by name (":NOME" in the text, "NOME" here).
struct TConsulta {
    QString Comando;
    QVariantMap Parametros;
};
