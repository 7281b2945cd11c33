#pragma once

#include "core/db/IdentificadorBanco.h"
#include "VersoesAte40.h"

#include <QStringList>

class Conexao;

// Brings the database of an open connection to VersaoAtualBanco, applying each missing
// version in its own transaction. `tipo` is the kind of that database, as its caller
// knows it. Returns true; a failure leaves as ErroBanco (with the engine's text) or
// ExcecaoSistema, the database staying at the last version committed and the connection
// open. The bull library is never upgraded. A database of a version above
// VersaoAtualBanco comes from a newer program: nothing is written to it, and
// ErroParaUsuario says so.
bool AtualizaBanco(Conexao& conexao, TEnumIdentificadorBanco tipo);

// Throws ErroParaUsuario when the database of `conexao`, at `versao`, comes from a newer
// program than this one.
void RecusaVersaoMaisNova(const Conexao& conexao, int versao);

// The number of the last version applied (VERSAO.ULTIMOSCRIPT); 0 when there is no row
// or it is null.
int LeVersaoBanco(Conexao& conexao);

// Applies the versions after `versaoAtual` found in `versoes` (entry i is version i + 1),
// stopping at the first version without a builder. What an earlier run killed inside a
// version's commit left is cleared first (LimpaRestosDeVersaoInterrompida), so that the
// version is applied again from the start.
void ExecutaAtualizacoes(int versaoAtual, Conexao& conexao, TEnumIdentificadorBanco tipo,
                         const QList<TConstrutorVersao>& versoes = TabelaVersoes());

// A version's transaction is all or nothing, but the engine writes the pages of the tables
// (and keys) that a version creates during its commit and records them apart: a process
// killed inside that commit leaves them recorded under table numbers that no table holds,
// and the next attempt to create a table under such a number fails ("cannot create index").
// This frees every such number (a plain table created and dropped under it, a commit each);
// nothing is done when there is none. The connection is open, outside a transaction.
void LimpaRestosDeVersaoInterrompida(Conexao& conexao);

// Calls the builder of `versao` on `instancia`; false when there is none.
bool ExecutaMetodoVersao(int versao, TVersao& instancia, const QList<TConstrutorVersao>& versoes);

// The statement splitter. The terminator starts as ';'. A line whose upper-case form holds
// "SET TERM" sets the terminator to the first non-blank character after its eighth one and
// belongs to no statement. Other lines are joined with CR LF; a statement ends at the first
// occurrence of the terminator (the rest of that line is dropped). A list of one line is a
// statement even without terminator; so is a non-blank remainder after the last terminator.
QStringList DivideScript(const QStringList& linhas);
// Executes the statements of DivideScript in order on `conexao` (no parameter scanning).
void ExecutaScript(Conexao& conexao, const QStringList& linhas);
