/*
 * Builds the diagnosis record of one cow for a round, either from the database by her number or
 * tag or from a grid row already loaded, and works out what hangs on it: days of gestation, origin
 * of a pregnancy and the values suggested beside the record. CarregaDiagnosticoMatriz fills the
 * record in layers: register, implanted row, previous diagnosis, last insemination. A later layer
 * may overwrite an earlier one and reads fields set before it, so their order has to stay. No
 * state is kept between calls; the connection, the context and the record carry everything.
 */
#include "CargaMatrizDG.h"

#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/DatasDominio.h"
#include "core/dominio/FuncoesDominio.h"

#include <QSqlQuery>
#include <QVariant>

namespace CargaMatrizDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

int Dias(const QDate& a, const QDate& b) { return DiferencaDiasAbsoluta(a, b); }

// The columns of a cow's latest implanted row of the season: her rows in other phases of
// the season when she has none in this phase, her row in this phase, or a bare row when
// she is in no batch of the season; the latest phase first.
const QString ComandoUltimaLinha = QStringLiteral(
    "SELECT A.IDENTIFICACAOELETRONICA, A.NUMERO, A.CDCOMPOSICAORACIAL, LA.CDREPRODUTORIATF, "
    "T.CDCOMPOSICAORACIAL AS CDCOMPOSICAORACIALTOURO, LA.ESCORE, MAX(LA.CDLOTEITEM) AS ULTIMOCDLOTEITEM "
    "FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
    "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE LEFT JOIN ANIMAL T ON T.CDANIMAL = LA.CDREPRODUTORIATF "
    "WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO AND LA.CDPRODUTOIMPLANTE IS NOT NULL "
    "AND LA.CDLOTEITEM <> :CDLOTEITEM AND NOT EXISTS (SELECT 1 FROM LOTEANIMAL X "
    "WHERE X.CDANIMAL = LA.CDANIMAL AND X.CDLOTEITEM = :CDLOTEITEM) "
    "GROUP BY A.IDENTIFICACAOELETRONICA, A.NUMERO, A.CDCOMPOSICAORACIAL, LA.CDREPRODUTORIATF, T.CDCOMPOSICAORACIAL, LA.ESCORE "
    "UNION ALL "
    "SELECT A.IDENTIFICACAOELETRONICA, A.NUMERO, A.CDCOMPOSICAORACIAL, LA.CDREPRODUTORIATF, "
    "T.CDCOMPOSICAORACIAL, LA.ESCORE, MAX(LA.CDLOTEITEM) "
    "FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL LEFT JOIN ANIMAL T ON T.CDANIMAL = LA.CDREPRODUTORIATF "
    "WHERE LA.CDANIMAL = :CDANIMAL AND LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDPRODUTOIMPLANTE IS NOT NULL "
    "GROUP BY A.IDENTIFICACAOELETRONICA, A.NUMERO, A.CDCOMPOSICAORACIAL, LA.CDREPRODUTORIATF, T.CDCOMPOSICAORACIAL, LA.ESCORE "
    "UNION ALL "
    "SELECT A.IDENTIFICACAOELETRONICA, A.NUMERO, A.CDCOMPOSICAORACIAL, 0, 0, 0, 0 FROM ANIMAL A "
    "WHERE A.CDANIMAL = :CDANIMAL AND NOT EXISTS (SELECT 1 FROM LOTEANIMAL X JOIN LOTEITEM XI "
    "ON XI.CDLOTEITEM = X.CDLOTEITEM JOIN LOTE XL ON XL.CDLOTE = XI.CDLOTE "
    "WHERE X.CDANIMAL = A.CDANIMAL AND XL.CDESTACAO = :CDESTACAO) "
    "ORDER BY 7 DESC");

// Her last insemination up to the date, when its row has a bull: the IATF date (also her
// last service), the bull's release and the bull.
void AplicaUltimaInseminacao(Conexao& c, const TContextoEntradaDG& ctx, TDiagnostico& d)
{
    // The record's own diagnosis date is the limit, so DataDiagnosticoAtual must be set before
    // this runs; a null one makes the lookup fall back on the phase's IATF date.
    const int fase = RetornaLoteItemUltimaInseminacao(c, d.CdAnimal, ctx.CdEstacao, ctx.CdLoteItem, d.DataDiagnosticoAtual);
    if (fase <= 0)
        return;
    const TRecIATF iatf = RetornaDadosIatfFase(c, fase, d.CdAnimal);
    // A row without a bull changes nothing: the dates and the bull the record got from her
    // implanted row stay.
    if (iatf.CdReprodutorIatf <= 0)
        return;
    // The four values are replaced together, so that the dates and the bull come from the same
    // row.
    d.DataIATF = iatf.DataIatf;
    d.DataUltimoServico = iatf.DataIatf;
    d.DataLibTouro = iatf.DataLibTouro;
    d.CdReprodutor = iatf.CdReprodutorIatf;
}

} // namespace

// If the cow has two rows in the phase, the one with the lowest CDLOTEANIMAL answers, the same row
// RetornaCdLoteAnimal picks. Null columns come out as 0, a null date or empty text, so a found row
// may still hold no insemination; callers here test CdReprodutorIatf > 0 before they use the
// dates.
TRecIATF RetornaDadosIatfFase(Conexao& c, int cdLoteItem, int cdAnimal)
{
    TRecIATF r;
    QSqlQuery q = c.Consulta(
        S("SELECT FIRST 1 LI.DTIATF, LI.DTLIBERACAOTOUROIATF, LA.CDPARTIDASEMENIATF, LA.CDTECNICOIATF, "
          "LA.CDINSEMINADORIATF, LA.CDREPRODUTORIATF, LI.CDMODELOIMPLANTEPRECOCE, LA.DTIMPLANTEPRECOCE, "
          "LA.USOIMPLANTEPRECOCE FROM LOTEITEM LI JOIN LOTEANIMAL LA ON LA.CDLOTEITEM = LI.CDLOTEITEM "
          "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LI.CDLOTEITEM = :CDLOTEITEM AND A.CDANIMAL = :CDANIMAL "
          "ORDER BY LA.CDLOTEANIMAL"),
        {{S("CDLOTEITEM"), cdLoteItem}, {S("CDANIMAL"), cdAnimal}});
    if (!q.next())
        return r;
    r.DataIatf = q.value(0).toDate();
    r.DataLibTouro = q.value(1).toDate();
    r.CdPartidaSemen = q.value(2).toInt();
    r.CdTecnicoIatf = q.value(3).toInt();
    r.CdInseminadorIatf = q.value(4).toInt();
    r.CdReprodutorIatf = q.value(5).toInt();
    // Column 7 is the cow's own early-implant date, while the model in column 6 belongs to the
    // whole phase. Without this test a cow that had no early implant would still carry the phase's
    // model.
    if (!q.value(7).isNull()) {
        r.CdModeloImplantePrecoce = q.value(6).toInt();
        r.DataImplantePrecoce = q.value(7).toDate();
        r.UsoImplantePrecoce = q.value(8).toString();
    }
    return r;
}

// Two orders are at work: the filter keeps phases whose key is at most the given one, and the
// choice among them goes by IATF date, the higher key deciding a tie. With her rows in phases 4
// (10 May) and 7 (2 June), a limit of 7 picks phase 7 and a limit of 5 picks phase 4. If the
// chosen row has no bull the answer is 0; earlier rows are not searched for one.
int RetornaReprodutorEstacao(Conexao& c, int cdAnimal, int cdEstacao, int cdLoteItem)
{
    QSqlQuery q = c.Consulta(
        S("SELECT FIRST 1 LA.CDREPRODUTORIATF AS CDREPRODUTOR FROM LOTEANIMAL LA JOIN LOTEITEM LI "
          "ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE WHERE LA.CDANIMAL = :CDANIMAL "
          "AND L.CDESTACAO = :CDESTACAO AND LI.CDLOTEITEM <= :CDLOTEITEM ORDER BY LI.DTIATF DESC, LI.CDLOTEITEM DESC"),
        {{S("CDANIMAL"), cdAnimal}, {S("CDESTACAO"), cdEstacao}, {S("CDLOTEITEM"), cdLoteItem}});
    return q.next() ? q.value(0).toInt() : 0;
}

int RetornaLoteItemUltimaInseminacao(Conexao& c, int cdAnimal, int cdEstacao, int cdLoteItem, const QDate& data)
{
    QDate ate = data;
    // Without a date, the phase's IATF date becomes the limit. If the phase is not found or has no
    // date, the limit goes on to RetornaUltimaInseminacao as null.
    if (!ate.isValid()) {
        QSqlQuery q = c.Consulta(S("SELECT DTIATF FROM LOTEITEM WHERE CDLOTEITEM = :F"), {{S("F"), cdLoteItem}});
        if (q.next())
            ate = q.value(0).toDate();
    }
    const auto ultima = RetornaUltimaInseminacao(c, cdEstacao, cdAnimal, cdLoteItem, ate);
    return ultima ? ultima->CdLoteItem : 0;
}

int RetornaCdLoteAnimal(Conexao& c, int cdAnimal, int cdLoteItem)
{
    QSqlQuery q = c.Consulta(S("SELECT FIRST 1 LA.CDLOTEANIMAL FROM ANIMAL A JOIN LOTEANIMAL LA ON LA.CDANIMAL = A.CDANIMAL "
                               "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND A.CDANIMAL = :CDANIMAL ORDER BY LA.CDLOTEANIMAL"),
                             {{S("CDLOTEITEM"), cdLoteItem}, {S("CDANIMAL"), cdAnimal}});
    return q.next() ? q.value(0).toInt() : 0;
}

// Null means a blank text or no cow found; later gaps only leave fields at their earlier value.
// The fields of the round's own diagnosis, such as CdDiagnosticoAtual, CdDiagnosticoAnimal and
// DiasGestacao, are not filled here and keep what a new TDiagnostico holds.
std::optional<TDiagnostico> CarregaDiagnosticoMatriz(Conexao& c, const TContextoEntradaDG& ctx, bool porIdentificacao,
                                                     const QString& valor)
{
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    // 1. The cow among the phase's rows, then in the herd.
    std::unique_ptr<TAnimal> animal;
    {
        // The phase is searched first so that, when two animals share a number, the one in this
        // phase wins over the rest of the herd. Only the column name is joined into the command,
        // chosen between two literals; the typed value is bound, in upper case to match UPPER on
        // the column.
        QSqlQuery q = c.Consulta(
            S("SELECT FIRST 1 A.CDANIMAL FROM ANIMAL A JOIN LOTEANIMAL LA ON LA.CDANIMAL = A.CDANIMAL "
              "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND UPPER(A.")
                + (porIdentificacao ? S("IDENTIFICACAOELETRONICA") : S("NUMERO")) + S(") = :VALOR ORDER BY A.CDANIMAL"),
            {{S("CDLOTEITEM"), ctx.CdLoteItem}, {S("VALOR"), texto.toUpper()}});
        // The hit is read again by its key, so that both searches end in RetornaAnimal and the
        // code below needs no second path.
        if (q.next())
            animal = RetornaAnimal(c, QString::number(q.value(0).toInt()), TEnumTipoBuscaAnimal::tpaBuscaPeloCdAnimal,
                                   ctx.CdEstacao);
    }
    if (!animal)
        animal = RetornaAnimal(c, texto,
                               porIdentificacao ? TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr
                                                : TEnumTipoBuscaAnimal::tpaBuscaPeloNumero,
                               ctx.CdEstacao);
    if (!animal)
        return std::nullopt;

    TDiagnostico d;
    d.OrdemDG = ctx.Rodada;
    d.CdLoteItem = ctx.CdLoteItem;
    d.CdAnimal = animal->CdAnimal;
    d.DataNascimento = animal->DtNascimento;
    d.NumeroOrdenado = animal->NumeroOrdenado;
    d.NumeroMatriz = animal->Numero;
    d.IdentificacaoEletronica = animal->IdentificacaoEletronica;
    d.CdRacaMatriz = animal->CdComposicaoRacial;
    // Set before the lookups below, because steps 3 and 4 take it as their date limit.
    d.DataDiagnosticoAtual = ctx.DataRodada;

    // 2. Her latest implanted row of the season.
    double escoreLinha = 0;
    {
        QSqlQuery q = c.Consulta(ComandoUltimaLinha, {{S("CDANIMAL"), d.CdAnimal},
                                                      {S("CDESTACAO"), ctx.CdEstacao},
                                                      {S("CDLOTEITEM"), ctx.CdLoteItem}});
        // Only the first row is read, which the descending order makes the one of the latest
        // phase. Nothing comes back for a cow who is in the season's batches without an implant;
        // the record then keeps the register's values, and steps 3 and 4 still run.
        if (q.next()) {
            // An origin for the diagnosis is noted only when her last IATF belongs to another
            // phase; step 3 hands it to the search for the previous diagnosis.
            if (const auto iatf = RetornaUltimaIatfAnimal(c, d.CdAnimal, ctx.CdEstacao, 3, ctx.DataRodada, ctx.CdLoteItem))
                if (iatf->CdLoteItem != ctx.CdLoteItem)
                    d.CdLoteItemOrigemDG = iatf->CdLoteItem;
            d.IdentificacaoEletronica = q.value(0).toString();
            d.NumeroMatriz = q.value(1).toString();
            d.CdRacaMatriz = q.value(2).toInt();
            d.CdRacaTouro = q.value(4).toInt();
            const int touro = q.value(3).toInt();
            // A null or 0 bull on that row sends the search to her latest row of the season by
            // IATF date, up to this phase.
            d.CdReprodutor = touro != 0 ? touro : RetornaReprodutorEstacao(c, d.CdAnimal, ctx.CdEstacao, ctx.CdLoteItem);
            escoreLinha = q.value(5).toDouble();
            d.EscoreAtual = escoreLinha;
            // A row of another phase is remembered as the origin: in phase 12, with her latest row
            // in phase 9, CdLoteItemOrigem becomes 9; with her row in phase 12 it is left alone.
            // The bare row of a cow in no batch gives 0.
            const int ultimaFase = q.value(6).toInt();
            if (ultimaFase != ctx.CdLoteItem)
                d.CdLoteItemOrigem = ultimaFase;
            const TRecIATF dados = RetornaDadosIatfFase(c, ultimaFase, d.CdAnimal);
            // The dates and the early implant count only with a bull on the row, the condition
            // AplicaUltimaInseminacao also uses. The early-implant values come from here alone, as
            // step 4 does not touch them.
            if (dados.CdReprodutorIatf > 0) {
                d.DataIATF = dados.DataIatf;
                d.DataUltimoServico = dados.DataIatf;
                d.DataLibTouro = dados.DataLibTouro;
                d.CdModeloImplantePrecoce = dados.CdModeloImplantePrecoce;
                d.DataImplantePrecoce = dados.DataImplantePrecoce;
                d.UsoImplantePrecoce = dados.UsoImplantePrecoce;
            }
        }
    }

    // 3. Her previous diagnosis before the round's date.
    const TRecDiagnostico anterior = RetornaDGAnterior(c, d.CdAnimal, ctx.CdEstacao, 0, d.DataDiagnosticoAtual,
                                                       d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : 0);
    d.CdDiagnosticoAnterior = anterior.CdDiagnostico;
    if (anterior.DtDiagnostico.isValid())
        d.DataDiagnosticoAnterior = anterior.DtDiagnostico;
    // The last resort is set first: the row's score, replaced by the previous diagnosis's when
    // above 0, or else by her conventional insemination's when above 0. With 2.75 on the row, 0 on
    // the previous diagnosis and 3.25 on the insemination, the result is 3.25. The insemination is
    // searched with DataIATF as step 2 left it, so moving step 4 ahead of this could change the
    // answer.
    d.EscoreAnterior = escoreLinha;
    if (anterior.EscoreAtual > 0)
        d.EscoreAnterior = anterior.EscoreAtual;
    else if (const auto ia = RetornaIAConvencional(c, d.CdAnimal, ctx.CdEstacao, d.DataDiagnosticoAtual, d.DataIATF);
             ia && ia->Escore > 0)
        d.EscoreAnterior = ia->Escore;
    d.DiasGestacaoAnterior = anterior.DiasGestacao;
    d.CdDiagnosticoAnimalAnterior = anterior.CdDiagnosticoAnimal;
    d.OrdemDGAnterior = anterior.NumeroDG;
    d.LoteUltimoDiagnostico = anterior.CdLoteItem;

    // 4. Her last insemination up to the round's date.
    AplicaUltimaInseminacao(c, ctx, d);
    return d;
}

// Copies the row without a database call. Empty optionals become 0, so an empty number of days can
// no longer be told from a stored 0. The row's OrigemPrenhez and the early-implant values are not
// carried over; a caller that needs them has to fill them in.
TDiagnostico DiagnosticoDaLinha(const TLinhaDG& l, const TContextoEntradaDG& ctx)
{
    TDiagnostico d;
    d.OrdemDG = ctx.Rodada;
    d.CdLoteItem = ctx.CdLoteItem;
    d.CdDiagnosticoAnimal = l.CdDiagnosticoAnimal;
    d.CdDiagnosticoAnimalAnterior = l.CdDiagnosticoAnimalAnterior;
    d.CdDiagnosticoAtual = l.CdDiagnostico;
    d.CdDiagnosticoAnterior = l.CdDiagnosticoAnterior;
    d.CdReprodutor = l.CdReprodutor;
    d.CdReponsavelDiagnostico = l.CdResponsavel;
    d.CdAnimal = l.CdAnimal;
    d.NumeroMatriz = l.Numero;
    d.CdLoteItemOrigem = l.CdLoteItemOrigem;
    d.CdLoteItemOrigemDG = l.CdLoteItemOrigemDG;
    d.CdLoteAnimal = l.CdLoteAnimal;
    // Anything not above 0 is stored as 0, so a negative key never passes from the row to the
    // record.
    d.CdLoteItemDiagnosticoAnimal = l.CdLoteItemDiagnosticoAnimal > 0 ? l.CdLoteItemDiagnosticoAnimal : 0;
    d.CdLoteItemDiagnostico = l.CdLoteItemDiagnostico;
    d.LoteUltimoDiagnostico = l.CdLoteItemUltimoDiagnostico;
    d.DiasGestacao = l.DiasGestacao.value_or(0);
    d.DiasGestacaoAnterior = l.DiasGestacaoAnterior.value_or(0);
    d.DataIATF = l.DtIatfAnimal;
    d.DataLibTouro = l.DtLibTouro;
    d.DataDiagnosticoAnterior = l.DtDiagnosticoAnterior;
    d.DataUltimoServico = l.DtUltimoServico;
    d.DataNascimento = l.DtNascimento;
    // Without a previous number the record keeps its own default instead of taking the row's 0.
    if (l.NumeroDGAnterior > 0)
        d.OrdemDGAnterior = l.NumeroDGAnterior;
    // A row not yet diagnosed takes the round's date, as a record loaded by
    // CarregaDiagnosticoMatriz does.
    d.DataDiagnosticoAtual = l.DtDiagnostico.isValid() ? l.DtDiagnostico : ctx.DataRodada;
    d.IdentificacaoEletronica = l.IdentificacaoEletronica;
    d.Observacao = l.Observacao;
    d.EscoreAtual = l.EscoreDG.value_or(0);
    d.EscoreAnterior = l.EscoreAnterior.value_or(0);
    d.CdRacaMatriz = l.CdRacaMatriz;
    d.CdRacaTouro = l.CdRacaReprodutor;
    d.NumeroOrdenado = l.NumeroOrdenado;
    d.AnimalSemOrigem = l.AnimalSemOrigem;
    d.DgSemConfirmacao = l.DiagnosticoSemConfirmacao;
    d.Ciclicidade = RetornaSimNao(l.Ciclicidade);
    return d;
}

// Chooses the event the pregnancy is counted from and measures the days from there to dataDG. A
// code that is not pregnant returns at once, so the previous score stays empty too. Empty days
// mean that no starting event was found, which is not the same as 0, a diagnosis on the day of the
// event.
TCalculoGestacao CalculaDiasGestacao(Conexao& c, const TContextoEntradaDG& ctx, int cdDiagnostico, int cdAnimal,
                                     const QDate& dataIatf, const QDate& dataDG)
{
    TCalculoGestacao r;
    if (!DiagnosticoPositivo(cdDiagnostico))
        return r;
    const auto ia = RetornaIAConvencional(c, cdAnimal, ctx.CdEstacao, dataDG, dataIatf);
    if (ia && ia->Escore > 0)
        r.EscoreAnterior = ia->Escore;
    const TRecDiagnostico anterior = RetornaDGAnterior(c, cdAnimal, ctx.CdEstacao, 0, dataDG, ctx.CdLoteItem);
    if (anterior.EscoreAtual > 0)
        r.EscoreAnterior = anterior.EscoreAtual;
    // After an earlier diagnosis, the conventional insemination counts only if that was a
    // pregnancy of origin 2. After one that was not a pregnancy, or a pregnancy of origin 0, the
    // IATF date is used even when an insemination was found. Without an earlier diagnosis the
    // insemination goes first and the IATF date is the fallback.
    if (anterior.CdDiagnostico != 0) {
        // Origin 1 matched neither insemination, so the age found then is carried forward: 35 days
        // on 1 May and a new diagnosis on 31 May give 30 + 35 = 65.
        if (DiagnosticoPositivo(anterior.CdDiagnostico) && anterior.OrigemPrenhez == 1)
            r.Dias = Dias(anterior.DtDiagnostico, dataDG) + anterior.DiasGestacao;
        else if (DiagnosticoPositivo(anterior.CdDiagnostico) && anterior.OrigemPrenhez == 2) {
            // When no insemination is found the days stay empty; the IATF date does not take its
            // place.
            if (ia)
                r.Dias = Dias(ia->DataIA, dataDG);
        } else if (dataIatf.isValid())
            r.Dias = Dias(dataIatf, dataDG);
    } else if (ia)
        r.Dias = Dias(ia->DataIA, dataDG);
    else if (dataIatf.isValid())
        r.Dias = Dias(dataIatf, dataDG);
    return r;
}

// The days must match exactly, and the insemination is tested before the IATF, so 2 wins when both
// are equally old. With 45 days, an insemination 45 days before the date gives 2; failing that, a
// bull and a difDGxIATF of 45 give 0. With 46 days against the same figures the answer is 1, as it
// is for days of 0 or less.
int RetornaOrigemPrenhez(Conexao& c, int cdDiagnostico, int cdAnimal, int cdEstacao, int cdReprodutor, int diasGestacao,
                         int difDGxIATF, const QDate& data)
{
    if (!DiagnosticoPositivo(cdDiagnostico))
        return 1;
    if (diasGestacao > 0) {
        // No IATF date is passed here, unlike in the other calls of this lookup.
        if (const auto ia = RetornaIAConvencional(c, cdAnimal, cdEstacao, data, QDate());
            ia && Dias(ia->DataIA, data) == diasGestacao)
            return 2;
        if (cdReprodutor > 0 && diasGestacao == difDGxIATF)
            return 0;
    }
    return 1;
}

// Two independent parts: the suggested days need an IATF date, while the score and note of the
// last event are read in any case. An empty suggestion is a normal result, for instance when she
// has no diagnosis yet in this round and her previous one was not a pregnancy.
TExibicaoMatriz PreparaExibicao(Conexao& c, const TContextoEntradaDG& ctx, const TDiagnostico& d)
{
    TExibicaoMatriz r;
    if (d.DataIATF.isValid()) {
        if (d.CdDiagnosticoAtual > 0) {
            if (Dias(d.DataIATF, d.DataDiagnosticoAtual) == d.DiasGestacaoAnterior)
                r.DiasSugeridos = d.DiasGestacaoAnterior;
        } else if (d.CdDiagnosticoAnterior == 0 || DiagnosticoPositivo(d.CdDiagnosticoAnterior)) {
            const auto ia = RetornaIAConvencional(c, d.CdAnimal, ctx.CdEstacao, d.DataDiagnosticoAtual, d.DataIATF);
            // The suggestion continues the event that explains the previous days exactly.
            // Inseminated on 1 May and found 30 days pregnant on 31 May, she is offered 60 on 30
            // June. If the conventional insemination does not fit, the IATF date is tried the same
            // way; if neither fits, or there is no previous date, nothing is offered.
            if (ia && d.DataDiagnosticoAnterior.isValid()
                && Dias(ia->DataIA, d.DataDiagnosticoAnterior) == d.DiasGestacaoAnterior)
                r.DiasSugeridos = Dias(ia->DataIA, d.DataDiagnosticoAtual);
            else if (d.DataDiagnosticoAnterior.isValid()
                     && Dias(d.DataIATF, d.DataDiagnosticoAnterior) == d.DiasGestacaoAnterior)
                r.DiasSugeridos = Dias(d.DataIATF, d.DataDiagnosticoAtual);
        }
    }
    if (const auto movimento = RetornaUltimoMovimento(c, d.CdAnimal, ctx.CdEstacao, ctx.DataRodada)) {
        // A score of 0 counts as not given and leaves the optional empty; the note is taken
        // whatever the score.
        if (movimento->Escore > 0)
            r.EscoreUltimoMovimento = movimento->Escore;
        r.ObservacaoUltimoMovimento = movimento->Observacao;
    }
    return r;
}

QString NomePessoa(Conexao& c, int cdPessoa)
{
    // A key of 0 or below means no person and is answered without a query.
    if (cdPessoa <= 0)
        return {};
    return ConsultaValor(c, S("PESSOA"), S("NOME"), S("CDPESSOA = :P"), {{S("P"), cdPessoa}}).toString();
}

} // namespace CargaMatrizDG

namespace CargaMatrizDG {

TListasEntradaDG CarregaListasEntrada(Conexao& c)
{
    TListasEntradaDG l;
    // Takes column 0 as the key and column 1 as the text, so a query passed to it has to select
    // them in that order.
    const auto carrega = [&c](const QString& comando, QList<QPair<int, QString>>& lista) {
        QSqlQuery q = c.Consulta(comando);
        while (q.next())
            lista.append({q.value(0).toInt(), q.value(1).toString()});
    };
    carrega(QStringLiteral("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY UPPER(NOME)"), l.Composicoes);
    carrega(QStringLiteral("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = 6 ORDER BY NUMERO"), l.Reprodutores);
    // EXISTS lists a person once however many role rows match, and the key after the name keeps
    // namesakes in a fixed order. The placeholder is filled only with the constants 2 and 3 below.
    const QString pessoas = QStringLiteral(
        "SELECT P.CDPESSOA, P.NOME FROM PESSOA P WHERE EXISTS (SELECT 1 FROM PESSOAPERFIL F WHERE F.CDPESSOA = P.CDPESSOA "
        "AND F.CDPERFIL = %1) ORDER BY UPPER(P.NOME), P.CDPESSOA");
    carrega(pessoas.arg(2), l.ResponsaveisImplante);
    carrega(pessoas.arg(3), l.ResponsaveisRetirada);
    carrega(QStringLiteral("SELECT CDMODELO, NOME FROM MODELO ORDER BY CDMODELO"), l.Modelos);
    return l;
}

} // namespace CargaMatrizDG
