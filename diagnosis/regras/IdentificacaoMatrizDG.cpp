/*
 * Turns the number or tag left in an edit into an answer the panel can apply: a loaded record, a
 * refusal, or nothing when that edit is blank. Identifica searches the grid rows first and builds
 * the record of a cow found there from her row, then adds her last insemination and previous
 * diagnosis. A cow not found there goes through VerificaMatrizForaListagem, which loads her from
 * the database and asks the user before taking her. IdentificaNaLinha joins that second path once
 * no other row holds the number. Checks run in sequence and the first refusal ends them.
 */
#include "IdentificacaoMatrizDG.h"

#include "CargaMatrizDG.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSqlQuery>

namespace IdentificacaoMatrizDG {

namespace {

// The literals hold accented Portuguese, so they are decoded as UTF-8; read as Latin-1, each
// accented letter would turn into two wrong characters.
QString S(const char* texto) { return QString::fromUtf8(texto); }

using R = TResultadoIdentificacao;
using D = TEnumDesfechoIdentificacao;
using F = TEnumFocoIdentificacao;

// Used for a cow of the grid; the same finding on a cow outside it is told with MSG207.
const char* const MensagemDGPosteriorGrade =
    "O animal informado já possui diagnóstico lançado com data posterior à data informada. Não será possível lançar "
    "um novo diagnóstico com data inferior à de DGs já existentes para o animal.";

void Informa(const QString& texto) { ExibeMensagem(texto); }

// Only an explicit Sim counts as consent; whatever else comes back is taken as a No.
bool Pergunta(const QString& texto)
{
    return ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

// The two flags say which edits the panel empties. The result carries no record, so a caller must
// look at Desfecho before using Diagnostico.
R Recusa(bool numero, bool identificacao, F foco = F::Nenhum)
{
    R r;
    r.Desfecho = D::Recusada;
    r.LimpaNumero = numero;
    r.LimpaIdentificacao = identificacao;
    r.Foco = foco;
    return r;
}

// Tells the user itself when it answers true, so callers just return their refusal without a
// second message. The search goes by cdAnimal; numero serves only the text.
bool DGNaData(Conexao& c, const TContextoEntradaDG& ctx, int cdAnimal, const QString& numero)
{
    if (!PossuiDGNaData(c, cdAnimal, ctx.DataRodada))
        return false;
    Informa(PreencheArgumentos(S("O animal %s já possui um DG nessa data."), {numero}));
    return true;
}

// A code of zero or less means "not set" and gives an empty name without a query. The key column
// is joined into the condition text, so it has to be a name fixed in the code; only the value is
// bound.
QString NomeDe(Conexao& c, const char* tabela, const char* chave, int valor)
{
    if (valor <= 0)
        return {};
    return ConsultaValor(c, QLatin1String(tabela), S("NOME"), QLatin1String(chave) + S(" = :C"), {{S("C"), valor}})
        .toString();
}

// The checks of a cow outside the grid, once she is known: a later diagnosis of the
// season, the third round used at her origin.
R ChecaForaDaListagem(Conexao& c, const TContextoEntradaDG& ctx, TDiagnostico d)
{
    if (RetornaProximoDG(c, d.CdAnimal, ctx.CdEstacao, 0, d.DataDiagnosticoAtual).CdDiagnosticoAnimal > 0) {
        Informa(RetornaMensagem(S("MSG207")));
        return Recusa(true, true);
    }
    // The diagnosis origin wins over the plain origin. With 0 and 57, phase 57 is checked: a last
    // round of 3 refuses her, a 2 lets her pass. With neither set there is no phase to count in,
    // and the check is skipped.
    const int origem = d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : d.CdLoteItemOrigem;
    if (origem > 0 && RetornaUltimoNumeroDG(c, d.CdAnimal, origem) >= 3) {
        Informa(MensagemTerceiroDG(c, origem));
        return Recusa(true, true);
    }
    R r;
    r.Desfecho = D::Carregada;
    // The date and the cow's key are copied out before the record is moved into the result; after
    // the move, d can no longer be relied on.
    r.DataIATFIncIndividual = d.DataIATF;
    r.CdAnimalAtual = d.CdAnimal;
    r.Diagnostico = std::move(d);
    r.Foco = F::Diagnostico;
    return r;
}

R VerificaMatrizForaListagem(Conexao& c, const TContextoEntradaDG& ctx, bool porIdentificacao, const QString& numero,
                             const QString& identificacao, const TCadastraMatriz& cadastraMatriz)
{
    // Only one of the two edits is searched by; the other still matters below, for the questions
    // and for the registration.
    auto d = CargaMatrizDG::CarregaDiagnosticoMatriz(c, ctx, porIdentificacao, porIdentificacao ? identificacao : numero);
    if (!d) {
        // No animal has it. A tag typed with the number of a known cow may be stored on her.
        if (porIdentificacao && !numero.isEmpty()) {
            if (const auto animal = RetornaAnimal(c, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, ctx.CdEstacao)) {
                // On a No the typed number stays and only the tag is cleared, so the user can read
                // the tag again for the same cow.
                if (!Pergunta(PreencheArgumentos(S("Deseja incluir a identificação eletrônica %s no cadastro da matriz %s?"),
                                                 {identificacao, numero})))
                    return Recusa(false, true, F::Identificacao);
                c.Executa(S("UPDATE ANIMAL SET IDENTIFICACAOELETRONICA = :IDENTIFICACAO WHERE CDANIMAL = :CDANIMAL"),
                          {{S("IDENTIFICACAO"), identificacao}, {S("CDANIMAL"), animal->CdAnimal}});
                // Reloaded by number and after the update, since the search by tag had found
                // nobody and the record should be read with the tag in place.
                auto recarregada = CargaMatrizDG::CarregaDiagnosticoMatriz(c, ctx, false, numero);
                if (!recarregada)
                    return Recusa(true, true, F::Identificacao);
                return ChecaForaDaListagem(c, ctx, std::move(*recarregada));
            }
        }
        // A refusal sends the focus back to the edit the search began from.
        const F foco = porIdentificacao ? F::Identificacao : F::Numero;
        if (!Pergunta(RetornaMensagem(S("MSG154")) + S("\r") + RetornaMensagem(S("MSG155"))))
            return Recusa(true, true, foco);
        // A caller may pass no register callback at all; that counts the same as a registration
        // the user gave up, an empty number.
        const QString cadastrado = cadastraMatriz ? cadastraMatriz(numero, identificacao) : QString();
        if (cadastrado.isEmpty())
            return Recusa(true, true, foco);
        // Loads by the number the register answered, which need not be the one typed;
        // NumeroCadastrado hands it back to the caller.
        auto nova = CargaMatrizDG::CarregaDiagnosticoMatriz(c, ctx, false, cadastrado);
        if (!nova)
            return Recusa(true, true, foco);
        R r;
        r.Desfecho = D::Carregada;
        r.NumeroCadastrado = cadastrado;
        r.DataIATFIncIndividual = nova->DataIATF;
        r.CdAnimalAtual = nova->CdAnimal;
        r.Diagnostico = std::move(*nova);
        r.Foco = F::Diagnostico;
        return r;
    }

    // A known cow outside the grid: confirmed by the user.
    if (DGNaData(c, ctx, d->CdAnimal, numero.isEmpty() ? d->NumeroMatriz : numero))
        return Recusa(true, true);
    // The animal may not be found here; the codes then fall to 0 and the question is built with
    // empty names and no birth date.
    const auto animal = RetornaAnimalPorCodigo(c, d->CdAnimal, ctx.CdEstacao);
    const QString pergunta = MontaMensagemMatrizExistente(
        d->NumeroMatriz, d->IdentificacaoEletronica,
        NomeDe(c, "COMPOSICAORACIAL", "CDCOMPOSICAORACIAL", animal ? animal->CdComposicaoRacial : 0),
        NomeDe(c, "TIPOANIMAL", "CDTIPOANIMAL", animal ? animal->CdTipoAnimal : 0),
        NomeDe(c, "SITUACAOANIMAL", "CDSITUACAOANIMAL", animal ? animal->CdSituacaoAnimal : 0),
        animal ? animal->DtNascimento : QDate());
    // Asked after the same-date check, so the user is not made to confirm a cow who would be
    // refused for that anyway.
    if (!Pergunta(pergunta))
        return Recusa(true, true, porIdentificacao ? F::Identificacao : F::Numero);
    return ChecaForaDaListagem(c, ctx, std::move(*d));
}

} // namespace

// Only the typed text is trimmed, so " a12 " finds a row numbered "A12". A blank text answers -1
// at once, or it would match the first row still without a number. The first match wins.
int LocalizaNumero(const TLinhasDG& linhas, const QString& numero)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return -1;
    for (int i = 0; i < linhas.Quantidade(); ++i)
        if (linhas.Linha(i).Numero.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The empty test matters here, because rows without a tag hold an empty text and the first of them
// would be taken for the cow.
int LocalizaIdentificacao(const TLinhasDG& linhas, const QString& identificacao)
{
    const QString t = identificacao.trimmed();
    if (t.isEmpty())
        return -1;
    for (int i = 0; i < linhas.Quantidade(); ++i)
        if (linhas.Linha(i).IdentificacaoEletronica.compare(t, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool MatrizJaDiagnosticada(const TLinhasDG& linhas, const QString& numero)
{
    const int i = LocalizaNumero(linhas, numero);
    return i >= 0 && linhas.Linha(i).CdDiagnostico > 0;
}

// When the phase's row is not found the message is still built, with batch and number blank.
QString MensagemTerceiroDG(Conexao& c, int cdLoteItem)
{
    QString lote, fase;
    QSqlQuery q = c.Consulta(S("SELECT CDLOTE, ORDEM FROM LOTEITEM WHERE CDLOTEITEM = :F"), {{S("F"), cdLoteItem}});
    if (q.next()) {
        lote = q.value(0).toString();
        fase = q.value(1).toString();
    }
    return PreencheArgumentos(S("O animal informado já possui o DG3 no lote de origem (Lote %s, IATF %s), portanto não "
                                "será permitido lançar outro DG para este animal."),
                              {lote, fase});
}

TResultadoIdentificacao IdentificaNaLinha(Conexao& c, const TContextoEntradaDG& ctx, const TLinhasDG& linhas,
                                          int indiceLinha, const QString& numeroDigitado, const QString& identificacao,
                                          const TCadastraMatriz& cadastraMatriz)
{
    const QString numero = numeroDigitado.trimmed();
    if (numero.isEmpty())
        return {};
    // One row a cow: a cow of the grid is diagnosed in her own row.
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        const TLinhaDG& outra = linhas.Linha(i);
        // The line being edited is skipped by its index, as it may already hold the very number
        // being identified.
        if (i == indiceLinha || outra.Numero.compare(numero, Qt::CaseInsensitive) != 0)
            continue;
        Informa(outra.CdDiagnostico > 0
                    ? RetornaMensagem(S("MSG129"))
                    : PreencheArgumentos(RetornaMensagem(S("A matriz %s já está na listagem deste diagnóstico.")),
                                         {outra.Numero}));
        return Recusa(true, true, F::Numero);
    }
    // Always searched by number, so the branch that stores a tag on a known cow is not reached
    // from here.
    return VerificaMatrizForaListagem(c, ctx, false, numero, identificacao.trimmed(), cadastraMatriz);
}

TResultadoIdentificacao Identifica(Conexao& c, const TContextoEntradaDG& ctx, const TLinhasDG& linhas, bool porIdentificacao,
                                   const QString& numeroDigitado, const QString& identificacaoDigitada,
                                   const TCadastraMatriz& cadastraMatriz)
{
    const QString numero = numeroDigitado.trimmed();
    const QString identificacao = identificacaoDigitada.trimmed();
    if ((porIdentificacao ? identificacao : numero).isEmpty())
        return {};
    // Only the edit that was left decides the search, even when the other one is filled in.
    const int indice = porIdentificacao ? LocalizaIdentificacao(linhas, identificacao) : LocalizaNumero(linhas, numero);
    if (indice < 0) {
        R r = VerificaMatrizForaListagem(c, ctx, porIdentificacao, numero, identificacao, cadastraMatriz);
        if (r.Desfecho == D::Carregada && r.Foco == F::Nenhum)
            r.Foco = F::Escore;
        return r;
    }

    // A cow of the grid.
    const TLinhaDG& linha = linhas.Linha(indice);
    // Neither edit is marked for clearing here: the row's own number goes back to the edit, with
    // the focus on it.
    if (linha.CdDiagnostico > 0) {
        Informa(RetornaMensagem(S("MSG129")));
        R r;
        r.Desfecho = D::Recusada;
        r.NumeroParaEdicao = linha.Numero;
        r.CdAnimalAtual = linha.CdAnimal;
        r.Foco = F::Numero;
        return r;
    }
    TDiagnostico d = CargaMatrizDG::DiagnosticoDaLinha(linha, ctx);
    // Set before the lookups below, which take the round's date from the record.
    d.DataDiagnosticoAtual = ctx.DataRodada;
    // The insemination found replaces the date and sire taken from the row; with none found, the
    // row's values stay. The early-implant fields are replaced together, and only when a model is
    // recorded.
    if (const auto ia = RetornaUltimaInseminacao(c, ctx.CdEstacao, d.CdAnimal, ctx.CdLoteItem, ctx.DataRodada)) {
        d.DataIATF = ia->DataIA;
        d.CdReprodutor = ia->CdReprodutor;
        if (ia->CdModeloImplantePrecoce > 0) {
            d.CdModeloImplantePrecoce = ia->CdModeloImplantePrecoce;
            d.DataImplantePrecoce = ia->DataImplantePrecoce;
            d.CdResponsavelImplantePrecoce = ia->CdResponsavelImplantePrecoce;
            d.ResponsavelImplantePrecoce = CargaMatrizDG::NomePessoa(c, ia->CdResponsavelImplantePrecoce);
            d.UsoImplantePrecoce = ia->UsoImplantePrecoce;
        }
    }
    // From here on, refusals of a grid cow clear the number, and the tag only when she was
    // searched by it.
    if (RetornaProximoDG(c, d.CdAnimal, ctx.CdEstacao, 0, d.DataDiagnosticoAtual).CdDiagnosticoAnimal > 0) {
        Informa(S(MensagemDGPosteriorGrade));
        return Recusa(true, porIdentificacao);
    }
    // The phase her diagnosis comes from, if the row names one, otherwise the phase on screen: 0
    // with screen phase 40 gives 40. It is returned with the diagnosis read for it.
    const int faseAnterior = d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : ctx.CdLoteItem;
    const TRecDiagnostico anterior = RetornaDGAnterior(c, d.CdAnimal, ctx.CdEstacao, 0, d.DataDiagnosticoAtual, faseAnterior);
    if (anterior.CdDiagnosticoAnimal > 0) {
        d.CdDiagnosticoAnimalAnterior = anterior.CdDiagnosticoAnimal;
        d.OrdemDGAnterior = anterior.NumeroDG;
        d.CdDiagnosticoAnterior = anterior.CdDiagnostico;
        d.LoteUltimoDiagnostico = anterior.CdLoteItem;
        d.DiasGestacaoAnterior = anterior.DiasGestacao;
        d.DataDiagnosticoAnterior = anterior.DtDiagnostico;
        // A score of 0 means none was recorded, so it does not overwrite the one the record
        // already has.
        if (anterior.EscoreAtual > 0)
            d.EscoreAnterior = anterior.EscoreAtual;
    }
    const int origemDG = d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : ctx.CdLoteItem;
    if (RetornaUltimoNumeroDG(c, d.CdAnimal, origemDG) > 2) {
        Informa(MensagemTerceiroDG(c, origemDG));
        return Recusa(true, porIdentificacao);
    }
    // When searched by tag the number edit may be blank; the message then names her by the row's
    // number.
    if (DGNaData(c, ctx, d.CdAnimal, numero.isEmpty() ? linha.Numero : numero))
        return Recusa(true, porIdentificacao);

    R r;
    r.Desfecho = D::Carregada;
    r.NaListagem = true;
    r.CdAnimalAtual = linha.CdAnimal;
    r.DataIATFIncIndividual = linha.DtIatfAnimal;
    // Filled even when no previous diagnosis was found: a key of 0 inside tells the caller that
    // the search was made and gave nothing, while an empty optional means it was not made.
    r.Anterior = anterior;
    r.FaseAnterior = faseAnterior;
    r.Diagnostico = std::move(d);
    r.Foco = F::Escore;
    return r;
}

} // namespace IdentificacaoMatrizDG
