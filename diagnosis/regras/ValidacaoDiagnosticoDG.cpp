/*
 * Assembles the diagnosis to be saved and decides whether it may be. MontaDiagnostico merges the
 * panel, the grid row and the database into one TDiagnostico; ValidaDadosDG then checks it against
 * the cow's history, putting questions to the user where the history disagrees. Its verdict
 * carries the field to focus, the days for the row and the record whose mark is to be removed,
 * while the user's consent to touch the previous diagnosis goes into the caller's pedidos. The
 * smaller checks show their own message before answering false, so a caller just has to stop.
 */
#include "ValidacaoDiagnosticoDG.h"

#include "CargaMatrizDG.h"
#include "IdentificacaoMatrizDG.h"
#include "batches/regras/validacoes/ValidacoesMovimentoReprodutivo.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/DatasDominio.h"
#include "core/dominio/ValoresBanco.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSqlQuery>

namespace ValidacaoDiagnosticoDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

int Dias(const QDate& a, const QDate& b) { return DiferencaDias(a, b); }

bool Pergunta(const QString& texto)
{
    // Any answer other than Sim counts as a refusal.
    return ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

int Inteiro(const QString& texto)
{
    const auto v = FormatoBR::LeInteiro(texto.trimmed());
    // Empty or unreadable text becomes 0, which the checks below treat as no days given.
    return v ? int(*v) : 0;
}

double Decimal(const QString& texto)
{
    const auto v = FormatoBR::LeNumero(texto.trimmed());
    return v ? *v : 0;
}

QString NumeroDaMatriz(Conexao& c, const TDiagnostico& d)
{
    // The number is used in messages; the database is asked just when the diagnosis was assembled
    // without one.
    if (!d.NumeroMatriz.isEmpty())
        return d.NumeroMatriz;
    return ConsultaValor(c, S("ANIMAL"), S("NUMERO"), S("CDANIMAL = :A"), {{S("A"), d.CdAnimal}}).toString();
}

TRecDiagnostico Anterior(Conexao& c, const TContextoEntradaDG& ctx, const TDiagnostico& d)
{
    // The phase the diagnosis answers for takes precedence over the phase on screen. The cut-off
    // is the date of the diagnosis itself, whereas MontaDiagnostico and ValidaDiasGestacao search
    // by the date of the round.
    return RetornaDGAnterior(c, d.CdAnimal, ctx.CdEstacao, 0, d.DataDiagnosticoAtual,
                             d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : ctx.CdLoteItem);
}

// The previous diagnosis record, read once for the checks that need it.
class TAnteriorDG {
public:
    // A record the caller has already read is copied and spares the query; with null the reading
    // waits for the first use. The other arguments are kept as references, so the object must not
    // outlive them.
    TAnteriorDG(Conexao& c, const TContextoEntradaDG& ctx, const TDiagnostico& d, const TRecDiagnostico* lido)
        : m_c(c), m_ctx(ctx), m_d(d)
    {
        if (lido) {
            m_anterior = *lido;
            m_lido = true;
        }
    }
    const TRecDiagnostico& operator()()
    {
        // The flag, not the content, tells whether the record was read, so a search that found
        // nothing is not repeated either.
        if (!m_lido) {
            m_anterior = Anterior(m_c, m_ctx, m_d);
            m_lido = true;
        }
        return m_anterior;
    }

private:
    Conexao& m_c;
    const TContextoEntradaDG& m_ctx;
    const TDiagnostico& m_d;
    TRecDiagnostico m_anterior;
    bool m_lido = false;
};

// A previous diagnosis marked as needing no further confirmation is confirmed only with
// the user's leave; the mark is then removed by the save, not here.
bool ConfirmaDGAnteriorSemConfirmacao(const TDiagnostico& d, TAnteriorDG& anteriorDG, TValidacaoDG& resultado)
{
    // Tested first, so that a cow without a previous diagnosis costs no query.
    if (d.CdDiagnosticoAnterior <= 0)
        return true;
    const TRecDiagnostico& anterior = anteriorDG();
    if (!anterior.DiagnosticoSemConfirmacao)
        return true;
    if (!Pergunta(RetornaMensagem(S("MSG199"))))
        return false;
    // Set only after a Sim, and it stays in the result even if a later check refuses the
    // diagnosis.
    resultado.RemoveSemConfirmacaoDe = anterior.CdDiagnosticoAnimal;
    return true;
}

} // namespace

// Later assignments win here, so their order matters: panel values first, then those of the grid
// row or the database, and last the dates and bull of the latest insemination.
TDiagnostico MontaDiagnostico(Conexao& c, const TContextoEntradaDG& ctx, const TPainelDG& p, const TLinhasDG& linhas)
{
    TDiagnostico d;
    // A cow included individually may come from another phase; her insemination data are then read
    // from that one.
    const int faseIatf = p.CdLoteItemOrigemIncIndividual >= 1 ? p.CdLoteItemOrigemIncIndividual : ctx.CdLoteItem;
    const TRecIATF iatf = CargaMatrizDG::RetornaDadosIatfFase(c, faseIatf, p.CdAnimalAtual);
    d.OrdemDG = ctx.Rodada;
    d.CdLoteItem = ctx.CdLoteItem;
    d.CdLoteItemOrigem = p.CdLoteItemOrigemIncIndividual;
    d.CdLoteItemOrigemDG = p.CdLoteItemOrigemDGIncIndividual;
    d.CdAnimal = p.CdAnimalAtual;
    d.DiasGestacao = Inteiro(p.DiasGestacao);
    d.DataIATF = iatf.DataIatf;
    d.DataLibTouro = iatf.DataLibTouro;
    d.DataDiagnosticoAtual = p.DataDGAtual;
    d.DataDiagnosticoAnterior = p.DataDGAnterior;
    d.DataUltimoServico = p.DataUltimoServico;
    d.EscoreAtual = Decimal(p.EscoreAtual);
    d.EscoreAnterior = Decimal(p.EscoreAnterior);
    d.Observacao = p.Observacao;
    d.DataNascimento = p.DataNascimentoAtual;
    d.DgSemConfirmacao = p.SemConfirmacao;
    static const QStringList ciclicidades{S("S"), S("N"), S("NI")};
    // Indexes 0, 1 and 2 give S, N and NI; an index outside that range gives an empty text instead
    // of failing.
    d.Ciclicidade = ciclicidades.value(p.Ciclicidade);
    if (p.AssociaImplantePrecoce) {
        d.DataImplantePrecoce = iatf.DataImplantePrecoce;
        d.CdModeloImplantePrecoce = iatf.CdModeloImplantePrecoce;
        d.UsoImplantePrecoce = iatf.UsoImplantePrecoce;
    }
    if (ctx.PossuiCabecalho)
        d.CdLoteItemDiagnostico = ctx.CdLoteItemDiagnostico;

    // The cow is looked for by the number typed. When she is already in the grid, her row supplies
    // the keys of the existing link and diagnosis.
    const int indice = IdentificacaoMatrizDG::LocalizaNumero(linhas, p.Numero);
    if (indice >= 0) {
        const TLinhaDG& l = linhas.Linha(indice);
        d.CdLoteItemDiagnosticoAnimal = l.CdLoteItemDiagnosticoAnimal;
        d.CdLoteAnimal = l.CdLoteAnimal;
        // The row's cow replaces the panel's, so from here on d.CdAnimal may differ from
        // p.CdAnimalAtual.
        d.CdAnimal = l.CdAnimal;
        d.IdentificacaoEletronica = l.IdentificacaoEletronica;
        d.CdReprodutor = l.CdReprodutor;
        d.CdDiagnosticoAnimal = l.CdDiagnosticoAnimal;
        d.CdDiagnosticoAnimalAnterior = l.CdDiagnosticoAnimalAnterior;
        d.CdRacaMatriz = l.CdRacaMatriz;
        d.DataLibTouro = l.DtLibTouro;
        d.NumeroOrdenado = l.NumeroOrdenado;
        d.NumeroMatriz = l.Numero;
        d.DiasGestacaoAnterior = l.DiasGestacaoAnterior.value_or(0);
        d.AnimalSemOrigem = l.AnimalSemOrigem;
    } else {
        // For a cow outside the grid the keys and the bull come from the database.
        // CdLoteItemDiagnosticoAnimal and CdDiagnosticoAnimal are not filled, as no row supplies
        // them.
        d.CdLoteAnimal = CargaMatrizDG::RetornaCdLoteAnimal(c, d.CdAnimal, ctx.CdLoteItem);
        d.CdReprodutor = CargaMatrizDG::RetornaReprodutorEstacao(c, d.CdAnimal, ctx.CdEstacao, ctx.CdLoteItem);
        d.IdentificacaoEletronica = p.Identificacao;
        if (const auto animal = RetornaAnimal(c, p.Numero.trimmed(), TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, ctx.CdEstacao)) {
            d.CdRacaMatriz = animal->CdComposicaoRacial;
            d.NumeroOrdenado = animal->NumeroOrdenado;
            d.NumeroMatriz = animal->Numero;
            d.AnimalSemOrigem = !AnimalEmOutroLote(c, animal->CdAnimal, ctx.CdEstacao);
        } else {
            // A number that finds no animal is treated as a cow without origin.
            d.AnimalSemOrigem = true;
        }
        const TRecDiagnostico anterior = RetornaDGAnterior(c, d.CdAnimal, ctx.CdEstacao, 0, ctx.DataRodada, ctx.CdLoteItem);
        // When nothing is found, the previous date taken from the panel stays.
        if (anterior.CdDiagnosticoAnimal > 0) {
            d.CdDiagnosticoAnimalAnterior = anterior.CdDiagnosticoAnimal;
            d.DataDiagnosticoAnterior = anterior.DtDiagnostico;
            d.DiasGestacaoAnterior = anterior.DiasGestacao;
            d.OrdemDGAnterior = anterior.NumeroDG;
            d.CdDiagnosticoAnterior = anterior.CdDiagnostico;
        }
    }
    if (p.CdDiagnosticoAtual > 0)
        d.CdDiagnosticoAtual = p.CdDiagnosticoAtual;
    // A code on the panel replaces the one found above, while 0 leaves it. With 3 found, a panel
    // value of 0 keeps 3 and a value of 4 gives 4.
    if (p.CdDiagnosticoAnterior > 0)
        d.CdDiagnosticoAnterior = p.CdDiagnosticoAnterior;
    d.CdReponsavelDiagnostico = p.CdResponsavel;
    // The origin is kept for pregnancies alone, and the range test ensures that just 0, 1 or 2 is
    // cast to the enumeration.
    if (DiagnosticoPositivo(d.CdDiagnosticoAtual) && p.Origem && *p.Origem >= 0 && *p.Origem <= 2)
        d.OrigemPrenhez = TEnumTipoPrenhez(*p.Origem);
    const int ultima = CargaMatrizDG::RetornaLoteItemUltimaInseminacao(c, d.CdAnimal, ctx.CdEstacao, ctx.CdLoteItem,
                                                                       ctx.DataRodada);
    if (ultima > 0) {
        // The data read at the start are reused only if both phase and cow are the same; the grid
        // row may have changed the cow since.
        const TRecIATF dados = ultima == faseIatf && d.CdAnimal == p.CdAnimalAtual
                                   ? iatf
                                   : CargaMatrizDG::RetornaDadosIatfFase(c, ultima, d.CdAnimal);
        // Both dates and the bull are replaced together, so they describe the same insemination.
        // Without a bull in the data found, the earlier three remain.
        if (dados.CdReprodutorIatf > 0) {
            d.DataIATF = dados.DataIatf;
            d.DataLibTouro = dados.DataLibTouro;
            d.CdReprodutor = dados.CdReprodutorIatf;
        }
    }
    // Looked up last, because the steps above may still change the bull.
    if (d.CdReprodutor > 0)
        d.CdRacaTouro = ConsultaValor(c, S("ANIMAL"), S("CDCOMPOSICAORACIAL"), S("CDANIMAL = :A"), {{S("A"), d.CdReprodutor}})
                            .toInt();
    return d;
}

// The checks run from general to specific, and the first refusal ends them. Diagnoses that are not
// pregnant and cows without a bull leave early with their own acceptance, so a check added at the
// end would not reach them. With individual false, missing days of gestation are worked out here
// instead of being demanded from the user.
TValidacaoDG ValidaDadosDG(Conexao& c, const TContextoEntradaDG& ctx, const TDiagnostico& d, bool individual,
                           bool origemRepasse, TPedidosDiagnosticoAnterior& pedidos, const TRecDiagnostico* anteriorLido)
{
    using F = TEnumCampoDG;
    TValidacaoDG r;
    TAnteriorDG anteriorDG(c, ctx, d, anteriorLido);
    // Returns a copy of the result as filled so far, marked invalid and with the field to focus.
    const auto recusa = [&r](F foco) {
        r.Valido = false;
        r.Foco = foco;
        return r;
    };
    // Placed before the questions, so the user is not asked to decide on a diagnosis that later
    // movements already rule out.
    if (TValidacoesMovimentoReprodutivo::ExisteMovimentoReprodutivoAposData(c, d.CdAnimal, ctx.CdEstacao,
                                                                            d.DataDiagnosticoAtual, true, false, 0))
        return recusa(F::Nenhum);
    if (!DiagnosticoPositivo(d.CdDiagnosticoAtual)) {
        if (!ConfirmaDGAnteriorSemConfirmacao(d, anteriorDG, r))
            return recusa(F::Nenhum);
        // A row that is not pregnant has its days reset to 0.
        if (!individual)
            r.DiasGestacaoLinha = 0;
        r.Valido = true;
        return r;
    }
    // Individual entry requires the days to be typed; a grid row with 0 goes on and has them
    // calculated further down.
    if (individual && d.DiasGestacao == 0) {
        ExibeMensagem(RetornaMensagem(S("MSG200")));
        return recusa(F::DiasGestacao);
    }
    if (!ValidaDuracaoGestacao(c, d.DiasGestacao))
        return recusa(individual ? F::DiasGestacao : F::Nenhum);
    // The test order also spares work: NumeroDaMatriz, which may query the database, runs only for
    // an individual entry of repasse origin.
    if (individual && origemRepasse
        && !ValidaPrenhezRepasse(NumeroDaMatriz(c, d), d.DiasGestacao, d.DataDiagnosticoAtual, d.DataLibTouro, true))
        return recusa(F::DiasGestacao);

    // Without a bull the comparisons with the insemination date are skipped, and this branch
    // decides alone.
    if (d.CdReprodutor <= 0) {
        if (!ConfirmaDGAnteriorSemConfirmacao(d, anteriorDG, r))
            return recusa(F::Nenhum);
        if (!individual) {
            int dias = d.DiasGestacao;
            // Days already given are kept; otherwise they are calculated without an insemination
            // date. An empty result becomes 0 and is refused just below, since a pregnancy here
            // needs at least one day.
            if (dias == 0)
                dias = CargaMatrizDG::CalculaDiasGestacao(c, ctx, d.CdDiagnosticoAtual, d.CdAnimal, QDate(),
                                                          d.DataDiagnosticoAtual)
                           .Dias.value_or(0);
            if (dias < 1) {
                ExibeMensagem(RetornaMensagem(S("MSG141")));
                return recusa(F::Nenhum);
            }
            r.DiasGestacaoLinha = dias;
        }
        r.Valido = true;
        return r;
    }

    if (d.CdDiagnosticoAnterior > 0) {
        if (!ConfirmaDGAnteriorSemConfirmacao(d, anteriorDG, r))
            return recusa(F::Nenhum);
        const TRecDiagnostico& anterior = anteriorDG();
        // The two diagnoses can conflict only if the previous one came after the insemination now
        // considered; an earlier one is about a former service.
        if (anterior.DtDiagnostico.isValid() && d.DataIATF.isValid() && anterior.DtDiagnostico > d.DataIATF) {
            const QString numero = NumeroDaMatriz(c, d);
            // Example: insemination on day 0, a previous diagnosis on day 30 with 30 days, and now
            // day 60 with 40 days. The first agreed with the insemination, the new one does not
            // (60 against 40), and conception would fall on day 20, before the previous diagnosis
            // (30 is less than 40). With 25 days it would fall on day 35, after it, and no
            // question is asked.
            if (DiagnosticoPositivo(d.CdDiagnosticoAnterior)
                && Dias(d.DataDiagnosticoAnterior, d.DataIATF) == anterior.DiasGestacao
                && Dias(d.DataDiagnosticoAtual, d.DataIATF) != d.DiasGestacao
                && Dias(d.DataDiagnosticoAtual, d.DataDiagnosticoAnterior) < d.DiasGestacao) {
                const QString pergunta = PreencheArgumentos(
                    RetornaMensagem(S("MSG156")),
                    {numero, FormatoBR::Data(d.DataDiagnosticoAnterior), FormatoBR::Data(d.DataDiagnosticoAtual),
                     QString::number(Dias(d.DataDiagnosticoAtual, d.DataDiagnosticoAnterior))});
                if (!Pergunta(pergunta))
                    return recusa(F::Nenhum);
                pedidos.Negativa = true;
            } else if (!DiagnosticoPositivo(d.CdDiagnosticoAnterior)
                       && Dias(d.DataDiagnosticoAtual, d.DataIATF) == d.DiasGestacao) {
                // The reverse case: not pregnant on day 30, but on day 60 exactly 60 days
                // pregnant. The pregnancy then dates from the insemination itself, so she was
                // already carrying it at the previous diagnosis.
                const QString pergunta = PreencheArgumentos(RetornaMensagem(S("MSG142")),
                                                            {numero, FormatoBR::Data(d.DataDiagnosticoAnterior)});
                if (!Pergunta(pergunta))
                    return recusa(individual ? F::Nenhum : F::DiagnosticoAtual);
                pedidos.Altera = true;
            }
        }
    }
    // A known bull and a row without days: they are counted with the insemination date and handed
    // back for the row. In individual entry the days were typed, so DiasGestacaoLinha is left
    // alone.
    if (!individual && d.DiasGestacao == 0)
        r.DiasGestacaoLinha = CargaMatrizDG::CalculaDiasGestacao(c, ctx, d.CdDiagnosticoAtual, d.CdAnimal, d.DataIATF,
                                                                 d.DataDiagnosticoAtual)
                                  .Dias.value_or(0);
    r.Valido = true;
    return r;
}

bool ValidaDuracaoGestacao(Conexao& c, int dias)
{
    const QVariant duracao = RetornaValorParametro(c, S("DURACAOGESTACAO"));
    // A missing, unreadable or non-positive parameter switches the check off. The limit itself is
    // accepted: with 290, a value of 290 passes and 291 is refused.
    if (duracao.isNull() || duracao.toInt() <= 0 || duracao.toInt() >= dias)
        return true;
    ExibeMensagem(PreencheArgumentos(
        S("Os dias de gestação não pode ser maior que a duração máxima de gestação (%s dias)."), {duracao.toString()}));
    return false;
}

bool ValidaPrenhezRepasse(const QString& numero, int dias, const QDate& dataDG, const QDate& dataLiberacao, bool verifica)
{
    // Without a release date or days of gestation there is nothing to compare, and the pregnancy
    // is accepted.
    if (!verifica || !dataLiberacao.isValid() || dias <= 0)
        return true;
    const int desdeLiberacao = DiferencaDiasAbsoluta(dataDG, dataLiberacao);
    // A pregnancy by the bull cannot be older than his release. Released 50 days before the
    // diagnosis, 50 days pass and 51 are refused.
    if (desdeLiberacao >= dias)
        return true;
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG140")), {numero, FormatoBR::Data(dataLiberacao),
                                                                    FormatoBR::Data(dataDG),
                                                                    QString::number(desdeLiberacao)}));
    return false;
}

bool ValidaDiasGestacao(Conexao& c, const TContextoEntradaDG& ctx, int cdAnimal, int dias, int difDGxIATF,
                        const QDate& dataUltimoServico)
{
    if (dias <= 0)
        return true;
    // A difference of 0 or less means no usable insemination date and skips the test. With 45 days
    // since the insemination, 45 passes and 50 is refused.
    if (difDGxIATF > 0 && difDGxIATF < dias) {
        ExibeMensagem(RetornaMensagem(S("MSG138")));
        return false;
    }
    if (!ValidaDuracaoGestacao(c, dias))
        return false;
    const TRecDiagnostico anterior = RetornaDGAnterior(c, cdAnimal, ctx.CdEstacao, 0, ctx.DataRodada, ctx.CdLoteItem);
    // The limit applies only if the previous diagnosis was a repasse pregnancy (origin 1) made
    // after the last service, so that the same pregnancy may still be running.
    if (DiagnosticoPositivo(anterior.CdDiagnostico) && anterior.OrigemPrenhez == 1 && anterior.DtDiagnostico.isValid()
        && dataUltimoServico.isValid() && anterior.DtDiagnostico > dataUltimoServico) {
        // The previous days plus the time elapsed since: 40 days found 30 days before the round
        // give at most 70, so 71 is refused. A lower value is accepted.
        const int maximo = DiferencaDiasAbsoluta(anterior.DtDiagnostico, ctx.DataRodada) + anterior.DiasGestacao;
        if (dias > maximo) {
            ExibeMensagem(PreencheArgumentos(
                S("Esse animal teve um diagnóstico de prenhez por repasse após a IATF, portanto os dias de gestação desse "
                  "diagnóstico não pode ser maior que %s."),
                {QString::number(maximo)}));
            return false;
        }
    }
    return true;
}

} // namespace ValidacaoDiagnosticoDG
