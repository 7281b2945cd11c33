#pragma once

#include "BackupSincronizacao.h"

#include <QString>
#include <functional>

class Conexao;

// The rebuild of a farm database from the web's script, up to the moment the rebuilt file
// can take the farm file's place. Nothing here touches the farm file but to read it for the
// backup: the rebuilt database grows beside it under its work name (ArquivoSubstituto),
// and only SubstituiBancoFazenda, once all is done and checked, puts it in place. Plain
// values and its own connections only: the rebuild runs on a background job.

struct TReconstrucaoFazenda {
    int cdfazenda = 0;
    QString arquivoFazenda; // the farm file (it need not exist yet)
    QString copia;          // the fresh copy of the template beside it (CopiaBancoVazio)
    QString zipScript;      // "<PastaTemp>/sqls.zip" as received
    QString pastaTemp;
    bool possuiLog = false; // the exchange handed the farm's changes to the web
    TBackupSincronizacao backup;
    QString usuario;        // the database user and password of the installation
    QString senha;
};

// Where the rebuild stands, for the screen.
struct TAvisosReconstrucao {
    // The script was read and checked, the backup is done: `linhas` lines are about to run.
    std::function<void(qsizetype linhas)> aplicando;
    // `feitas` of the lines ran.
    std::function<void(qsizetype feitas, qsizetype linhas)> linha;
    // The lines committed; the change-log triggers, the checks and the writing to the disk
    // follow.
    std::function<void()> confirmado;
    // The copy is whole and on the disk: the farm file's backup begins.
    std::function<void()> copiando;
};

// Removes `copia` and puts a copy of the template there, with forced writes off (the copy
// is made durable as a whole before it is used: SubstituiBancoFazenda).
void CopiaBancoVazio(const QString& modelo, const QString& copia, const QString& usuario, const QString& senha);

// On `conexao`, open on the copy: reads the script (LeScriptWeb), refuses it when a line
// would reach outside the copy (VerificaComandosScript), runs the script in one transaction
// (AplicaScriptWeb, the sent items marked when `possuiLog`), re-creates the change-log
// triggers (CriaTriggersLog), closes the connection, switches forced writes on, checks the
// copy (VerificaBancoReconstruido), writes it to the disk and last backs the farm file up
// (FazBackupFazenda, which only reads it). Any failure passes on with the farm file as it
// was; the copy is the caller's to remove.
void ReconstroiBancoFazenda(Conexao& conexao, const TReconstrucaoFazenda& dados, const TAvisosReconstrucao& avisos = {});

// Throws ErroParaUsuario unless the database at `caminho` opens, is at the program's
// version and holds one FAZENDA row, that of the farm `cdfazenda`.
void VerificaBancoReconstruido(const QString& caminho, int cdfazenda, const QString& usuario, const QString& senha);

// The rebuilt copy takes the farm file's place in one atomic rename (SubstituiArquivoAtomico):
// at every moment the farm file is the old database or the new one, both whole.
void SubstituiBancoFazenda(const QString& copia, const QString& arquivoFazenda);
