#include "AlteracaoColetivaDG.h"

#include "CargaMatrizDG.h"
#include "batches/regras/validacoes/ValidacoesMovimentoReprodutivo.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/DatasDominio.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QHash>
#include <QSqlQuery>
#include <QSet>
#include <algorithm>
#include <limits>

namespace AlteracaoColetivaDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

bool Pergunta(const QString& texto)
{
    return ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

// A row holds a diagnosis of the round when it has its diagnosis row and a code.
bool PossuiDiagnostico(const TLinhaDG& l) { return l.CdDiagnosticoAnimal > 0 && l.CdDiagnostico > 0; }

QSet<qint64> Animais(Conexao& c, const QString& comando, const QVariantMap& parametros)
{
    QSet<qint64> r;
    QSqlQuery q = c.Consulta(comando, parametros);
    while (q.next())
        r.insert(q.value(0).toLongLong());
    return r;
}

// The cows of the phase's rows.
QSet<qint64> AnimaisDaFase(Conexao& c, int cdLoteItem)
{
    return Animais(c, S("SELECT DISTINCT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :FASE"), {{S("FASE"), cdLoteItem}});
}

// The cows of the phase's rows that have a reproductive movement of the season after the
// date as TValidacoesMovimentoReprodutivo looks for one (an inseminated row of a phase
// after the date, a diagnosis after it): two statements for the whole phase, so that the
// cow-by-cow check (with its message) runs only for those.
QSet<qint64> ComMovimentoApos(Conexao& c, int cdEstacao, int cdLoteItem, const QDate& data)
{
    const QVariantMap p{{S("FASE"), cdLoteItem}, {S("ESTACAO"), cdEstacao}, {S("DATA"), data}};
    QSet<qint64> r = Animais(c,
                             S("SELECT DISTINCT LA.CDANIMAL FROM LOTEANIMAL X JOIN LOTEANIMAL LA ON LA.CDANIMAL = "
                               "X.CDANIMAL JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L "
                               "ON L.CDLOTE = LI.CDLOTE WHERE X.CDLOTEITEM = :FASE AND L.CDESTACAO = :ESTACAO "
                               "AND LA.CDREPRODUTORIATF IS NOT NULL AND LI.DTIATF > :DATA"),
                             p);
    r.unite(Animais(c,
                    S("SELECT DISTINCT LA.CDANIMAL FROM LOTEANIMAL X JOIN LOTEANIMAL LA ON LA.CDANIMAL = X.CDANIMAL "
                      "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL "
                      "JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL "
                      "JOIN LOTEITEMDIAGNOSTICO LID ON LID.CDLOTEITEMDIAGNOSTICO = LIDA.CDLOTEITEMDIAGNOSTICO "
                      "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                      "WHERE X.CDLOTEITEM = :FASE AND L.CDESTACAO = :ESTACAO AND DA.DTDIAGNOSTICO > :DATA"),
                    p));
    return r;
}

// The cows with a conventional insemination in the season.
QSet<qint64> ComIAConvencional(Conexao& c, int cdEstacao)
{
    return Animais(c, S("SELECT DISTINCT IA.CDANIMAL FROM IACONVENCIONAL IA WHERE IA.CDESTACAO = :ESTACAO"),
                   {{S("ESTACAO"), cdEstacao}});
}

// The checks of one record with its new values; false (after the message) when refused.
bool AplicaEm(const TEscolhasDG& e, TDiagnosticoAlterado& alterado)
{
    TDiagnostico& d = alterado.Diagnostico;
    const int codigoOriginal = d.CdDiagnosticoAtual;
    const int diasOriginais = d.DiasGestacao;
    const int codigo = e.CdDiagnostico.value_or(d.CdDiagnosticoAtual);
    const bool comTouro = d.CdReprodutor > 0;
    const int desdeIatf = d.DiasDiferencaEntreIATFXDG();

    if (DiagnosticoPositivo(codigo)) {
        // A pregnancy without days of gestation counts them from the IATF, with a bull.
        if (comTouro && d.DiasGestacao == 0)
            d.DiasGestacao = desdeIatf;
        const int dias = e.DiasGestacao.value_or(d.DiasGestacao);
        if (!comTouro && dias == 0) {
            ExibeMensagem(RetornaMensagem(S("MSG141")));
            return false;
        }
        // Her previous diagnosis is looked at only when it was made after this IATF: an
        // earlier one belongs to another service.
        const QDate anterior = d.DataDiagnosticoAnterior;
        if (comTouro && d.CdDiagnosticoAnterior > 0 && anterior.isValid() && d.DataIATF.isValid()
            && anterior > d.DataIATF) {
            const QString numero = d.NumeroMatriz;
            if (DiagnosticoPositivo(d.CdDiagnosticoAnterior)) {
                const int entreDiagnosticos = DiferencaDias(d.DataDiagnosticoAtual, anterior);
                if (DiferencaDias(anterior, d.DataIATF) == d.DiasGestacaoAnterior && desdeIatf != dias
                    && entreDiagnosticos < dias) {
                    if (!Pergunta(PreencheArgumentos(RetornaMensagem(S("MSG156")),
                                                     {numero, FormatoBR::Data(anterior),
                                                      FormatoBR::Data(d.DataDiagnosticoAtual),
                                                      QString::number(entreDiagnosticos)})))
                        return false;
                    alterado.Pedidos.Negativa = true;
                }
            } else if (desdeIatf == dias) {
                if (!Pergunta(PreencheArgumentos(RetornaMensagem(S("MSG142")), {numero, FormatoBR::Data(anterior)})))
                    return false;
                alterado.Pedidos.Altera = true;
            }
        }
    }
    d.CdDiagnosticoAtual = codigo;

    if (e.DiasGestacao) {
        const int dias = *e.DiasGestacao;
        if (DiagnosticoPositivo(codigo) && d.DiasGestacao > 0 && desdeIatf != dias) {
            if (d.DataIATF.isValid() && desdeIatf < dias) {
                ExibeMensagem(RetornaMensagem(S("MSG138")));
                return false;
            }
            // Up to the days since the bull's release the pregnancy is the clean-up bull's.
            const int desdeLiberacao = d.DataLibTouro.isValid() ? DiferencaDias(d.DataDiagnosticoAtual, d.DataLibTouro)
                                                                : std::numeric_limits<int>::max();
            const QString chave = dias <= desdeLiberacao ? S("MSG139") : S("MSG140");
            const QString limite = d.DataLibTouro.isValid() ? QString::number(desdeLiberacao) : QString();
            if (!Pergunta(PreencheArgumentos(RetornaMensagem(chave),
                                             {d.NumeroMatriz, FormatoBR::Data(d.DataLibTouro),
                                              FormatoBR::Data(d.DataDiagnosticoAtual), limite})))
                return false;
        }
        d.DiasGestacao = dias;
    }
    // A diagnosis that is not a pregnancy has no days of gestation.
    if (!DiagnosticoPositivo(codigo))
        d.DiasGestacao = 0;

    if (e.CdResponsavel)
        d.CdReponsavelDiagnostico = *e.CdResponsavel;
    if (e.Ciclicidade)
        d.Ciclicidade = *e.Ciclicidade;
    if (e.EscoreAtual)
        d.EscoreAtual = *e.EscoreAtual;
    if (e.Observacao)
        d.Observacao = *e.Observacao;
    alterado.GestacaoAlterada = codigo != codigoOriginal || d.DiasGestacao != diasOriginais;
    return true;
}

} // namespace

const QList<TItemAlteravelDG>& Itens()
{
    using I = TEnumItemDG;
    static const QList<TItemAlteravelDG> itens{
        {I::Ciclicidade, S("CICLICIDADE"), S("Ciclicidade")},
        {I::DiagnosticoAtual, S("CDDIAGNOSTICO"), S("DG atual")},
        {I::DiasGestacao, S("DIASGESTACAO"), S("Dias de gestação")},
        {I::EscoreAtual, S("ESCOREATUAL"), S("Escore atual")},
        {I::Observacao, S("OBSERVACAO"), S("Observação")},
        {I::Responsavel, S("CDRESPONSAVELDIAGNOSTICO"), S("Responsável pelo DG")},
    };
    return itens;
}

bool TEscolhasDG::Vazia() const
{
    return !CdDiagnostico && !DiasGestacao && !EscoreAtual && !Observacao && !CdResponsavel && !Ciclicidade;
}

TDiagnostico DiagnosticoDaLinha(const TLinhaDG& linha, const TContextoEntradaDG& contexto)
{
    TDiagnostico d = CargaMatrizDG::DiagnosticoDaLinha(linha, contexto);
    // The origin stays what it is unless the code or the days change.
    if (DiagnosticoPositivo(linha.CdDiagnostico) && linha.OrigemPrenhez && *linha.OrigemPrenhez >= 0
        && *linha.OrigemPrenhez <= 2)
        d.OrigemPrenhez = TEnumTipoPrenhez(*linha.OrigemPrenhez);
    return d;
}

std::optional<QList<TDiagnostico>> DiagnosticosSelecionados(Conexao& c, const TContextoEntradaDG& ctx,
                                                            const TLinhasDG& linhas, const TCheckList& checkList)
{
    QSet<QString> marcados;
    for (int i = 1; i <= checkList.Count(); ++i)
        if (const TCheck* item = checkList.Itens(i); item && item->Checked())
            marcados.insert(item->Chave());
    QList<int> tomadas;
    QSet<QDate> datas;
    for (int indice : linhas.OrdemExibicao()) {
        const TLinhaDG& l = linhas.Linha(indice);
        if (l.Numero.trimmed().isEmpty() || !PossuiDiagnostico(l)
            || !marcados.contains(QString::number(l.CdLoteItemDiagnosticoAnimal)))
            continue;
        tomadas.append(indice);
        if (l.DtDiagnostico.isValid())
            datas.insert(l.DtDiagnostico);
    }
    // A cow of the phase is checked one by one only when the phase's statements found a
    // movement of hers; a cow without a row in the phase always is.
    QSet<qint64> daFase;
    QHash<QDate, QSet<qint64>> comMovimento;
    if (!datas.isEmpty())
        daFase = AnimaisDaFase(c, ctx.CdLoteItem);
    for (const QDate& data : std::as_const(datas))
        comMovimento.insert(data, ComMovimentoApos(c, ctx.CdEstacao, ctx.CdLoteItem, data));
    QList<TDiagnostico> r;
    for (int indice : tomadas) {
        const TLinhaDG& l = linhas.Linha(indice);
        const bool verifica = !daFase.contains(l.CdAnimal) || comMovimento.value(l.DtDiagnostico).contains(l.CdAnimal);
        if (l.DtDiagnostico.isValid() && verifica
            && TValidacoesMovimentoReprodutivo::ExisteMovimentoReprodutivoAposData(c, l.CdAnimal, ctx.CdEstacao,
                                                                                   l.DtDiagnostico, true, false, 0))
            return std::nullopt;
        r.append(DiagnosticoDaLinha(l, ctx));
    }
    if (r.isEmpty())
        ExibeMensagem(RetornaMensagem(S("MSG3")));
    return r;
}

std::optional<TDiagnosticosAlterados> Aplica(const TEscolhasDG& escolhas, const QList<TDiagnostico>& diagnosticos)
{
    TDiagnosticosAlterados r;
    r.reserve(diagnosticos.size());
    for (const TDiagnostico& d : diagnosticos) {
        TDiagnosticoAlterado a;
        a.Diagnostico = d;
        if (!AplicaEm(escolhas, a))
            return std::nullopt;
        r.append(std::move(a));
    }
    return r;
}

QList<TDiagnostico> Grava(Conexao& c, const TContextoGravacaoDG& ctx, TDiagnosticosAlterados alterados)
{
    QList<TDiagnostico> gravados;
    gravados.reserve(alterados.size());
    TransacaoGuard transacao(c);
    // A pregnancy whose code or days changed gets its origin again: from a conventional
    // insemination exactly as old as the days, else the IATF's or the bull's. The cows
    // without any conventional insemination in the season are told apart in one go.
    const bool reavalia = std::any_of(alterados.cbegin(), alterados.cend(), [](const TDiagnosticoAlterado& a) {
        return a.GestacaoAlterada && DiagnosticoPositivo(a.Diagnostico.CdDiagnosticoAtual);
    });
    const QSet<qint64> comIA = reavalia ? ComIAConvencional(c, ctx.CdEstacao) : QSet<qint64>();
    for (TDiagnosticoAlterado& a : alterados) {
        TDiagnostico& d = a.Diagnostico;
        // Only diagnoses already stored are changed.
        if (d.CdDiagnosticoAnimal <= 0)
            continue;
        if (a.GestacaoAlterada && DiagnosticoPositivo(d.CdDiagnosticoAtual)) {
            const int desdeIatf = d.DiasDiferencaEntreIATFXDG();
            const int origem =
                comIA.contains(d.CdAnimal)
                    ? CargaMatrizDG::RetornaOrigemPrenhez(c, d.CdDiagnosticoAtual, d.CdAnimal, ctx.CdEstacao,
                                                          d.CdReprodutor, d.DiasGestacao, desdeIatf,
                                                          d.DataDiagnosticoAtual)
                : d.DiasGestacao > 0 && d.CdReprodutor > 0 && d.DiasGestacao == desdeIatf
                    ? int(TEnumTipoPrenhez::tpPrenhaDaIatf)
                    : int(TEnumTipoPrenhez::tpPrenhaDeRepasse);
            d.OrigemPrenhez = TEnumTipoPrenhez(origem);
        }
        GravacaoDiagnostico::GravaDiagnostico(c, d, ctx, a.Pedidos, true);
        gravados.append(d);
    }
    transacao.Confirma();
    return gravados;
}

QList<int> AtualizaLinhas(TLinhasDG& linhas, const QList<TDiagnostico>& gravados)
{
    QHash<int, int> porAnimal;
    for (int i = linhas.Quantidade() - 1; i >= 0; --i)
        porAnimal.insert(linhas.Linha(i).CdAnimal, i);
    QList<int> escritas;
    for (const TDiagnostico& d : gravados) {
        const auto it = porAnimal.constFind(d.CdAnimal);
        if (it == porAnimal.constEnd())
            continue;
        TLinhaDG& l = linhas.Linha(*it);
        const bool prenhe = DiagnosticoPositivo(d.CdDiagnosticoAtual);
        l.CdDiagnosticoAnimal = d.CdDiagnosticoAnimal;
        l.CdLoteItemDiagnostico = d.CdLoteItemDiagnostico;
        l.CdLoteItemDiagnosticoAnimal = d.CdLoteItemDiagnosticoAnimal;
        l.CdDiagnostico = d.CdDiagnosticoAtual;
        l.DtDiagnostico = d.DataDiagnosticoAtual;
        l.DiasGestacao = d.DiasGestacao;
        l.OrigemPrenhez.reset();
        if (prenhe)
            l.OrigemPrenhez = GravacaoDiagnostico::OrigemGravada(d);
        if (prenhe && l.OrigemPrenhez == int(TEnumTipoPrenhez::tpPrenhaDeRepasse) && d.DiasGestacao > 0)
            l.DtUltimoServico = d.DataDiagnosticoAtual.addDays(-d.DiasGestacao);
        // The writer stores only the values given: an empty one leaves the stored value.
        if (d.CdReponsavelDiagnostico > 0)
            l.CdResponsavel = d.CdReponsavelDiagnostico;
        if (!d.Ciclicidade.isEmpty()) {
            l.CiclicidadeBanco = d.Ciclicidade;
            l.Ciclicidade = CodigoCiclicidade(d.Ciclicidade);
        }
        if (d.EscoreAtual > 0)
            l.EscoreDG = d.EscoreAtual;
        if (!d.Observacao.isEmpty())
            l.Observacao = d.Observacao;
        // Her previous diagnosis rewritten on request.
        if (d.CdDiagnosticoAnterior != l.CdDiagnosticoAnterior) {
            l.CdDiagnosticoAnterior = d.CdDiagnosticoAnterior;
            l.DiasGestacaoAnterior.reset();
            if (DiagnosticoPositivo(d.CdDiagnosticoAnterior))
                l.DiasGestacaoAnterior = d.DiasGestacao - DiferencaDias(d.DataDiagnosticoAtual, d.DataDiagnosticoAnterior);
        }
        l.GuardaLinhaOriginal();
        escritas.append(*it);
    }
    return escritas;
}

} // namespace AlteracaoColetivaDG
