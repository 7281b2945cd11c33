#pragma once

#include "core/dominio/registros/TDadosIATFListagem.h"
#include "core/dominio/TiposDominio.h"
#include "gui/services/Frame.h"

#include <QList>
#include <functional>

class Conexao;
class QScrollArea;
class QVBoxLayout;
class TFrameIatfsItens;

// The phase list of a batch: one line per phase (as many lines as the farm allows phases
// per batch), each with the phase's counts and its three diagnosis rounds and the actions
// that run the next phase, open a phase in the batch editor or a diagnosis round, and
// show the phase's IATF report.
class TFrameIatfs : public Frame {
    Q_OBJECT
public:
    // The phases are read on `conexao`, the farm connection of the screen that holds it.
    explicit TFrameIatfs(Conexao& conexao, QWidget* parent = nullptr);
    QString NomeCampoFrame() const override;

    // The lines for the farm's MAXIMOIATFSPORLOTE (read on the farm connection).
    void CriaLinhas();
    // Fills the lines with the phases of a batch.
    void CarregaDadosLotes(const TListaDadosIATFListagem& fases, const QString& nomeEstacao, int codLote);
    // Reads the batch's phases again and fills the lines.
    void Atualiza();

    const QList<TFrameIatfsItens*>& ArrayItensLote() const { return m_linhas; }
    QString StatusAtualLote;
    int CodLote = 0;
    QString NomeEstacao;

    // Opens the batch editor (a test replaces it); the list is read again afterwards, and
    // AposAtualizar runs.
    std::function<void(const TPopupLoteComSemIATFParametros&)> AbreEditor;
    // Opens the diagnosis screen (registered by class name) for a phase and round, modally;
    // the list is read again afterwards, as after the editor.
    std::function<void(int cdLoteItem, TEnumOrdemDiagnostico rodada)> AbreDiagnostico;
    std::function<void()> AposAtualizar;

private:
    void AbreFase(TFrameIatfsItens& linha, bool alterar);
    void AbreRodada(TFrameIatfsItens& linha, int rodada);
    void AbreRelatorioIATF(TFrameIatfsItens& linha);
    Conexao& m_conexao;
    QVBoxLayout* m_linhasLayout = nullptr;
    QList<TFrameIatfsItens*> m_linhas;
};
