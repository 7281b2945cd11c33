/*
 * Deletes the ticked diagnoses of the current round, with the links, batch rows and round header
 * left without use, and brings the grid in line. ExcluiLinhas asks and validates, then
 * ExcluiDiagnosticos reads what hangs on each link, sorts the keys into lists, deletes them in a
 * transaction and only then changes the rows. The link key ties the steps together: it names the
 * row in the grid, its entry in the check list and, when positive, its record in the database.
 */
#include "ExclusaoDG.h"

#include "ListagemDG.h"
#include "MarcacaoSemConfirmacaoDG.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace ExclusaoDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

bool Pergunta(const QString& texto)
{
    // No is preselected, so a deletion needs a deliberate Yes.
    return ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

// The ticked rows found in the grid (store indexes), in the order of the check list.
QList<int> LinhasMarcadas(const TLinhasDG& linhas, const TCheckList& checkList)
{
    // Rows are indexed by link key because the check list knows only keys; a tick whose row is not
    // in the grid is skipped.
    QHash<QString, int> porChave;
    for (int i = 0; i < linhas.Quantidade(); ++i)
        porChave.insert(QString::number(linhas.Linha(i).CdLoteItemDiagnosticoAnimal), i);
    QList<int> r;
    // The check list counts from 1, unlike the rows of the grid.
    for (int p = 1; p <= checkList.Count(); ++p) {
        const TCheck* item = checkList.Itens(p);
        if (item && item->Checked() && porChave.contains(item->Chave()))
            r.append(porChave.value(item->Chave()));
    }
    return r;
}

// What the database holds for a ticked link, gathered from two queries; it decides which of its
// records go.
struct TVinculoDG {
    qint64 Vinculo = 0;
    qint64 LoteAnimal = 0;
    // The batch row was created by a diagnosis, so it may be deleted with it; other batch rows
    // stay.
    bool CriadoPeloDG = false;
    qint64 DiagnosticoRodada = 0;  // the link's diagnosis of this round (0: none)
    bool OutraRodada = false;      // the link has a diagnosis of another round
    bool RodadaPosterior = false;  // ... of a later one
};

// Runs the command once for each group of keys, so a long list takes several commands. The caller
// must hold the transaction that makes them one.
void ExecutaPorGrupos(Conexao& c, const QString& comando, const TListaChaves& chaves)
{
    // The text is copied because replace changes it in place and the next group needs the marker
    // again.
    for (const TListaChaves& grupo : DivideListaChaves(chaves))
        c.Executa(QString(comando).replace(S("%CHAVES%"), TextoListaChaves(grupo)));
}

} // namespace

bool ExibeOrigemDiagnostico(Conexao& c, int cdLoteItemOrigem, int cdAnimal, TEnumOrdemDiagnostico rodada)
{
    // Looks for the diagnosis by the phase and round it came from, not by where it was made.
    // Rounds are stored counting from 1, hence the enum value plus one.
    QSqlQuery q = c.Consulta(
        S("SELECT FIRST 1 A.NUMERO, LI.CDLOTE, LI.ORDEM, DA.NUMERODG FROM DIAGNOSTICOANIMAL DA "
          "JOIN LOTEITEMDIAGNOSTICOANIMAL L ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
          "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
          "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
          "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
          "WHERE DA.CDLOTEITEMORIGEM = :ORIGEM AND DA.NUMERODGORIGINAL = :NUMERODG AND LA.CDANIMAL = :CDANIMAL "
          "ORDER BY DA.CDDIAGNOSTICOANIMAL"),
        {{S("ORIGEM"), cdLoteItemOrigem}, {S("NUMERODG"), int(rodada) + 1}, {S("CDANIMAL"), cdAnimal}});
    // False means no message was shown, and the caller gives a general one.
    if (!q.next())
        return false;
    ExibeMensagem(PreencheArgumentos(
        RetornaMensagem(S("O diagnóstico do animal %s foi realizado no \"lote %s, IATF %s, no DG%s\", portanto seu "
                          "diagnóstico só poderá ser excluído onde foi feito.")),
        {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}));
    return true;
}

bool ValidaExclusaoSelecionados(Conexao& c, const TContextoEntradaDG& ctx, const TLinhasDG& linhas,
                                const TCheckList& checkList)
{
    // The first row that fails stops the whole deletion, before anything is removed.
    for (int i : LinhasMarcadas(linhas, checkList)) {
        const TLinhaDG& l = linhas.Linha(i);
        // A row without a date has no diagnosis to compare with later ones, so that check is
        // skipped.
        if (l.DtDiagnostico.isValid()
            && !MarcacaoSemConfirmacaoDG::ValidaDGPosterior(c, l.Numero, l.CdAnimal, l.DtDiagnostico, ctx.CdEstacao))
            return false;
        if (l.VacaDoLoteDiagEmOutroLote) {
            if (!ExibeOrigemDiagnostico(c, ctx.CdLoteItem, l.CdAnimal, ctx.Rodada))
                ExibeMensagem(RetornaMensagem(S("O diagnóstico deste animal foi realizado em outro lote e só poderá ser "
                                                "excluído onde foi feito.")));
            return false;
        }
    }
    return true;
}

TResultadoExclusaoDG ExcluiLinhas(Conexao& c, const TContextoEntradaDG& ctx, TLinhasDG& linhas, TCheckList& checkList)
{
    if (checkList.Selecionados() == 0) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return {};
    }
    if (!Pergunta(RetornaMensagem(S("MSG2"))))
        return {};
    // Validated after the confirmation, so its messages appear only to a user who means to delete.
    if (!ValidaExclusaoSelecionados(c, ctx, linhas, checkList))
        return {};
    return ExcluiDiagnosticos(c, ctx, linhas, checkList);
}

// Does not repeat the confirmation or the checks of ExcluiLinhas, so a direct caller must have
// made them. It can still end with nothing deleted: on a later round's diagnosis or on a No to its
// own question.
TResultadoExclusaoDG ExcluiDiagnosticos(Conexao& c, const TContextoEntradaDG& ctx, TLinhasDG& linhas,
                                        TCheckList& checkList)
{
    TResultadoExclusaoDG r;
    const QList<int> marcadas = LinhasMarcadas(linhas, checkList);
    const int numeroDG = int(ctx.Rodada) + 1;

    // 1. The links of the ticked rows that are saved, with their cow rows and diagnoses.
    TListaChaves chaves;
    // Negative keys are temporary and have no record to read or delete; their rows are handled
    // only in the last step.
    for (int i : marcadas)
        if (linhas.Linha(i).CdLoteItemDiagnosticoAnimal > 0)
            chaves.append(linhas.Linha(i).CdLoteItemDiagnosticoAnimal);
    QList<TVinculoDG> vinculos;
    QHash<qint64, int> posicao;
    ExecutaPorGrupoDeChaves(
        c,
        S("SELECT L.CDLOTEITEMDIAGNOSTICOANIMAL, L.CDLOTEANIMAL, COALESCE(LA.CADASTRADOPELODG, 0) "
          "FROM LOTEITEMDIAGNOSTICOANIMAL L JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
          "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE L.CDLOTEITEMDIAGNOSTICOANIMAL IN (%CHAVES%)"),
        chaves, [&](QSqlQuery& q) {
            while (q.next()) {
                TVinculoDG v;
                v.Vinculo = q.value(0).toLongLong();
                v.LoteAnimal = q.value(1).toLongLong();
                v.CriadoPeloDG = q.value(2).toInt() == 1;
                // Remembers where each link sits in the list, so the second query can add its
                // diagnoses to the right one.
                posicao.insert(v.Vinculo, int(vinculos.size()));
                vinculos.append(v);
            }
            return true;
        });
    ExecutaPorGrupoDeChaves(
        c,
        S("SELECT CDLOTEITEMDIAGNOSTICOANIMAL, CDDIAGNOSTICOANIMAL, NUMERODG FROM DIAGNOSTICOANIMAL "
          "WHERE CDLOTEITEMDIAGNOSTICOANIMAL IN (%CHAVES%) ORDER BY CDDIAGNOSTICOANIMAL"),
        chaves, [&](QSqlQuery& q) {
            while (q.next()) {
                // A diagnosis whose link the first query did not return is ignored.
                const int p = posicao.value(q.value(0).toLongLong(), -1);
                if (p < 0)
                    continue;
                TVinculoDG& v = vinculos[p];
                const int numero = q.value(2).toInt();
                if (numero == numeroDG) {
                    // The query is ordered by key, so the lowest one is kept if the link has
                    // several for the round.
                    if (v.DiagnosticoRodada == 0)
                        v.DiagnosticoRodada = q.value(1).toLongLong();
                } else {
                    // When deleting round 2, a diagnosis of round 1 only marks another round and
                    // keeps the link, while one of round 3 also marks a later round and stops
                    // everything.
                    v.OutraRodada = true;
                    v.RodadaPosterior = v.RodadaPosterior || numero > numeroDG;
                }
            }
            return true;
        });

    // 2. A later round's diagnosis keeps everything as it is.
    TListaChaves diagnosticos, vinculosExcluidos, linhasLote;
    // Links whose rows stay in the grid, which is not the same as links that stay in the database:
    // a cow who was in the batch before the diagnosis keeps her row although her link is deleted.
    QSet<qint64> vinculosMantidos;
    for (const TVinculoDG& v : vinculos) {
        if (v.RodadaPosterior) {
            ExibeMensagem(RetornaMensagem(S("Existem animais que possuem diagnósticos posteriores, portanto não será "
                                            "permitido sua exclusão.")));
            return r;
        }
        if (v.DiagnosticoRodada > 0)
            diagnosticos.append(v.DiagnosticoRodada);
        // 3. A cow row the diagnosis created goes with its only diagnosis.
        if (v.CriadoPeloDG && v.DiagnosticoRodada > 0 && !v.OutraRodada)
            linhasLote.append(v.LoteAnimal);
        // 4. The rows that stay in the grid.
        if (!v.CriadoPeloDG || v.OutraRodada)
            vinculosMantidos.insert(v.Vinculo);
        // A link goes when no other round uses it, even if it has no diagnosis in this round
        // either.
        if (!v.OutraRodada)
            vinculosExcluidos.append(v.Vinculo);
    }

    // 5. Some rows stay: asked first.
    if (linhasLote.size() < marcadas.size() && !Pergunta(RetornaMensagem(S("MSG131"))))
        return r;

    // 6. One transaction.
    if (!vinculos.isEmpty()) {
        // Deleted from the dependent record upwards: the diagnosis points to its link and the link
        // to the batch row, so nothing is left pointing to a deleted record.
        TransacaoGuard transacao(c);
        ExecutaPorGrupos(c, S("DELETE FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL IN (%CHAVES%)"), diagnosticos);
        ExecutaPorGrupos(c, S("DELETE FROM LOTEITEMDIAGNOSTICOANIMAL WHERE CDLOTEITEMDIAGNOSTICOANIMAL IN (%CHAVES%)"),
                         vinculosExcluidos);
        ExecutaPorGrupos(c, S("DELETE FROM LOTEANIMAL WHERE CDLOTEANIMAL IN (%CHAVES%)"), linhasLote);
        // A header that was never saved has nothing to clean up, and 0 skips the whole step.
        const int cabecalho = ctx.PossuiCabecalho && ctx.CabecalhoGravado ? ctx.CdLoteItemDiagnostico : 0;
        if (cabecalho > 0) {
            const QVariantMap p{{S("CABECALHO"), cabecalho}, {S("NUMERODG"), numeroDG}};
            // Asked after the deletions and inside the same transaction, so it sees only what
            // remains of the round.
            QSqlQuery resta = c.Consulta(
                S("SELECT FIRST 1 1 FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                  "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                  "WHERE L.CDLOTEITEMDIAGNOSTICO = :CABECALHO AND DA.NUMERODG = :NUMERODG"),
                p);
            if (!resta.next()) {
                QSqlQuery comVinculos = c.Consulta(
                    S("SELECT FIRST 1 1 FROM LOTEITEMDIAGNOSTICOANIMAL WHERE CDLOTEITEMDIAGNOSTICO = :CABECALHO"),
                    {{S("CABECALHO"), cabecalho}});
                // Links left under the header still need it, so only this round's date is cleared;
                // with no links left the header itself goes.
                if (comVinculos.next()) {
                    // A column name cannot be a bound parameter, so it is put into the text; the
                    // key is still bound.
                    c.Executa(S("UPDATE LOTEITEMDIAGNOSTICO SET %1 = NULL WHERE CDLOTEITEMDIAGNOSTICO = :CABECALHO")
                                  .arg(ListagemDG::ColunaDataRodada(ctx.Rodada)),
                              {{S("CABECALHO"), cabecalho}});
                    r.ColunaCabecalhoLimpa = true;
                } else {
                    c.Executa(S("DELETE FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEMDIAGNOSTICO = :CABECALHO"),
                              {{S("CABECALHO"), cabecalho}});
                    r.CabecalhoExcluido = true;
                }
            }
        }
        transacao.Confirma();
    }
    // Reached also when only temporary rows were ticked: the database is not touched and the
    // counts of deleted records are 0. After a failed transaction it is not reached, and the grid
    // stays as it was.
    r.Excluiu = true;
    r.DiagnosticosExcluidos = int(diagnosticos.size());
    r.VinculosExcluidos = int(vinculosExcluidos.size());
    r.LinhasLoteExcluidas = int(linhasLote.size());

    // 7. The grid as the database now has it: the rows that stay lose the round's
    // diagnosis and get a new temporary key; the others go.
    QList<int> remover;
    for (int i : marcadas) {
        TLinhaDG& l = linhas.Linha(i);
        const QString chave = QString::number(l.CdLoteItemDiagnosticoAnimal);
        // A temporary row stays too if its cow has a saved row in the batch. A blank line has none
        // and is removed.
        const bool fica = vinculosMantidos.contains(l.CdLoteItemDiagnosticoAnimal)
                          || (l.CdLoteItemDiagnosticoAnimal < 0 && l.CdLoteAnimal > 0);
        if (!fica) {
            // Only noted here, because removing now would shift the indexes still to be visited.
            remover.append(i);
            checkList.Delete(chave);
            continue;
        }
        // The row no longer stands for a saved diagnosis; a new temporary key makes the next save
        // treat it as new.
        l.CdLoteItemDiagnosticoAnimal = linhas.NovaChaveTemporaria();
        // The check list entry takes the new key as well, or the tick would lose its row.
        if (TCheck* item = checkList.GetItem(chave))
            item->SetChave(QString::number(l.CdLoteItemDiagnosticoAnimal));
        l.CdLoteItemDiagnostico = 0;
        l.CdDiagnosticoAnimal = 0;
        l.CdDiagnostico = 0;
        l.DiasGestacao.reset();
        l.DtDiagnostico = QDate();
        l.EscoreDG.reset();
        l.Observacao.clear();
        // 2 is the code of "NI", the state of a row without an answer.
        l.Ciclicidade = 2;
        l.CiclicidadeBanco.clear();
        l.OrigemPrenhez.reset();
        l.DiagnosticoSemConfirmacao = false;
        l.OrdAux = 1;
        l.OrdemInclusao = 0;
        l.LimpaRecusa();
        // The cleared row's baseline is the nothing the database now holds.
        l.DiagnosticoAtualOld = 0;
        l.DiasGestacaoOld.reset();
        l.EscoreDGAtualOld.reset();
        l.ObservacaoOld.clear();
        // The responsible person is not cleared, so the baseline takes the present value;
        // otherwise the emptied row would read as changed.
        l.CdResponsavelOld = l.CdResponsavel;
        l.CiclicidadeOld = l.Ciclicidade;
        ++r.LinhasLimpas;
    }
    r.LinhasRemovidas = int(remover.size());
    // Removed together, once no index gathered above is needed any more.
    linhas.Remove(remover);
    return r;
}

} // namespace ExclusaoDG
