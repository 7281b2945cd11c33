#pragma once

#include "core/db/TConsulta.h"

#include <QHash>
#include <QString>

class Conexao;

// The statements that the reports read, on the farm connection.
namespace ConsultasRelatorios {

// Every column of the farm's FAZENDA row with its owner's name (NOME_PROPRIETARIO), as
// text by column name, for the reports' header; empty when the farm has no row.
QHash<QString, QString> DadosFazenda(Conexao& conexao, int cdFazenda);
// The animals ordered by category and number (CDANIMAL, NUMERO, CATEGORIA, DTNASCIMENTO,
// IDENTIFICACAOELETRONICA).
TConsulta AnimaisPorCategoria();

} // namespace ConsultasRelatorios
