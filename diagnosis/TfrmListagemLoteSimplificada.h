#pragma once

#include "diagnosis/regras/ListagemLotes.h"
#include "core/dominio/TiposDominio.h"
#include "core/dataset/TCheckList.h"

#include <QDialog>
#include <functional>
#include <memory>

class Conexao;
class ModeloConjuntoDados;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCabecalhoPadrao;
class TFrameIatfs;
class TQueryDataSet;

// "Listagem simplificada de lotes": the batches of a season with the phase each reached,
// filtered by season, sector, batch, name, acronym and cow; a new batch in the batch
// editor; deletion of batches not yet inseminated; and, below, the phase list of the
// batch selected.
class TfrmListagemLoteSimplificada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListagemLoteSimplificada(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmListagemLoteSimplificada() override;

    TFiltroListagemLotes LeFiltro() const;
    void btnFiltrarClick();
    void btnIncluirClick();
    void btnExcluirClick();
    // The phase list of the current batch.
    void CarregaFasesDoLoteAtual();

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QComboBox* cbbEstacao = nullptr;
    QComboBox* cbbSetor = nullptr;
    QComboBox* cbbLote = nullptr;
    QLineEdit* edtNomeLote = nullptr;
    QLineEdit* edtSigla = nullptr;
    QLineEdit* edtMatriz = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QTableView* Grid1 = nullptr;
    QLabel* lblTotalRegistros = nullptr;
    QPushButton* btnRelatorio = nullptr;
    QPushButton* btnResumoAnimal = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnIncluir = nullptr;
    QPushButton* btnExcluir = nullptr;
    TFrameIatfs* FrameIatfs1 = nullptr;

    std::unique_ptr<TQueryDataSet> cdsLotesFiltrados;
    TCheckList CheckList{QStringLiteral("CDLOTE")};
    // Opens the batch editor and answers the batch it saved (a test replaces it).
    std::function<int(const TPopupLoteComSemIATFParametros&)> AbreEditorNovo;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CarregaLotesDaEstacao();
    void Reabre(int cdLotePosicionar);
    Conexao& m_conexao;
    ModeloConjuntoDados* m_modelo = nullptr;
    bool m_mostrado = false;
    bool m_filtrando = false;
};
