/*
 * Applies a value typed or chosen in the diagnosis grid to its row and saves the row once it is
 * complete. EditaCelula changes the row in memory, has ValidaLinha judge the changed row for a
 * diagnosis, days or score, lets RecalculaGestacaoLinha complete a pregnancy and passes the row to
 * GravaLinhaDG. What the check gathers about the previous diagnosis travels with the row to the
 * writer. EditaNumero takes another path: it identifies a cow and fills a blank line, saving no
 * diagnosis. The fields ending in Old are the baseline LinhaDGAlterada compares with, renewed
 * after a save or when a record is loaded.
 */
#include "EdicaoLinhaDG.h"

#include "CargaMatrizDG.h"
#include "IdentificacaoMatrizDG.h"
#include "MarcacaoSemConfirmacaoDG.h"
#include "ValidacaoDiagnosticoDG.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/DatasDominio.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

namespace EdicaoLinhaDG {

namespace {

using C = TEnumColunaDG;

QString S(const char* texto) { return QString::fromUtf8(texto); }

bool Pergunta(const QString& texto)
{
    // No is the preselected button, and an answer other than Yes counts as No.
    return ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

std::optional<int> LeInteiro(const QVariant& valor)
{
    // Surrounding blanks are dropped: " 45 " gives 45, while "45,5" and an empty text give no
    // value, which callers must keep apart from 0.
    const QString texto = valor.toString().trimmed();
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The text a refused value is shown with in its cell.
QString TextoDoValor(C coluna, const QVariant& valor)
{
    // The drop-down columns hand over a code, so a refused choice is kept as the code's digits
    // ("3"), not as the name the list showed.
    switch (coluna) {
    case C::DescDiagAtual:
    case C::DescResponsavel:
    case C::CiclicidadeGrid:
        return QString::number(valor.toInt());
    default:
        return valor.toString();
    }
}

// The days of gestation typed for a pregnancy that already had some, against the days
// since the IATF, since the bull's release and since a conventional insemination: false
// (after its message or a No) when they are not to be kept.
bool AceitaDiasGestacao(Conexao& c, const TContextoEdicaoDG& ctx, const TLinhaDG& l, int novo)
{
    // Only a pregnancy whose baseline already had days is checked here; a first value passes
    // without a question.
    if (!DiagnosticoPositivo(l.CdDiagnostico) || l.DiasGestacaoOld.value_or(0) <= 0)
        return true;
    const bool comIatf = l.DtIatfAnimal.isValid() && l.DtDiagnostico.isValid();
    // The day counts run up to the diagnosis. With an IATF on 1 March, a release on 11 March and a
    // diagnosis on 10 April, they are 40 and 30: 40 is accepted, 41 refused, 30 or less asked
    // about, and 31 to 39 pass only if they match a conventional insemination.
    const int diasIatf = comIatf ? DiferencaDiasAbsoluta(l.DtIatfAnimal, l.DtDiagnostico) : 0;
    if (comIatf && novo == diasIatf)
        return true;
    if (comIatf && novo > diasIatf) {
        ExibeMensagem(RetornaMensagem(S("MSG138")));
        return false;
    }
    const QDate liberacao = ctx.DataLiberacaoTouroFase;
    const bool comLiberacao = liberacao.isValid() && l.DtDiagnostico.isValid();
    const int diasLiberacao = comLiberacao ? DiferencaDiasAbsoluta(liberacao, l.DtDiagnostico) : 0;
    // This test comes after the IATF one, so a number equal to the IATF days is accepted without
    // the question. Without a release date it is skipped and the insemination decides.
    if (comLiberacao && novo <= diasLiberacao)
        return Pergunta(RetornaMensagem(S("MSG139")));
    const auto ia = RetornaIAConvencional(c, l.CdAnimal, ctx.Entrada.CdEstacao, l.DtDiagnostico, l.DtIatfAnimal);
    // The insemination must match to the day; it is looked up last, so the database is read only
    // when the dates already at hand did not decide.
    if (ia && ia->DataIA.isValid() && DiferencaDiasAbsoluta(ia->DataIA, l.DtDiagnostico) == novo)
        return true;
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG140")),
                                     {l.Numero, liberacao.isValid() ? FormatoBR::Data(liberacao) : QString(),
                                      l.DtDiagnostico.isValid() ? FormatoBR::Data(l.DtDiagnostico) : QString(),
                                      QString::number(diasLiberacao)}));
    return false;
}

// ValidaDadosDG for the row as it stands (a grid edit); on success the row takes the days
// of gestation the check settled on.
bool ValidaLinha(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l, TPedidosDiagnosticoAnterior& pedidos,
                 int& removeSemConfirmacaoDe)
{
    // The check works on a record built from the row, so the caller must put the new value into
    // the row first.
    const TDiagnostico d = MontaDiagnosticoDaLinha(c, ctx, l);
    const TValidacaoDG r = ValidacaoDiagnosticoDG::ValidaDadosDG(c, ctx, d, false, false, pedidos);
    if (!r.Valido)
        return false;
    // The days are replaced only when the check settled on some; otherwise the row keeps its own.
    if (r.DiasGestacaoLinha)
        l.DiasGestacao = *r.DiasGestacaoLinha;
    // Set only on success: the key of the previous diagnosis whose without-confirmation mark
    // GravaLinhaDG is to remove, where 0 removes nothing.
    removeSemConfirmacaoDe = r.RemoveSemConfirmacaoDe;
    return true;
}

// A record written into its grid row (the round's date taken from the context); its
// previous diagnosis, when the record names none, read from the database. The values
// become the row's baseline.
void PreencheLinhaGridDG(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l, const TDiagnostico& d)
{
    // Keys and dates the row already has are overwritten only by real ones, so a record that lacks
    // them does not wipe what the listing loaded.
    if (l.CdDiagnosticoAnimal <= 0)
        l.CdDiagnosticoAnimal = d.CdDiagnosticoAnimal;
    l.IdentificacaoEletronica = d.IdentificacaoEletronica;
    if (!d.NumeroOrdenado.isEmpty())
        l.NumeroOrdenado = d.NumeroOrdenado;
    if (d.DataDiagnosticoAnterior.isValid())
        l.DtDiagnosticoAnterior = d.DataDiagnosticoAnterior;
    l.DtDiagnostico = ctx.DataRodada.isValid() ? ctx.DataRodada : d.DataDiagnosticoAtual;
    l.CdDiagnostico = d.CdDiagnosticoAtual;
    l.CdDiagnosticoAnterior = d.CdDiagnosticoAnterior;
    // A score of 0 or less means none and becomes an empty value, not a 0 in the cell.
    l.EscoreDG = d.EscoreAtual > 0 ? std::optional<double>(d.EscoreAtual) : std::nullopt;
    l.CdReprodutor = d.CdReprodutor;
    l.CdLoteItemOrigem = d.CdLoteItemOrigem;
    if (d.DataIATF.isValid())
        l.DtIatfAnimal = d.DataIATF;
    if (d.DataLibTouro.isValid())
        l.DtLibTouro = d.DataLibTouro;
    l.Observacao = d.Observacao;
    l.Ciclicidade = RetornaCodigoSimNao(d.Ciclicidade);
    l.CiclicidadeBanco = d.Ciclicidade;
    l.CdResponsavel = d.CdReponsavelDiagnostico;
    if (d.CdLoteItemDiagnosticoAnimal > 0)
        l.CdLoteItemDiagnosticoAnimal = d.CdLoteItemDiagnosticoAnimal;
    if (d.CdLoteAnimal > 0)
        l.CdLoteAnimal = d.CdLoteAnimal;
    if (d.CdLoteItemDiagnostico > 0)
        l.CdLoteItemDiagnostico = d.CdLoteItemDiagnostico;
    // Her diagnosis before this one, when the record names none.
    const TRecDiagnostico anterior =
        RetornaDGAnterior(c, d.CdAnimal, ctx.CdEstacao, d.CdLoteItemDiagnosticoAnimal, d.DataDiagnosticoAtual,
                          d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : d.CdLoteItem);
    // The record's own previous diagnosis wins. The one read above fills these fields only when
    // the record names none, but its origin is also used below, which is why it is read in both
    // cases.
    if (d.CdDiagnosticoAnterior <= 0 && anterior.CdDiagnosticoAnimal > 0) {
        l.CdDiagnosticoAnterior = anterior.CdDiagnostico;
        if (anterior.DtDiagnostico.isValid())
            l.DtDiagnosticoAnterior = anterior.DtDiagnostico;
        l.EscoreAnterior = anterior.EscoreAtual;
        l.DiasGestacaoAnterior = anterior.DiasGestacao;
        l.CdDiagnosticoAnimalAnterior = anterior.CdDiagnosticoAnimal;
        l.CdLoteItemUltimoDiagnostico = anterior.CdLoteItem;
        l.CdUltimoLote = anterior.CdLote;
        l.NumeroDGAnterior = anterior.NumeroDG;
    }
    // Without a diagnosis in this round the row shows the origin of the previous pregnancy, if
    // there was one, and its days are left alone.
    if (d.CdDiagnosticoAtual <= 0) {
        if (DiagnosticoPositivo(d.CdDiagnosticoAnterior))
            l.OrigemPrenhez = anterior.OrigemPrenhez;
        else
            l.OrigemPrenhez.reset();
    } else if (DiagnosticoPositivo(d.CdDiagnosticoAtual)) {
        l.DiasGestacao = d.DiasGestacao;
        l.OrigemPrenhez = GravacaoDiagnostico::OrigemGravada(d);
    } else {
        // A diagnosis that is not a pregnancy stores 0 days, not an empty value; LinhaDGAlterada
        // tells the two apart.
        l.DiasGestacao = 0;
        l.OrigemPrenhez.reset();
    }
    l.OrdAux = 0;
    l.LimpaRecusa();
    // Comes after the compared fields are filled: taken earlier, the baseline would make a freshly
    // loaded row read as changed.
    l.GuardaLinhaOriginal();
}

// A line added blank as it was added: its keys, nothing of a cow.
void EsvaziaLinha(TLinhaDG& l)
{
    // Starting from a new row returns every field not copied below to its default, so nothing of a
    // former cow can survive. The link key is kept because the check list finds the row by it and
    // NumeroEditavel needs it negative.
    TLinhaDG vazia;
    vazia.CdLoteItemDiagnosticoAnimal = l.CdLoteItemDiagnosticoAnimal;
    vazia.CdLoteItemDiagnostico = l.CdLoteItemDiagnostico;
    vazia.OrdAux = 1;
    vazia.AdicionadaEmBranco = true;
    l = std::move(vazia);
}

// The cow identified for a line added blank: her register, her insemination and her
// previous diagnosis as her record holds them, nothing of the round yet.
void PreencheLinhaDigitada(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l, const TDiagnostico& d)
{
    // Cleared first because the fill below skips empty values and would otherwise leave dates or
    // keys of the cow typed before.
    EsvaziaLinha(l);
    l.CdAnimal = d.CdAnimal;
    l.Numero = d.NumeroMatriz;
    l.DtNascimento = d.DataNascimento;
    l.CdRacaMatriz = d.CdRacaMatriz;
    l.CdRacaReprodutor = d.CdRacaTouro;
    l.CdLoteItemOrigemDG = d.CdLoteItemOrigemDG;
    l.DtUltimoServico = d.DataUltimoServico;
    l.AnimalSemOrigem = !AnimalEmOutroLote(c, d.CdAnimal, ctx.CdEstacao);
    PreencheLinhaGridDG(c, ctx, l, d);
    // PreencheLinhaGridDG takes only the code and date of a previous diagnosis named by the
    // record; its days, key, round number, batch and score are completed here.
    if (d.CdDiagnosticoAnterior > 0) {
        l.DiasGestacaoAnterior = d.DiasGestacaoAnterior;
        l.CdDiagnosticoAnimalAnterior = d.CdDiagnosticoAnimalAnterior;
        l.NumeroDGAnterior = d.OrdemDGAnterior;
        l.CdLoteItemUltimoDiagnostico = d.LoteUltimoDiagnostico;
        if (d.EscoreAnterior > 0)
            l.EscoreAnterior = d.EscoreAnterior;
    }
    // PreencheLinhaGridDG has just set this to 0, so it must be decided afterwards: 1 while the
    // cow has no diagnosis in the round.
    l.OrdAux = l.CdDiagnostico > 0 ? 0 : 1;
}

} // namespace

bool CelulaEditavel(const TLinhaDG& l, TEnumColunaDG coluna)
{
    // Comes before the other tests, so it locks the number cell as well.
    if (l.VacaDoLoteDiagEmOutroLote)
        return false;
    // The number has a rule of its own and must be tested before the blank-row test, which would
    // otherwise lock the one cell a blank line needs.
    if (coluna == C::Numero)
        return NumeroEditavel(l);
    if (l.Numero.trimmed().isEmpty() && l.CdAnimal <= 0)
        return false;
    return ColunasDG::Coluna(coluna).Editavel;
}

TDiagnostico MontaDiagnosticoDaLinha(Conexao& c, const TContextoEntradaDG& ctx, const TLinhaDG& l)
{
    TDiagnostico d = CargaMatrizDG::DiagnosticoDaLinha(l, ctx);
    // A header key is passed on only when the phase has a header; 0 tells the writer there is
    // none.
    d.CdLoteItemDiagnostico = ctx.PossuiCabecalho ? ctx.CdLoteItemDiagnostico : 0;
    if (d.CdAnimal <= 0)
        d.CdAnimal = LocalizaAnimalPorNumero(c, l.Numero);
    // Read after the cow is known, since a row without her key gets it from the number just above.
    d.CdLoteAnimal = CargaMatrizDG::RetornaCdLoteAnimal(c, d.CdAnimal, ctx.CdLoteItem);
    d.OrigemPrenhez = TEnumTipoPrenhez(l.OrigemPrenhez.value_or(0));
    return d;
}

bool LinhaDGAlterada(const TLinhaDG& l)
{
    // The optional values compare as they are, so empty days and 0 days count as a change. The
    // diagnosis date and the keys are not compared: a change in them alone does not make the row
    // count as altered.
    return l.CdDiagnostico != l.DiagnosticoAtualOld || l.DiasGestacao != l.DiasGestacaoOld
           || l.EscoreDG != l.EscoreDGAtualOld || l.Observacao != l.ObservacaoOld || l.CdResponsavel != l.CdResponsavelOld
           || l.Ciclicidade != l.CiclicidadeOld;
}

void RecalculaGestacaoLinha(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l)
{
    if (l.CdDiagnostico <= 0 || !DiagnosticoPositivo(l.CdDiagnostico))
        return;
    // Only empty or 0 days are computed, so days typed by the user or settled by the check
    // survive. If the calculation finds none the row stays at 0, and GravaLinhaDG will not save a
    // pregnancy like that.
    if (l.DiasGestacao.value_or(0) == 0) {
        const auto calculo =
            CargaMatrizDG::CalculaDiasGestacao(c, ctx, l.CdDiagnostico, l.CdAnimal, l.DtIatfAnimal, l.DtDiagnostico);
        l.DiasGestacao = calculo.Dias.value_or(0);
    }
    // The origin depends on the days, so it is worked out after them and left unchanged when there
    // are none.
    if (l.DiasGestacao.value_or(0) > 0)
        l.OrigemPrenhez = CargaMatrizDG::RetornaOrigemPrenhez(c, l.CdDiagnostico, l.CdAnimal, ctx.CdEstacao,
                                                             l.CdReprodutor, *l.DiasGestacao,
                                                             l.DifDiasDGxIATF().value_or(0), l.DtDiagnostico);
}

bool GravaLinhaDG(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l, TPedidosDiagnosticoAnterior& pedidos,
                  TCheckList& checkList, int removeSemConfirmacaoDe)
{
    // An incomplete row is not an error: false leaves the values in the row, and a later edit that
    // completes it saves them together.
    if (!LinhaDGAlterada(l) || l.Numero.trimmed().isEmpty() || l.CdDiagnostico <= 0 || !l.DtDiagnostico.isValid())
        return false;
    if (DiagnosticoPositivo(l.CdDiagnostico) && l.DiasGestacao.value_or(0) <= 0)
        return false;
    // Taken before the save, because the check list still knows the row by this key when the
    // writer has already given it another.
    const QString chaveAntiga = QString::number(l.CdLoteItemDiagnosticoAnimal);
    TDiagnostico d = MontaDiagnosticoDaLinha(c, ctx, l);
    {
        // The inner block ends the transaction before the row is touched. If a command throws,
        // Confirma is not reached and the row keeps its keys and baseline.
        TransacaoGuard transacao(c);
        if (removeSemConfirmacaoDe > 0)
            c.Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIAGNOSTICOSEMCONFIRMACAO = 0 WHERE CDDIAGNOSTICOANIMAL = :CHAVE"),
                      {{S("CHAVE"), removeSemConfirmacaoDe}});
        GravacaoDiagnostico::GravaDiagnostico(c, d, GravacaoDiagnostico::ContextoDaEntrada(ctx), pedidos, false);
        transacao.Confirma();
    }
    l.GuardaLinhaOriginal();
    // The writer leaves the saved keys in the record, and they go back to the row so that the next
    // edit updates the same diagnosis instead of adding one.
    l.CdLoteItemDiagnosticoAnimal = d.CdLoteItemDiagnosticoAnimal;
    l.CdDiagnosticoAnimal = d.CdDiagnosticoAnimal;
    l.CdLoteAnimal = d.CdLoteAnimal;
    l.CdLoteItemDiagnostico = d.CdLoteItemDiagnostico;
    if (d.CdLoteItemOrigemDG > 0)
        l.CdLoteItemOrigemDG = d.CdLoteItemOrigemDG;
    l.CdDiagnosticoAnterior = d.CdDiagnosticoAnterior;
    // The origin as the writer stores it.
    if (DiagnosticoPositivo(l.CdDiagnostico))
        l.OrigemPrenhez = GravacaoDiagnostico::OrigemGravada(d);
    else
        l.OrigemPrenhez.reset();
    if (l.OrdemInclusao <= 0)
        l.OrdemInclusao = d.OrdemInclusao;
    l.OrdAux = 0;
    // The tick follows the row: an entry under "-3" is moved to, say, "5120" when the link gets
    // its saved key.
    if (TCheck* item = checkList.GetItem(chaveAntiga))
        item->SetChave(QString::number(l.CdLoteItemDiagnosticoAnimal));
    return true;
}

TResultadoEdicaoDG EditaCelula(Conexao& c, const TContextoEdicaoDG& ctx, TLinhaDG& l, TEnumColunaDG coluna,
                               const QVariant& valor, TCheckList& checkList)
{
    TResultadoEdicaoDG r;
    if (!CelulaEditavel(l, coluna))
        return r;
    const TContextoEntradaDG& entrada = ctx.Entrada;
    // Whole copy of the row, since the checks may also change its date, days and origin, and a
    // refusal has to undo all of that.
    const TLinhaDG antes = l;
    // Done before the comparisons below, so entering the row's present value again clears the mark
    // even though nothing is saved.
    if (l.ColunaRecusada == int(coluna))
        l.LimpaRecusa();
    // Restores the row first and marks it afterwards; the other way round the copy would erase the
    // mark. An empty reason gets the general text, for checks that have already shown their own
    // message.
    const auto recusa = [&](const QString& motivo) {
        l = antes;
        l.Recusa(int(coluna), TextoDoValor(coluna, valor),
                 motivo.isEmpty() ? RetornaMensagem(S("Valor recusado: continua gravado o valor anterior.")) : motivo);
        r.Desfecho = TEnumDesfechoEdicaoDG::Recusado;
        return r;
    };

    // Filled by ValidaLinha and used by GravaLinhaDG. For the cells without a check it stays
    // empty, so the writer gets no request about the previous diagnosis.
    TPedidosDiagnosticoAnterior pedidos;
    int removeSemConfirmacao = 0;
    bool valido = true;
    switch (coluna) {
    case C::DescDiagAtual: {
        const int codigo = valor.toInt();
        if (codigo == l.CdDiagnostico)
            return r;
        // The code goes in before the checks, which read it from the row; a refusal puts the old
        // one back.
        l.CdDiagnostico = codigo;
        // A diagnosis cleared from a cow with a later one stays: that one must go first.
        if (codigo == 0 && l.DtDiagnostico.isValid()
            && !MarcacaoSemConfirmacaoDG::ValidaDGPosterior(c, l.Numero, l.CdAnimal, l.DtDiagnostico, entrada.CdEstacao))
            return recusa({});
        // A row diagnosed for the first time takes the date of the round, which both the check and
        // the save need.
        if (codigo > 0 && !l.DtDiagnostico.isValid())
            l.DtDiagnostico = entrada.DataRodada;
        valido = ValidaLinha(c, entrada, l, pedidos, removeSemConfirmacao);
        if (valido)
            RecalculaGestacaoLinha(c, entrada, l);
        break;
    }
    case C::DiasGestacao: {
        const std::optional<int> novo = LeInteiro(valor);
        // Unchanged means equal to the row and to the baseline. A value equal to the row but not
        // yet saved goes on, so it gets another chance to be saved.
        if (novo == l.DiasGestacao && novo == l.DiasGestacaoOld)
            return r;
        l.DiasGestacao = novo;
        // Going back to the saved days needs no check; the save below still runs in case another
        // cell is pending.
        if (novo == l.DiasGestacaoOld)
            break;
        // The second check runs only if the first passes, and judges the number typed, not the
        // days ValidaLinha may have put in the row. A cleared cell counts as 0, and for a
        // pregnancy still without days the recalculation then computes them.
        valido = ValidaLinha(c, entrada, l, pedidos, removeSemConfirmacao) && AceitaDiasGestacao(c, ctx, l, novo.value_or(0));
        if (valido)
            RecalculaGestacaoLinha(c, entrada, l);
        break;
    }
    case C::EscoreDG: {
        const QString texto = valor.toString().trimmed();
        std::optional<double> novo;
        if (!texto.isEmpty()) {
            novo = FormatoBR::LeNumero(texto);
            // Text that is not a number is refused, so a typing error cannot pass for a cleared
            // score.
            if (!novo)
                return recusa(RetornaMensagem(S("MSG9")));
        }
        if (novo == l.EscoreDG)
            return r;
        l.EscoreDG = novo;
        valido = ValidaLinha(c, entrada, l, pedidos, removeSemConfirmacao);
        break;
    }
    case C::Observacao:
        if (valor.toString() == l.Observacao)
            return r;
        l.Observacao = valor.toString();
        break;
    case C::DescResponsavel:
        if (valor.toInt() == l.CdResponsavel)
            return r;
        l.CdResponsavel = valor.toInt();
        break;
    case C::CiclicidadeGrid:
        if (valor.toInt() == l.Ciclicidade)
            return r;
        l.Ciclicidade = valor.toInt();
        // The code and its database form are two fields and must change together.
        l.CiclicidadeBanco = RetornaSimNao(l.Ciclicidade);
        break;
    default:
        // The number column ends here too: it may be editable, but it is changed through
        // EditaNumero.
        return r;
    }
    if (!valido)
        return recusa({});
    try {
        // When nothing is saved the outcome stays Inalterado, yet the row keeps the new value
        // until it is complete.
        if (GravaLinhaDG(c, entrada, l, pedidos, checkList, removeSemConfirmacao))
            r.Desfecho = TEnumDesfechoEdicaoDG::Gravado;
    } catch (const std::exception& e) {
        // The row goes back to its former values, marked with the database's message, and the
        // exception goes on: the caller gets it instead of a result.
        recusa(QString::fromUtf8(e.what()));
        throw;
    }
    return r;
}

bool NumeroEditavel(const TLinhaDG& l)
{
    // A line with link key -4 and no diagnosis key can change its number. Once saved its link key
    // is positive and the cow is fixed.
    return l.AdicionadaEmBranco && l.CdLoteItemDiagnosticoAnimal < 0 && l.CdDiagnosticoAnimal <= 0;
}

TResultadoEdicaoDG EditaNumero(Conexao& c, const TContextoEntradaDG& ctx, TLinhasDG& linhas, int indiceLinha,
                               const QString& numero, const IdentificacaoMatrizDG::TCadastraMatriz& cadastraMatriz)
{
    TResultadoEdicaoDG r;
    TLinhaDG& l = linhas.Linha(indiceLinha);
    if (!NumeroEditavel(l))
        return r;
    const QString texto = numero.trimmed();
    if (texto == l.Numero)
        return r;
    // A number taken away leaves the line blank.
    if (texto.isEmpty()) {
        EsvaziaLinha(l);
        r.Desfecho = TEnumDesfechoEdicaoDG::Preenchido;
        return r;
    }
    // An electronic identification is used only while the line has no cow; afterwards it is that
    // of the cow being replaced and would contradict the new number.
    const TResultadoIdentificacao id = IdentificacaoMatrizDG::IdentificaNaLinha(
        c, ctx, linhas, indiceLinha, texto, l.CdAnimal > 0 ? QString() : l.IdentificacaoEletronica, cadastraMatriz);
    if (id.Desfecho != TEnumDesfechoIdentificacao::Carregada) {
        // Even a line that already held a cow ends blank, so the grid does not show her beside a
        // number that was refused.
        EsvaziaLinha(l);
        r.Desfecho = TEnumDesfechoEdicaoDG::Recusado;
        return r;
    }
    PreencheLinhaDigitada(c, ctx, l, id.Diagnostico);
    r.Desfecho = TEnumDesfechoEdicaoDG::Preenchido;
    return r;
}

} // namespace EdicaoLinhaDG
