#pragma once

#include "ContextoEntradaDG.h"
#include "TLinhasDG.h"
#include "core/db/ListaChaves.h"
#include "core/dominio/TiposDominio.h"

class Conexao;
class TCheckList;

// "Excluir linha(s)" of the diagnosis screen, widget-free: the diagnoses of the ticked grid
// rows of the round are deleted with what exists only because of them (the link of a cow
// that has no other round's diagnosis, the cow row a diagnosis created, the round's date of
// the header or the header itself), in one transaction; then the grid's rows follow what
// the database holds. Questions and refusals go through the message service. Every key
// list is built from the database's integer keys and split above 1,500 keys.
namespace ExclusaoDG {

// What the deletion changed, for the screen to bring its header and totals up to date.
struct TResultadoExclusaoDG {
    bool Excluiu = false;              // the transaction ran (or only unsaved rows were ticked)
    int DiagnosticosExcluidos = 0;
    int VinculosExcluidos = 0;
    int LinhasLoteExcluidas = 0;       // cow rows created by a diagnosis
    bool ColunaCabecalhoLimpa = false; // the round's date of the header was cleared
    bool CabecalhoExcluido = false;
    int LinhasRemovidas = 0;           // grid rows taken away
    int LinhasLimpas = 0;              // grid rows left without the round's diagnosis
};

// Shows where the phase's cow was diagnosed for the round in another batch; false when no
// such diagnosis is found.
bool ExibeOrigemDiagnostico(Conexao& conexao, int cdLoteItemOrigem, int cdAnimal, TEnumOrdemDiagnostico rodada);

// The checks on the ticked rows before a deletion: no later diagnosis of the season
// ("MSG157"), no cow of the phase diagnosed in another batch (ExibeOrigemDiagnostico).
bool ValidaExclusaoSelecionados(Conexao& conexao, const TContextoEntradaDG& contexto, const TLinhasDG& linhas,
                                const TCheckList& checkList);

// The whole action: "MSG3" without a ticked row, the question "MSG2", the checks above,
// then ExcluiDiagnosticos.
TResultadoExclusaoDG ExcluiLinhas(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhasDG& linhas,
                                  TCheckList& checkList);

// Deletes the diagnoses of the ticked rows ("MSG197" and nothing changed when one of them
// has a diagnosis of a later round; "MSG131" asked when some rows stay in the grid). On a
// database failure the transaction is rolled back and the failure raised, the rows and the
// check list left as they were.
TResultadoExclusaoDG ExcluiDiagnosticos(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhasDG& linhas,
                                        TCheckList& checkList);

} // namespace ExclusaoDG
