#pragma once

#include "core/dominio/TiposDominio.h"

#include <QSqlQuery>
#include <QString>

class Conexao;

// What the dialogs that act on cow rows read (their look-up lists are in
// ConsultasListasLote). Every value is bound; each query comes back run, before its first
// row.
namespace ConsultasPopupsLote {

// The cow's latest stored row not made by a diagnosis, with its phase, batch and the names
// of her composition, category and situation (the steps per cow screen).
QSqlQuery UltimaLinhaDaMatriz(Conexao& conexao, int cdAnimal);

// Where the diagnoses of a cow came from and went to: origin batch and phase, batch and
// phase of the diagnosis, its number; by the origin phase and the original round
// (`buscaOriginal`), or by the phase and the round.
QSqlQuery DiagnosticosEmOutrosLotes(Conexao& conexao, int cdAnimal, int cdLoteItemOrigem, int numeroDg,
                                    bool buscaOriginal);

// The phases a cow may be moved into: key, order, batch, batch name, abbreviation, season
// name and diagnosis round, by batch name and order; of one season (0: every season), whose
// batch name (or abbreviation, `porSigla`) contains the text (empty: any), with every step
// of `manejos` planned.
QSqlQuery FasesParaSelecao(Conexao& conexao, int cdEstacao, const QString& texto, bool porSigla,
                           TTipoManejoSet manejos);

// The cow column of a stored row (null when it has none); invalid when the row is gone.
QVariant AnimalDaLinha(Conexao& conexao, int cdLoteAnimal);

} // namespace ConsultasPopupsLote
