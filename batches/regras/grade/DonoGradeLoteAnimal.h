#pragma once

#include "batches/regras/grade/MotorGradeLoteAnimal.h"

#include <optional>

// What the row engine of the cow grid asks the one that holds the phase (the batch
// editor's controller, the grid on its own, a test). The engine asks nothing else: every
// question it puts to the user goes through the message service or through
// EtapasDaNovaMatriz here. Each answer below, as given by this class, is the engine's
// behaviour when nobody holds the phase: a test overrides only what its case needs.
class IDonoGradeLoteAnimal {
public:
    virtual ~IDonoGradeLoteAnimal() = default;

    // --- What to save first ------------------------------------------------------------
    // The phase as its holder shows it now (dates typed and not saved yet) and whether it
    // holds cows carried over from the previous phase that the batch save inserts. Asked
    // first in every cell save and every deletion of rows; nothing: the engine keeps the
    // phase it has.
    struct TSituacaoFase {
        TMotorGradeLoteAnimal::TFase Fase;
        bool ExisteAnimalDoLoteAnterior = false;
    };
    virtual std::optional<TSituacaoFase> SituacaoDaFase() { return std::nullopt; }
    // Asked just before a row is written: the batch or the phase holds changes not stored
    // yet (or carried-over cows). GravaLoteAntesDaLinha stores them inside the row's
    // transaction; false when that save was refused, which stops the row's.
    virtual bool LoteNaoGravado() { return false; }
    virtual bool GravaLoteAntesDaLinha() { return true; }

    // --- Which steps to ask for ---------------------------------------------------------
    // A cow's number typed into a new row: the steps she goes through, chosen among those
    // of the phase with a date; nothing when the user cancelled.
    virtual std::optional<TTipoManejoSet> EtapasDaNovaMatriz(TTipoManejoSet habilitadas) { return habilitadas; }
    // The header data those steps need, and the steps done before on the row
    // `cdLoteAnimal`; false after the message.
    virtual bool EtapasDaLinhaAceitas(TTipoManejoSet /*manejos*/, bool /*inclusaoIndividual*/, int /*cdLoteAnimal*/)
    {
        return true;
    }

    // --- What the header gives a row ----------------------------------------------------
    // The default values of a new row ("NOME=valor" lines, see CamposPadroesLote) for the
    // steps chosen; nothing: the row takes no defaults.
    virtual std::optional<QStringList> PadroesDaLinha(bool /*inclusaoIndividual*/, TTipoManejoSet /*manejos*/,
                                                      int /*cdLoteAnimal*/)
    {
        return std::nullopt;
    }
    // The product/dose rule of one step as the header holds it: the message, empty when it
    // holds.
    virtual QString RegraProdutoDose(TEnumTipoManejo /*etapa*/, const QString& /*cdProduto*/, const QString& /*dose*/,
                                     const QString& /*labelCampoDose*/, const QString& /*labelTituloCombo*/,
                                     const QString& /*tituloTipoProduto*/)
    {
        return {};
    }

    // --- What to tell ---------------------------------------------------------------------
    // A row written now carries a bull: the phase has an insemination.
    virtual void LinhaComTouroGravada() {}
};

// An owner that answers as another one does, for the answers it does not replace: the
// entry line's inclusion gives its own defaults for one call; a test answers the step
// question and leaves the rest to the editor's.
class TDonoGradeRepassado : public IDonoGradeLoteAnimal {
public:
    explicit TDonoGradeRepassado(IDonoGradeLoteAnimal& original) : m_original(original) {}

    std::optional<TSituacaoFase> SituacaoDaFase() override { return m_original.SituacaoDaFase(); }
    bool LoteNaoGravado() override { return m_original.LoteNaoGravado(); }
    bool GravaLoteAntesDaLinha() override { return m_original.GravaLoteAntesDaLinha(); }
    std::optional<TTipoManejoSet> EtapasDaNovaMatriz(TTipoManejoSet habilitadas) override
    {
        return m_original.EtapasDaNovaMatriz(habilitadas);
    }
    bool EtapasDaLinhaAceitas(TTipoManejoSet manejos, bool inclusaoIndividual, int cdLoteAnimal) override
    {
        return m_original.EtapasDaLinhaAceitas(manejos, inclusaoIndividual, cdLoteAnimal);
    }
    std::optional<QStringList> PadroesDaLinha(bool inclusaoIndividual, TTipoManejoSet manejos, int cdLoteAnimal) override
    {
        return m_original.PadroesDaLinha(inclusaoIndividual, manejos, cdLoteAnimal);
    }
    QString RegraProdutoDose(TEnumTipoManejo etapa, const QString& cdProduto, const QString& dose,
                             const QString& labelCampoDose, const QString& labelTituloCombo,
                             const QString& tituloTipoProduto) override
    {
        return m_original.RegraProdutoDose(etapa, cdProduto, dose, labelCampoDose, labelTituloCombo, tituloTipoProduto);
    }
    void LinhaComTouroGravada() override { m_original.LinhaComTouroGravada(); }

    IDonoGradeLoteAnimal& Original() const { return m_original; }

private:
    IDonoGradeLoteAnimal& m_original;
};
