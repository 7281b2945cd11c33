#pragma once

#include "gui/services/Frame.h"

#include <QColor>

class QLabel;
class QSequentialAnimationGroup;
class QVariantAnimation;

// The wait frame laid over a whole screen during long work: on a half-transparent
// panel a cube carrying the word "Aguarde" turns about its vertical axis from 0 to 360
// degrees and back (4 s each way, in-out easing with overshoot, endless) with a glow,
// and lblProgresso at its foot shows progress texts. It follows its parent's size.
class TfraAguarde : public Frame {
    Q_OBJECT
    Q_PROPERTY(qreal angulo READ Angulo WRITE SetAngulo)
public:
    explicit TfraAguarde(QWidget* parent = nullptr);

    // Resume or pause the turn and the colour change under the mouse.
    void PlayAnimacao();
    void PausaAnimacao();
    bool Animando() const;

    qreal Angulo() const { return m_angulo; }
    void SetAngulo(qreal graus);

    QLabel* lblProgresso = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void AcompanhaPai();

    qreal m_angulo = 0;
    QColor m_cor;
    QSequentialAnimationGroup* m_giro = nullptr;
    QVariantAnimation* m_animacaoCor = nullptr;
};
