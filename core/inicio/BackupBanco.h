#pragma once

#include "core/db/Excecoes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class Conexao;

// Backup and restore of a farm database through the database server's services manager
// (service_mgr of the embedded engine, or of the server of the installation), and the zip
// archives that carry the backups. Nothing here touches a widget: a screen follows the run
// through the progress object it hands in, on the thread that runs the service.
//
// With a server the backup is streamed to this computer through the services manager
// ("stdout"), and a restore streamed from it ("stdin"): the server's disk is never where
// the backup is read or written. The embedded engine writes its backup file itself (it
// runs in this process) and reads the restore from the stream as well. A server that stays
// silent longer than the run's time-out, and a run that is cancelled, end the run at once.

// A progress bar as the service runs see it: a value within 0..maximo, shown by `mostra`
// (set by the screen; it also lets pending window events run).
struct ProgressoServico {
    int valor = 0;
    int maximo = 0;
    std::function<void(int valor, int maximo)> mostra;
    void Define(int novoValor, int novoMaximo);
};

// Stops a service run from any thread: the screen's "Cancelar", a signal.
class TCancelamentoServico {
public:
    void Pede() noexcept { m_pedido = true; }
    bool Pedido() const noexcept { return m_pedido; }

private:
    std::atomic<bool> m_pedido{false};
};

// A service run stopped by its cancellation: nothing is shown for it.
class ServicoCancelado : public AbortoSilencioso {
public:
    ServicoCancelado() = default;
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
    // Seconds a server may stay silent before the run gives up (0: as long as it takes).
    int tempoLimite = 0;
    // Asked from another thread, ends the run (ServicoCancelado); may be null.
    std::shared_ptr<TCancelamentoServico> cancelamento;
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
    // The bytes of the backup, streamed to the service as it asks for them: fills `destino`
    // with at most `maximo` bytes and answers how many (0 at the end); may throw, which ends
    // the run. Without it the service reads `backupFile` itself (embedded engine only).
    std::function<qint64(char* destino, qint64 maximo)> origem;
};

// Runs the backup service (limbo transactions ignored, non-transportable format) into
// the one local file `backupFile`: written by the embedded engine itself (verbose, the
// bar following its stages), or streamed from the server (the bar following the bytes
// against the database file's size). Throws ErroBanco when the service reports a
// failure, ErroParaUsuario when the file cannot be written (a full disk named so) or the
// server stays silent past the time-out, ServicoCancelado when cancelled, and ErroBanco
// when the file is missing or empty afterwards. A failed run leaves no backup file.
// Returns true.
bool ExecutaBackupBanco(const TParametroBackup& parametros);
// Runs the restore service (verbose, replace and create) from `origem` (or from
// `backupFile`). Throws as the backup does.
bool ExecutaRestoreBanco(const TParametroRestore& parametros);

// Advances the bar by the stages that one output line of a backup or restore reveals;
// `etapas` collects the stages seen in this run. The bar never passes its maximum.
void AtualizaProgressoServico(const QString& linha, QStringList& etapas, ProgressoServico* barra);

// The database server's current date and time.
QDateTime RetornaDataHoraBanco(Conexao& conexao);

// Copies the bytes of `origem` into `destino`, created anew or overwritten (through a
// temporary file, so that a failed copy leaves no half file), made durable before it takes
// the name unless `duravel` is false (a copy that only this run may need). Throws
// ErroParaUsuario (a full disk named so); with `cancelamento` asked for, stops between
// blocks (ServicoCancelado), nothing left.
void CopiaArquivo(const QString& origem, const QString& destino, const TCancelamentoServico* cancelamento = nullptr,
                  bool duravel = true);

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
// `arquivoFbk`. On failure nothing is left at `arquivoZip`; throws ErroParaUsuario (a full
// disk named so); with `cancelamento` asked for, stops (ServicoCancelado).
void CompactaBackup(const QString& arquivoFbk, const QString& nomeEntrada, const QString& arquivoZip,
                    const TCancelamentoServico* cancelamento = nullptr);

// The one entry of a backup archive, read as a stream. The archive must hold the entry
// `nomeEntrada` and nothing else: any other entry (another name, a path, "../"), no entry,
// or an archive that cannot be read is refused (ErroParaUsuario). What the entry expands
// to is capped at the size the archive claims for it, with a margin: an entry that
// inflates past it (a zip bomb) is refused at the cap, nothing more read.
class TEntradaBackup {
public:
    TEntradaBackup(const QString& arquivoZip, const QString& nomeEntrada);
    ~TEntradaBackup();
    TEntradaBackup(const TEntradaBackup&) = delete;
    TEntradaBackup& operator=(const TEntradaBackup&) = delete;

    // The uncompressed size the archive claims.
    qint64 TamanhoDeclarado() const { return m_declarado; }
    // The most it may expand to.
    qint64 Limite() const { return m_limite; }
    // Reads the next bytes (0 at the end); throws ErroParaUsuario on a damaged entry or
    // past the limit.
    qint64 Le(char* destino, qint64 maximo);

private:
    [[noreturn]] void Recusa(const QString& motivo) const;
    QString m_nomeZip;
    struct zip* m_zip = nullptr;
    struct zip_file* m_entrada = nullptr;
    qint64 m_declarado = 0;
    qint64 m_limite = 0;
    qint64 m_lidos = 0;
};

// Extracts the entry named `nomeEntrada` of `arquivoZip` to `destino` (a fixed path), as
// TEntradaBackup reads it; on any refusal nothing is written.
void ExtraiBackup(const QString& arquivoZip, const QString& nomeEntrada, const QString& destino);
