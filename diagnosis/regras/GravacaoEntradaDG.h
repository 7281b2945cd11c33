#pragma once

#include "ContextoEntradaDG.h"
#include "GravacaoDiagnostico.h"
#include "ProximaFaseDG.h"
#include "TLinhasDG.h"
#include "ValidacaoDiagnosticoDG.h"
#include "core/dominio/TDiagnostico.h"

#include <QString>

class Conexao;
class TCheckList;

// The save of "Próxima" on the diagnosis screen's entry panel, widget-free, in two
// transactions:
// 1. the diagnosis (GravacaoDiagnostico), the removal of the previous diagnosis's
//    without-confirmation mark the user agreed to, the cow into her next phase with the
//    mark of her row as carried over, and the early-implant phase when it is to be made;
// 2. the cow's row in that early-implant phase.
// A failure in the first rolls it back whole and is raised (the record is left as it was);
// a failure of the second leaves the first saved and is told to the user.
namespace GravacaoEntradaDG {

struct TPedidoGravacaoDG {
    int RemoveSemConfirmacaoDe = 0;   // the previous diagnosis whose mark goes
    TPlanoVaziaDG Plano;
    TPainelProximaFaseDG ProximaFase;
    QString Escore;                   // typed in the panel
    int Ciclicidade = -1;
};

// Saves the record; it gets back the keys written. True when the second transaction (if
// any) went through too.
bool Grava(Conexao& conexao, const TContextoEntradaDG& contexto, TDiagnostico& diagnostico,
           TPedidosDiagnosticoAnterior& pedidos, const TPedidoGravacaoDG& pedido);

// The saved cow into the grid's rows: her row by the number typed, or the first blank row,
// or a new row; its values the saved ones (made the row's baseline too), its check-list
// entry keyed by the link. Returns the row's index.
int AtualizaLinhaAposGravar(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhasDG& linhas,
                            TCheckList& checkList, const TDiagnostico& diagnostico, const TPainelDG& painel);

} // namespace GravacaoEntradaDG
