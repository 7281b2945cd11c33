#pragma once

#include <QString>

struct ProgressoServico;

// Backup and restore of farm databases of the data folder, as the backup and restore
// screens (and the web synchronisation) run them. No widgets: the screens hand in the
// progress object and show the answers. User-interface thread only (they close and
// reopen the farm connection).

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
// A failed run throws after the reopening and leaves no archive behind. Returns the
// archive's path.
QString RealizaBackupFazenda(int codigoFazenda, const QString& nome, const QString& copia,
                             ProgressoServico* barra);

// Restores an archive named "BOVITRAK_<n>_<stamp>.zip" over the database of farm n. The
// archive's one entry "BOVITRAK_<n>_<stamp>.fbk" is restored into the temporary folder
// first, and refused when its FAZENDA row is not farm n; only then is the farm's database
// put aside (its name followed by "x"), the restored one moved into its place and the farm
// connection opened again. Any failure gives the previous database its name back; the
// extracted backup is always deleted. On success the farm is added to (or replaced in) the
// farm list. Throws ErroParaUsuario or ErroBanco with the reason.
void RealizaRestoreFazenda(const QString& arquivoZip, ProgressoServico* barra);

// Opens the farm connection on `caminho` (empty: leaves it closed, no farm open). When the
// file is gone, shows MSG907 and leaves no farm open: the connection is never pointed at
// another file in its place.
void ReabreConexaoFazenda(const QString& caminho);
