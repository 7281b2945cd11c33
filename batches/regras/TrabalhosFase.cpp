/*
 * Copies cows from one phase to another, plans and carries out the removal of blank rows, clears
 * the inclusion order and counts the rows. PlanejaQuantidade works on plain values only, and the
 * keys it lists in Excluir have the form ExcluiLinhasEmBranco takes. The functions that write
 * confirm their transaction after their last statement, so leaving earlier confirms nothing. In
 * the database a blank row is one whose CDANIMAL is null.
 */
#include "TrabalhosFase.h"

#include "batches/regras/gravacao/GravacaoLote.h"
#include "core/db/Conexao.h"
#include "core/db/ListaChaves.h"
#include "core/db/TransacaoGuard.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The cyclicity of the cow's latest diagnosis of that phase.
const char* const CiclicidadeDiagnostico =
    "(SELECT DA.CICLICIDADE FROM DIAGNOSTICOANIMAL DA WHERE DA.CDDIAGNOSTICOANIMAL = "
    "(SELECT ULTCDDIAGNOSTICOANIMAL FROM SP_ULTCDDIAGANIMAL_LOTEITEM(LA.CDLOTEITEM, LA.CDANIMAL)))";

} // namespace

namespace TrabalhosFase {

TResultadoReplicacao ReplicaAnimaisFaseAnterior(Conexao& conexao, int cdLoteItemAnterior, int cdLoteItem,
                                                const QStringList& numerosNaFase, const QString& tipoNascimento)
{
    TResultadoReplicacao resultado;
    if (cdLoteItemAnterior <= 0)
        return resultado;
    // Numbers are compared trimmed and in upper case, so " 12a" in the grid matches "12A" in the
    // database.
    QSet<QString> numeros;
    for (const QString& n : numerosNaFase)
        numeros.insert(n.trimmed().toUpper());
    if (cdLoteItem > 0) {
        QSqlQuery q = conexao.Consulta(S("SELECT UPPER(A.NUMERO) FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                         "WHERE LA.CDLOTEITEM = :F"),
                                       {{S("F"), cdLoteItem}});
        while (q.next())
            numeros.insert(q.value(0).toString().trimmed());
    }

    // Opened before the cows are read, so that the list and the writes made from it belong to the
    // same transaction.
    TransacaoGuard transacao(conexao);
    {
        // CiclicidadeDiagnostico refers to the row as LA, so a statement that embeds it must give
        // LOTEANIMAL that alias. Here that is the reason for the join, and in the INSERT further
        // down the source table carries the same alias.
        QSqlQuery q = conexao.Consulta(
            S("SELECT L.*, ") + QLatin1String(CiclicidadeDiagnostico)
                + S(" AS CICLICIDADEDG FROM (") + GravacaoLote::ComandoAnimaisUltimaIATF()
                + S(") L JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL"),
            {{S("ULTIMOLOTEITEM"), cdLoteItemAnterior}});
        while (q.next()) {
            TAnimalReplicado a;
            a.CdLoteAnimalAnterior = q.value(S("CDLOTEANIMAL")).toInt();
            a.CdAnimal = q.value(S("CDANIMAL")).toInt();
            a.Numero = q.value(S("NUMEROMATRIZ")).toString();
            a.IdentificacaoEletronica = q.value(S("IDENTIFICACAOELETRONICA")).toString();
            a.NumeroOrdenado = q.value(S("NUMEROORDENADO")).toString();
            a.CdComposicaoRacial = q.value(S("CDCOMPOSICAORACIAL")).toInt();
            a.CdSituacaoAnimal = q.value(S("CDSITUACAOANIMAL")).toInt();
            a.CdTipoAnimal = q.value(S("CDTIPOANIMAL")).toInt();
            a.TipoNascimento = q.value(S("TIPONASCIMENTO")).toString();
            a.DtNascimento = q.value(S("DTNASCIMENTO")).toDate();
            a.Ciclicidade = q.value(S("CICLICIDADEDG")).toString();
            const QString chave = a.Numero.trimmed().toUpper();
            if (numeros.contains(chave)) {
                ++resultado.Ignorados;
                continue;
            }
            // Each accepted number joins the set, so a number that comes twice in the list is
            // carried once and its second cow goes to Ignorados.
            numeros.insert(chave);
            resultado.Replicados.append(a);
        }
    }
    // Without a stored phase the work ends here: nothing was written, and CdLoteAnimal stays 0 in
    // every cow returned.
    if (cdLoteItem <= 0 || resultado.Replicados.isEmpty())
        return resultado;

    // Stored with one statement per group of keys, not row by row.
    TListaChaves anteriores;
    // Finds a cow's place in Replicados from her CDANIMAL, needed once the new row keys are read
    // back.
    QHash<int, int> indicePorAnimal;
    for (int i = 0; i < resultado.Replicados.size(); ++i) {
        anteriores.append(resultado.Replicados[i].CdLoteAnimalAnterior);
        indicePorAnimal.insert(resultado.Replicados[i].CdAnimal, i);
    }
    const QVariantMap parametros{{S("NOVA"), cdLoteItem},
                                 {S("TIPONASCIMENTO"), tipoNascimento.isEmpty() ? QVariant() : QVariant(tipoNascimento)}};
    // Each part runs its INSERT and its flag UPDATE over the same keys, so the old rows flagged
    // are the ones just copied from.
    for (const TListaChaves& parte : DivideListaChaves(anteriores)) {
        const QString lista = TextoListaChaves(parte);
        // The birth type comes from the argument (null when empty), while cow, situation and
        // category are copied from the old row. The CAST gives a type to a parameter that stands
        // alone in the select list, where Firebird cannot infer one.
        conexao.Executa(S("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, TIPONASCIMENTO, CDSITUACAOANIMAL, "
                          "CDTIPOANIMAL, CICLICIDADE) "
                          "SELECT GEN_ID(GEN_LOTEANIMAL, 1), :NOVA, LA.CDANIMAL, CAST(:TIPONASCIMENTO AS VARCHAR(1)), "
                          "LA.CDSITUACAOANIMAL, LA.CDTIPOANIMAL, ")
                            + QLatin1String(CiclicidadeDiagnostico)
                            + S(" FROM LOTEANIMAL LA WHERE LA.CDLOTEANIMAL IN (") + lista + S(")"),
                        parametros);
        conexao.Executa(S("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 1 WHERE CDLOTEANIMAL IN (") + lista + S(")"));
    }
    // The generator hands out the new keys inside the INSERT, so they are read back and matched by
    // cow. Rows that were in the phase before are not in the index and are passed over.
    QSqlQuery novas = conexao.Consulta(S("SELECT CDLOTEANIMAL, CDANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                                       {{S("F"), cdLoteItem}});
    while (novas.next()) {
        const auto i = indicePorAnimal.constFind(novas.value(1).toInt());
        if (i != indicePorAnimal.constEnd())
            resultado.Replicados[i.value()].CdLoteAnimal = novas.value(0).toInt();
    }
    transacao.Confirma();
    return resultado;
}

// With 10 rows, 4 of them blank, a quantity of 12 appends 2, and a quantity of 7 takes out the
// last 3 blank ones. A quantity of 5 would need 5 blank rows, so FaltamEmBranco is set and Excluir
// stays empty.
TPlanoQuantidade PlanejaQuantidade(const QList<TLinhaQuantidade>& linhas, int quantidade)
{
    TPlanoQuantidade plano;
    const int r = int(linhas.size());
    // The qMax matters for an empty grid with a negative quantity, which must give 0 rows to
    // append.
    if (r == 0 || quantidade >= r) {
        plano.Acrescentar = qMax(0, quantidade - r);
        return plano;
    }
    const int excluir = r - quantidade;
    int brancos = 0;
    for (const TLinhaQuantidade& l : linhas)
        brancos += l.ComNumero ? 0 : 1;
    if (brancos < excluir) {
        plano.FaltamEmBranco = true;
        return plano;
    }
    for (int i = r - 1; i >= 0 && plano.Excluir.size() < excluir; --i)
        if (!linhas[i].ComNumero)
            plano.Excluir.append(linhas[i].CdLoteAnimal);
    return plano;
}

int ExcluiLinhasEmBranco(Conexao& conexao, const QList<int>& cdLoteAnimais)
{
    TListaChaves chaves;
    // Rows not stored yet have negative keys and nothing to delete in the database.
    for (int c : cdLoteAnimais)
        if (c > 0)
            chaves.append(c);
    if (chaves.isEmpty())
        return 0;
    TransacaoGuard transacao(conexao);
    int excluidas = 0;
    for (const TListaChaves& parte : DivideListaChaves(chaves)) {
        // CDANIMAL IS NULL is tested again at the moment of deletion, so a row that has received a
        // cow since the plan was made stays, and the count returned is then lower than the number
        // of keys.
        QSqlQuery q = conexao.Executa(S("DELETE FROM LOTEANIMAL WHERE CDANIMAL IS NULL AND CDLOTEANIMAL IN (")
                                      + TextoListaChaves(parte) + S(")"));
        excluidas += q.numRowsAffected();
    }
    transacao.Confirma();
    return excluidas;
}

int ZeraOrdemInclusao(Conexao& conexao, int cdLoteItem)
{
    TransacaoGuard transacao(conexao);
    // Only orders above 0 are touched, which makes the count the rows really changed; a null order
    // stays null.
    QSqlQuery q = conexao.Executa(S("UPDATE LOTEANIMAL SET ORDEM = 0 WHERE COALESCE(ORDEM, 0) > 0 AND CDLOTEITEM = :F"),
                                  {{S("F"), cdLoteItem}});
    const int alteradas = q.numRowsAffected();
    transacao.Confirma();
    return alteradas;
}

TRecTotalizacao RetornaTotalizacao(Conexao& conexao, int cdLoteItem, int brancosNaoGravados)
{
    TRecTotalizacao t;
    // Each row falls into exactly one of the three sums, and rows flagged CADASTRADOPELODG into
    // none. For a phase without rows the sums are null, which toInt turns into 0.
    QSqlQuery q = conexao.Consulta(
        S("SELECT SUM(IIF(LA.CDANIMAL IS NULL, 0, IIF(COALESCE(LA.CDREPRODUTORIATF, 0) > 0, 1, 0))), "
          "SUM(IIF(LA.CDANIMAL IS NULL, 0, IIF(COALESCE(LA.CDREPRODUTORIATF, 0) > 0, 0, 1))), "
          "SUM(IIF(LA.CDANIMAL IS NULL, 1, 0)) "
          "FROM LOTEANIMAL LA WHERE LA.CDLOTEITEM = :F AND COALESCE(LA.CADASTRADOPELODG, 0) = 0"),
        {{S("F"), cdLoteItem}});
    if (q.next()) {
        t.TotalInseminadas = q.value(0).toInt();
        t.TotalNaoInseminadas = q.value(1).toInt();
        t.TotalLinhasEmBranco = q.value(2).toInt();
    }
    // With 30 cows with a bull, 5 without, 2 stored blank rows and 3 unsaved ones, the blank rows
    // are 5 and TotalLinhas is 40.
    t.TotalLinhasEmBranco += brancosNaoGravados;
    t.TotalLinhas = t.TotalInseminadas + t.TotalNaoInseminadas + t.TotalLinhasEmBranco;
    return t;
}

} // namespace TrabalhosFase
