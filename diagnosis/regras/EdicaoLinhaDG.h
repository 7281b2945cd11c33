#pragma once

#include "ColunasDG.h"
#include "ContextoEntradaDG.h"
#include "GravacaoDiagnostico.h"
#include "IdentificacaoMatrizDG.h"
#include "TLinhaDG.h"
#include "TLinhasDG.h"
#include "core/dominio/TDiagnostico.h"

#include <QDate>
#include <QList>
#include <QVariant>

class Conexao;
class TCheckList;

// A diagnosis changed in its row of the diagnosis grid: the rules of each editable cell
// and the save of the row, widget-free. The grid hands over the value chosen or typed; the
// rules check it (questions and refusals through the message service), complete the row
// (days of gestation, origin of the pregnancy) and save it through the one diagnosis writer
// in a transaction of its own.
//
// A refused value never reaches the database: the row's field keeps the value last saved
// (so that the save of another cell of the row does not write it either), and the row
// records the refused value, its cell and why (TLinhaDG::Recusa), for the grid to show it
// marked until the cell is changed again.
namespace EdicaoLinhaDG {

// What the rules need of the round beyond the entry context: the phase's bull release.
struct TContextoEdicaoDG {
    TContextoEntradaDG Entrada;
    QDate DataLiberacaoTouroFase;
};

enum class TEnumDesfechoEdicaoDG {
    Inalterado,  // nothing to save: the value is the row's, or the row is not complete yet
    Gravado,     // the row was saved; its keys and baseline are the saved ones
    Preenchido,  // a line added blank took the cow of the number typed (or lost it): nothing saved
    Recusado,    // a check refused the value, or its save failed
};

struct TResultadoEdicaoDG {
    TEnumDesfechoEdicaoDG Desfecho = TEnumDesfechoEdicaoDG::Inalterado;
    // A failed save: the database's message (the row keeps what was saved before).
    QString Falha;
};

// True when the cell can be changed in place: a row of a cow diagnosed in another batch is
// changed where it was diagnosed; a row without a cow only in its number; the number only
// on a line added blank that holds no saved diagnosis yet.
bool CelulaEditavel(const TLinhaDG& linha, TEnumColunaDG coluna);
bool NumeroEditavel(const TLinhaDG& linha);

// A cow's number typed into a line added blank ("Adicionar linha"): the cow is identified
// by the number as a cow outside the grid (IdentificacaoMatrizDG::IdentificaNaLinha, its
// questions through the message service) and her record written into the line, which can
// then be diagnosed in place like any other row. A refusal, a No or a registration given
// up leave the line blank again (Recusado); a number taken away too (Preenchido). Nothing
// is saved here.
TResultadoEdicaoDG EditaNumero(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhasDG& linhas,
                               int indiceLinha, const QString& numero,
                               const IdentificacaoMatrizDG::TCadastraMatriz& cadastraMatriz);

// The value of an editable cell (a code or key for the drop-down columns, the text typed
// otherwise) into the row, checked, completed and saved. `checkList` follows the row's
// link key when the save gives it one.
TResultadoEdicaoDG EditaCelula(Conexao& conexao, const TContextoEdicaoDG& contexto, TLinhaDG& linha,
                               TEnumColunaDG coluna, const QVariant& valor, TCheckList& checkList);

// The record of a grid row, with the cow and her row in the phase read when the row does
// not carry them.
TDiagnostico MontaDiagnosticoDaLinha(Conexao& conexao, const TContextoEntradaDG& contexto, const TLinhaDG& linha);

// The row differs from the values last saved.
bool LinhaDGAlterada(const TLinhaDG& linha);

// The days of gestation (computed when they read 0) and the origin of a pregnant row.
void RecalculaGestacaoLinha(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhaDG& linha);

// Saves the row when it changed and is complete (a number, a diagnosis, its date, and days
// of gestation for a pregnancy): the writer with the requests about the previous
// diagnosis, and the removal of the previous diagnosis's without-confirmation mark the user
// agreed to, in one transaction. Afterwards the row's keys are the saved ones, its values
// its baseline, and the check list's entry is keyed by its link. False when there was
// nothing to save. A database failure rolls back and is raised; the row is left as it was.
bool GravaLinhaDG(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhaDG& linha,
                  TPedidosDiagnosticoAnterior& pedidos, TCheckList& checkList, int removeSemConfirmacaoDe = 0);

} // namespace EdicaoLinhaDG
