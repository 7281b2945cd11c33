#include "MudancaDataDG.h"

#include "ValidacaoDiagnosticoDG.h"
#include "batches/regras/validacoes/ValidacoesMovimentoReprodutivo.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/DatasDominio.h"
#include "core/dominio/ValoresBanco.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace MudancaDataDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

using V = TValidacoesMovimentoReprodutivo;

void Recusa(const char* chave) { ExibeMensagem(RetornaMensagem(S(chave))); }

// The farm's range of whole days between an IATF and its diagnosis (empty: no bound).
struct TFaixaDias {
    std::optional<int> Minimo, Maximo;
    // False after "MSG133" or "MSG134" when the days from the IATF to the date leave it.
    bool Aceita(const QDate& iatf, const QDate& data) const
    {
        const int dias = DiferencaDiasAbsoluta(iatf, data);
        if (Minimo && dias < *Minimo) {
            Recusa("MSG133");
            return false;
        }
        if (Maximo && dias > *Maximo) {
            Recusa("MSG134");
            return false;
        }
        return true;
    }
};

std::optional<int> Parametro(Conexao& c, const char* coluna)
{
    // A bound left empty (read as 0) bounds nothing.
    const QVariant v = RetornaValorParametro(c, S(coluna));
    if (v.isNull() || v.toInt() <= 0)
        return std::nullopt;
    return v.toInt();
}

void MensagemServico(const TLinhaDG& l, const QDate& liberacao)
{
    ExibeMensagem(PreencheArgumentos(
        RetornaMensagem(S("MSG140")),
        {l.Numero, liberacao.isValid() ? FormatoBR::Data(liberacao) : QString(), FormatoBR::Data(l.DtDiagnostico),
         QString::number(liberacao.isValid() ? DiferencaDiasAbsoluta(liberacao, l.DtDiagnostico) : 0)}));
}

// The days of gestation of a moving diagnosis after the move: those of an IATF pregnancy
// are the days since her IATF; any other days move with the date; none stay none.
std::optional<int> DiasAposMudanca(const TLinhaDG& l, const QDate& nova, int deslocamento)
{
    if (DiagnosticoPositivo(l.CdDiagnostico) && l.OrigemPrenhez.value_or(-1) == 0 && l.DtIatfAnimal.isValid())
        return DiferencaDiasAbsoluta(l.DtIatfAnimal, nova);
    if (l.DiasGestacao.value_or(0) == 0)
        return l.DiasGestacao;
    return *l.DiasGestacao + deslocamento;
}

// The checks of one moving diagnosis against the cow's history; false after the message.
bool ValidaHistorico(Conexao& c, const TContextoEntradaDG& ctx, const TLinhaDG& l, const QDate& nova)
{
    const QDate antiga = l.DtDiagnostico;
    if (V::ExisteLoteAnimalAposData(c, l.CdAnimal, ctx.CdEstacao, antiga, true, 0))
        return false;
    if (V::ExisteDiagnosticoAposData(c, l.CdAnimal, ctx.CdEstacao, antiga, true, 0))
        return false;
    // A conventional insemination between the two dates would change places with the
    // diagnosis.
    const QDate inferior = std::min(antiga, nova), superior = std::max(antiga, nova);
    if (RetornaIAConvencional(c, l.CdAnimal, ctx.CdEstacao, superior, inferior)) {
        V::ExisteIAConvencionalAposData(c, l.CdAnimal, ctx.CdEstacao, inferior, true);
        return false;
    }
    if (nova < antiga) {
        if (V::ExisteLoteAnimalAposData(c, l.CdAnimal, ctx.CdEstacao, nova, true, l.CdLoteAnimal))
            return false;
        if (V::ExisteDiagnosticoAposData(c, l.CdAnimal, ctx.CdEstacao, nova, true, l.CdDiagnosticoAnimal))
            return false;
    }
    return true;
}

// The cows of the moving rows whose history may refuse the move: a superset, read for the
// phase's cows in a few statements, of the cows ValidaHistorico refuses. Only these are
// checked one by one (each check then shows its own message).
QSet<int> CandidatasARecusa(Conexao& c, const TContextoEntradaDG& ctx, const TLinhasDG& linhas,
                            const QList<int>& indices, const QDate& antiga, const QDate& nova)
{
    QSet<int> r;
    QHash<int, int> linhaDoAnimal;
    for (int i : indices)
        linhaDoAnimal.insert(linhas.Linha(i).CdAnimal, i);
    const QDate inferior = std::min(antiga, nova), superior = std::max(antiga, nova);
    const bool antes = nova < antiga;
    QVariantMap depois{{S("ESTACAO"), ctx.CdEstacao}, {S("ANTIGA"), antiga}, {S("FASE"), ctx.CdLoteItem}};
    if (antes)
        depois.insert(S("NOVA"), nova);
    const QVariantMap entre{{S("ESTACAO"), ctx.CdEstacao}, {S("INFERIOR"), inferior}, {S("SUPERIOR"), superior},
                            {S("FASE"), ctx.CdLoteItem}};
    const auto le = [&](const QString& comando, bool comPropria, bool loteAnimal, const QVariantMap& p) {
        QSqlQuery q = c.Consulta(comando, p);
        while (q.next()) {
            const int animal = q.value(0).toInt();
            const auto i = linhaDoAnimal.constFind(animal);
            if (i == linhaDoAnimal.cend())
                continue;
            if (!comPropria) {
                r.insert(animal);
                continue;
            }
            // The row's own cow row or diagnosis does not count against the new date.
            const TLinhaDG& l = linhas.Linha(i.value());
            const int propria = loteAnimal ? l.CdLoteAnimal : l.CdDiagnosticoAnimal;
            if (q.value(1).toInt() != propria || q.value(2).toInt() == 1)
                r.insert(animal);
        }
    };
    // Every moving row's cow has a row in the phase (her own, or the one her diagnosis made).
    const QString daFase = S("JOIN LOTEANIMAL LP ON LP.CDANIMAL = LA.CDANIMAL AND LP.CDLOTEITEM = :FASE ");
    // Cow rows of the season after the old date (after the new one, the row's own excepted).
    le(S("SELECT LA.CDANIMAL, LA.CDLOTEANIMAL, CASE WHEN LI.DTIATF > :ANTIGA THEN 1 ELSE 0 END FROM LOTEANIMAL LA ")
           + daFase
           + S("JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
               "WHERE L.CDESTACAO = :ESTACAO AND LI.DTIATF > %1")
                 .arg(antes ? S(":NOVA") : S(":ANTIGA")),
       antes, true, depois);
    // Diagnoses of the season after the old date (after the new one, the row's own excepted).
    le(S("SELECT LA.CDANIMAL, DA.CDDIAGNOSTICOANIMAL, CASE WHEN DA.DTDIAGNOSTICO > :ANTIGA THEN 1 ELSE 0 END "
         "FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = "
         "DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL ")
           + daFase
           + S("JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
               "WHERE L.CDESTACAO = :ESTACAO AND DA.DTDIAGNOSTICO > %1")
                 .arg(antes ? S(":NOVA") : S(":ANTIGA")),
       antes, false, depois);
    // Conventional inseminations between the two dates.
    le(S("SELECT IA.CDANIMAL FROM IACONVENCIONAL IA JOIN LOTEANIMAL LP ON LP.CDANIMAL = IA.CDANIMAL AND "
         "LP.CDLOTEITEM = :FASE WHERE IA.CDESTACAO = :ESTACAO AND IA.DTIA > :INFERIOR AND IA.DTIA <= :SUPERIOR"),
       false, false, entre);
    return r;
}

} // namespace

bool DiagnosticoMudaComData(const TLinhaDG& l, const QDate& dataCabecalho, const QDate& dataNova)
{
    return l.CdDiagnosticoAnimal >= 1 && !l.VacaDoLoteDiagEmOutroLote && l.DtDiagnostico.isValid()
           && dataCabecalho.isValid() && l.DtDiagnostico == dataCabecalho && dataCabecalho != dataNova;
}

std::optional<TPlanoMudancaDataDG> Valida(Conexao& c, const TContextoEntradaDG& ctx, const TDadosLoteDG& lote,
                                          const TLinhasDG& linhas, int linhaAtual, const QDate& nova)
{
    TPlanoMudancaDataDG plano;
    plano.Rodada = ctx.Rodada;
    plano.DataNova = nova;
    const bool cabecalhoSalvo = ctx.PossuiCabecalho && ctx.CabecalhoGravado && ctx.DataCabecalho.isValid();
    plano.DataAntiga = cabecalhoSalvo ? ctx.DataCabecalho : QDate();
    plano.CdLoteItemDiagnostico = cabecalhoSalvo ? ctx.CdLoteItemDiagnostico : 0;
    // A round with nothing saved yet has nothing to move: its date is only the one the next
    // diagnoses take, checked when each is saved.
    if (!nova.isValid() || !plano.DataAntiga.isValid() || nova == plano.DataAntiga)
        return plano;

    const TFaixaDias faixa{Parametro(c, "MINDIASENTREDIAGNOSTICOXIATF"), Parametro(c, "MAXDIASENTREDIAGNOSTICOXIATF")};
    const TLinhaDG* atual = linhaAtual >= 0 && linhaAtual < linhas.Quantidade() ? &linhas.Linha(linhaAtual) : nullptr;
    if ((atual && atual->DtIatfAnimal.isValid() && atual->DtIatfAnimal > nova)
        || (lote.DtIatf.isValid() && lote.DtIatf > nova)) {
        Recusa("MSG136");
        return std::nullopt;
    }
    if (lote.DtIatf.isValid() && !faixa.Aceita(lote.DtIatf, nova))
        return std::nullopt;

    const QDate antiga = plano.DataAntiga;
    const int deslocamento = antiga.isValid() ? int(antiga.daysTo(nova)) : 0;
    QList<int> movem;
    for (int i = 0; i < linhas.Quantidade(); ++i)
        if (DiagnosticoMudaComData(linhas.Linha(i), antiga, nova) && linhas.Linha(i).CdAnimal > 0)
            movem.append(i);
    const QSet<int> candidatas = CandidatasARecusa(c, ctx, linhas, movem, antiga, nova);
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        const TLinhaDG& l = linhas.Linha(i);
        if (l.DtDiagnosticoAnterior.isValid() && l.DtDiagnosticoAnterior > nova) {
            Recusa("MSG137");
            return std::nullopt;
        }
        if (l.DtIatfAnimal.isValid() && !faixa.Aceita(l.DtIatfAnimal, nova))
            return std::nullopt;
        if (!DiagnosticoMudaComData(l, antiga, nova))
            continue;
        TMovimentoDG m;
        m.IndiceLinha = i;
        m.CdDiagnosticoAnimal = l.CdDiagnosticoAnimal;
        m.DiasGestacao = DiasAposMudanca(l, nova, deslocamento);
        const bool prenhe = DiagnosticoPositivo(l.CdDiagnostico);
        m.GravaDias = prenhe || m.DiasGestacao != l.DiasGestacao;
        if (prenhe) {
            const int dias = m.DiasGestacao.value_or(0);
            switch (l.OrigemPrenhez.value_or(-1)) {
            case 1:
                // The clean-up bull's service stays where it was: it must still come after
                // the bull's release and before the new date.
                if (l.DiasGestacao.value_or(0) > 0 && dias < 1) {
                    MensagemServico(l, lote.DtLiberacaoTouroIatf);
                    return std::nullopt;
                }
                if (!ValidacaoDiagnosticoDG::ValidaPrenhezRepasse(l.Numero, dias, nova, lote.DtLiberacaoTouroIatf, true))
                    return std::nullopt;
                break;
            case 2: {
                // The conventional insemination must stay exactly the days of gestation
                // before the diagnosis.
                const auto ia = RetornaIAConvencional(c, l.CdAnimal, ctx.CdEstacao, nova, l.DtIatfAnimal);
                if (!ia || !ia->DataIA.isValid() || DiferencaDiasAbsoluta(ia->DataIA, nova) != dias) {
                    MensagemServico(l, lote.DtLiberacaoTouroIatf);
                    return std::nullopt;
                }
                break;
            }
            default:
                break;
            }
        }
        if ((candidatas.contains(l.CdAnimal) || l.CdAnimal <= 0) && !ValidaHistorico(c, ctx, l, nova))
            return std::nullopt;
        plano.Movimentos.append(m);
    }
    return plano;
}

void Grava(Conexao& c, const TPlanoMudancaDataDG& plano)
{
    if (!plano.DataAntiga.isValid() || !plano.DataNova.isValid() || plano.DataAntiga == plano.DataNova)
        return;
    TransacaoGuard transacao(c);
    Conexao::ComandosPreparados comandos(c);
    const QString comDias = S("UPDATE DIAGNOSTICOANIMAL SET DTDIAGNOSTICO = :NOVA, DIASGESTACAO = :DIAS "
                              "WHERE CDDIAGNOSTICOANIMAL = :CHAVE AND DTDIAGNOSTICO = :ANTIGA");
    const QString semDias = S("UPDATE DIAGNOSTICOANIMAL SET DTDIAGNOSTICO = :NOVA "
                              "WHERE CDDIAGNOSTICOANIMAL = :CHAVE AND DTDIAGNOSTICO = :ANTIGA");
    for (const TMovimentoDG& m : plano.Movimentos) {
        QVariantMap p{{S("NOVA"), plano.DataNova}, {S("ANTIGA"), plano.DataAntiga}, {S("CHAVE"), m.CdDiagnosticoAnimal}};
        if (m.GravaDias)
            p.insert(S("DIAS"), m.DiasGestacao ? QVariant(*m.DiasGestacao) : QVariant(QMetaType(QMetaType::Int)));
        if (comandos.Executa(m.GravaDias ? comDias : semDias, p) != 1)
            throw ErroParaUsuario(RetornaMensagem(
                S("Um dos diagnósticos da data foi alterado ou excluído por outro usuário. Nenhuma data foi alterada.")));
    }
    if (plano.CdLoteItemDiagnostico > 0)
        comandos.Executa(S("UPDATE LOTEITEMDIAGNOSTICO SET %1 = :NOVA WHERE CDLOTEITEMDIAGNOSTICO = :CHAVE")
                             .arg(ListagemDG::ColunaDataRodada(plano.Rodada)),
                         {{S("NOVA"), plano.DataNova}, {S("CHAVE"), plano.CdLoteItemDiagnostico}});
    transacao.Confirma();
}

void AplicaNaGrade(TLinhasDG& linhas, const TPlanoMudancaDataDG& plano)
{
    for (const TMovimentoDG& m : plano.Movimentos) {
        if (m.IndiceLinha < 0 || m.IndiceLinha >= linhas.Quantidade())
            continue;
        TLinhaDG& l = linhas.Linha(m.IndiceLinha);
        if (l.CdDiagnosticoAnimal != m.CdDiagnosticoAnimal)
            continue;
        l.DtDiagnostico = plano.DataNova;
        if (m.GravaDias) {
            l.DiasGestacao = m.DiasGestacao;
            l.DiasGestacaoOld = m.DiasGestacao;
        }
    }
}

} // namespace MudancaDataDG
