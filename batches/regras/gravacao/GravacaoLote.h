#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Conexao;
class TQueryDataSet;

// Saving a batch and its phase: the routine the batch editor's "Gravar" and the cow grid
// (before it saves a cow row while the header has unsaved changes) both call.

// What the batch editor holds between saves of one opening.
struct TEstadoGravacaoLote {
    bool NovoLote = false;        // opened for a new batch
    bool NomeAtualizado = false;  // the season was added to the new batch's name already
    int CdLoteInclusao = 0;       // the new batch's key, after its first save
    // Cows of the previous phase shown in the grid and not yet stored.
    bool BoExisteAnimalDoLoteAnterior = false;
    int CdLoteItemAnterior = 0;  // the previous phase, whose cows are carried over
    // Row key in the previous phase -> temporary key of its copy on screen.
    QHash<int, int> ListaAnimaisUltimaIATF;
    // Temporary keys (negative) of the blank rows added on screen and not yet stored.
    QList<int> ListaLoteAnimaisEmBranco;
    // Written inside a caller's transaction that has not ended yet: the data sets and this
    // state move on when it commits, and stay as they were when it rolls back.
    bool AguardandoConfirmacao = false;
    // Temporary key on screen -> stored key, of the last save that committed.
    QHash<int, int> ChavesGravadas;
};

struct TResultadoGravacaoLote {
    bool Gravado = false;  // false: the user declined at the quantity question; nothing saved
    // Temporary key on screen -> key of the row stored (carried-over cows and blank rows),
    // for the caller's check list and grid. Filled only once everything was committed
    // (inside a caller's transaction: in the state's ChavesGravadas when it commits).
    QHash<int, int> ChavesGravadas;
};

namespace GravacaoLote {

// Saves the batch row (`cdsLote`, over LOTE) and the phase row (`cdsLoteItem`, over LOTEITEM),
// the carried-over cows (when `estado.BoExisteAnimalDoLoteAnterior`) and, when
// `gravandoPeloBotaoOk`, the blank rows added on screen, all in ONE transaction: a failure
// leaves nothing stored, the data sets' change logs as they were and the state untouched,
// and is raised again. Called inside a caller's transaction (a cell save of the cow grid),
// it writes in that transaction and the data sets and the state move on only when it
// commits; a rollback leaves them as they were, so that the next save writes the batch
// again. A second call before that transaction ends writes nothing and answers saved. With `dialogoQtdeCabecalhoMaiorQueGrid` the reference quantity is
// checked first against the cows of the phase (questions MSG111 and MSG109, notice MSG110).
// A new batch's name gets "-" + season name once per opening; a name whose suffixed form does
// not fit LOTE.NOME is refused (ErroParaUsuario) before anything is written. New batch and
// phase rows without a key take one from their generators.
TResultadoGravacaoLote GravaLote(Conexao& conexao, TQueryDataSet& cdsLote, TQueryDataSet& cdsLoteItem,
                                 TEstadoGravacaoLote& estado, bool gravandoPeloBotaoOk,
                                 bool dialogoQtdeCabecalhoMaiorQueGrid);

// The name the batch will be stored with: a new batch not yet suffixed in this opening
// gets "-" + the season's name when its own name has at most 90 characters and the season
// has a name. `nomeEstacao` empty: no suffix.
QString NomeLoteGravado(const QString& nome, const QString& nomeEstacao, bool novoLote, bool nomeAtualizado);

// Null when the name fits LOTE.NOME, else the message that refuses it.
QString ValidaTamanhoNomeLote(const QString& nomeGravado);

// True when another batch (key other than `cdLote`) of the season has this name, compared
// as the column's character set and PT_BR collation compare it (accents and case). A name
// with characters outside Latin-1 cannot be stored in the column and matches nothing.
bool ExisteLoteMesmoNome(Conexao& conexao, int cdEstacao, int cdLote, const QString& nome);

// The season's name (ESTACAO.NOME), empty when there is none.
QString NomeEstacao(Conexao& conexao, int cdEstacao);

// The number of rows of the phase that have a cow (rows made by the diagnosis screen left out).
int RetornaQtdeAnimaisFase(Conexao& conexao, int cdLoteItem);

// The cows of a phase that go on to the batch's next phase: rows of the phase :ULTIMOLOTEITEM
// not yet carried over, not made by the diagnosis screen, whose cow was found empty there
// (a diagnosis 4, 5 or 6 of the row, or the latest diagnosis of a row elsewhere that came
// from this phase), ordered by the cow's sortable number.
QString ComandoAnimaisUltimaIATF();

// Inside the caller's transaction: stores the carried-over cows of `estado.CdLoteItemAnterior`
// into the phase and flags their old rows; returns temporary key -> stored key.
QHash<int, int> ReplicaAnimaisFaseAnterior(Conexao& conexao, int cdLoteItem, const QString& tipoNascimento,
                                           const TEstadoGravacaoLote& estado);
// Inside the caller's transaction: stores the blank rows; returns temporary key -> stored key.
QHash<int, int> GravaLinhasEmBranco(Conexao& conexao, int cdLoteItem, const QList<int>& temporarias);

} // namespace GravacaoLote
