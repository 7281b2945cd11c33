#pragma once

#include "core/dominio/TiposDominio.h"

#include "gui/screens/TfrmPopup.h"

class Conexao;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TCabecalhoPadrao;

// "Dados do lote original X Dados do lote do diagnóstico": for one cow, the batch and phase
// a diagnosis belongs to by origin beside the batch and phase where it was made, with the
// diagnosis round.
class TfrmDetalheAnimaisOutrosLotes : public TfrmPopup {
    Q_OBJECT
public:
    // `conexao` null: the program's farm connection.
    explicit TfrmDetalheAnimaisOutrosLotes(Conexao& conexao, QWidget* parent = nullptr);

    // Fills the list and shows the window modally. With ABuscaOriginal, the diagnoses that
    // originate from that phase and round; otherwise those made in that phase in that round.
    void AbrePopupDetalhamento(int ACdAnimal, int ACdLoteItemOrigemDG, TEnumOrdemDiagnostico ANumeroDGOriginal,
                               bool ABuscaOriginal);
    // The list alone (AbrePopupDetalhamento runs it first).
    void CarregaLista(int ACdAnimal, int ACdLoteItemOrigemDG, TEnumOrdemDiagnostico ANumeroDGOriginal,
                      bool ABuscaOriginal);

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QTableView* grdDados = nullptr;
    QPushButton* btnVoltar = nullptr;
    // The header groups over their columns: "Dados do lote original" over the first three,
    // "Dados do lote onde o DG foi feito" over the other four.
    QWidget* faixaGrupos = nullptr;
    QLabel* lblGrupoOriginal = nullptr;
    QLabel* lblGrupoDG = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Lays each group over the visible part of its columns.
    void PosicionaGrupos();
    Conexao& m_conexao;
    QStandardItemModel* m_modelo = nullptr;
};
