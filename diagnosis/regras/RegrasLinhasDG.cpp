/*
 * Works out, from the rows in memory, the picture, the caption, the totals and the list of
 * unfinished pregnancies that the diagnosis screen shows. The functions read the rows without
 * changing them and leave to DiagnosticoPositivo the question of which codes mean pregnant.
 * IconeLinha and TextoIcone meet through the picture index: the first chooses it, the second looks
 * its caption up in the list that Legenda holds.
 */
#include "RegrasLinhasDG.h"

#include "core/dominio/ConsultasAnimal.h"

namespace RegrasLinhasDG {

namespace {

// Repasse or conventional insemination (A) or IATF (B); an empty origin counts as IATF.
int PorOrigem(const TLinhaDG& l, int repasse, int iatf)
{
    return l.OrigemPrenhez.value_or(0) != 0 ? repasse : iatf;
}

} // namespace

int IconeLinha(const TLinhaDG& l, int cdLoteFase)
{
    const bool atual = l.CdDiagnostico > 0;
    const bool anterior = l.CdDiagnosticoAnterior > 0;
    if (!atual && !anterior)
        return icSemDiagnostico;
    // The diagnosis of the round wins; the previous code stands in when the round has none. With
    // CdDiagnostico 0 and CdDiagnosticoAnterior 5, the picture is chosen from 5.
    const int codigo = atual ? l.CdDiagnostico : l.CdDiagnosticoAnterior;
    const bool prenhe = DiagnosticoPositivo(codigo);
    const auto diagnosticadaEmOutroLote = [&] {
        return prenhe ? PorOrigem(l, icGestanteRepasseDiagOutroLote, icGestanteIatfDiagOutroLote) : icVaziaDiagOutroLote;
    };
    const auto oriundaDeOutroLote = [&] {
        return prenhe ? PorOrigem(l, icGestanteRepasseOriundaOutroLote, icGestanteIatfOriundaOutroLote)
                      : icVaziaOriundaOutroLote;
    };
    const auto doLote = [&] { return prenhe ? PorOrigem(l, icGestanteRepasse, icGestanteIatf) : icVazia; };
    if (atual) {
        // This test comes before the origin key, so a row with both marks gets the picture of a
        // cow diagnosed in another batch.
        if (l.VacaDoLoteDiagEmOutroLote)
            return diagnosticadaEmOutroLote();
        if (l.CdLoteItemOrigemDG != 0)
            return oriundaDeOutroLote();
        return doLote();
    }
    // Only the previous diagnosis.
    if (l.CdUltimoLote == cdLoteFase)
        return l.CdLoteItemOrigemDG != 0 ? oriundaDeOutroLote() : doLote();
    // With the previous diagnosis made in another batch, CdLoteItemOrigemDG plays no part in the
    // choice.
    return diagnosticadaEmOutroLote();
}

const QList<TItemLegendaDG>& Legenda()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const QList<TItemLegendaDG> legenda{
        {icGestanteIatf, QStringLiteral("Gestante de IATF")},
        {icVazia, QStringLiteral("Vazia")},
        {icGestanteRepasse, QStringLiteral("Gest. repasse/IAc")},
        {icGestanteIatfDiagOutroLote, QStringLiteral("Gest. de IATF, diag. em lote ou fase diferente")},
        {icVaziaDiagOutroLote, QStringLiteral("Vazia, diag. em lote ou fase diferente")},
        {icGestanteRepasseDiagOutroLote, QStringLiteral("Gest. repasse/IAc, diag. em lote ou fase diferente")},
        {icGestanteIatfOriundaOutroLote, QStringLiteral("Gest. de IATF, oriunda de lote ou fase diferente")},
        {icVaziaOriundaOutroLote, QStringLiteral("Vazia, oriunda de lote ou fase diferente")},
        {icGestanteRepasseOriundaOutroLote, QStringLiteral("Gest. repasse/IAc, oriunda de lote ou fase diferente")},
        {icSemDiagnostico, QStringLiteral("Sem diagnóstico")},
    };
    return legenda;
}

QString TextoIcone(int icone)
{
    for (const TItemLegendaDG& item : Legenda())
        if (item.Icone == icone)
            return item.Texto;
    // icDiagnosticoSemConfirmacao ends here too, since the legend has no entry for it.
    return {};
}

TTotalizadoresDG Totaliza(const QList<TLinhaDG>& linhas)
{
    TTotalizadoresDG t;
    for (const TLinhaDG& l : linhas) {
        if (l.Numero.isEmpty())
            continue;
        // The order of the tests keeps the four counts exclusive: a row with an origin key and
        // AnimalSemOrigem set counts just as coming from another batch.
        if (l.CdLoteItemOrigemDG != 0)
            ++t.OriginaisDeOutroLote;
        else if (l.AnimalSemOrigem)
            ++t.SemOrigem;
        else if (l.CdDiagnostico > 0 || l.CdDiagnosticoAnterior > 0)
            ++t.OriginaisDoLoteDiagnosticadas;
        else
            ++t.OriginaisDoLoteSemDG;
        // A row with just a previous diagnosis stops here: it was counted above as diagnosed, but
        // adds nothing to TotalMais or TotalMenos.
        if (l.CdDiagnostico <= 0)
            continue;
        if (DiagnosticoPositivo(l.CdDiagnostico)) {
            ++t.TotalMais;
            const int origem = l.OrigemPrenhez.value_or(0);
            // Origin 2 raises TotalMais alone. Three pregnancies with origins 0, 1 and 2 give
            // TotalMais 3, TotalMaisIA 1 and TotalMaisRep 1.
            if (origem == 0)
                ++t.TotalMaisIA;
            else if (origem == 1)
                ++t.TotalMaisRep;
        } else {
            ++t.TotalMenos;
        }
    }
    t.Total = t.SemOrigem + t.OriginaisDeOutroLote + t.OriginaisDoLoteDiagnosticadas + t.OriginaisDoLoteSemDG;
    return t;
}

QList<int> PrenhesSemDiasGestacao(const TLinhasDG& linhas)
{
    QList<int> r;
    // The walk follows the displayed order, so rows hidden by the filter are not reported. The
    // results are store indexes, to be used with Linha, not display positions.
    for (int indice : linhas.OrdemExibicao()) {
        const TLinhaDG& l = linhas.Linha(indice);
        if (l.CdDiagnostico > 0 && DiagnosticoPositivo(l.CdDiagnostico) && l.DiasGestacao.value_or(0) == 0)
            r.append(indice);
    }
    return r;
}

} // namespace RegrasLinhasDG
