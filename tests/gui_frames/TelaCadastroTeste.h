#pragma once

#include "gui/frames/IInterfacePopupCadastro.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class Conexao;

// A small register screen for the inclusion frames' tests, registered by name as
// "TfrmCadastroTeste". Opened as a popup it runs modally and does what the test scripted:
// saves a record (and answers its key and text), goes back without saving, or fails.
class TfrmCadastroTeste : public QDialog, public IInterfacePopupCadastro {
    Q_OBJECT
public:
    enum class Roteiro { Salva, Volta, Falha };

    static inline Roteiro roteiro = Roteiro::Volta;
    // What a save answers; `aoSalvar`, when set, runs first (writes the row) and may
    // give the key.
    static inline TChaveValor salvo;
    static inline std::function<QString()> aoSalvar;
    // What the last popup received and saw.
    static inline TPopupInclusao recebido;
    static inline QStringList parametrosRecebidos;
    static inline bool estavaModal = false;
    static inline int abertas = 0;  // screens alive
    static inline int criadas = 0;

    TfrmCadastroTeste();
    ~TfrmCadastroTeste() override;

    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;

    // Registers the class (and a screen of a class that cannot open as a popup,
    // "TfrmSemPopupTeste") and sets the script back.
    static void Registra();
};
