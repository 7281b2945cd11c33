#pragma once

// The schema versions, one builder function per version.
//
// How a version builder is written:
//   void VersaoN(TVersao& v)
//   {
//       if (!v.CampoExiste(QStringLiteral("NOVACOLUNA"), QStringLiteral("TABELA")))
//           v.AdicionaScriptFazendaEVazio(QStringLiteral("ALTER TABLE TABELA ADD NOVACOLUNA INTEGER;"));
//       v.AdicionaMensagemBancoGeral(QStringLiteral("msg999"));
//       v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ^ ;"));
//       v.AdicionaBlocoFazendaEVazio(QStringLiteral(R"(CREATE OR ALTER PROCEDURE ...
//       AS BEGIN ... END^)"));
//       v.AdicionaScriptFazendaEVazio(QStringLiteral("SET TERM ; ^"));
//   }
// - It only appends lines to the lists, in the order of its statements: the farm list
//   (AdicionaScriptFazenda), the template list (AdicionaScriptVazio), both
//   (AdicionaScriptFazendaEVazio) and the general list (AdicionaScriptBancoGeral). It runs
//   on every kind of database; only the list of the kind being upgraded is executed.
// - Guards (v.CampoExiste, v.RegistroExiste, v.GeneratorExiste, v.TabelaExiste) query the
//   database while the lists are built; they decide for every list alike. They throw on a
//   database error.
// - Every statement ends with the current terminator (';' unless a "SET TERM" line changed
//   it); a PSQL body is wrapped in "SET TERM ^ ;" ... "^" ... "SET TERM ; ^", each on a line
//   of its own starting in the first column. No line may hold the current terminator inside
//   a text literal. Procedures are CREATE OR ALTER. The 0/1 flag domain is written
//   "BOOLEAN" (quoted).
// - Values in the statements are the version's own constants, never user text.
// - The builder must not execute anything itself; AplicaVersao runs the list and records
//   the version in one transaction, and a failure rolls the whole version back.
//
// Versions 1 to 16 are in Versoes01a16.cpp, versions 17 to 40 in Versoes17a40.cpp
// (VersoesDe17a40 returns their builders in order). The texts that versions store in the
// general database are in MensagensEmbutidas.h (versions 1 to 16 in
// MensagensVersoes01a16.cpp, 17 to 40 in MensagensVersoes17a40.cpp); the field catalogue
// that version 8 inserts comes from CamposCatalogoVersao8 (CatalogoCampos.cpp).

#include "TVersao.h"

#include <QList>
#include <span>

using TConstrutorVersao = void (*)(TVersao&);

// The version the program brings every database to.
constexpr int VersaoAtualBanco = 40;

void Versao1(TVersao& v);
void Versao2(TVersao& v);
void Versao3(TVersao& v);
void Versao4(TVersao& v);
void Versao5(TVersao& v);
void Versao6(TVersao& v);
void Versao7(TVersao& v);
void Versao8(TVersao& v);
void Versao9(TVersao& v);
void Versao10(TVersao& v);
void Versao11(TVersao& v);
void Versao12(TVersao& v);
void Versao13(TVersao& v);
void Versao14(TVersao& v);
void Versao15(TVersao& v);
void Versao16(TVersao& v);

// Versions 17, 18, ... in order (entry i is version 17 + i), as far as they exist
// (Versoes17a40.cpp). The upgrade stops at the first version without a builder.
std::span<const TConstrutorVersao> VersoesDe17a40();

// Every version in order: entry i is version i + 1.
QList<TConstrutorVersao> TabelaVersoes();
