#pragma once

#include <QString>
#include <functional>
#include <memory>

struct ProgressoServico;
class TCancelamentoServico;

// Backup and restore of farm databases of the data folder, as the backup and restore
// screens (and the web synchronisation) run them. No widgets: the screens hand in the
// progress object and show the answers. User-interface thread only (they close and
// reopen the farm connection); the long work runs on a thread of its own meanwhile, the
// calling thread taking its events (the screen keeps drawing and takes its "Cancelar"),
// and the bar is moved on the calling thread.
//
// A run is cancelled by `cancelamento` (the screen's "Cancelar") or by a signal that asks
// the program to end; it then stops within moments, leaves no archive nor work file, the
// farm open as it was, and ends with ServicoCancelado (nothing to show). A server that
// stays silent past the installation's connection time-out ends it the same way, with a
// message that says so.

// "<data folder>/backup" and "<data folder>/backup/temp".
QString PastaBackup();
QString PastaBackupTemp();
// Creates both folders when missing; shows MSG212 or MSG213 and answers false when one
// cannot be made.
bool CriaPastasBackup();

// The name (without extension) of a new backup of the farm: stamped with the database
// server's clock, distinct from every archive already in the backup folder.
QString NomeNovoBackup(int codigoFazenda);

// Backs the farm up into "<backup folder>/<nome>.zip" holding the one entry
// "<nome>.fbk", and copies the archive to `copia` when given. The farm connection is
// closed during the run and always opened again on the file it had (ReabreConexaoFazenda).
// A failed or cancelled run throws after the reopening and leaves no archive behind (a
// failed copy leaves the archive, and no copy). Returns the archive's path.
QString RealizaBackupFazenda(int codigoFazenda, const QString& nome, const QString& copia, ProgressoServico* barra,
                             std::shared_ptr<TCancelamentoServico> cancelamento = {});

// Restores an archive named "BOVITRAK_<n>_<stamp>.zip" over the database of farm n. The
// archive's one entry "BOVITRAK_<n>_<stamp>.fbk" is streamed into a new database beside the
// farm's ("<farm file>.restaurando"), never expanding past what the archive claims for it,
// and refused when its FAZENDA row is not farm n; only then is a copy of the farm's database
// kept aside ("<farm file>.anterior") and the restored one renamed over it in one step, so
// that the farm's name always holds a whole database. The farm connection is opened again;
// should the restored database not open there, the copy kept aside comes back. A start that
// finds a replacement half-done finishes or undoes it (LimpaRestosBackupRestore). On success
// the farm is added to (or replaced in) the farm list. Throws ErroParaUsuario (what went
// wrong, in Portuguese, and that the farm was not changed), ServicoCancelado.
void RealizaRestoreFazenda(const QString& arquivoZip, ProgressoServico* barra,
                           std::shared_ptr<TCancelamentoServico> cancelamento = {});

// Opens the farm connection on `caminho` (empty: leaves it closed, no farm open). When the
// file is gone, shows MSG907 and leaves no farm open: the connection is never pointed at
// another file in its place.
void ReabreConexaoFazenda(const QString& caminho);

// At the start, before any farm is opened (the folder is this program's alone): removes the
// work files of backups and restores that a kill or a crash left (the backup files and
// databases of the temporary folder, archives and copies half-written, restored databases
// never put in place), never a finished archive; and finishes a farm replacement found done
// (the copy kept aside removed) or undoes one found half-done (the farm's own file kept).
void LimpaRestosBackupRestore(const QString& pastaDados);

// For tests: called at each step of a restore's replacement ("restaurado": the restored
// database checked; "copiado": the farm's copy kept aside; "substituido": the restored
// database in the farm's place), so that a test can end the process there.
void DefineEtapaRestauracao(std::function<void(const QString&)> etapa);
