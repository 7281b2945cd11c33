#pragma once

#include "TfrmLoginPadrao.h"

class Conexao;
class TClienteWeb;
class TLoginWeb;

// The web login ("Sincronização"): the e-mail and the password of the web service. It owns
// the HTTP client of the whole exchange (one per opening; its cookie carries the login),
// logs in without blocking the screen, checks the web's database version and then opens
// the synchronisation screen with that client; when that screen closes, so does this one.
// It opens with or without a farm (an installation without farms fetches its first one):
// the requests go through the proxy set in the farm it is given, direct without one. It
// shows centred over its owner's window.
class TfrmLoginSincronizacaoWeb : public TfrmLoginPadrao {
    Q_OBJECT
public:
    explicit TfrmLoginSincronizacaoWeb(Conexao* fazenda, QWidget* parent = nullptr);
    ~TfrmLoginSincronizacaoWeb() override;

    // The client of this login; null once the screen closed.
    TClienteWeb* IdHTTP = nullptr;
    // A login is under way.
    bool Entrando() const { return m_entrando; }

    void done(int resultado) override;

protected:
    void ConfiguraStatusBar() override;
    void ValidaLogin(std::function<void(bool)> resposta) override;
    void AposLogin() override;

private:
    // Focus on the e-mail, the password emptied: the user tries again.
    void TentaNovamente();
    void LiberaCliente();

    TLoginWeb* m_login = nullptr;
    bool m_entrando = false;
};
