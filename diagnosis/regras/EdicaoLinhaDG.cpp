#include "EdicaoLinhaDG.h"

#include "CargaMatrizDG.h"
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
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QHash>

namespace EdicaoLinhaDG {

namespace {

using C = TEnumColunaDG;

QString S(const char* texto) { return QString::fromUtf8(texto); }

QString TextoCiclicidade(int codigo)
{
    switch (codigo) {
    case 0:
        return S("S");
    case 1:
        return S("N");
    case 2:
        return S("NI");
    default:
        return {};
    }
}

bool Pergunta(const QString& texto)
{
    return ExibeMensagem(texto, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

std::optional<int> LeInteiro(const QVariant& valor)
{
    const QString texto = valor.toString().trimmed();
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The text a refused value is shown with in its cell.
QString TextoDoValor(C coluna, const QVariant& valor)
{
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
    if (!DiagnosticoPositivo(l.CdDiagnostico) || l.DiasGestacaoOld.value_or(0) <= 0)
        return true;
    const bool comIatf = l.DtIatfAnimal.isValid() && l.DtDiagnostico.isValid();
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
    if (comLiberacao && novo <= diasLiberacao)
        return Pergunta(RetornaMensagem(S("MSG139")));
    const auto ia = RetornaIAConvencional(c, l.CdAnimal, ctx.Entrada.CdEstacao, l.DtDiagnostico, l.DtIatfAnimal);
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
    const TDiagnostico d = MontaDiagnosticoDaLinha(c, ctx, l);
    const TValidacaoDG r = ValidacaoDiagnosticoDG::ValidaDadosDG(c, ctx, d, false, false, pedidos);
    if (!r.Valido)
        return false;
    if (r.DiasGestacaoLinha)
        l.DiasGestacao = *r.DiasGestacaoLinha;
    removeSemConfirmacaoDe = r.RemoveSemConfirmacaoDe;
    return true;
}

TContextoGravacaoDG ContextoGravacao(const TContextoEntradaDG& ctx)
{
    TContextoGravacaoDG g;
    g.Rodada = ctx.Rodada;
    g.CdEstacao = ctx.CdEstacao;
    g.PossuiCabecalho = ctx.PossuiCabecalho;
    g.CdLoteItemDiagnostico = ctx.CdLoteItemDiagnostico;
    g.DataCabecalho = ctx.DataCabecalho;
    g.CabecalhoGravado = ctx.CabecalhoGravado;
    return g;
}

} // namespace

bool CelulaEditavel(const TLinhaDG& l, TEnumColunaDG coluna)
{
    if (l.VacaDoLoteDiagEmOutroLote)
        return false;
    if (l.Numero.trimmed().isEmpty() && l.CdAnimal <= 0)
        return false;
    return ColunasDG::Coluna(coluna).Editavel;
}

TDiagnostico MontaDiagnosticoDaLinha(Conexao& c, const TContextoEntradaDG& ctx, const TLinhaDG& l)
{
    TDiagnostico d = CargaMatrizDG::DiagnosticoDaLinha(l, ctx);
    d.CdLoteItemDiagnostico = ctx.PossuiCabecalho ? ctx.CdLoteItemDiagnostico : 0;
    if (d.CdAnimal <= 0)
        d.CdAnimal = LocalizaAnimalPorNumero(c, l.Numero);
    d.CdLoteAnimal = CargaMatrizDG::RetornaCdLoteAnimal(c, d.CdAnimal, ctx.CdLoteItem);
    d.OrigemPrenhez = TEnumTipoPrenhez(l.OrigemPrenhez.value_or(0));
    return d;
}

bool LinhaDGAlterada(const TLinhaDG& l)
{
    return l.CdDiagnostico != l.DiagnosticoAtualOld || l.DiasGestacao != l.DiasGestacaoOld
           || l.EscoreDG != l.EscoreDGAtualOld || l.Observacao != l.ObservacaoOld || l.CdResponsavel != l.CdResponsavelOld
           || l.Ciclicidade != l.CiclicidadeOld;
}

void RecalculaGestacaoLinha(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l)
{
    if (l.CdDiagnostico <= 0 || !DiagnosticoPositivo(l.CdDiagnostico))
        return;
    if (l.DiasGestacao.value_or(0) == 0) {
        const auto calculo =
            CargaMatrizDG::CalculaDiasGestacao(c, ctx, l.CdDiagnostico, l.CdAnimal, l.DtIatfAnimal, l.DtDiagnostico);
        l.DiasGestacao = calculo.Dias.value_or(0);
    }
    if (l.DiasGestacao.value_or(0) > 0)
        l.OrigemPrenhez = CargaMatrizDG::RetornaOrigemPrenhez(c, l.CdDiagnostico, l.CdAnimal, ctx.CdEstacao,
                                                             l.CdReprodutor, *l.DiasGestacao,
                                                             l.DifDiasDGxIATF().value_or(0), l.DtDiagnostico);
}

bool GravaLinhaDG(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l, TPedidosDiagnosticoAnterior& pedidos,
                  TCheckList& checkList, int removeSemConfirmacaoDe)
{
    if (!LinhaDGAlterada(l) || l.Numero.trimmed().isEmpty() || l.CdDiagnostico <= 0 || !l.DtDiagnostico.isValid())
        return false;
    if (DiagnosticoPositivo(l.CdDiagnostico) && l.DiasGestacao.value_or(0) <= 0)
        return false;
    const QString chaveAntiga = QString::number(l.CdLoteItemDiagnosticoAnimal);
    TDiagnostico d = MontaDiagnosticoDaLinha(c, ctx, l);
    {
        TransacaoGuard transacao(c);
        if (removeSemConfirmacaoDe > 0)
            c.Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIAGNOSTICOSEMCONFIRMACAO = 0 WHERE CDDIAGNOSTICOANIMAL = :CHAVE"),
                      {{S("CHAVE"), removeSemConfirmacaoDe}});
        GravacaoDiagnostico::GravaDiagnostico(c, d, ContextoGravacao(ctx), pedidos, false);
        transacao.Confirma();
    }
    l.DiagnosticoAtualOld = l.CdDiagnostico;
    l.DiasGestacaoOld = l.DiasGestacao;
    l.EscoreDGAtualOld = l.EscoreDG;
    l.ObservacaoOld = l.Observacao;
    l.CdResponsavelOld = l.CdResponsavel;
    l.CiclicidadeOld = l.Ciclicidade;
    l.CdLoteItemDiagnosticoAnimal = d.CdLoteItemDiagnosticoAnimal;
    l.CdDiagnosticoAnimal = d.CdDiagnosticoAnimal;
    l.CdLoteAnimal = d.CdLoteAnimal;
    l.CdLoteItemDiagnostico = d.CdLoteItemDiagnostico;
    if (d.CdLoteItemOrigemDG > 0)
        l.CdLoteItemOrigemDG = d.CdLoteItemOrigemDG;
    l.CdDiagnosticoAnterior = d.CdDiagnosticoAnterior;
    // The origin as the writer stores it: fewer days of gestation than days since the
    // insemination came from the clean-up bull.
    if (DiagnosticoPositivo(l.CdDiagnostico))
        l.OrigemPrenhez = d.DiasGestacao < d.DiasDiferencaEntreIATFXDG() ? int(TEnumTipoPrenhez::tpPrenhaDeRepasse)
                                                                          : int(d.OrigemPrenhez);
    else
        l.OrigemPrenhez.reset();
    if (l.OrdemInclusao <= 0)
        l.OrdemInclusao = d.OrdemInclusao;
    l.OrdAux = 0;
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
    const TLinhaDG antes = l;
    if (l.ColunaRecusada == int(coluna))
        l.LimpaRecusa();
    const auto recusa = [&](const QString& motivo) {
        l = antes;
        l.Recusa(int(coluna), TextoDoValor(coluna, valor),
                 motivo.isEmpty() ? RetornaMensagem(S("Valor recusado: continua gravado o valor anterior.")) : motivo);
        r.Desfecho = TEnumDesfechoEdicaoDG::Recusado;
        return r;
    };

    TPedidosDiagnosticoAnterior pedidos;
    int removeSemConfirmacao = 0;
    bool valido = true;
    switch (coluna) {
    case C::DescDiagAtual: {
        const int codigo = valor.toInt();
        if (codigo == l.CdDiagnostico)
            return r;
        l.CdDiagnostico = codigo;
        // A diagnosis cleared from a cow with a later one stays: that one must go first.
        if (codigo == 0 && l.DtDiagnostico.isValid()
            && !MarcacaoSemConfirmacaoDG::ValidaDGPosterior(c, l.Numero, l.CdAnimal, l.DtDiagnostico, entrada.CdEstacao))
            return recusa({});
        if (codigo > 0 && !l.DtDiagnostico.isValid())
            l.DtDiagnostico = entrada.DataRodada;
        valido = ValidaLinha(c, entrada, l, pedidos, removeSemConfirmacao);
        if (valido)
            RecalculaGestacaoLinha(c, entrada, l);
        break;
    }
    case C::DiasGestacao: {
        const std::optional<int> novo = LeInteiro(valor);
        if (novo == l.DiasGestacao && novo == l.DiasGestacaoOld)
            return r;
        l.DiasGestacao = novo;
        if (novo == l.DiasGestacaoOld)
            break;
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
        l.CiclicidadeBanco = TextoCiclicidade(l.Ciclicidade);
        break;
    default:
        return r;
    }
    if (!valido)
        return recusa({});
    try {
        if (GravaLinhaDG(c, entrada, l, pedidos, checkList, removeSemConfirmacao))
            r.Desfecho = TEnumDesfechoEdicaoDG::Gravado;
    } catch (const std::exception& e) {
        recusa(QString::fromUtf8(e.what()));
        throw;
    }
    return r;
}

void PreencheLinhaGridDG(Conexao& c, const TContextoEntradaDG& ctx, TLinhaDG& l, const TDiagnostico& d)
{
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
    l.EscoreDG = d.EscoreAtual;
    l.CdReprodutor = d.CdReprodutor;
    l.CdLoteItemOrigem = d.CdLoteItemOrigem;
    if (d.DataIATF.isValid())
        l.DtIatfAnimal = d.DataIATF;
    if (d.DataLibTouro.isValid())
        l.DtLibTouro = d.DataLibTouro;
    l.Observacao = d.Observacao;
    l.Ciclicidade = d.Ciclicidade == S("S") ? 0 : d.Ciclicidade == S("N") ? 1 : d.Ciclicidade == S("NI") ? 2 : -1;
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
    if (d.CdDiagnosticoAtual <= 0) {
        if (DiagnosticoPositivo(d.CdDiagnosticoAnterior))
            l.OrigemPrenhez = anterior.OrigemPrenhez;
        else
            l.OrigemPrenhez.reset();
    } else if (DiagnosticoPositivo(d.CdDiagnosticoAtual)) {
        l.DiasGestacao = d.DiasGestacao;
        l.OrigemPrenhez = d.DiasDiferencaEntreIATFXDG() > d.DiasGestacao ? int(TEnumTipoPrenhez::tpPrenhaDeRepasse)
                                                                        : int(d.OrigemPrenhez);
    } else {
        l.DiasGestacao = 0;
        l.OrigemPrenhez.reset();
    }
    l.OrdAux = 0;
    l.LimpaRecusa();
    l.DiagnosticoAtualOld = l.CdDiagnostico;
    l.DiasGestacaoOld = l.DiasGestacao;
    l.EscoreDGAtualOld = l.EscoreDG;
    l.ObservacaoOld = l.Observacao;
    l.CdResponsavelOld = l.CdResponsavel;
    l.CiclicidadeOld = l.Ciclicidade;
}

QList<int> AtualizaGridDG(Conexao& c, const TContextoEntradaDG& ctx, TLinhasDG& linhas, TCheckList& checkList,
                          const QList<TDiagnostico>& diagnosticos)
{
    QHash<int, int> linhaDoAnimal;
    for (int i = 0; i < linhas.Quantidade(); ++i)
        if (linhas.Linha(i).CdAnimal > 0)
            linhaDoAnimal.insert(linhas.Linha(i).CdAnimal, i);
    QList<int> escritas;
    for (const TDiagnostico& d : diagnosticos) {
        const int i = linhaDoAnimal.value(d.CdAnimal, -1);
        if (i < 0)
            continue;
        TLinhaDG& l = linhas.Linha(i);
        const QString chaveAntiga = QString::number(l.CdLoteItemDiagnosticoAnimal);
        PreencheLinhaGridDG(c, ctx, l, d);
        if (TCheck* item = checkList.GetItem(chaveAntiga))
            item->SetChave(QString::number(l.CdLoteItemDiagnosticoAnimal));
        escritas.append(i);
    }
    return escritas;
}

} // namespace EdicaoLinhaDG
