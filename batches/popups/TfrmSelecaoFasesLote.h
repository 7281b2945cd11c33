#pragma once

#include "core/dominio/TiposDominio.h"

#include "gui/screens/TfrmPopup.h"

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TCabecalhoPadrao;

// "Seleção de fases do lote": the user ticks which protocol steps an action concerns,
// among those the caller allows.
class TfrmSelecaoFasesLote : public TfrmPopup {
    Q_OBJECT
public:
    TfrmSelecaoFasesLote(QWidget* AOwner, bool AHabImplante, bool AHabLuteolise1, bool AHabLuteolise2, bool AHabEDFF,
                         bool AHabEstOvulatorio, bool AHabRetirada, bool AHabIatf, bool AHabImplantePrecoce);

    // Shows the screen modally: after OK the steps ticked (in step order), after
    // "Cancelar" or Escape the empty set.
    TTipoManejoSet SelecaoFasesDoLote();
    // The steps ticked now.
    TTipoManejoSet FasesMarcadas() const;
    // The choice as the batch editor asks it: the steps of `oferecidos` can be ticked, all
    // start unticked; the steps chosen after OK, no value when the screen was left otherwise.
    static std::optional<TTipoManejoSet> EscolheFases(QWidget* AOwner, TTipoManejoSet oferecidos);

    TTipoManejoSet FasesSelecionadas;
    TCabecalhoPadrao* StatusBar1 = nullptr;
    // One box per step, in TEnumTipoManejo order (implant .. early implant).
    std::array<QCheckBox*, 8> chkEtapas{};
    std::array<QGroupBox*, 8> grbEtapas{};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
};
