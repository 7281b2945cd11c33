#pragma once

#include "ContextoEntradaDG.h"
#include "TLinhasDG.h"

#include <QDate>
#include <QString>

class Conexao;
class TCheckList;

// The mark "DG sem confirmações futuras" set or cleared on the ticked rows of the diagnosis
// grid ("Marcar selec.(s) c/ DG s/ conf." and "Desmarcar selec.(s) c/ DG s/ conf."): every
// ticked row with a diagnosis must have no later diagnosis of the season, else nothing is
// changed; then every such row is written in one transaction, and its grid row follows
// once it committed. Widget-free; the refusals are told through the message service.
namespace MarcacaoSemConfirmacaoDG {

// False (after "MSG157" with the number and that diagnosis's date) when the cow has a
// diagnosis of the season after the date.
bool ValidaDGPosterior(Conexao& conexao, const QString& numero, int cdAnimal, const QDate& data, int cdEstacao);

// The mark of the ticked rows; false when nothing was changed ("MSG3" when no row is
// ticked). A database failure rolls back and is raised, the rows left as they were.
bool AlteraSelecionados(Conexao& conexao, const TContextoEntradaDG& contexto, TLinhasDG& linhas,
                        const TCheckList& checkList, bool valor);

} // namespace MarcacaoSemConfirmacaoDG
