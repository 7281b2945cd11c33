#pragma once

#include "websync/regras/FazendasWeb.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class TCabecalhoPadrao;
class TClienteWeb;
class TComboBoxDigitavel;
class TSincronizacaoWeb;
class TfraAguarde;

// The synchronisation screen ("Sincronização"): the farms the web lists for the logged-in
// user, by owner, and the exchange of the chosen farm with the web, which the exchange's
// state machine drives (TSincronizacaoWeb). The screen shows where the exchange stands,
// the wait frame while it waits for the web, and the conflicts the web found; "Voltar"
// answers throughout (during an exchange it asks whether to give it up).
class TfrmSincronizarDadosWeb : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSincronizarDadosWeb(QWidget* parent = nullptr);
    ~TfrmSincronizarDadosWeb() override;

    // Takes the logged-in client (not owned) and shows the screen modally.
    void AbreForm(TClienteWeb* FIdHTTP);
    // Takes the client without showing the screen (the screen's tests show it themselves).
    void DefineCliente(TClienteWeb* cliente);

    TSincronizacaoWeb* Sincronizacao() const { return m_sincronizacao; }
    const std::optional<TDocumentoFazendasWeb>& XMLRetorno() const { return m_xmlRetorno; }

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QGroupBox* gbFazenda = nullptr;
    QLabel* Label1 = nullptr;
    TComboBoxDigitavel* cbFazenda = nullptr;
    QLabel* Label2 = nullptr;
    TComboBoxDigitavel* cbProprietario = nullptr;
    QPushButton* btnSincronizar = nullptr;
    QPushButton* btnVoltar = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* barraProgresso = nullptr;
    QTableWidget* StringGrid = nullptr;
    QLabel* pnlAguarde = nullptr;
    TfraAguarde* fraAguarde = nullptr;
    QTimer* timerFechaForm = nullptr;

    void btnSincronizarClick();
    void btnVoltarClick();
    void PreencheProprietarios();
    void PreencheFazendas();

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void RecebeFazendas();
    void ReiniciaTela();
    void MostraExecucao(bool sincronizando);
    void MostraConflitos(const QList<QStringList>& conflitos);
    void MostraProgresso(int valor);
    void Fecha();

    TClienteWeb* m_cliente = nullptr;
    TSincronizacaoWeb* m_sincronizacao = nullptr;
    std::optional<TDocumentoFazendasWeb> m_xmlRetorno;
    bool m_mostrada = false;
    bool m_fechando = false;
};
