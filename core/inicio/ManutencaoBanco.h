#pragma once

#include "core/db/ListaChaves.h"

#include <QStringList>

#include <optional>

class Conexao;

// Puts the current farm's database in working order at every load of a farm: upgrade,
// change-log and machine-stamp triggers, the program's triggers and diagnosis
// procedures, the rule maps, the reader's port and the one-time fix of duplicate animals.
// A failure stops the sequence. The bull centres (AtualizaCentralTouros) are not filled
// here: the caller has them filled beside the program once the sequence ran to its end
// (IniciaVerificacoesDeFundo), nothing before the main window needing them.
void ExecutaManutencaoBanco();

// Each of these works on `conexao`, or on ConexaoFazenda when none is given.
// Re-creates the change-log triggers and the machine-stamp trigger of the cow rows,
// when some of them is not as its procedure would create it.
void CriaTriggersLog(Conexao* conexao = nullptr);
// True when every change-log trigger (<table>_LOGI, _LOGU, _LOGD) is stored as the
// procedures SP_CRIA_LOG_*_TABELAS would create it from the tables as they stand.
bool TriggersLogAtuais(Conexao& conexao);
// Re-creates PARAMETRO_AU0, ANIMAL_BI1, LOTEANIMAL_AD1 and LOTEANIMAL_AI1.
void CriaTriggers(Conexao* conexao = nullptr);
// Re-creates SP_LISTAGEM_DG and SP_DIAGNOSTICO_ANTERIOR.
void CriaProcedures(Conexao* conexao = nullptr);

// Fills the bull centre (CDCENTRALBASE) of the animals with a semen identifier from the
// bull library, while some of them lacks it. An animal whose centre is not in the
// library, or whose centre name has no correlation, gets the centre 13 ("Outras"), so
// that the next start finds nothing left to do. True when the step ran to its end;
// false when it had nothing to do or the bull library could not be read (the farm is
// left as it was). The bull library is read on `touros`, or on the data module's when
// none is given.
bool AtualizaCentralTouros(Conexao& conexao, Conexao* touros = nullptr);
// Some animal with a semen identifier has no bull centre yet (what AtualizaCentralTouros
// fills).
bool CentraisTourosPendentes(Conexao& conexao);

// The keys of the animals that the one-time fix of duplicates retires: every active
// female that shares its number with an active female of greater key. Only reads.
TListaChaves AnimaisDuplicados(Conexao& conexao);
// Once per farm database: retires every active female that shares its number with an
// active female of greater key, and creates the marker procedure
// MARCADOR_DUPLICIDADE_ANIMAIS that keeps the fix from running again, both in one
// transaction (a fix cut short leaves neither, and runs again at the next start).
// `achados`, when given, are the keys AnimaisDuplicados found on the farm as it stands
// (read beside the loading sequence); otherwise they are read here. Only the animals
// that still share their number with an active female of greater key are retired.
void MarcaAnimaisDuplicados(Conexao& conexao, const std::optional<TListaChaves>& achados = std::nullopt);

// The statements of the four program triggers, in the order they are created.
QStringList DefinicoesTriggers();
