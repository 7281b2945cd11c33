#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Conexao;

// The slow work of the batch editor that runs as background jobs: carrying the previous
// phase's empty cows into a new phase, matching the number of blank rows to a typed
// quantity, resetting the inclusion order and counting the phase's rows. Each works on the
// connection it is given (the job's own) and returns plain values; those that write do it in
// one transaction of their own, so that a failure leaves the database as it was.
namespace TrabalhosFase {

// A cow carried over from the previous phase.
struct TAnimalReplicado {
    int CdLoteAnimalAnterior = 0;  // her row in the previous phase
    int CdLoteAnimal = 0;          // her row in the new phase; 0 while it is not stored
    int CdAnimal = 0;
    QString Numero;
    QString IdentificacaoEletronica;
    QString NumeroOrdenado;
    int CdComposicaoRacial = 0;
    int CdSituacaoAnimal = 0;
    int CdTipoAnimal = 0;
    QString TipoNascimento;
    QDate DtNascimento;
    QString Ciclicidade;  // from her latest diagnosis in the previous phase, else empty
};

struct TResultadoReplicacao {
    QList<TAnimalReplicado> Replicados;  // in the order of the cows' sortable numbers
    int Ignorados = 0;                   // already in the new phase (by number): not carried, not counted
};

// The cows of `cdLoteItemAnterior` that go on to the next phase (GravacaoLote's carry-over
// list), less those whose number is in `numerosNaFase` (any case) or who already have a row
// in `cdLoteItem`. With `cdLoteItem` above 0 (a stored phase) they are stored there, their old
// rows flagged as carried over, in one transaction; with 0 they are only read, for the grid
// to hold until the phase is saved.
TResultadoReplicacao ReplicaAnimaisFaseAnterior(Conexao& conexao, int cdLoteItemAnterior, int cdLoteItem,
                                                const QStringList& numerosNaFase, const QString& tipoNascimento);

// One row of the grid as the quantity adjustment sees it, in the grid's order.
struct TLinhaQuantidade {
    int CdLoteAnimal = 0;  // negative: not stored yet
    bool ComNumero = false;
};
struct TPlanoQuantidade {
    int Acrescentar = 0;       // blank rows to append
    QList<int> Excluir;        // rows to take out, from the end, blank ones only
    bool FaltamEmBranco = false;  // fewer blank rows than the rows to take out: nothing to do
};
// What matching the grid to `quantidade` rows takes.
TPlanoQuantidade PlanejaQuantidade(const QList<TLinhaQuantidade>& linhas, int quantidade);
// Deletes the stored blank rows among the keys (rows that have a cow are never deleted), in
// one transaction; returns how many were deleted.
int ExcluiLinhasEmBranco(Conexao& conexao, const QList<int>& cdLoteAnimais);

// Sets the inclusion order of every row of the phase back to 0, in one transaction; the rows
// changed.
int ZeraOrdemInclusao(Conexao& conexao, int cdLoteItem);

struct TRecTotalizacao {
    int TotalLinhas = 0;
    int TotalLinhasEmBranco = 0;
    int TotalInseminadas = 0;
    int TotalNaoInseminadas = 0;
};
// The phase's cows with and without a bull, and its blank rows (stored ones plus
// `brancosNaoGravados`); TotalLinhas is their sum.
TRecTotalizacao RetornaTotalizacao(Conexao& conexao, int cdLoteItem, int brancosNaoGravados);

} // namespace TrabalhosFase
