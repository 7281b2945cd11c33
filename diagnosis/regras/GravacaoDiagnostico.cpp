/*
 * Turns one diagnosis record into database rows. GravaDiagnostico copies the record and the
 * requests, opens the transaction and hands over to Grava, which works down a chain of keys: the
 * cow's row, the header, the link between them and the diagnosis. Each step writes the key it
 * obtained into the record, where the next step reads it, so the order of the steps is fixed and
 * the record has to be restored when one of them fails. The previous diagnosis is rewritten within
 * the same transaction.
 */
#include "GravacaoDiagnostico.h"

#include "ListagemDG.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/DatasDominio.h"
#include "core/mensagens/Traducoes.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

namespace GravacaoDiagnostico {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// An INSERT of the columns given, in the order given, every value bound.
void Insere(Conexao& c, const QString& tabela, const QList<QPair<QString, QVariant>>& colunas)
{
    QStringList nomes, marcadores;
    QVariantMap valores;
    for (const auto& [coluna, valor] : colunas) {
        nomes << coluna;
        marcadores << QLatin1Char(':') + coluna;
        valores.insert(coluna, valor);
    }
    // Only names go into the text, the values being bound under their column's name: columns A and
    // B give "(A, B) VALUES (:A, :B)".
    c.Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
              valores);
}

// A second diagnosis of the same cow row in the round: refused, whoever asks.
void RecusaSegundoDiagnosticoDaRodada(Conexao& c, const TDiagnostico& d)
{
    // Without a cow row and without a link there is nothing to search by. One of the two keys is
    // enough, as the query joins them with OR.
    if (d.CdLoteAnimal <= 0 && d.CdLoteItemDiagnosticoAnimal <= 0)
        return;
    QSqlQuery q = c.Consulta(
        S("SELECT FIRST 1 1 FROM LOTEITEMDIAGNOSTICOANIMAL LIDA JOIN DIAGNOSTICOANIMAL DA "
          "ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL "
          "WHERE (LIDA.CDLOTEANIMAL = :CDLOTEANIMAL OR LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = :CDLOTEITEMDIAGNOSTICOANIMAL) "
          "AND DA.NUMERODG = :NUMERODG"),
        {{S("NUMERODG"), int(d.OrdemDG) + 1},
         {S("CDLOTEANIMAL"), d.CdLoteAnimal},
         {S("CDLOTEITEMDIAGNOSTICOANIMAL"), d.CdLoteItemDiagnosticoAnimal}});
    // Raised before the first write of Grava, so a refusal leaves no half-made header or link
    // behind.
    if (q.next())
        throw ErroParaUsuario(RetornaMensagem(S("MSG129")));
}

// The previous diagnosis rewritten on request; the request acted on is cleared.
void TrataDiagnosticoAnterior(Conexao& c, TDiagnostico& d, const TDiagnostico& entrada,
                              TPedidosDiagnosticoAnterior& pedidos)
{
    // The values come from the copy taken on entry; only the outcome goes into the record. Altera
    // is tested first, so when both requests are set Negativa stays set.
    if (pedidos.Altera) {
        AtualizaDiagnosticoAnterior(c, entrada.CdDiagnosticoAtual, entrada.CdDiagnosticoAnimalAnterior,
                                    entrada.DiasGestacao, entrada.OrigemPrenhez, entrada.DataDiagnosticoAtual);
        pedidos.Altera = false;
        d.CdDiagnosticoAnterior = entrada.CdDiagnosticoAtual;
    } else if (pedidos.Negativa) {
        // Code 4 takes the not-pregnant path of AtualizaDiagnosticoAnterior, which stores no days
        // and no origin and reads no date, hence the 0 and the null date.
        AtualizaDiagnosticoAnterior(c, 4, entrada.CdDiagnosticoAnimalAnterior, 0, entrada.OrigemPrenhez, QDate());
        pedidos.Negativa = false;
        d.CdDiagnosticoAnterior = 4;
    }
}

void Grava(Conexao& c, TDiagnostico& d, const TContextoGravacaoDG& ctx, TPedidosDiagnosticoAnterior& pedidos,
           bool alteracaoColetiva)
{
    const TDiagnostico entrada = d;
    // NUMERODG is the enum's value plus one: value 0 is stored as 1.
    const int numeroDG = int(d.OrdemDG) + 1;
    // A record with IncluindoComCodigo brings its key with it but has no row yet, so a filled key
    // alone does not mean an UPDATE.
    const bool novo = d.CdDiagnosticoAnimal < 1 || d.IncluindoComCodigo;
    if (novo)
        RecusaSegundoDiagnosticoDaRodada(c, d);

    // 1. The cow's origin: her latest insemination of the season up to the diagnosis, when
    // it lies in another phase; a cow in no batch of the season has none. (An insemination
    // found says she is in the season's batches: the membership is asked only without one.)
    // Only a new row needs it: a stored diagnosis keeps the origin it was given.
    int faseOrigem = 0;
    bool semOrigem = false;
    std::unique_ptr<TAnimal> animal;
    // A stored diagnosis without a cow row also comes through here, because step 2 needs semOrigem
    // and the animal for the row it creates.
    if (novo || d.CdLoteAnimal == 0) {
        const auto iatf =
            RetornaUltimaIatfAnimal(c, d.CdAnimal, ctx.CdEstacao, 2, d.DataDiagnosticoAtual, d.CdLoteItem);
        if (iatf || AnimalEmOutroLote(c, d.CdAnimal, ctx.CdEstacao)) {
            // An insemination in this same phase is no separate origin: faseOrigem stays 0 and the
            // origin columns are left out of the INSERT.
            if (iatf && iatf->CdLoteItem != d.CdLoteItem)
                faseOrigem = iatf->CdLoteItem;
        } else {
            semOrigem = true;
            animal = RetornaAnimalPorCodigo(c, d.CdAnimal, ctx.CdEstacao);
        }
    }

    // 2. The cow's row in the phase, created by the diagnosis when she has none.
    if (d.CdLoteAnimal == 0) {
        QSqlQuery q = c.Consulta(S("SELECT MAX(ORDEM) + 1 AS PROXORDEM FROM LOTEANIMAL WHERE CDLOTEITEM = :CDLOTEITEM"),
                                 {{S("CDLOTEITEM"), d.CdLoteItem}});
        // With 7 as the highest order the cow gets 8. In a phase without cows MAX gives NULL,
        // which reads as 0, so the first one gets 0.
        const int ordem = q.next() ? q.value(0).toInt() : 0;
        d.CdLoteAnimal = RetornaProximoCodigo(c, S("GEN_LOTEANIMAL"));
        QList<QPair<QString, QVariant>> colunas{{S("CDLOTEANIMAL"), d.CdLoteAnimal},
                                                {S("CDLOTEITEM"), d.CdLoteItem},
                                                {S("CDANIMAL"), d.CdAnimal},
                                                {S("CADASTRADOPELODG"), 1},
                                                {S("ORDEM"), ordem}};
        if (d.CdLoteItemOrigem >= 1)
            colunas.append({S("CDLOTEITEMORIGEM"), d.CdLoteItemOrigem});
        if (semOrigem) {
            // Written only for a cow without origin. An animal not found, or a code below 1, falls
            // back to situation 4 and category 7.
            const int situacao = animal ? animal->CdSituacaoAnimal : 0;
            const int categoria = animal ? animal->CdTipoAnimal : 0;
            colunas.append({S("CDSITUACAOANIMAL"), situacao >= 1 ? situacao : 4});
            colunas.append({S("CDTIPOANIMAL"), categoria >= 1 ? categoria : 7});
            colunas.append({S("TIPONASCIMENTO"), S("E")});
        }
        Insere(c, S("LOTEANIMAL"), colunas);
    }

    // 3. The round's date in the phase's header.
    int cabecalho = d.CdLoteItemDiagnostico;
    // A collective change prefers the context's header to the record's own, then searches the
    // phase for one, so that its records share a header. Elsewhere the record's key is taken as it
    // is, and 0 leads to a new header below.
    if (alteracaoColetiva) {
        if (ctx.PossuiCabecalho)
            cabecalho = ctx.CdLoteItemDiagnostico;
        if (cabecalho == 0)
            cabecalho = ConsultaValor(c, S("LOTEITEMDIAGNOSTICO"), S("CDLOTEITEMDIAGNOSTICO"),
                                      S("CDLOTEITEM = :CDLOTEITEM"), {{S("CDLOTEITEM"), d.CdLoteItem}})
                            .toInt();
    }
    // Each round has its own date column in the one header row. A column name cannot be bound, so
    // it is put into the command's text.
    const QString colunaData = ListagemDG::ColunaDataRodada(d.OrdemDG);
    if (cabecalho != 0) {
        // The UPDATE is skipped only when the saved header already holds this very date. A date
        // taken from elsewhere (CabecalhoGravado false) still has to be written, and a different
        // date replaces the round's date for the whole phase.
        const bool jaGravada = ctx.PossuiCabecalho && ctx.DataCabecalho.isValid() && ctx.CabecalhoGravado
                               && ctx.DataCabecalho == d.DataDiagnosticoAtual;
        if (!jaGravada)
            c.Executa(QStringLiteral("UPDATE LOTEITEMDIAGNOSTICO SET %1 = :DATA WHERE CDLOTEITEMDIAGNOSTICO = :CHAVE")
                          .arg(colunaData),
                      {{S("DATA"), d.DataDiagnosticoAtual}, {S("CHAVE"), cabecalho}});
    } else {
        // A new header gets just this round's date; the other rounds fill theirs through the
        // UPDATE above.
        cabecalho = RetornaProximoCodigo(c, S("GEN_LOTEITEMDIAGNOSTICO"));
        Insere(c, S("LOTEITEMDIAGNOSTICO"),
               {{S("CDLOTEITEMDIAGNOSTICO"), cabecalho}, {S("CDLOTEITEM"), d.CdLoteItem}, {colunaData, d.DataDiagnosticoAtual}});
    }
    // Handed back so that the next save of this record finds the header instead of inserting a
    // second one.
    d.CdLoteItemDiagnostico = cabecalho;

    // 4. The link of the header to the cow row, one for the three rounds.
    if (d.CdLoteItemDiagnosticoAnimal < 1) {
        // Reached once for a cow row: a later round arrives with the link's key and adds only its
        // diagnosis.
        d.CdLoteItemDiagnosticoAnimal = RetornaProximoCodigo(c, S("GEN_LOTEITEMDIAGNOSTICOANIMAL"));
        Insere(c, S("LOTEITEMDIAGNOSTICOANIMAL"), {{S("CDLOTEITEMDIAGNOSTICOANIMAL"), d.CdLoteItemDiagnosticoAnimal},
                                                  {S("CDLOTEITEMDIAGNOSTICO"), cabecalho},
                                                  {S("CDLOTEANIMAL"), d.CdLoteAnimal}});
    }

    if (novo) {
        // 5. A new diagnosis row.
        const bool marcaSemOrigem = semOrigem || PossuiDiagnosticoSemOrigem(c, d.CdLoteItemDiagnosticoAnimal, numeroDG);
        // The number this diagnosis would have in the origin phase: if her last one there is 1,
        // this is 2. Without an origin phase it is 0 and is not stored.
        const int numeroOriginal = faseOrigem > 0 ? RetornaUltimoNumeroDG(c, d.CdAnimal, faseOrigem) + 1 : 0;
        // The order is counted for ctx.Rodada while the row is stored under d.OrdemDG, so the
        // context and the record must name the same round.
        const int ordem = RetornaProximaOrdemDG(c, cabecalho, ctx.Rodada);
        if (!d.IncluindoComCodigo)
            d.CdDiagnosticoAnimal = RetornaProximoCodigo(c, S("GEN_DIAGNOSTICOANIMAL"));
        d.OrdemInclusao = ordem;
        QList<QPair<QString, QVariant>> colunas{{S("CDDIAGNOSTICOANIMAL"), d.CdDiagnosticoAnimal},
                                                {S("CDLOTEITEMDIAGNOSTICOANIMAL"), d.CdLoteItemDiagnosticoAnimal},
                                                {S("CDDIAGNOSTICO"), d.CdDiagnosticoAtual},
                                                {S("NUMERODG"), numeroDG},
                                                {S("ORIGEMPRENHEZ"), OrigemGravada(d)},
                                                {S("ORDEM"), ordem},
                                                {S("DTDIAGNOSTICO"), d.DataDiagnosticoAtual},
                                                {S("DIAGNOSTICOSEMCONFIRMACAO"), d.DgSemConfirmacao ? 1 : 0}};
        // Values not filled in are left out of the INSERT, so their columns take the table's
        // default rather than a 0 or an empty text.
        if (d.DiasGestacao > 0)
            colunas.append({S("DIASGESTACAO"), d.DiasGestacao});
        if (d.EscoreAtual > 0)
            colunas.append({S("ESCOREATUAL"), d.EscoreAtual});
        if (!d.Observacao.isEmpty())
            colunas.append({S("OBSERVACAO"), d.Observacao});
        if (d.CdReponsavelDiagnostico > 0)
            colunas.append({S("CDRESPONSAVELDIAGNOSTICO"), d.CdReponsavelDiagnostico});
        if (faseOrigem > 0) {
            colunas.append({S("CDLOTEITEMORIGEM"), faseOrigem});
            colunas.append({S("NUMERODGORIGINAL"), numeroOriginal});
        }
        if (marcaSemOrigem)
            colunas.append({S("ANIMALSEMORIGEM"), 1});
        if (!d.Ciclicidade.isEmpty())
            colunas.append({S("CICLICIDADE"), d.Ciclicidade});
        Insere(c, S("DIAGNOSTICOANIMAL"), colunas);
        if (faseOrigem > 0)
            d.CdLoteItemOrigemDG = faseOrigem;
        TrataDiagnosticoAnterior(c, d, entrada, pedidos);
        return;
    }

    // 6. The diagnosis row already stored: the previous diagnosis first, then this one.
    TrataDiagnosticoAnterior(c, d, entrada, pedidos);
    // Unlike the INSERT, this writes the days even when they are 0, and clears the origin when the
    // new code is not a pregnant one; otherwise a diagnosis changed from pregnant to empty would
    // keep its old origin.
    QString comando = S("UPDATE DIAGNOSTICOANIMAL SET DIASGESTACAO = :DIASGESTACAO, CDDIAGNOSTICO = :CDDIAGNOSTICO, "
                        "ORIGEMPRENHEZ = :ORIGEMPRENHEZ, DIAGNOSTICOSEMCONFIRMACAO = :DIAGNOSTICOSEMCONFIRMACAO");
    QVariantMap valores{{S("DIASGESTACAO"), d.DiasGestacao},
                        {S("CDDIAGNOSTICO"), d.CdDiagnosticoAtual},
                        {S("ORIGEMPRENHEZ"), DiagnosticoPositivo(d.CdDiagnosticoAtual) ? QVariant(OrigemGravada(d))
                                                                                        : QVariant(QMetaType(QMetaType::Int))},
                        {S("DIAGNOSTICOSEMCONFIRMACAO"), d.DgSemConfirmacao ? 1 : 0},
                        {S("CDDIAGNOSTICOANIMAL"), d.CdDiagnosticoAnimal}};
    // Adds one more column to the SET list, with its value. When the condition fails the column is
    // not mentioned, so what the row already holds stays: an empty observation does not erase the
    // stored one.
    const auto acrescenta = [&](bool condicao, const char* coluna, const QVariant& valor) {
        if (!condicao)
            return;
        comando += QStringLiteral(", %1 = :%1").arg(QLatin1String(coluna));
        valores.insert(QLatin1String(coluna), valor);
    };
    acrescenta(d.EscoreAtual > 0, "ESCOREATUAL", d.EscoreAtual);
    acrescenta(!d.Observacao.isEmpty(), "OBSERVACAO", d.Observacao);
    acrescenta(d.CdReponsavelDiagnostico > 0, "CDRESPONSAVELDIAGNOSTICO", d.CdReponsavelDiagnostico);
    acrescenta(d.DataDiagnosticoAtual.isValid(), "DTDIAGNOSTICO", d.DataDiagnosticoAtual);
    acrescenta(!d.Ciclicidade.isEmpty(), "CICLICIDADE", d.Ciclicidade);
    // Goes on last, since the optional columns have to stand before the WHERE.
    comando += S(" WHERE CDDIAGNOSTICOANIMAL = :CDDIAGNOSTICOANIMAL");
    c.Executa(comando, valores);
}

} // namespace

TContextoGravacaoDG ContextoDaEntrada(const TContextoEntradaDG& ctx)
{
    // Copied field by field: a member added to the writer's context must be copied here too, or
    // the writer sees its default.
    TContextoGravacaoDG g;
    g.Rodada = ctx.Rodada;
    g.CdEstacao = ctx.CdEstacao;
    g.PossuiCabecalho = ctx.PossuiCabecalho;
    g.CdLoteItemDiagnostico = ctx.CdLoteItemDiagnostico;
    g.DataCabecalho = ctx.DataCabecalho;
    g.CabecalhoGravado = ctx.CabecalhoGravado;
    return g;
}

int OrigemGravada(const TDiagnostico& d)
{
    // With 60 days since the insemination, 35 days of gestation give tpPrenhaDeRepasse, while 60
    // or more keep the record's origin. A code that is not pregnant returns the record's origin
    // unchanged.
    if (DiagnosticoPositivo(d.CdDiagnosticoAtual) && d.DiasGestacao < d.DiasDiferencaEntreIATFXDG())
        return int(TEnumTipoPrenhez::tpPrenhaDeRepasse);
    return int(d.OrigemPrenhez);
}

void GravaDiagnostico(Conexao& conexao, TDiagnostico& diagnostico, const TContextoGravacaoDG& contexto,
                      TPedidosDiagnosticoAnterior& pedidos, bool alteracaoColetiva)
{
    // Taken before the transaction opens, as Grava changes both the record and the requests while
    // it runs.
    const TDiagnostico entrada = diagnostico;
    const TPedidosDiagnosticoAnterior pedidosEntrada = pedidos;
    try {
        TransacaoGuard transacao(conexao);
        Grava(conexao, diagnostico, contexto, pedidos, alteracaoColetiva);
        transacao.Confirma();
    } catch (...) {
        // The record may already carry keys of rows that the failure undoes. Left in place, they
        // would make a second attempt skip those inserts and point to rows that do not exist. The
        // requests come back too, so that the attempt rewrites the previous diagnosis again.
        diagnostico = entrada;
        pedidos = pedidosEntrada;
        throw;
    }
}

void AtualizaDiagnosticoAnterior(Conexao& conexao, int cdDiagnostico, int cdDiagnosticoAnimal, int diasGestacao,
                                 TEnumTipoPrenhez origem, const QDate& dataPosterior)
{
    const QVariant nulo(QMetaType(QMetaType::Int));
    // Both start as NULL and are filled only for a pregnant code, so any other code erases what
    // the row held.
    QVariant origemGravada = nulo, dias = nulo;
    if (DiagnosticoPositivo(cdDiagnostico)) {
        QSqlQuery q = conexao.Consulta(S("SELECT DTDIAGNOSTICO FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = :CHAVE"),
                                       {{S("CHAVE"), cdDiagnosticoAnimal}});
        const QDate dataAnterior = q.next() ? q.value(0).toDate() : QDate();
        origemGravada = int(origem);
        // With 60 days of gestation at the later diagnosis and 32 days between the two, the
        // earlier row gets 28.
        dias = diasGestacao - DiferencaDias(dataPosterior, dataAnterior);
    }
    conexao.Executa(S("UPDATE DIAGNOSTICOANIMAL SET CDDIAGNOSTICO = :CDDIAGNOSTICO, ORIGEMPRENHEZ = :ORIGEMPRENHEZ, "
                      "DIASGESTACAO = :DIASGESTACAO WHERE CDDIAGNOSTICOANIMAL = :CHAVE"),
                    {{S("CDDIAGNOSTICO"), cdDiagnostico},
                     {S("ORIGEMPRENHEZ"), origemGravada},
                     {S("DIASGESTACAO"), dias},
                     {S("CHAVE"), cdDiagnosticoAnimal}});
}

int RetornaProximaOrdemDG(Conexao& conexao, int cdLoteItemDiagnostico, TEnumOrdemDiagnostico rodada)
{
    // The round's diagnoses are reached through the link, which holds the header's key. A highest
    // order of 7 gives 8; COALESCE turns the NULL of an empty round into 0, giving 1.
    QSqlQuery q = conexao.Consulta(
        S("SELECT COALESCE(MAX(DA.ORDEM), 0) + 1 FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA "
          "ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
          "WHERE LIDA.CDLOTEITEMDIAGNOSTICO = :CABECALHO AND DA.NUMERODG = :NUMERODG"),
        {{S("CABECALHO"), cdLoteItemDiagnostico}, {S("NUMERODG"), int(rodada) + 1}});
    return q.next() ? q.value(0).toInt() : 1;
}

bool PossuiDiagnosticoSemOrigem(Conexao& conexao, int cdLoteItemDiagnosticoAnimal, int numeroDG)
{
    // The INSERT writes ANIMALSEMORIGEM only to set it, so COALESCE reads an unfilled column as
    // not marked. For round 2 the rows numbered 1 and 2 are looked at.
    return ConsultaValor(conexao, S("DIAGNOSTICOANIMAL"), S("CDDIAGNOSTICOANIMAL"),
                         S("CDLOTEITEMDIAGNOSTICOANIMAL = :VINCULO AND COALESCE(ANIMALSEMORIGEM, 0) = 1 "
                           "AND NUMERODG <= :NUMERODG"),
                         {{S("VINCULO"), cdLoteItemDiagnosticoAnimal}, {S("NUMERODG"), numeroDG}})
               .toInt()
           > 0;
}

} // namespace GravacaoDiagnostico
