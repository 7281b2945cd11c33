#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TfraAguarde;

// The one count of a screen's background jobs. While it is above zero the wait frame covers
// the whole screen and takes the mouse and the keyboard (so no shortcut, function key or
// button of the screen is reached), and the screen refuses to close with its message.
//
//   Trabalhos.Inicia();                        // before the job starts
//   ... job ...  Trabalhos.Termina();          // in its last step on the UI thread
//   closeEvent: if (Trabalhos.RecusaFechamento()) { evento->ignore(); return; }
class TContadorTrabalhos : public QObject {
    Q_OBJECT
public:
    // `aguarde` is laid over `tela`; the message shown when closing is refused is the key
    // `mensagemRecusa`.
    TContadorTrabalhos(QWidget* tela, TfraAguarde* aguarde, const QString& mensagemRecusa = QStringLiteral("MSG205"));
    ~TContadorTrabalhos() override;

    void Inicia();
    void Termina();
    int EmAndamento() const { return m_quantidade; }
    bool Ocupado() const { return m_quantidade > 0; }
    // True (after showing the message) while a job runs.
    bool RecusaFechamento() const;

signals:
    void OcupadoAlterado(bool ocupado);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> m_tela;
    QPointer<TfraAguarde> m_aguarde;
    QPointer<QWidget> m_focoAnterior;
    QString m_mensagemRecusa;
    int m_quantidade = 0;
};
