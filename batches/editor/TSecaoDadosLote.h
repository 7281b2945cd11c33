#pragma once

#include "TSecaoExpansivel.h"

class QLabel;
class QPushButton;
class TGradeLoteAnimal;
class TMotorGradeLoteAnimal;

// "Dados" of the batch editor: the cow grid of the phase (a caption while there is none)
// and, under it, the buttons that act on the ticked rows.
class TSecaoDadosLote : public TSecaoExpansivel {
    Q_OBJECT
public:
    explicit TSecaoDadosLote(QWidget* parent = nullptr);

    // The buttons under the grid ("Executar/Limpar manejo p/ selecionadas").
    void CriaBotoesAcoes();
    // The grid over the engine, in place of the one before (the engine outlives it).
    TGradeLoteAnimal* MostraGrade(TMotorGradeLoteAnimal& motor);
    TGradeLoteAnimal* Grade() const { return m_grade; }
    // The grid deleted at once (before its engine goes).
    void RemoveGrade();

    QLabel* lblGradeVazia = nullptr;
    QPushButton* btnExecutaManejoSelec = nullptr;
    QPushButton* btnLimparManejoSelec = nullptr;

private:
    TGradeLoteAnimal* m_grade = nullptr;
    QWidget* m_barraAcoesMarcadas = nullptr;
};
