#pragma once

#include "core/db/ListaChaves.h"
#include "core/inicio/ManutencaoBanco.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class Conexao;
class QThread;
class TFazenda;

// Opens the general database of the data folder, and then the current farm's (beside it,
// when the folder holds a single farm), on a thread of its own while the program builds
// its window, so that the start of the database engine (its libraries, its lock tables)
// and the first opening of each file are done by the time the loading sequence opens
// them. Both connections are given over to the thread that made this object, for the
// loading sequence to take (AssumeBancoGeralDoAquecimento, AssumeFazendaDoAquecimento):
// each file is attached once. On a farm already at the current version it reads the farm
// row for the farm list (LeFazendaDe) and whether this machine's stamp is on it, and then
// checks, beside the loading sequence, whether the farm's definitions are current
// (LeDefinicoesFazenda) and whether some bull centre is left to fill (only when the farm
// has the index that answers it without reading the herd), for the start-up maintenance
// and the checks after it to use; on a farm whose one-time fix of duplicate animals has
// not run yet, it keeps the farm's attachment and looks for the animals that fix retires
// (AnimaisDuplicados), for the fix to use. Beside that, on a thread of its own, it looks
// at the template and the bull library (ModeloETourosProntosNoAquecimento). Only reads
// are made; nothing is written. A file that is missing or cannot be opened is left to the
// loading sequence, which reports it; a server installation is left alone. What is not
// taken is closed when this object is released.
class TAquecimentoMotor {
public:
    explicit TAquecimentoMotor(const QString& pastaDados);
    // Closes the connections (Libera) and waits for the thread.
    ~TAquecimentoMotor();
    TAquecimentoMotor(const TAquecimentoMotor&) = delete;
    TAquecimentoMotor& operator=(const TAquecimentoMotor&) = delete;

    // The loading sequence has opened its own connections: the thread closes its ones and
    // ends, without the caller waiting for it.
    void Libera();

private:
    friend void AguardaAquecimentoMotor();
    friend void AguardaAquecimentoFazenda();
    friend std::optional<TDefinicoesFazenda> VerificacaoNoAquecimento(const QString& banco);
    friend std::optional<TListaChaves> DuplicadosNoAquecimento(const QString& banco);
    friend std::unique_ptr<TFazenda> FazendaLidaNoAquecimento(const QString& banco);
    friend bool FazendaProntaNoAquecimento(const QString& banco, const QString& maquina);
    friend bool AssumeBancoGeralDoAquecimento(Conexao& geral);
    friend bool AssumeFazendaDoAquecimento(Conexao& fazenda);
    friend std::optional<bool> CentraisPendentesNoAquecimento(const QString& banco);
    friend bool ModeloETourosProntosNoAquecimento(const QString& modelo, const QString& touros);
    void Aguarda(const bool& etapa);
    // `conexao` takes over the connection kept in `mantida` once `etapa` is over, on the
    // thread that made this object only (AssumeBancoGeralDoAquecimento and the farm's).
    bool Assume(Conexao& conexao, const bool& etapa, std::unique_ptr<Conexao>& mantida);

    std::mutex m_trava;
    std::condition_variable m_mudou;
    // The opening of each file is over, whether it worked or not; so is the check.
    bool m_geralAberto = false;
    bool m_fazendaAnexada = false; // the farm's file is open in the engine (or failed to)
    bool m_fazendaAberta = false;  // and its row and stamp were read
    bool m_verificou = false;
    bool m_buscouDuplicados = false;
    bool m_conferiuModeloETouros = false;
    bool m_libera = false;
    QString m_fazenda;                 // the farm file checked (canonical path)
    std::optional<TDefinicoesFazenda> m_verificacao; // empty when the check did not run
    QString m_fazendaDuplicados;              // the farm file searched (canonical path)
    std::optional<TListaChaves> m_duplicados; // empty when the search did not run
    QString m_arquivoLido;                 // the farm file whose row was read (canonical path)
    std::unique_ptr<TFazenda> m_fazendaLida;
    QString m_arquivoPronto;               // current, and stamped by m_maquina (canonical path)
    QString m_maquina;
    std::optional<bool> m_centraisPendentes; // empty when not looked at
    QString m_arquivoCentrais;             // the farm file it was looked at in (canonical path)
    QString m_modelo, m_touros;            // the template and the bull library of the folder
    bool m_modeloETourosProntos = false;
    QThread* m_threadInterface = nullptr; // the thread that made this object
    std::unique_ptr<Conexao> m_geral;      // given over to m_threadInterface, open
    std::unique_ptr<Conexao> m_fazendaConexao; // the same, once its reads are done
    std::thread m_thread;
};

// Wait until the living TAquecimentoMotor (if any) is done opening the general database,
// and the current farm's (the file only: its reads go on beside). The loading sequence
// calls them before it opens those files: a second opening of a file that the engine is
// still opening waits far longer than the first one takes.
void AguardaAquecimentoMotor();
void AguardaAquecimentoFazenda();

// The connection `geral` (closed) takes over the general database's connection that the
// living TAquecimentoMotor opened (waiting for its opening when under way), when it has the
// same database and settings: the loading sequence then has no opening of its own to wait
// for. Once, on the thread that made the object, and only before it was released; false
// when there was nothing to take over. The thread read the current farm's code on it and
// left no transaction open.
bool AssumeBancoGeralDoAquecimento(Conexao& geral);

// The definitions of the farm file `banco` as the living TAquecimentoMotor read them, the
// marker of the fix of duplicates included (waiting for its check when under way), once
// and only before it was released: a second call, another file, or a farm it did not
// check (not at the current version when it looked, or a read that failed) give nothing. Valid
// while nothing but the loading sequence's reads and the machine stamp has touched the
// farm since the farm was opened.
std::optional<TDefinicoesFazenda> VerificacaoNoAquecimento(const QString& banco);

// The animals of the farm file `banco` that the one-time fix of duplicates retires, as the
// living TAquecimentoMotor found them (waiting for its search when under way), once and
// only before it was released: nothing for a second call, another file, or a farm it did
// not search (not at the current version, or already fixed, when it looked). Valid under
// the same terms as VerificacaoNoAquecimento.
std::optional<TListaChaves> DuplicadosNoAquecimento(const QString& banco);

// The row of the farm file `banco` as the living TAquecimentoMotor read it (waiting for the
// farm's opening when under way), once, and only before it was released: null for another
// file, a farm not at the current version when it looked, or a second call. Valid under
// the same terms as VerificacaoNoAquecimento.
std::unique_ptr<TFazenda> FazendaLidaNoAquecimento(const QString& banco);

// Whether the living TAquecimentoMotor found the farm file `banco` at the current version
// and stamped by `maquina` in every PARAMETRO row (waiting for the farm's opening when
// under way): the farm connection's opening then has nothing to read nor write. Once, and
// only before it was released; valid under the same terms as VerificacaoNoAquecimento.
bool FazendaProntaNoAquecimento(const QString& banco, const QString& maquina);

// The connection `fazenda` (closed) takes over the current farm's connection that the living
// TAquecimentoMotor opened (waiting for its reads when under way), when it has the same
// database and settings: the farm is then attached once. Once, on the thread that made the
// object, and only before it was released; false when there was nothing to take over (the
// caller opens its own). The after-connect handler runs as on an opening.
bool AssumeFazendaDoAquecimento(Conexao& fazenda);

// Whether the living TAquecimentoMotor found, in the farm file `banco`, some animal with a
// semen identifier and no bull centre (waiting for its reads when under way): empty when it
// could not tell without reading the herd (the farm lacks the index), for another file, a
// farm not at the current version, a second call, or once released. Valid under the same
// terms as VerificacaoNoAquecimento (neither the maintenance nor the machine stamp touch
// these columns).
std::optional<bool> CentraisPendentesNoAquecimento(const QString& banco);

// Whether the living TAquecimentoMotor found the template `modelo` at the current version
// and the bull library `touros` with its table (waiting for its look when under way): the
// checks of both then have nothing to do nor to tell. Once, and only before it was
// released; false otherwise.
bool ModeloETourosProntosNoAquecimento(const QString& modelo, const QString& touros);
