/*
 * Lists the batches of a season with a short phase text, and supports choosing a destination batch
 * for a phase. ListaLotes lets the database count rows, phases and diagnoses per batch and passes
 * the counts to TextoFase. For the step check, the set returned by ManejosFaltantes goes to
 * MensagemManejosFaltantes, which has ListaManejosFaltantes write out the names. The suggested
 * name is read and stored per phase, and storing it is the one update made here, within its own
 * transaction.
 */
#include "SelecaoLotes.h"

#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "PesquisaAnimais.h"

#include <QDate>
#include <QSqlQuery>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

constexpr int TamanhoNomeLote = 100;  // LOTE.NOME and LOTEITEM.NOMELOTEDESTINOSUGESTAO

} // namespace

namespace SelecaoLotes {

// The tests run from the emptiest batch upwards, and the first that fits decides. For example, 30
// cows, 28 inseminated, 2 from another phase, 2 phases and 1 diagnosis give "IATF2*"; with a
// second diagnosis the text becomes "DG2*".
QString TextoFase(int vacas, int inseminadas, int vindasDeOutraFase, int fases, int diagnosticos)
{
    if (vacas == 0)
        return S("PLS");
    // Only a batch still in its first phase can be "PLC"; with two phases and no insemination the
    // text is built from the phase number below. Neither "PLS" nor "PLC" carries the "*".
    if (inseminadas == 0 && fases == 1)
        return S("PLC");
    return (fases > diagnosticos ? S("IATF") : S("DG")) + QString::number(fases)
        + (vindasDeOutraFase > 0 ? S("*") : QString());
}

QList<TLoteFiltrado> ListaLotes(Conexao& conexao, const TFiltroLotes& filtro)
{
    QList<TLoteFiltrado> lotes;
    // The conditions and their values grow side by side, so each placeholder in the text has its
    // entry in the map. The season is the one filter applied in all cases, even when it is 0.
    QVariantMap parametros{{S("CDESTACAO"), filtro.CdEstacao}};
    QString condicoes = S(" AND L.CDESTACAO = :CDESTACAO");
    if (filtro.CdLoteExcecao > 0) {
        condicoes += S(" AND L.CDLOTE <> :CDLOTE");
        parametros.insert(S("CDLOTE"), filtro.CdLoteExcecao);
    }
    if (filtro.CdSetor > 0) {
        condicoes += S(" AND S.CDSETOR = :CDSETOR");
        parametros.insert(S("CDSETOR"), filtro.CdSetor);
    }
    // A text that is too long or cannot be stored can match no name, so the list comes back empty
    // before any query runs. It also keeps the exact name within the VARCHAR(100) it is cast to.
    auto armazenavel = [](const QString& t) { return t.size() <= TamanhoNomeLote && TextoArmazenavel(t); };
    if (!filtro.NomeExato.isEmpty()) {
        if (!armazenavel(filtro.NomeExato))
            return lotes;
        condicoes += S(" AND CAST(L.NOME AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR = "
                       "CAST(:NOMEEXATO AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR");
        parametros.insert(S("NOMEEXATO"), filtro.NomeExato);
    }
    if (!filtro.Nome.isEmpty()) {
        if (!armazenavel(filtro.Nome))
            return lotes;
        condicoes += S(" AND CAST(L.NOME AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR LIKE "
                       "CAST(:NOME AS VARCHAR(210) CHARACTER SET ISO8859_1) COLLATE PT_BR ESCAPE '\\'");
        // PadraoContendo escapes the wildcards, which is why the condition needs its ESCAPE
        // clause; removing either one alone changes what is matched.
        parametros.insert(S("NOME"), PesquisaAnimais::PadraoContendo(filtro.Nome.toUpper()));
    }
    if (!filtro.Sigla.isEmpty()) {
        if (!armazenavel(filtro.Sigla))
            return lotes;
        // The acronym is compared as 8 characters at most, so a longer filter passes the length
        // check but finds no batch.
        condicoes += S(" AND CAST(L.SIGLA AS VARCHAR(8) CHARACTER SET ISO8859_1) COLLATE PT_BR LIKE "
                       "CAST(:SIGLA AS VARCHAR(210) CHARACTER SET ISO8859_1) COLLATE PT_BR ESCAPE '\\'");
        parametros.insert(S("SIGLA"), PesquisaAnimais::PadraoContendo(filtro.Sigla.toUpper()));
    }
    // COUNT of a column skips nulls, so VACAS counts only rows with an animal and INSEMINADAS only
    // those that also have a semen batch. The join to LO leaves out rows without an origin phase.
    // EXISTS drops batches without phases, so FASES is at least 1. A batch without a sector stays
    // in the list, unless a sector filter is set.
    QSqlQuery q = conexao.Consulta(
        S("SELECT L.CDLOTE, L.NOME, L.SIGLA, S.NOME AS NOMESETOR, E.NOME AS NOMEESTACAO, "
          "(SELECT COUNT(LA.CDANIMAL) FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
          "  WHERE LI.CDLOTE = L.CDLOTE) AS VACAS, "
          "(SELECT COUNT(LA.CDPARTIDASEMENIATF) FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
          "  WHERE LI.CDLOTE = L.CDLOTE AND LA.CDANIMAL IS NOT NULL) AS INSEMINADAS, "
          "(SELECT COUNT(*) FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
          "  JOIN LOTEITEM LO ON LO.CDLOTEITEM = LA.CDLOTEITEMORIGEM WHERE LI.CDLOTE = L.CDLOTE) AS VINDAS, "
          "(SELECT COUNT(*) FROM LOTEITEM LI WHERE LI.CDLOTE = L.CDLOTE) AS FASES, "
          "(SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICO LID JOIN LOTEITEM LI ON LI.CDLOTEITEM = LID.CDLOTEITEM "
          "  WHERE LI.CDLOTE = L.CDLOTE AND (LID.DTDIAGNOSTICODGI IS NOT NULL OR LID.DTDIAGNOSTICODGII IS NOT NULL "
          "  OR LID.DTDIAGNOSTICODGIII IS NOT NULL)) AS DGS "
          "FROM LOTE L JOIN ESTACAO E ON E.CDESTACAO = L.CDESTACAO "
          "LEFT JOIN SETOR S ON S.CDSETOR = L.CDSETOR "
          "WHERE EXISTS (SELECT 1 FROM LOTEITEM LI WHERE LI.CDLOTE = L.CDLOTE)")
            + condicoes + S(" ORDER BY UPPER(L.NOME), L.CDLOTE"),
        parametros);
    while (q.next()) {
        TLoteFiltrado l;
        l.CdLote = q.value(0).toInt();
        l.NomeLote = q.value(1).toString();
        l.Sigla = q.value(2).toString();
        l.NomeSetor = q.value(3).toString();
        l.NomeEstacao = q.value(4).toString();
        // Positions 5 to 9 must follow the parameter order of TextoFase: all five are plain
        // integers, so a swap would still compile.
        l.Fase = TextoFase(q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt(),
                           q.value(9).toInt());
        lotes.append(l);
    }
    return lotes;
}

int UltimaFaseLote(Conexao& conexao, int cdLote)
{
    // When two phases share the same ORDEM, the one with the higher key is taken.
    QSqlQuery q = conexao.Consulta(S("SELECT FIRST 1 CDLOTEITEM FROM LOTEITEM WHERE CDLOTE = :L "
                                     "ORDER BY ORDEM DESC, CDLOTEITEM DESC"),
                                   {{S("L"), cdLote}});
    return q.next() ? q.value(0).toInt() : 0;
}

TTipoManejoSet ManejosFaltantes(Conexao& conexao, int cdLoteItem, TTipoManejoSet necessarias)
{
    TTipoManejoSet tem = RetornaManejosLoteItem(conexao, cdLoteItem);
    // The phase's steps leave the early implant out; a phase has it when its date is set.
    if (necessarias.Contem(TEnumTipoManejo::tmImplantePrecoce)) {
        QSqlQuery q = conexao.Consulta(S("SELECT DTIMPLANTEPRECOCE FROM LOTEITEM WHERE CDLOTEITEM = :F"),
                                       {{S("F"), cdLoteItem}});
        // A null date converts to an invalid QDate, so a phase without an early implant does not
        // gain the step.
        if (q.next() && q.value(0).toDate().isValid())
            tem.Inclui(TEnumTipoManejo::tmImplantePrecoce);
    }
    TTipoManejoSet faltantes;
    // Only steps asked for can end up missing; others the phase has are ignored. If removal and
    // IATF are needed and the phase has implant and removal, the result is IATF alone.
    for (int i = 0; i <= int(TEnumTipoManejo::tmImplantePrecoce); ++i) {
        const auto m = TEnumTipoManejo(i);
        if (necessarias.Contem(m) && !tem.Contem(m))
            faltantes.Inclui(m);
    }
    return faltantes;
}

QString ListaManejosFaltantes(TTipoManejoSet faltantes)
{
    // The position of a name is the numeric value of its step, so a step added to TEnumTipoManejo
    // needs its name at the same place here. The Portuguese text is also the key passed to
    // RetornaMensagem.
    static const char* const nomes[] = {"Implante", "Luteólise 1", "Luteólise 2",
                                        "Estímulo de desenvolvimento folicular final", "Estímulo ovulatório",
                                        "Retirada", "IATF", "Implante precoce"};
    QStringList lista;
    for (int i = 0; i <= int(TEnumTipoManejo::tmImplantePrecoce); ++i)
        if (faltantes.Contem(TEnumTipoManejo(i)))
            lista << QLatin1Char('"') + RetornaMensagem(QString::fromUtf8(nomes[i])) + QLatin1Char('"');
    return lista.join(S(", "));
}

QString MensagemManejosFaltantes(TTipoManejoSet faltantes)
{
    if (faltantes.Vazio())
        return {};
    const QString chave = faltantes.Quantidade() == 1 ? S("MSG210") : S("MSG209");
    return PreencheArgumentos(RetornaMensagem(chave), {ListaManejosFaltantes(faltantes)});
}

QString SugestaoLote(Conexao& conexao, int cdLoteItem)
{
    // A null column reads as an empty string, so a phase without a suggestion and a phase that
    // does not exist give the same answer.
    QSqlQuery q = conexao.Consulta(S("SELECT NOMELOTEDESTINOSUGESTAO FROM LOTEITEM WHERE CDLOTEITEM = :F"),
                                   {{S("F"), cdLoteItem}});
    return q.next() ? q.value(0).toString() : QString();
}

void GravaSugestaoLote(Conexao& conexao, int cdLoteItem, const QString& nomeLote)
{
    TransacaoGuard transacao(conexao);
    // Cutting the name also keeps it short enough for ListaLotes to accept it as NomeExato. Empty
    // text is stored as NULL rather than as an empty string.
    conexao.Executa(S("UPDATE LOTEITEM SET NOMELOTEDESTINOSUGESTAO = :N WHERE CDLOTEITEM = :F"),
                    {{S("N"), nomeLote.isEmpty() ? QVariant() : QVariant(nomeLote.left(TamanhoNomeLote))},
                     {S("F"), cdLoteItem}});
    transacao.Confirma();
}

} // namespace SelecaoLotes
