/*
 * Stores a batch header and its phase, with the carried-over cows and blank rows that depend on
 * them, as one unit. GravaLote settles the quantity, the name and the keys in the data sets first,
 * then writes everything in a transaction, and last runs a closing step that either moves the data
 * sets and the state on or puts the typed name back. That closing step runs at once when GravaLote
 * owns the transaction, and is handed to the connection when a caller does. The remaining
 * functions supply the name rules, the counts and the temporary-to-stored key maps it uses.
 */
#include "GravacaoLote.h"
#include "batches/regras/TrabalhosFase.h"

#include "core/dataset/sql/GeraSQL.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QStringConverter>

namespace GravacaoLote {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

constexpr int TamanhoNomeLote = 100;
// Measured on the typed name, before the suffix. A 90-character name with a 9-character season
// gives 90 + 1 + 9 = 100 and fits; with a 10-character season it gives 101 and
// ValidaTamanhoNomeLote refuses it.
constexpr int TamanhoMaximoAntesDoSufixo = 90;

bool CabeEmLatin1(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Does nothing when an edit is already open, so callers can use it before each field they set
// without disturbing pending values.
void GaranteEdicao(TQueryDataSet& cds)
{
    if (!cds.EmEdicao())
        cds.Edita();
}

void PostaSeEditando(TQueryDataSet& cds)
{
    if (cds.EmEdicao())
        cds.Posta();
}

// The reference quantity against the cows of the phase; false when the user declined.
bool ConfereQuantidade(Conexao& conexao, TQueryDataSet& cdsLote, TQueryDataSet& cdsLoteItem)
{
    const int cdLoteItem = cdsLoteItem.CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
    // A phase without a key has no stored cows, so it counts as 0 without a query.
    const int n = cdLoteItem > 0 ? RetornaQtdeAnimaisFase(conexao, cdLoteItem) : 0;
    Campo& quantidade = cdsLoteItem.CampoPorNome(S("QTDEANIMAIS"));
    // No cows at all: only an explicit yes lets the save go on, and the preselected answer is no.
    if (n == 0) {
        if (ExibeMensagem(RetornaMensagem(S("MSG111")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                          TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
            return false;
    } else if (quantidade.ComoInteiro() > n) {
        // With 50 in the header and 45 cows, yes lowers the header to 45, while no keeps 50 and
        // the save still goes on.
        const QString qtde = QString::number(quantidade.ComoInteiro());
        const QString texto = PreencheArgumentos(
            RetornaMensagem(S("MSG109")),
            {QString::number(cdsLote.CampoPorNome(S("CDLOTE")).ComoInteiro()), qtde, QString::number(n), qtde});
        if (ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Sim) == TBotaoMensagem::Sim) {
            GaranteEdicao(cdsLoteItem);
            quantidade.DefineValor(n);
        }
    }
    // The opposite case offers no choice: with 40 in the header and 45 cows the user is told and
    // the header becomes 45. After a yes above the two are equal, so this does not fire as well.
    if (quantidade.ComoInteiro() < n) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG110")),
                                         {cdsLote.CampoPorNome(S("NOME")).Texto(),
                                          QString::number(quantidade.ComoInteiro()), QString::number(n)}));
        GaranteEdicao(cdsLoteItem);
        quantidade.DefineValor(n);
    }
    return true;
}

// New rows without a key take one from the generator.
void GaranteChave(Conexao& conexao, TQueryDataSet& cds, const char* campo, const char* gerador)
{
    // A positive key is kept; null, zero or negative is replaced. The data set is left in edit
    // mode afterwards, so the caller has to post it.
    Campo& chave = cds.CampoPorNome(QLatin1String(campo));
    if (chave.ComoInteiro() > 0)
        return;
    GaranteEdicao(cds);
    chave.DefineValor(RetornaProximoCodigo(conexao, QLatin1String(gerador)));
}

// A save that did not stay: the name the user typed, without the season added to it.
void VoltaNomeDigitado(TQueryDataSet& cdsLote, bool sufixou, const QString& nomeDigitado)
{
    if (!sufixou)
        return;
    GaranteEdicao(cdsLote);
    cdsLote.CampoPorNome(S("NOME")).DefineValor(nomeDigitado);
    // Posted here so that the data set is not left in an open edit after a failed save.
    cdsLote.Posta();
}

} // namespace

QString NomeLoteGravado(const QString& nome, const QString& nomeEstacao, bool novoLote, bool nomeAtualizado)
{
    // For example, "Lote A" with season "Primavera" becomes "Lote A-Primavera". A name over 90
    // characters is kept as typed rather than cut.
    if (!novoLote || nomeAtualizado || nomeEstacao.isEmpty() || nome.size() > TamanhoMaximoAntesDoSufixo)
        return nome;
    return nome + QLatin1Char('-') + nomeEstacao;
}

QString ValidaTamanhoNomeLote(const QString& nomeGravado)
{
    if (nomeGravado.size() <= TamanhoNomeLote)
        return {};
    return PreencheArgumentos(
        RetornaMensagem(S("O nome do lote com a estação (%s) passa de %s caracteres. Abrevie o nome do lote.")),
        {nomeGravado, QString::number(TamanhoNomeLote)});
}

bool ExisteLoteMesmoNome(Conexao& conexao, int cdEstacao, int cdLote, const QString& nome)
{
    const QString aparado = nome.trimmed();
    // The query casts the name to VARCHAR(100) in ISO8859_1, and the database raises an error for
    // a character or length that does not fit. Such a name is answered here without reaching the
    // cast.
    if (!CabeEmLatin1(aparado) || aparado.size() > TamanhoNomeLote)
        return false;
    // The batch's own key is excluded, so saving it again under its current name is not a
    // duplicate. The same name in another season is allowed.
    QSqlQuery q = conexao.Consulta(
        S("SELECT FIRST 1 CDLOTE FROM LOTE WHERE CDESTACAO = :E AND CDLOTE <> :L AND "
          "CAST(NOME AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR = "
          "CAST(:N AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR"),
        {{S("E"), cdEstacao}, {S("L"), cdLote}, {S("N"), aparado}});
    return q.next() && q.value(0).toInt() >= 1;
}

QString NomeEstacao(Conexao& conexao, int cdEstacao)
{
    QSqlQuery q = conexao.Consulta(S("SELECT NOME FROM ESTACAO WHERE CDESTACAO = :E"), {{S("E"), cdEstacao}});
    // Empty both for a missing season and for one without a name; NomeLoteGravado adds no suffix
    // in either case.
    return q.next() ? q.value(0).toString() : QString();
}

int RetornaQtdeAnimaisFase(Conexao& conexao, int cdLoteItem)
{
    // A null CADASTRADOPELODG counts as 0, so those rows are included. Blank rows have no CDANIMAL
    // and are not counted.
    QSqlQuery q = conexao.Consulta(S("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDANIMAL IS NOT NULL "
                                     "AND COALESCE(CADASTRADOPELODG, 0) = 0"),
                                   {{S("F"), cdLoteItem}});
    return q.next() ? q.value(0).toInt() : 0;
}

QString ComandoAnimaisUltimaIATF()
{
    // EXISTS keeps each row single however many diagnoses match. The first branch accepts any
    // matching diagnosis of the row itself; the second, for rows whose CDLOTEITEMORIGEM is this
    // phase, accepts only the highest NUMERODGORIGINAL under the same link record, null counting
    // as 0. If numbers 0 and 1 hold diagnoses 4 and 2, number 1 decides and the second branch does
    // not match.
    return S("SELECT LA.TIPONASCIMENTO, LA.CDSITUACAOANIMAL, LA.CDTIPOANIMAL, LA.CICLICIDADE, LA.CDLOTEITEM, "
             "LA.CDLOTEANIMAL, A.CDANIMAL, A.IDENTIFICACAOELETRONICA, A.NUMERO AS NUMEROMATRIZ, A.DTNASCIMENTO, "
             "A.CDCOMPOSICAORACIAL, A.NUMEROORDENADO "
             "FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
             "WHERE LA.CDLOTEITEM = :ULTIMOLOTEITEM AND LA.REPLICADOPARAPROXIMAIATF = 0 "
             "AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 AND ("
             " EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D ON "
             "  D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL "
             "  WHERE V.CDLOTEANIMAL = LA.CDLOTEANIMAL AND D.CDDIAGNOSTICO IN (4, 5, 6))"
             " OR EXISTS (SELECT 1 FROM LOTEANIMAL OUTRA JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
             "  V.CDLOTEANIMAL = OUTRA.CDLOTEANIMAL JOIN DIAGNOSTICOANIMAL D ON "
             "  D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL "
             "  WHERE OUTRA.CDANIMAL = LA.CDANIMAL AND OUTRA.CDLOTEANIMAL <> LA.CDLOTEANIMAL "
             "  AND OUTRA.CDLOTEITEMORIGEM = LA.CDLOTEITEM AND D.CDDIAGNOSTICO IN (4, 5, 6) "
             "  AND COALESCE(D.NUMERODGORIGINAL, 0) = (SELECT MAX(COALESCE(D2.NUMERODGORIGINAL, 0)) "
             "   FROM DIAGNOSTICOANIMAL D2 WHERE D2.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL))"
             ") ORDER BY UPPER(A.NUMEROORDENADO)");
}

QHash<int, int> ReplicaAnimaisFaseAnterior(Conexao& conexao, int cdLoteItem, const QString& tipoNascimento,
                                           const TEstadoGravacaoLote& estado)
{
    // The same carry-over as the editor's opening job: the cyclicity of the cow's latest
    // diagnosis, and cows already in the phase left out. Its guard joins the caller's
    // transaction.
    QHash<int, int> chaves;
    if (estado.CdLoteItemAnterior <= 0)
        return chaves;
    const TrabalhosFase::TResultadoReplicacao r =
        TrabalhosFase::ReplicaAnimaisFaseAnterior(conexao, estado.CdLoteItemAnterior, cdLoteItem, {}, tipoNascimento);
    // Joins two maps through the old row's key: if old row 500 is shown under temporary key -3 and
    // was stored as 812, the result holds -3 -> 812. A cow stored without a copy on screen gets no
    // entry.
    for (const TrabalhosFase::TAnimalReplicado& a : r.Replicados) {
        const auto temporaria = estado.ListaAnimaisUltimaIATF.constFind(a.CdLoteAnimalAnterior);
        if (temporaria != estado.ListaAnimaisUltimaIATF.constEnd() && a.CdLoteAnimal > 0)
            chaves.insert(temporaria.value(), a.CdLoteAnimal);
    }
    return chaves;
}

QHash<int, int> GravaLinhasEmBranco(Conexao& conexao, int cdLoteItem, const QList<int>& temporarias)
{
    QHash<int, int> chaves;
    Conexao::ComandosPreparados comandos(conexao);
    for (int temporaria : temporarias) {
        // The key is taken before the insert because the caller needs it to replace the temporary
        // one. Only the phase and the key are written; the other columns are left to the database.
        const int nova = RetornaProximoCodigo(conexao, S("GEN_LOTEANIMAL"));
        comandos.Executa(S("INSERT INTO LOTEANIMAL (CDLOTEITEM, CDLOTEANIMAL) VALUES (:CDLOTEITEM, :CDLOTEANIMAL)"),
                         {{S("CDLOTEITEM"), cdLoteItem}, {S("CDLOTEANIMAL"), nova}});
        chaves.insert(temporaria, nova);
    }
    return chaves;
}

TResultadoGravacaoLote GravaLote(Conexao& conexao, TQueryDataSet& cdsLote, TQueryDataSet& cdsLoteItem,
                                 TEstadoGravacaoLote& estado, bool gravandoPeloBotaoOk,
                                 bool dialogoQtdeCabecalhoMaiorQueGrid)
{
    TResultadoGravacaoLote resultado;
    // Read before this function opens its own guard, since afterwards a transaction would be under
    // way in either case.
    const bool aninhada = conexao.EmTransacao();
    if (aninhada && estado.AguardandoConfirmacao) {
        // Already written in the transaction under way.
        resultado.Gravado = true;
        return resultado;
    }
    // May change the quantity and leave the phase in edit mode; PostaSeEditando below posts that
    // change with the rest.
    if (dialogoQtdeCabecalhoMaiorQueGrid && !ConfereQuantidade(conexao, cdsLote, cdsLoteItem))
        return resultado;

    // The name as it will be stored, checked before anything is written.
    Campo& nome = cdsLote.CampoPorNome(S("NOME"));
    const QString nomeGravado =
        NomeLoteGravado(nome.Texto(), NomeEstacao(conexao, cdsLote.CampoPorNome(S("CDESTACAO")).ComoInteiro()),
                        estado.NovoLote, estado.NomeAtualizado);
    if (const QString erro = ValidaTamanhoNomeLote(nomeGravado); !erro.isEmpty())
        throw ErroParaUsuario(erro);

    // Pending edits are posted before the key and the stored name are filled in, and those two are
    // then posted together.
    PostaSeEditando(cdsLote);
    GaranteChave(conexao, cdsLote, "CDLOTE", "GEN_LOTE");
    bool sufixou = false;
    const QString nomeDigitado = nome.Texto();
    if (nomeGravado != nome.Texto()) {
        GaranteEdicao(cdsLote);
        nome.DefineValor(nomeGravado);
        sufixou = true;
    }
    PostaSeEditando(cdsLote);

    GaranteChave(conexao, cdsLoteItem, "CDLOTEITEM", "GEN_LOTEITEM");
    // A new batch has only just received its key, so the phase is pointed at it here. This has to
    // come before the phase is posted and written.
    if (cdsLoteItem.CampoPorNome(S("CDLOTE")).ComoInteiro() != cdsLote.CampoPorNome(S("CDLOTE")).ComoInteiro()) {
        GaranteEdicao(cdsLoteItem);
        cdsLoteItem.CampoPorNome(S("CDLOTE")).DefineValor(cdsLote.CampoPorNome(S("CDLOTE")).Valor());
    }
    PostaSeEditando(cdsLoteItem);

    const int cdLoteItem = cdsLoteItem.CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
    QHash<int, int> chaves;
    // The guard lives inside the try block, so on a failure it is already destroyed when the
    // handler puts the typed name back. The state has not been touched by then.
    try {
        TransacaoGuard transacao(conexao);
        GeraSQLInsert(conexao, {&cdsLote, &cdsLoteItem});
        GeraSQLUpdate(conexao, {&cdsLote, &cdsLoteItem});
        // The phase row has to be stored first, because the cow rows written here and the blank
        // rows below carry its key.
        if (estado.BoExisteAnimalDoLoteAnterior)
            chaves = ReplicaAnimaisFaseAnterior(conexao, cdLoteItem,
                                                cdsLoteItem.CampoPorNome(S("TIPONASCIMENTO")).Texto(), estado);
        // Without the OK button the blank rows stay in the state's list, to be stored by a later
        // save.
        if (gravandoPeloBotaoOk)
            chaves.insert(GravaLinhasEmBranco(conexao, cdLoteItem, estado.ListaLoteAnimaisEmBranco));
        transacao.Confirma();
    } catch (...) {
        VoltaNomeDigitado(cdsLote, sufixou, nomeDigitado);
        throw;
    }
    // Only once the batch is committed do the data sets, the state and the caller's keys
    // move on; rolled back, the name goes back to what the user typed, so that the next
    // save adds the season once.
    const bool incluiuBrancos = gravandoPeloBotaoOk;
    const bool replicou = estado.BoExisteAnimalDoLoteAnterior;
    // The data sets and the state are captured by reference, so they must outlive the caller's
    // transaction. The flags, the typed name and the keys are copied, because this function has
    // returned by the time a nested save is concluded.
    auto conclui = [&cdsLote, &cdsLoteItem, &estado, sufixou, nomeDigitado, incluiuBrancos, replicou,
                    chaves](bool confirmada) {
        // Cleared on commit and on rollback alike; left set, it would make a later save inside
        // another transaction answer saved without writing.
        estado.AguardandoConfirmacao = false;
        if (!confirmada) {
            VoltaNomeDigitado(cdsLote, sufixou, nomeDigitado);
            return;
        }
        // Until this point the change logs still hold the edits, which is what lets a save after a
        // rollback write the same rows again.
        cdsLote.ConfirmaAlteracoes();
        cdsLoteItem.ConfirmaAlteracoes();
        if (sufixou)
            estado.NomeAtualizado = true;
        if (replicou)
            estado.BoExisteAnimalDoLoteAnterior = false;
        if (incluiuBrancos)
            estado.ListaLoteAnimaisEmBranco.clear();
        if (estado.NovoLote)
            estado.CdLoteInclusao = cdsLote.CampoPorNome(S("CDLOTE")).ComoInteiro();
        // Replaces the previous map instead of adding to it, so a save that stored no new cow rows
        // leaves it empty.
        estado.ChavesGravadas = chaves;
    };
    if (aninhada) {
        // The result returned here says saved but carries no keys, since the caller's transaction
        // can still roll back.
        estado.AguardandoConfirmacao = true;
        conexao.AoTerminarTransacao(conclui);
    } else {
        conclui(true);
        resultado.ChavesGravadas = chaves;
    }
    resultado.Gravado = true;
    return resultado;
}

} // namespace GravacaoLote
