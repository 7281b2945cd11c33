/*
 * Saves a diagnosis from the entry panel with its effects on the cow's next phase, then brings the
 * grid into line. Grava uses two transactions: the first holds the diagnosis, the cow's inclusion
 * in the next phase and the creation of a phase; the second, opened after the first is confirmed,
 * associates the cow with the following phase, so its failure leaves the diagnosis saved.
 * AtualizaLinhaAposGravar belongs after a save, because it copies the keys the writer put into the
 * record to the grid row and its check-list item.
 */
#include "GravacaoEntradaDG.h"

#include "IdentificacaoMatrizDG.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TCheckList.h"
#include "core/dataset/TCheck.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/mensagens/Mensagens.h"

#include <QSqlQuery>

namespace GravacaoEntradaDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

const char* const FalhaCriacao = "Não foi possível criar a nova fase do lote para a associação de implante precoce.\r"
                                 "Por favor, faça contato com a equipe de suporte do Harvoli IATF.";
const char* const FalhaAssociacaoMatriz =
    "Não foi possível associar a matriz à nova fase do lote para a associação de implante precoce.\r"
    "Por favor, faça contato com a equipe de suporte do Harvoli IATF.";
const char* const FalhaAssociacaoVazia =
    "Não foi possível associar a matriz vazia à nova fase do lote para a associação de implante precoce.\r"
    "Por favor, faça contato com a equipe de suporte do Harvoli IATF.";

} // namespace

bool Grava(Conexao& c, const TContextoEntradaDG& ctx, TDiagnostico& d, TPedidosDiagnosticoAnterior& pedidos,
           const TPedidoGravacaoDG& pedido)
{
    // GravaDiagnostico restores the record only for its own failures. A later step can fail after
    // it has returned with the keys filled in, so copies are needed here as well.
    const TDiagnostico entrada = d;
    const TPedidosDiagnosticoAnterior pedidosEntrada = pedidos;
    try {
        TransacaoGuard transacao(c);
        // Zero or less means that no other diagnosis loses its unconfirmed mark.
        if (pedido.RemoveSemConfirmacaoDe > 0)
            c.Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIAGNOSTICOSEMCONFIRMACAO = 0 WHERE CDDIAGNOSTICOANIMAL = :CHAVE"),
                      {{S("CHAVE"), pedido.RemoveSemConfirmacaoDe}});
        GravacaoDiagnostico::GravaDiagnostico(c, d, GravacaoDiagnostico::ContextoDaEntrada(ctx), pedidos, false);
        if (pedido.Plano.IncluiProximaFase) {
            ProximaFaseDG::IncluiMatrizProximaFase(c, ctx.CdEstacao, d.CdAnimal, pedido.ProximaFase, pedido.Escore,
                                                   pedido.Ciclicidade);
            // Marks the cow's row in the current phase as replicated, in the same transaction as
            // the inclusion, so that the mark and the copy stand or fall together.
            c.Executa(S("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 1 WHERE CDLOTEITEM = :CDLOTEITEM "
                        "AND CDANIMAL = :CDANIMAL"),
                      {{S("CDLOTEITEM"), ctx.CdLoteItem}, {S("CDANIMAL"), d.CdAnimal}});
        }
        if (pedido.Plano.CriaFase) {
            // The diagnosis does not depend on the new phase: a failure here is told and the
            // rest of the transaction is kept.
            try {
                // Only a std::exception is told and passed over here; anything else reaches the
                // outer handler, which restores the record and raises it again.
                ProximaFaseDG::CriaFaseImplantePrecoce(c, pedido.Plano.Iatf);
            } catch (const std::exception&) {
                ExibeMensagem(S(FalhaCriacao));
            }
        }
        transacao.Confirma();
    } catch (...) {
        d = entrada;
        pedidos = pedidosEntrada;
        throw;
    }

    // From here on the diagnosis is saved: false reports a failed association, not a failed save,
    // and the record keeps its new keys.
    if (!pedido.Plano.Associa)
        return true;
    try {
        TransacaoGuard transacao(c);
        const TRecDadosLoteItem proxima = RetornaLoteItemPorOrdem(c, pedido.Plano.Iatf, true);
        // The search must give a phase other than the starting one; otherwise the cow would be
        // associated with the phase she is already in.
        if (proxima.cdLoteItem < 1 || proxima.cdLoteItem == pedido.Plano.Iatf.CdLoteItem) {
            ExibeMensagem(S(FalhaAssociacaoVazia));
            return false;
        }
        ProximaFaseDG::AssociaMatrizImplantePrecoce(c, d, proxima);
        transacao.Confirma();
    } catch (const std::exception&) {
        ExibeMensagem(S(FalhaAssociacaoMatriz));
        return false;
    }
    return true;
}

int AtualizaLinhaAposGravar(Conexao& c, const TContextoEntradaDG& ctx, TLinhasDG& linhas, TCheckList& checkList,
                            const TDiagnostico& d, const TPainelDG& p)
{
    const QString numero = p.Numero.trimmed();
    int indice = IdentificacaoMatrizDG::LocalizaNumero(linhas, numero);
    // Her row, else the first line added blank, else a new row.
    bool nova = false;
    bool emBranco = false;
    if (indice < 0) {
        // A blank line is one without a number; the first one in storage order is used.
        for (int i = 0; i < linhas.Quantidade(); ++i)
            if (linhas.Linha(i).Numero.trimmed().isEmpty()) {
                indice = i;
                emBranco = true;
                break;
            }
    }
    if (indice < 0) {
        nova = true;
        indice = linhas.Acrescenta(TLinhaDG{});
    }
    TLinhaDG& l = linhas.Linha(indice);
    // A row that held no cow takes what a new row of hers shows: a blank line is as new.
    if (nova || emBranco) {
        l.DtNascimento = d.DataNascimento;
        l.NumeroOrdenado = d.NumeroOrdenado;
        l.CdLoteItemOrigemDG = d.CdLoteItemOrigemDG;
        // Her order is asked in the origin phase when she has one, else in this phase. An answer
        // that is not a positive number leaves the row's order alone.
        const QString ordem = RetornaOrdemMatrizLoteItem(c, d.CdAnimal, ctx.CdEstacao,
                                                         d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : ctx.CdLoteItem);
        if (ordem.toInt() > 0)
            l.OrdemMatrizNaEm = ordem.toInt();
        l.AnimalSemOrigem = d.AnimalSemOrigem;
    }
    // Read before the new key overwrites it, as the check list is still filed under the old one.
    const int chaveAntiga = l.CdLoteItemDiagnosticoAnimal;

    // Text that is not a number gives no value rather than 0.
    const auto decimal = [](const QString& texto) -> std::optional<double> {
        const auto v = FormatoBR::LeNumero(texto.trimmed());
        return v ? std::optional<double>(*v) : std::nullopt;
    };
    l.EscoreAnterior = d.EscoreAnterior > 0 ? std::optional<double>(d.EscoreAnterior) : decimal(p.EscoreAnterior);
    l.OrdAux = 0;
    l.OrdemInclusao = d.OrdemInclusao;
    l.CdLoteItemDiagnosticoAnimal = d.CdLoteItemDiagnosticoAnimal;
    // The panel's choice comes before the record's here, while the previous score above prefers
    // the record.
    l.CdResponsavel = p.CdResponsavel > 0 ? p.CdResponsavel : d.CdReponsavelDiagnostico;
    l.Ciclicidade = CodigoCiclicidade(d.Ciclicidade);
    l.CiclicidadeBanco = d.Ciclicidade;
    l.Numero = numero;
    l.IdentificacaoEletronica = p.Identificacao.trimmed();
    // An invalid date leaves the row's value in place; the same holds below for the other fields
    // set under a condition.
    if (p.DataDGAnterior.isValid())
        l.DtDiagnosticoAnterior = p.DataDGAnterior;
    l.DtDiagnostico = p.DataDGAtual.isValid() ? p.DataDGAtual : d.DataDiagnosticoAtual;
    l.CdDiagnostico = p.CdDiagnosticoAtual > 0 ? p.CdDiagnosticoAtual : d.CdDiagnosticoAtual;
    l.CdDiagnosticoAnterior = d.CdDiagnosticoAnterior;
    if (const auto escore = decimal(p.EscoreAtual))
        l.EscoreDG = *escore;
    l.Observacao = p.Observacao;
    // Empty days on the panel clear the cell, so that it does not show the record's 0.
    l.DiasGestacao = p.DiasGestacao.trimmed().isEmpty() ? std::nullopt : std::optional<int>(d.DiasGestacao);
    l.DiasGestacaoAnterior = d.DiasGestacaoAnterior;
    l.CdAnimal = d.CdAnimal;
    l.CdLoteAnimal = d.CdLoteAnimal;
    l.CdLoteItemDiagnostico = d.CdLoteItemDiagnostico;
    l.CdReprodutor = d.CdReprodutor;
    l.CdDiagnosticoAnimalAnterior = d.CdDiagnosticoAnimalAnterior;
    l.CdDiagnosticoAnimal = d.CdDiagnosticoAnimal;
    l.CdRacaMatriz = d.CdRacaMatriz;
    l.CdRacaReprodutor = d.CdRacaTouro;
    l.DiagnosticoSemConfirmacao = d.DgSemConfirmacao;
    if (d.DataIATF.isValid())
        l.DtIatfAnimal = d.DataIATF;
    if (d.DataLibTouro.isValid())
        l.DtLibTouro = d.DataLibTouro;
    if (d.CdLoteItemOrigem > 0)
        l.CdLoteItemOrigem = d.CdLoteItemOrigem;
    if (d.CdLoteItemOrigemDG > 0)
        l.CdLoteItemOrigemDG = d.CdLoteItemOrigemDG;
    // The origin as the writer stores it.
    l.OrigemPrenhez.reset();
    if (DiagnosticoPositivo(l.CdDiagnostico))
        l.OrigemPrenhez = GravacaoDiagnostico::OrigemGravada(d);
    // For origin 1 the service is counted back from the diagnosis: 40 days of gestation put it 40
    // days earlier. Otherwise the insemination found is used, then the record's date, and failing
    // both the row keeps its own.
    if (DiagnosticoPositivo(l.CdDiagnostico) && l.OrigemPrenhez == 1 && d.DiasGestacao > 0)
        l.DtUltimoServico = l.DtDiagnostico.addDays(-d.DiasGestacao);
    else if (const auto ia = RetornaIAConvencional(c, d.CdAnimal, ctx.CdEstacao, l.DtDiagnostico, QDate()))
        l.DtUltimoServico = ia->DataIA;
    else if (d.DataUltimoServico.isValid())
        l.DtUltimoServico = d.DataUltimoServico;
    // What was saved is the row's baseline.
    l.GuardaLinhaOriginal();

    const QString chave = QString::number(l.CdLoteItemDiagnosticoAnimal);
    // A row whose link was created by this save changes key, say from 0 to 812, and its item is
    // renamed to follow it. A row just added is left out, since its default key could match
    // another row's item.
    if (!nova && chaveAntiga != l.CdLoteItemDiagnosticoAnimal)
        if (TCheck* item = checkList.GetItem(QString::number(chaveAntiga)))
            item->SetChave(chave);
    // Searched under the new key, which also finds an item just renamed; a second one is never
    // inserted for the same key.
    TCheck* item = checkList.GetItem(chave);
    if (!item)
        item = checkList.InsereItem(chave);
    // The row written is left unticked.
    item->SetChecked(false);
    return indice;
}

} // namespace GravacaoEntradaDG
