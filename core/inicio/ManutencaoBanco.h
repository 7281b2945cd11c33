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

// What the start-up maintenance reads of a farm at the current version: whether each of
// the definitions it keeps is as the program creates it. Read in the caller's transaction,
// on any connection to the farm (DefinicoesConferidas, LeDefinicoesFazenda; the marker is
// read apart, see MarcadorDuplicadosExiste); ExecutaManutencaoBanco then re-creates only
// what differs, and keeps the mark of what it left for the next start.
struct TDefinicoesFazenda {
    bool logAtuais = false;          // TriggersLogAtuais
    QList<bool> triggersIguais;      // the program triggers, in the order of DefinicoesTriggers
    bool idMaquinaAtual = false;     // the machine-stamp trigger of the cow rows
    QList<bool> proceduresIguais;    // the diagnosis procedures, in the order they are created
    bool duplicadosMarcados = false; // the one-time fix of duplicates has run
    QString impressao;               // what they were read from (ImpressaoDefinicoes)
};
// Everything of TDefinicoesFazenda but the marker, which is left false.
TDefinicoesFazenda LeDefinicoesFazenda(Conexao& conexao);
// Whether the one-time fix of duplicate animals has run on the farm (its marker exists).
bool MarcadorDuplicadosExiste(Conexao& conexao);
// What a local farm's definitions are made from, as one mark (one query): the program's
// own definitions and the build of the code that compares them, the farm's file (device
// and inode), when its database was created (a restored or rebuilt farm is another
// database, whose transaction numbers start again) and, for each catalog table the
// definitions are read from, its row count with the sum and the greatest of its rows'
// record versions. A statement that creates, alters or drops a trigger, table, column,
// domain, key or procedure writes or removes rows there, under a transaction number no
// row had: the mark then changes. Empty for a farm on a server, or when it cannot be read.
QString ImpressaoDefinicoes(Conexao& conexao);
// The definitions of the farm: all current, the marker aside, when its mark is the one
// kept after its last maintenance (MarcaConferida, in the register of its data folder);
// read one by one (LeDefinicoesFazenda) otherwise. With the mark they were taken from.
TDefinicoesFazenda DefinicoesConferidas(Conexao& conexao);
// Keeps `impressao` as the farm's mark once its definitions are current.
void RegistraDefinicoesConferidas(Conexao& conexao, const QString& impressao);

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
// fills). With the index of the semen identifiers (CriaIndiceSemen) only the animals that
// have one are read; without it the whole herd is.
bool CentraisTourosPendentes(Conexao& conexao);
// The same question, asked only when the index of the semen identifiers exists (one query,
// the herd never scanned): empty when it does not.
std::optional<bool> CentraisTourosPendentesPeloIndice(Conexao& conexao);
// Creates the index of the animals' semen identifiers when the farm lacks it, in a
// transaction of its own; once per farm database. A failure is only logged: the look-ups
// then read the whole herd, as they did before, and the next load tries again.
void CriaIndiceSemen(Conexao& conexao);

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
