#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The day offsets of a management model: for each protocol step its day counted from the
// implant (D+) and counted back from the insemination (D-). The protocol's length is the
// insemination's D+ (the implant's D-); every filled step keeps D+ + D- = length.
namespace RegrasModeloManejo {

enum Etapa { etImplante = 0, etLuteolise1, etLuteolise2, etEDFF, etEOV, etRetirada, etIATF, QuantidadeEtapas };

// The MODELO columns of each step's two offsets.
QString ColunaDMais(Etapa etapa);
QString ColunaDMenos(Etapa etapa);
// The step's name as the screen shows it ("Luteólise 1").
QString NomeEtapa(Etapa etapa);
bool EtapaIntermediaria(Etapa etapa);

struct TOffsets {
    std::array<std::optional<int>, QuantidadeEtapas> DMais{};
    std::array<std::optional<int>, QuantidadeEtapas> DMenos{};

    std::optional<int> Duracao() const { return DMais[etIATF]; }
    // Every filled step of the mode (D+ or D-) gets its other offset from the length;
    // the implant and the insemination take 0 and the length.
    void Recalcula(bool modoDMais);
};

// The steps of the automatic name and of the order check, in their order for the mode.
QList<Etapa> EtapasDoNome(bool modoDMais);
// "Im00;Lt07;Ed09;Ia11": the filled offsets of the mode, two letters and two digits each.
QString NomeAutomatico(const TOffsets& offsets, bool modoDMais);

// The first neighbouring pair (of EtapasDoNome, filled ones only) whose later value is
// smaller than the earlier one: {later, earlier}; nothing when the order holds.
std::optional<std::pair<Etapa, Etapa>> PrimeiraForaDeOrdem(const TOffsets& offsets, bool modoDMais);

} // namespace RegrasModeloManejo
