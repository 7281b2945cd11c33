#pragma once

#include "ContextoEntradaDG.h"
#include "GravacaoDiagnostico.h"
#include "TLinhasDG.h"
#include "core/dominio/TDiagnostico.h"

#include <QList>
#include <QString>
#include <optional>

class Conexao;
class TCheckList;

// The collective change of the diagnoses of the ticked grid rows ("Alterar linha(s)"):
// up to six items of the diagnosis take one new value on every ticked cow. Widget-free, in
// four steps:
// 1. DiagnosticosSelecionados: the ticked rows that hold a diagnosis of the round, as
//    records (a row without one is left out: there is nothing of hers to change), refused
//    whole when one cow has a reproductive movement after her diagnosis;
// 2. Aplica, on the user's thread: every record checked with its new values, asking where
//    the rules allow an exception (message service); one refusal refuses them all;
// 3. Grava, on any connection (a background job's own): all records saved through the one
//    diagnosis writer in one transaction; a failure rolls everything back;
// 4. AtualizaLinhas: the saved records into the grid's rows, after the commit.
namespace AlteracaoColetivaDG {

// The changeable items, in the order the choosers list them.
enum class TEnumItemDG { Ciclicidade, DiagnosticoAtual, DiasGestacao, EscoreAtual, Observacao, Responsavel };
struct TItemAlteravelDG {
    TEnumItemDG Item;
    QString Coluna;
    QString Legenda;
};
const QList<TItemAlteravelDG>& Itens();

// The new values chosen; an item not chosen is empty. The diagnosis code counts as chosen
// only with a code picked; the others as soon as the item is chosen. The diagnosis writer
// stores only the responsible person, cyclicity, score and note it is given: an empty one
// (no person, no cyclicity, a score of 0, no text) leaves the stored value.
struct TEscolhasDG {
    std::optional<int> CdDiagnostico;
    std::optional<int> DiasGestacao;
    std::optional<double> EscoreAtual;
    std::optional<QString> Observacao;
    std::optional<int> CdResponsavel;     // 0: none
    std::optional<QString> Ciclicidade;   // "S", "N", "NI"; empty: none
    bool Vazia() const;
};

// One record as it is to be saved, with the requests to rewrite the cow's previous
// diagnosis that the user's answers raised.
struct TDiagnosticoAlterado {
    TDiagnostico Diagnostico;
    TPedidosDiagnosticoAnterior Pedidos;
    // The code or the days changed: the origin of a pregnancy is worked out again when saved.
    bool GestacaoAlterada = false;
};
using TDiagnosticosAlterados = QList<TDiagnosticoAlterado>;

// The record of a grid row, with the origin of its pregnancy as stored.
TDiagnostico DiagnosticoDaLinha(const TLinhaDG& linha, const TContextoEntradaDG& contexto);

// The ticked rows (in the order shown) that hold a diagnosis of the round. Empty (after
// "MSG3") when none is ticked or none of the ticked holds a diagnosis; null when a cow has
// a reproductive movement of the season after her diagnosis (told by its own message).
std::optional<QList<TDiagnostico>> DiagnosticosSelecionados(Conexao& conexao, const TContextoEntradaDG& contexto,
                                                            const TLinhasDG& linhas, const TCheckList& checkList);

// Checks every record with the new values, in list order, and answers the records with
// those values; null when one was refused (its message was shown). Questions:
// "MSG156" (make her positive previous diagnosis empty), "MSG142" (change her previous
// diagnosis that was not positive, only when her previous diagnosis lies after her IATF and
// the new days of gestation are those since the IATF), "MSG139"/"MSG140" (days of gestation
// other than those since the IATF); refusals "MSG141" (pregnant without a bull and without
// days) and "MSG138" (more days than since the IATF). The checks use the new days.
std::optional<TDiagnosticosAlterados> Aplica(const TEscolhasDG& escolhas, const QList<TDiagnostico>& diagnosticos);

// Saves every record through the diagnosis writer in one transaction and answers them as
// saved (with the keys and the previous code the writer gives back). A failure rolls the
// whole change back and is raised; nothing is answered then.
QList<TDiagnostico> Grava(Conexao& conexao, const TContextoGravacaoDG& contexto, TDiagnosticosAlterados alterados);

// Writes the saved records into their rows (found by the cow), making the saved values
// the rows' baseline; answers the indexes of the rows written.
QList<int> AtualizaLinhas(TLinhasDG& linhas, const QList<TDiagnostico>& gravados);

} // namespace AlteracaoColetivaDG
