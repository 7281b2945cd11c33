#pragma once

#include "gui/screens/TfrmPopup.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCabecalhoPadrao;

// The plain login form, which knows nothing of the web: the user and the password, "Entrar"
// and "Cancelar", a header with the screen's caption. Enter moves to the next control;
// Escape, the header's arrow and "Cancelar" leave (the popup base). It stays where it is
// shown unless a descendant asks for a position. What a login checks and does after it is
// the descendants' (ValidaLogin, AposLogin).
class TfrmLoginPadrao : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmLoginPadrao(QWidget* parent = nullptr);

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QLabel* lblUsuario = nullptr;
    QLineEdit* edtUsuario = nullptr;
    QLabel* lblSenha = nullptr;
    QLineEdit* edtSenha = nullptr;
    QPushButton* btnEntrar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // "Entrar": when the login is valid, what follows it.
    void btnEntrarClick();
    void btnCancelarClick();

protected:
    virtual void CarregaImagens();
    virtual void ConfiguraStatusBar();
    // Answers through `resposta` (at once, or later when the check waits for something);
    // the base answers true.
    virtual void ValidaLogin(std::function<void(bool)> resposta);
    virtual void AposLogin() {}

    void showEvent(QShowEvent* evento) override;
};
