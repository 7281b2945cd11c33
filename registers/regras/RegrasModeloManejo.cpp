/*
 * Works out the day offsets of a management model from the count that was typed, D+ or D-, and
 * derives the automatic name and the order check from them. Recalcula fills the opposite array
 * from the length, while NomeAutomatico and PrimeiraForaDeOrdem read only the array of the mode,
 * in the sequence EtapasDoNome gives. No state is kept here outside the TOffsets the caller
 * passes.
 */
#include "RegrasModeloManejo.h"

namespace RegrasModeloManejo {

namespace {

// The three tables are indexed by Etapa, so their entries must follow the order of the enum.
const char* const Raizes[QuantidadeEtapas] = {"IMPLANTE",       "LUTEOLISE1",         "LUTEOLISE2",
                                             "ESTIMULODESENVFOLICFINAL", "ESTIMULOOVULATORIO", "RETIRADA",
                                             "IATF"};
const char* const Nomes[QuantidadeEtapas] = {"Implante",
                                            "Luteólise 1",
                                            "Luteólise 2",
                                            "Estímulo de desenvolvimento folicular final",
                                            "Estímulo ovulatório",
                                            "Retirada",
                                            "IATF"};
// The steps with an empty text here are the ones EtapasDoNome leaves out.
const char* const Siglas[QuantidadeEtapas] = {"Im", "Lt", "Lt", "Ed", "", "", "Ia"};

} // namespace

QString ColunaDMais(Etapa etapa) { return QLatin1String(Raizes[etapa]) + QLatin1String("DMAIS"); }
QString ColunaDMenos(Etapa etapa) { return QLatin1String(Raizes[etapa]) + QLatin1String("DMENOS"); }
QString NomeEtapa(Etapa etapa) { return QString::fromUtf8(Nomes[etapa]); }
bool EtapaIntermediaria(Etapa etapa) { return etapa != etImplante && etapa != etIATF; }

void TOffsets::Recalcula(bool modoDMais)
{
    // The length sits at the far end of the typed count. Without it nothing is touched, not even
    // the other array.
    const std::optional<int> duracao = modoDMais ? DMais[etIATF] : DMenos[etImplante];
    if (!duracao)
        return;
    DMais[etImplante] = 0;
    DMenos[etIATF] = 0;
    DMais[etIATF] = *duracao;
    DMenos[etImplante] = *duracao;
    // With a length of 11, a typed D+ of 7 gives a D- of 4; a cleared step clears its counterpart
    // too.
    for (int i = etLuteolise1; i <= etRetirada; ++i) {
        auto& digitado = modoDMais ? DMais[size_t(i)] : DMenos[size_t(i)];
        auto& outro = modoDMais ? DMenos[size_t(i)] : DMais[size_t(i)];
        if (digitado)
            outro = *duracao - *digitado;
        else
            outro.reset();
    }
}

QList<Etapa> EtapasDoNome(bool modoDMais)
{
    if (modoDMais)
        return {etImplante, etLuteolise1, etLuteolise2, etEDFF, etIATF};
    // D- grows away from the insemination, so starting there makes the values rise in both modes
    // and one comparison serves both.
    return {etIATF, etEDFF, etLuteolise2, etLuteolise1, etImplante};
}

QString NomeAutomatico(const TOffsets& offsets, bool modoDMais)
{
    QStringList partes;
    for (Etapa etapa : EtapasDoNome(modoDMais)) {
        const auto& valor = modoDMais ? offsets.DMais[etapa] : offsets.DMenos[etapa];
        if (valor)
            partes << QLatin1String(Siglas[etapa]) + QStringLiteral("%1").arg(*valor, 2, 10, QLatin1Char('0'));
    }
    return partes.join(QLatin1Char(';'));
}

std::optional<std::pair<Etapa, Etapa>> PrimeiraForaDeOrdem(const TOffsets& offsets, bool modoDMais)
{
    std::optional<Etapa> anterior;
    for (Etapa etapa : EtapasDoNome(modoDMais)) {
        const auto& valor = modoDMais ? offsets.DMais[etapa] : offsets.DMenos[etapa];
        if (!valor)
            continue;
        if (anterior) {
            const auto& valorAnterior = modoDMais ? offsets.DMais[*anterior] : offsets.DMenos[*anterior];
            // Equal days are in order. In D+ mode, Lt 7 followed by Ed 5 returns {etEDFF,
            // etLuteolise1}.
            if (*valor < *valorAnterior)
                return std::make_pair(etapa, *anterior);
        }
        anterior = etapa;
    }
    return std::nullopt;
}

} // namespace RegrasModeloManejo
