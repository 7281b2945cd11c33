#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QPushButton;
class TContadorTrabalhos;
class TfraAguarde;

// The base of the program's popup dialogs: the dialogs a screen (or the main window's menu)
// opens modally to pick, ask or edit something, which close with OK (accept()) or Cancel
// (reject()). What they share is done here, once:
//
// - Leaving. Escape, the header's back arrow, a Cancel button and the window's close all end
//   in reject(). reject() first refuses while a job runs (below), then asks ConfirmaSaida()
//   (a popup that would lose something asks its question there), then closes. SaiSemPerguntar()
//   closes the same way without the question (a "Voltar" that leaves as it is).
// - Keys. With AvancaComEnter, Return and Enter move to the next control; otherwise they do
//   what a dialog does with them. While a job runs no key reaches the popup.
// - Position. When it shows, the popup moves to its TPosicaoPopup: the screens' position
//   (the main window's panel, ContextoPrograma::PosicaoTelas()), the centre of its owner's
//   window (the main window's when it has no owner), or where it is.
// - The OK / Cancelar bar: CriaBarraOkCancelar builds it, OK accepting and Cancelar rejecting.
// - Background jobs. CriaTrabalhos gives the popup its one job count (TContadorTrabalhos, its
//   wait frame over the popup); while the count is above zero the popup refuses to close,
//   whichever way it is asked to, with the count's message.
//
//   class TfrmPopupExemplo : public TfrmPopup {
//   public:
//       TfrmPopupExemplo(Conexao& conexao, QWidget* parent = nullptr)
//           : TfrmPopup(parent), m_conexao(conexao)
//       {
//           auto* coluna = new QVBoxLayout(this);
//           ...
//           coluna->addLayout(CriaBarraOkCancelar(btnOK, btnCancelar));
//       }
//   protected:
//       void showEvent(QShowEvent* evento) override
//       {
//           TfrmPopup::showEvent(evento);   // positioned
//           ...                              // the popup's own dressing
//       }
//   };
class TfrmPopup : public QDialog {
    Q_OBJECT
public:
    enum class TPosicaoPopup {
        PosicaoTelas,   // at the screens' position
        CentroDoDono,   // centred over the owner's window
        Livre,          // not moved
    };

    // The popup's job count; null until CriaTrabalhos.
    TContadorTrabalhos* Trabalhos() const { return m_trabalhos; }
    // True while a job of the count runs.
    bool Ocupado() const;

public slots:
    // Refused while a job runs and when ConfirmaSaida() says no; otherwise QDialog::reject().
    void reject() override;

protected:
    // A frameless dialog unless `flags` says otherwise.
    explicit TfrmPopup(QWidget* parent = nullptr, TPosicaoPopup posicao = TPosicaoPopup::PosicaoTelas,
                       Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::Dialog);

    void DefinePosicao(TPosicaoPopup posicao) { m_posicao = posicao; }
    void DefineAvancaComEnter(bool avanca) { m_avancaComEnter = avanca; }

    // The job count, with `aguarde` laid over the popup while a job runs and the message key
    // shown when closing is refused.
    TContadorTrabalhos* CriaTrabalhos(TfraAguarde* aguarde, const QString& mensagemRecusa = QStringLiteral("MSG205"));

    // Asked by reject() once no job runs: false keeps the popup open. Here: true.
    virtual bool ConfirmaSaida() { return true; }
    // While a job runs: shows the count's message and answers true (the popup stays);
    // otherwise false. A popup that has to do something around the message overrides it.
    virtual bool RecusaSaida();
    // Leaves with Cancel without ConfirmaSaida(); still refused while a job runs.
    void SaiSemPerguntar();

    // The bar of the OK and "Cancelar" buttons (objectNames btnOK and btnCancelar), at the
    // right, neither of them a default button; OK accepts and "Cancelar" rejects.
    QHBoxLayout* CriaBarraOkCancelar(QPushButton*& ok, QPushButton*& cancelar);

    // Moves the popup to its position (showEvent does it).
    void Posiciona();

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    TPosicaoPopup m_posicao;
    bool m_avancaComEnter = false;
    TContadorTrabalhos* m_trabalhos = nullptr;
};
