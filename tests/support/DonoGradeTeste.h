#pragma once

// A test's answers to the cow grid's row engine in place of its owner's (the editor's, the
// grid's step dialog). Made on an engine it becomes the engine's owner until it goes; each
// answer a test sets is given, every other one is the replaced owner's.

#include "batches/regras/grade/DonoGradeLoteAnimal.h"

#include <functional>

class TDonoGradeTeste : public TDonoGradeRepassado {
public:
    explicit TDonoGradeTeste(TMotorGradeLoteAnimal& motor) : TDonoGradeRepassado(motor.Dono()), m_motor(motor)
    {
        m_motor.DefineDono(this);
    }
    ~TDonoGradeTeste() override { m_motor.DefineDono(&Original()); }
    TDonoGradeTeste(const TDonoGradeTeste&) = delete;
    TDonoGradeTeste& operator=(const TDonoGradeTeste&) = delete;

    std::function<std::optional<TTipoManejoSet>(TTipoManejoSet habilitadas)> Etapas;
    std::function<bool()> LotePendente;
    std::function<bool()> GravaLote;
    std::function<QStringList(TTipoManejoSet manejos)> Padroes;

    // Every offered step taken, as a user ticking them all.
    void TodasAsEtapas()
    {
        Etapas = [](TTipoManejoSet habilitadas) { return std::optional<TTipoManejoSet>(habilitadas); };
    }

    std::optional<TTipoManejoSet> EtapasDaNovaMatriz(TTipoManejoSet habilitadas) override
    {
        return Etapas ? Etapas(habilitadas) : TDonoGradeRepassado::EtapasDaNovaMatriz(habilitadas);
    }
    bool LoteNaoGravado() override { return LotePendente ? LotePendente() : TDonoGradeRepassado::LoteNaoGravado(); }
    bool GravaLoteAntesDaLinha() override
    {
        return GravaLote ? GravaLote() : TDonoGradeRepassado::GravaLoteAntesDaLinha();
    }
    std::optional<QStringList> PadroesDaLinha(bool inclusaoIndividual, TTipoManejoSet manejos, int cdLoteAnimal) override
    {
        if (Padroes)
            return Padroes(manejos);
        return TDonoGradeRepassado::PadroesDaLinha(inclusaoIndividual, manejos, cdLoteAnimal);
    }

private:
    TMotorGradeLoteAnimal& m_motor;
};
