/*
 * Turns the ticked items of a check list into grid row indexes, tests those rows, then writes the
 * mark to the database and to the grid. The three steps walk the same index list, so the grid must
 * not be reordered between them. The tests all finish before the first write, and the grid changes
 * only after the commit.
 */
#include "MarcacaoSemConfirmacaoDG.h"

#include "core/dataset/FormatoBR.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QList>

namespace MarcacaoSemConfirmacaoDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// The row's diagnosis of the round: for a cow of this phase diagnosed in another batch the
// one made there for this phase, else the one of her row in this phase.
void Marca(Conexao& c, const TContextoEntradaDG& ctx, const TLinhaDG& l, bool valor)
{
    // The EXISTS is left open here and closed in each branch below. It ties the diagnosis link to
    // the cow, so a key belonging to another cow updates nothing.
    QString comando = S("UPDATE DIAGNOSTICOANIMAL DA SET DA.DIAGNOSTICOSEMCONFIRMACAO = :SEMCONFIRMACAO "
                        "WHERE DA.CDLOTEITEMDIAGNOSTICOANIMAL = :CDLOTEITEMDIAGNOSTICOANIMAL AND EXISTS (SELECT 1 "
                        "FROM LOTEITEMDIAGNOSTICOANIMAL L JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
                        "WHERE L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL AND LA.CDANIMAL = :CDANIMAL");
    // Her cow row is in the other batch, so this phase cannot be asked of LA; it is matched on the
    // diagnosis through its origin phase and original round number.
    if (l.VacaDoLoteDiagEmOutroLote)
        comando += S(") AND DA.NUMERODGORIGINAL = :NUMERODG AND DA.CDLOTEITEMORIGEM = :CDLOTEITEM");
    else
        comando += S(" AND LA.CDLOTEITEM = :CDLOTEITEM) AND DA.NUMERODG = :NUMERODG");
    // Rounds are stored one above the enum's value: value 0 is NUMERODG 1. Both forms of the
    // statement use these same five parameters.
    c.Executa(comando, {{S("SEMCONFIRMACAO"), valor ? 1 : 0},
                        {S("CDLOTEITEMDIAGNOSTICOANIMAL"), l.CdLoteItemDiagnosticoAnimal},
                        {S("NUMERODG"), int(ctx.Rodada) + 1},
                        {S("CDLOTEITEM"), ctx.CdLoteItem},
                        {S("CDANIMAL"), l.CdAnimal}});
}

} // namespace

bool ValidaDGPosterior(Conexao& c, const QString& numero, int cdAnimal, const QDate& data, int cdEstacao)
{
    const TRecDiagnostico posterior = RetornaProximoDG(c, cdAnimal, cdEstacao, 0, data);
    // A key of 0 or less means that no later diagnosis was found.
    if (posterior.CdDiagnosticoAnimal <= 0)
        return true;
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG157")), {numero, FormatoBR::Data(posterior.DtDiagnostico)}));
    return false;
}

bool AlteraSelecionados(Conexao& c, const TContextoEntradaDG& ctx, TLinhasDG& linhas, const TCheckList& checkList,
                        bool valor)
{
    if (checkList.Selecionados() == 0) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return false;
    }
    // The ticked rows with a diagnosis, in the order of the check list.
    QList<int> alvo;
    // The check list counts from 1, the grid rows from 0.
    for (int i = 1; i <= checkList.Count(); ++i) {
        const TCheck* item = checkList.Itens(i);
        if (!item || !item->Checked())
            continue;
        // Items and rows are paired by the diagnosis link key written as text. A ticked row
        // without a valid diagnosis date is passed over without a message.
        for (int j = 0; j < linhas.Quantidade(); ++j)
            if (QString::number(linhas.Linha(j).CdLoteItemDiagnosticoAnimal) == item->Chave()
                && linhas.Linha(j).DtDiagnostico.isValid()) {
                alvo.append(j);
                break;
            }
    }
    // The first refusal ends everything: with three rows ticked and the second refused, none is
    // written and the third is not tested.
    for (int j : alvo) {
        const TLinhaDG& l = linhas.Linha(j);
        if (!ValidaDGPosterior(c, l.Numero, l.CdAnimal, l.DtDiagnostico, ctx.CdEstacao))
            return false;
    }
    {
        TransacaoGuard transacao(c);
        for (int j : alvo)
            Marca(c, ctx, linhas.Linha(j), valor);
        transacao.Confirma();
    }
    for (int j : alvo)
        linhas.Linha(j).DiagnosticoSemConfirmacao = valor;
    // False without a message when rows were ticked but none had a diagnosis.
    return !alvo.isEmpty();
}

} // namespace MarcacaoSemConfirmacaoDG
