#pragma once

#include "ContextoEntradaDG.h"
#include "ListagemDG.h"
#include "TLinhasDG.h"

#include <QDate>
#include <QList>
#include <optional>

class Conexao;

// The round's date of the diagnosis screen changed: every diagnosis made on the round's
// saved date moves with it, once the new date fits the protocol (the farm's range of days
// between an IATF and its diagnosis) and each cow's history. Widget-free, in three steps so
// that the long write can run on a connection of its own:
//   Valida (user-interface thread: refusals through the message service) -> a plan of what
//   moves, with the new days of gestation of each diagnosis;
//   Grava (any thread) writes the plan in one transaction;
//   AplicaNaGrade brings the grid's rows to what was written.
namespace MudancaDataDG {

struct TMovimentoDG {
    int IndiceLinha = -1;          // the row in the grid's store
    int CdDiagnosticoAnimal = 0;
    std::optional<int> DiasGestacao;  // the days after the move (unchanged when not GravaDias)
    bool GravaDias = false;
};

struct TPlanoMudancaDataDG {
    QDate DataAntiga;
    QDate DataNova;
    TEnumOrdemDiagnostico Rodada = TEnumOrdemDiagnostico::DG1;
    int CdLoteItemDiagnostico = 0;  // the header whose round column moves (0: none)
    QList<TMovimentoDG> Movimentos;
};

// Whether the row's diagnosis moves with the round's date: a saved diagnosis of this
// phase's own (not made in another batch), made on the header's saved date, which is not
// the new one.
bool DiagnosticoMudaComData(const TLinhaDG& linha, const QDate& dataCabecalho, const QDate& dataNova);

// The checks of the new date for the phase, the grid's current row (store index, -1 for
// none) and every row; null after the refusal's message. A plan without movements, and no
// check, when nothing can move: the round has no saved date yet, or the date is the same.
std::optional<TPlanoMudancaDataDG> Valida(Conexao& conexao, const TContextoEntradaDG& contexto,
                                          const TDadosLoteDG& lote, const TLinhasDG& linhas, int linhaAtual,
                                          const QDate& dataNova);

// Writes the plan in one transaction: each diagnosis's date (and its days when they
// move), then the header's round column. A diagnosis that no longer holds the old date
// (changed meanwhile) fails the whole move; any failure rolls back and is raised.
void Grava(Conexao& conexao, const TPlanoMudancaDataDG& plano);

// The rows after a successful Grava: the new date, the new days (their baseline too).
void AplicaNaGrade(TLinhasDG& linhas, const TPlanoMudancaDataDG& plano);

} // namespace MudancaDataDG
