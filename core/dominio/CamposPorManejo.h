#pragma once

#include "TiposDominio.h"

#include <QHash>
#include <QStringList>

// For every protocol step, the LOTEANIMAL columns that the step sets on a cow row, in
// table order. Built once at start-up, before any screen saves a cow row, and read-only
// afterwards (no lock). The early implant and "no step" have no entry.
using TMapaCamposPorManejo = QHash<TEnumTipoManejo, QStringList>;

// The program-wide map (empty until CarregaCamposPorManejo).
const TMapaCamposPorManejo& MapaCamposPorManejo();
// The columns of a step; asking for a step without an entry throws ExcecaoSistema.
const QStringList& CamposDoManejo(TEnumTipoManejo manejo);

// Builds the map afresh with every step's columns.
void CarregaCamposPorManejo();
// Appends a column to the step's list, creating the list when the step has none.
void AdicionaCampoManejo(const QString& coluna, TEnumTipoManejo manejo);
// Puts a new empty list for the step into the map, replacing the one held.
void CriaListaCamposManejo(TEnumTipoManejo manejo);

// Appends one column to save to the array.
void CriaParametroGravacao(const QString& nomeParametro, const QString& valorParametro, const QString& nomeTabela,
                           QMetaType::Type tipoParametro, TArrayOfParametroGravacao& parametros);

// The number of members of a step set.
int QuantidadeManejos(TTipoManejoSet manejos);
