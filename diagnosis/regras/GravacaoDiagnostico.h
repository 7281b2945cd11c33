#pragma once

#include "ContextoEntradaDG.h"
#include "core/dominio/TDiagnostico.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>

class Conexao;

// The one writer of a cow's pregnancy diagnosis in a round of a phase, widget-free. It turns
// a TDiagnostico into the rows of the three diagnosis tables (header, link, diagnosis),
// creates the cow's row in the phase when she has none, works out the origin of the
// pregnancy and the cow's origin phase, and, when asked, rewrites her previous diagnosis.
// Its callers (the entry line's "Próxima", the save of an edited grid row, the collective
// change) validate first; nothing is validated here but that a cow row gets at most one
// diagnosis a round.

// What the screen knows of the round when it saves: the round, the batch's season and the
// round's header as it was loaded (ListagemDG::CarregaCabecalho).
struct TContextoGravacaoDG {
    TEnumOrdemDiagnostico Rodada = TEnumOrdemDiagnostico::DG1;
    int CdEstacao = 0;
    bool PossuiCabecalho = false;   // the header query gave a row
    int CdLoteItemDiagnostico = 0;  // its key
    QDate DataCabecalho;            // its date for the round
    bool CabecalhoGravado = false;  // the phase's saved header, not a date taken from elsewhere
};

// The requests to rewrite the cow's previous diagnosis. They belong to the one record
// being saved: a validation starts from cleared requests (Limpa), and the writer clears the
// one it acted on. With both set only Altera is acted on.
struct TPedidosDiagnosticoAnterior {
    // The previous diagnosis takes this one's code, days and origin.
    bool Altera = false;
    // The previous diagnosis becomes empty (code 4, no days, no origin).
    bool Negativa = false;
    void Limpa() { Altera = Negativa = false; }
};

namespace GravacaoDiagnostico {

// What the writer takes of the round the entry panel or the grid knows.
TContextoGravacaoDG ContextoDaEntrada(const TContextoEntradaDG& contexto);

// The origin of the record's pregnancy as the writer stores it: fewer days of gestation
// than days since the insemination came from the clean-up bull.
int OrigemGravada(const TDiagnostico& diagnostico);

// Saves the record, in one transaction of its own or inside the caller's (which then
// commits or rolls back). The record gets back every key used (CdLoteAnimal,
// CdLoteItemDiagnostico, CdLoteItemDiagnosticoAnimal, CdDiagnosticoAnimal), OrdemInclusao,
// CdLoteItemOrigemDG (when an origin phase was found) and, after a rewrite of the previous
// diagnosis, CdDiagnosticoAnterior (its new code); the caller writes them into its grid row.
// `alteracaoColetiva` (the collective change only) takes the header's key from the context,
// or from the phase's header row. A new diagnosis for a cow row that has one in the round
// already is refused ("MSG129", ErroParaUsuario) before anything is written. On any failure
// the record and the requests are left as they were on entry and the failure is raised.
void GravaDiagnostico(Conexao& conexao, TDiagnostico& diagnostico, const TContextoGravacaoDG& contexto,
                      TPedidosDiagnosticoAnterior& pedidos, bool alteracaoColetiva = false);

// Rewrites the diagnosis row `cdDiagnosticoAnimal`: its code, and for a pregnant code the
// origin and the days of gestation counted back from `dataPosterior` to the row's own date;
// for any other code both become empty.
void AtualizaDiagnosticoAnterior(Conexao& conexao, int cdDiagnostico, int cdDiagnosticoAnimal, int diasGestacao,
                                 TEnumTipoPrenhez origem, const QDate& dataPosterior);

// The inclusion order the next cow diagnosed in the header and round gets (1 for the first).
int RetornaProximaOrdemDG(Conexao& conexao, int cdLoteItemDiagnostico, TEnumOrdemDiagnostico rodada);

// True when a diagnosis of the link, of the round or an earlier one, marks the cow as
// without origin: once so in a phase, so in its later rounds.
bool PossuiDiagnosticoSemOrigem(Conexao& conexao, int cdLoteItemDiagnosticoAnimal, int numeroDG);

} // namespace GravacaoDiagnostico
