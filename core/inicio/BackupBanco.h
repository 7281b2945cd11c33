#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Conexao;

// Backup and restore of a farm database through the database server's services manager
// (service_mgr of the embedded engine, or of the server of the installation), and the zip
// archives that carry the backups. Nothing here touches a widget: a screen follows the run
// through the progress object it hands in.

// A progress bar as the service runs see it: a value within 0..maximo, shown by `mostra`
// (set by the screen; it also lets pending window events run).
struct ProgressoServico {
    int valor = 0;
    int maximo = 0;
    std::function<void(int valor, int maximo)> mostra;
    void Define(int novoValor, int novoMaximo);
};

// The settings of one service run.
class TParametrosBackupRestore {
public:
    bool loginPrompt = false;                        // never asks for a login
    QString serverType = QStringLiteral("IBServer");
    QString serverName;                              // empty: the embedded engine
    QString userName;
    QString password;                                // never logged nor shown
    QStringList backupFile;
    ProgressoServico* barraProgresso = nullptr;      // not owned; may be null
    // The last lines of the service's output (for the message of a failure).
    mutable QStringList ultimasLinhas;
};

class TParametroBackup : public TParametrosBackupRestore {
public:
    QString dataBaseName;
};

class TParametroRestore : public TParametrosBackupRestore {
public:
    QStringList dataBaseName;
    bool substitui = true; // replace an existing file; always creates a new database
};

// Runs the backup service (verbose, limbo transactions ignored, non-transportable
// format). Throws ErroBanco when the service reports a failure in its status vector or
// its output, and when the backup file is missing or empty afterwards. Returns true.
bool ExecutaBackupBanco(const TParametroBackup& parametros);
// Runs the restore service (verbose, replace and create). Throws ErroBanco on failure.
bool ExecutaRestoreBanco(const TParametroRestore& parametros);

// Advances the bar by the stages that one output line of a backup or restore reveals;
// `etapas` collects the stages seen in this run. The bar never passes its maximum.
void AtualizaProgressoServico(const QString& linha, QStringList& etapas, ProgressoServico* barra);

// The database server's current date and time.
QDateTime RetornaDataHoraBanco(Conexao& conexao);

// Copies the bytes of `origem` into `destino`, created anew or overwritten (through a
// temporary file, so that a failed copy leaves no half file). Throws ErroParaUsuario.
void CopiaArquivo(const QString& origem, const QString& destino);

// "BOVITRAK_<n>_<mmddyyhhnn>", with "_2", "_3", ... after it when `pasta` already holds
// the archive of that name: two backups within one minute never share a name.
QString NomeArquivoBackup(int codigoFazenda, const QDateTime& momento, const QString& pasta);

// One archive of the restore list, as its name tells it.
struct TBackup {
    QString Arquivo;       // full path
    int NumeroFazenda = 0; // farm code from the name
    QDateTime Data;        // date and time from the name
};
// Reads "BOVITRAK_<n>_<mmddyyhhnn>[_<k>].zip"; false for any other name.
bool LeNomeArquivoBackup(const QString& nomeArquivo, int& codigoFazenda, QDateTime& data);
// The archives of the folder (name order); with `soAtual` only the newest of each farm.
QList<TBackup> ListaArquivosBackup(const QString& pasta, bool soAtual);

// Writes `arquivoZip` holding the one entry `nomeEntrada` (Deflate) with the bytes of
// `arquivoFbk`. On failure nothing is left at `arquivoZip`; throws ErroParaUsuario.
void CompactaBackup(const QString& arquivoFbk, const QString& nomeEntrada, const QString& arquivoZip);
// Extracts the entry named `nomeEntrada` of `arquivoZip` to `destino` (a fixed path). The
// archive must hold that one entry and nothing else: any other entry (another name, a
// path, "../"), no entry, or an archive that cannot be read is refused (ErroParaUsuario)
// and nothing is written.
void ExtraiBackup(const QString& arquivoZip, const QString& nomeEntrada, const QString& destino);
