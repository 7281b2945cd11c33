#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexao;

// The statements of the semen batches' register, on the farm connection.
namespace ConsultasPartidaSemen {

// The batches of bulls (kind 6), by name; the register's filter fields go after it.
TListagem Listagem();
// No batch at all (a popup that adds one).
TConsulta Nenhuma();
// The bulls by number (the filter's list and the record's combo box).
TConsulta Reprodutores();

// A batch of the same bull, as the duplicate check compares it.
struct TPartidaExistente {
    int CdPartidaSemen = 0;
    QString Nome;
    QString Complemento;
    QDate Data;
};
// The bull's batches of that date (an invalid date: those without one).
QList<TPartidaExistente> PartidasDoReprodutor(Conexao& conexao, int cdAnimal, const QDate& data);

} // namespace ConsultasPartidaSemen
