#pragma once

#include "core/dominio/registros/TDadosIATFListagem.h"
#include "gui/services/Frame.h"

#include <array>
#include <functional>

class QLineEdit;
class QToolButton;

// One line of a batch's phase list: the phase's counts and dates and those of its three
// diagnosis rounds, with the actions that go on with the batch's work.
class TFrameIatfsItens : public Frame {
    Q_OBJECT
public:
    explicit TFrameIatfsItens(QWidget* parent = nullptr);
    QString NomeCampoFrame() const override;

    // Empties every cell; the line keeps no phase.
    void Limpa();
    // Fills the line from a phase.
    void Preenche(int ordem, const TDadosIATFListagem& dados);
    // Which actions the line offers, from what its cells show; `anteriorComFase` tells
    // whether the line before has a phase (the first line counts as having one).
    void AplicaRegras(bool primeira, bool anteriorComFase);
    bool PossuiFase() const;

    int Ordem = 0;
    int CodLote = 0;
    int CodLoteItem = 0;
    QString Estacao;

    QLineEdit* edtOrd = nullptr;
    QLineEdit* edtMat = nullptr;
    QLineEdit* edtIATF = nullptr;
    QLineEdit* edtNIATF = nullptr;
    QLineEdit* edtDtLibT = nullptr;
    QLineEdit* edtOUIATF = nullptr;
    std::array<QLineEdit*, 3> edtDG{};
    std::array<QLineEdit*, 3> edtNDG{};
    std::array<QLineEdit*, 3> edtSemOrigemDG{};
    std::array<QLineEdit*, 3> edtOutrosLotesDG{};
    QToolButton* btnAlterar = nullptr;
    QToolButton* btnExecutar = nullptr;
    QToolButton* btnRelIatf = nullptr;
    std::array<QToolButton*, 3> btnAlteraDG{};
    std::array<QToolButton*, 3> btnExecutaDG{};

    // The line's actions: the editor for this line (next phase or the phase itself) and
    // the diagnosis round n (0..2) of the phase.
    std::function<void(TFrameIatfsItens&, bool alterar)> AoAbrirFase;
    std::function<void(TFrameIatfsItens&, int rodada)> AoAbrirDiagnostico;
    // The phase's IATF report.
    std::function<void(TFrameIatfsItens&)> AoAbrirRelatorio;
};
