#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// Hints shown in a speech-bubble callout below a control, in place of the platform's
// tooltip: 800 ms after the mouse enters the control the callout appears, stays 4 s and
// goes as soon as the mouse leaves. One callout serves the whole program and moves to
// the window of the control under the mouse.

// Gives the control its hint and the callout. Other widgets' own hints are tooltips.
void AtribuiHint(QWidget* controle, const QString& texto);
// The hint given to the control; empty when none.
QString HintDe(const QWidget* controle);

// The callout. It is a child of the window it is shown on while it shows, and of no
// window otherwise.
class TBalaoDica : public QWidget {
    Q_OBJECT
public:
    static constexpr int AtrasoExibicao = 800;    // ms
    static constexpr int TempoExibicao = 4000;    // ms
    static constexpr int LarguraPadrao = 200;
    static constexpr int AlturaPadrao = 35;
    static constexpr int LarguraMinima = 100;
    static constexpr int LarguraMaxima = 400;
    static constexpr int AlturaLinha = 38;
    static constexpr QRgb CorFundo = 0xFFF5F5DC;

    // The one callout of the program, made on first use (again after a window that held
    // it was destroyed).
    static TBalaoDica& Instancia();

    // The mouse entered `controle`: the callout is laid out for it on its window and
    // shown after the delay.
    void Prepara(QWidget* controle);
    // The mouse left: hidden and detached at once, the timer stopped.
    void Esconde();
    // The timer's step: a hidden callout shows (for the display time), a shown one goes.
    void Passo();

    QString Texto() const;
    QWidget* Controle() const { return m_controle; }
    // Distance of the pointer from the callout's left edge, and the edge it is on.
    int DeslocamentoPonteiro() const { return m_deslocamento; }
    bool PonteiroEmBaixo() const { return m_ponteiroEmBaixo; }
    bool Aguardando() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    TBalaoDica();

    QLabel* m_rotulo;
    QTimer* m_timer;
    QPointer<QWidget> m_controle;
    int m_deslocamento = 8;
    bool m_ponteiroEmBaixo = false;
};
