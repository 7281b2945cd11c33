#pragma once

#include "gui/screens/TfrmPopup.h"

class QComboBox;
class TComunicaComPortaSerial;

// The settings dialog of a reader port: speed, data bits, stop bits and parity. It shows
// the port's settings and, when confirmed, writes the chosen ones back to that port only.
class TfrmConfiguracaoPorta : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmConfiguracaoPorta(TComunicaComPortaSerial& porta, QWidget* parent = nullptr);
    // Shows the dialog modally; true (and the port changed) when it was confirmed.
    bool Executa();

    QComboBox* cbbVelocidade = nullptr;
    QComboBox* cbbBitsDados = nullptr;
    QComboBox* cbbBitsParada = nullptr;
    QComboBox* cbbParidade = nullptr;

    // Writes the choices into the port (what a confirmation does).
    void AplicaNaPorta();

private:
    TComunicaComPortaSerial& m_porta;
};
