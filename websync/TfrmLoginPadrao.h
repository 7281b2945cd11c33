#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCabecalhoPadrao;

// The plain login form, which knows nothing of the web: the user and the password, "Entrar"
// and "Cancelar", a header with the screen's caption. Enter moves to the next control.
// What a login checks and does after it is the descendants' (ValidaLogin, AposLogin).
class TfrmLoginPadrao : public QDialog {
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
    void keyPressEvent(QKeyEvent* evento) override;
};
