#pragma once

#include "gui/screens/TfrmPopup.h"
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TCabecalhoPadrao;
class TComunicaComPortaSerial;

// The reader test screen: shows every byte that arrives on an open port, exactly as the
// reader sends it.
class TfrmTesteBastao : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmTesteBastao(QWidget* parent = nullptr);
    ~TfrmTesteBastao() override;

    // Keeps the port (not owned), receives its data and shows the screen modally.
    void ExecutaTesteComunicacaoComBastao(TComunicaComPortaSerial* ComPort);
    // Connects the port without showing the screen (what the test screen does first).
    void DefinePorta(TComunicaComPortaSerial* ComPort);

    QPointer<TComunicaComPortaSerial> ObjComPort;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* memTesteBluetoothPortaCOM = nullptr;
    QPushButton* btnVoltar = nullptr;

public slots:
    void MostraDadosRecebidos();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    void DesligaPorta();
};
