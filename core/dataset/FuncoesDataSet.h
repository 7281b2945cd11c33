#pragma once

#include "TQueryDataSet.h"

#include <memory>

class Conexao;
class ConjuntoDados;

// A query data set on the connection with no command text: the caller sets the text,
// opens it and gives it back through LiberaQueryDataSet.
std::unique_ptr<TQueryDataSet> CriaQueryDataSet(Conexao& conexao);
// Closes and releases the data set; nothing else is touched.
void LiberaQueryDataSet(std::unique_ptr<TQueryDataSet>& conjunto);

// Adds to the data set, in order of first occurrence, every parameter of its command
// text that it does not have yet (with a null value).
void CriaParametrosDataSet(TQueryDataSet& conjunto);
void CriaParametros(TQueryDataSet& conjunto);

// The connection of a query data set; null for a data set built in code.
Conexao* RetornaConexaoDataSet(const ConjuntoDados& conjunto);

// The save of a data set: true at once for a closed one; otherwise a pending change is
// posted and the change log written to its table in one transaction (begun only when
// none is open). A failed post gives false. A failed write undoes what it wrote, leaves
// the change log as it was, says what the database refused (AvisosConjuntoDados::
// MostraRecusa) and gives false.
bool AplicaAlteracoes(ConjuntoDados& conjunto);

// Clears the required mark of every field, so that the database's NOT NULL columns are
// not enforced by the data set itself.
void DesmarcaCamposObrigatorios(ConjuntoDados& conjunto);

// True when a data field of the current row differs from its old value.
bool RegistroFoiAlterado(const ConjuntoDados& conjunto);

// With unapplied changes or a row being edited or inserted, asks "MSG1" (Yes/No) and
// gives false unless the answer is Yes; otherwise true without asking.
bool ConfirmaAlteracoesPendentes(const ConjuntoDados& conjunto);
