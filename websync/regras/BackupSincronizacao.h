#pragma once

#include <QDateTime>
#include <QString>

// The backup the exchange takes of a farm database before it replaces it. Plain values
// only: it runs on a background job (the services manager and the zip work touch no
// connection of the program).
struct TBackupSincronizacao {
    int cdfazenda = 0;
    QString arquivoFazenda; // the farm file
    QString pastaTemp;      // where the ".fbk" is written, then removed
    QString pastaBackup;    // "<data folder>/backup", created when missing
    QString servidor;       // the database server of the installation (empty: embedded)
    QString usuario;
    QString senha;          // never logged nor shown
    QDateTime momento;      // the local clock: the stamp of the name
};

// The settings of the installation for the farm (the farm file, the folders, the database
// user and password), stamped now. User-interface thread.
TBackupSincronizacao ParametrosBackupSincronizacao(int cdfazenda, const QString& pastaTemp);

// When the farm file exists: backs it up through the services manager into
// "<pastaTemp>/<name>.fbk", writes "<pastaBackup>/<name>.zip" with that one entry
// (Deflate), checks that the archive opens and holds that one entry whole, and removes the
// ".fbk". The name is "BOVITRAK_<farm>_<mmddyyhhnn>", followed by "_2", "_3", ... when the
// backup folder already has an archive of that name. Returns the archive's path; empty
// when the farm file does not exist. On failure nothing is left of it (the ".fbk" and the
// archive removed) and the farm file is as it was; throws ErroParaUsuario or ErroBanco.
QString FazBackupFazenda(const TBackupSincronizacao& parametros);

// Throws ErroParaUsuario unless `arquivoZip` opens and holds exactly the entry
// `nomeEntrada`, whose bytes all read back (their checksum verified).
void VerificaZipBackup(const QString& arquivoZip, const QString& nomeEntrada);
