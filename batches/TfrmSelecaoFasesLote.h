#pragma once

#include "core/dominio/TiposDominio.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TCabecalhoPadrao;

// "Seleção de fases do lote": the user ticks which protocol steps an action concerns,
// among those the caller allows.
class TfrmSelecaoFasesLote : public QDialog {
    Q_OBJECT
public:
    TfrmSelecaoFasesLote(QWidget* AOwner, bool AHabImplante, bool AHabLuteolise1, bool AHabLuteolise2, bool AHabEDFF,
                         bool AHabEstOvulatorio, bool AHabRetirada, bool AHabIatf, bool AHabImplantePrecoce);

    // Shows the screen modally: after OK the steps ticked (in step order), after
    // "Cancelar" or Escape the empty set.
    TTipoManejoSet SelecaoFasesDoLote();
    // The steps ticked now.
    TTipoManejoSet FasesMarcadas() const;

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
