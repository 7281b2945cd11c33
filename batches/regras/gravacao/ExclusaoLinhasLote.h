#pragma once

#include "core/db/ListaChaves.h"

#include <QStringList>

class Conexao;

namespace ExclusaoLinhasLote {

// Deletes stored cow rows of a phase (order `ordemFase` of the batch `cdLote`) in one
// transaction: each cow is unlinked from her row first; while the phase holds cows carried
// over from the previous one (`existeAnimalDoLoteAnterior`), a deleted cow's row of the
// previous phase is marked as carried over, found by her number (`numeros`, the rows'
// numbers as the grid shows them) when her row here is not stored yet.
void ExcluiLinhasGravadas(Conexao& conexao, int cdLote, int ordemFase, const TListaChaves& gravadas,
                          const QStringList& numeros, bool existeAnimalDoLoteAnterior);

} // namespace ExclusaoLinhasLote
