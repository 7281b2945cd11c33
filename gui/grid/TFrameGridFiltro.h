#pragma once

#include "IGridFiltravel.h"
#include "gui/services/Frame.h"

#include <QPointer>

#include <memory>

class ModeloConjuntoDados;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class TCheckList;
class TComboBoxDigitavel;

// A grid of rows that the user ticks, with an incremental search: the user picks the
// column to search in cbbCampo and types the beginning of a value in edtValor; the grid's
// current row jumps to the first row whose value begins with it, in either case (no such
// row: the current row stays). The screen gives the grid its model (a ModeloConjuntoDados)
// and the frame its key field (CampoChave) in its constructor; PreparaGridFiltro then
// lists the searchable columns (every column but the Boolean ones; the first Boolean one,
// when there is one, is the tick column) and sets up the ticks and the grid's behaviours
// (ConfiguraEventosGrid). When the data set opens later (or again), the columns, the
// tick column and the ticks (all unticked) are taken from it then.
class TFrameGridFiltro : public Frame, public IGridFiltravel {
    Q_OBJECT
public:
    explicit TFrameGridFiltro(QWidget* parent = nullptr);
    ~TFrameGridFiltro() override;

    Q_INVOKABLE void PreparaGridFiltro() override;
    QString RetornaCampoDefaultFiltragem() const override { return m_campoDefault; }

    // The key field of the grid's data set (keys the ticks).
    QString CampoChave;
    // The field searched; setting it selects the cbbCampo item of that field (none when
    // there is no such item).
    void DefineCampoDefaultFiltragem(const QString& campo);
    // The ticks of the grid, keyed by CampoChave; made by PreparaGridFiltro.
    TCheckList* CheckListGrid() const { return m_checkList.get(); }

    QGroupBox* grbFiltrarPor = nullptr;
    QTableView* gridFiltravel = nullptr;
    QLabel* lblFiltrarPor = nullptr;
    TComboBoxDigitavel* cbbCampo = nullptr;
    QLineEdit* edtValor = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CampoEscolhido(int indice);
    void Procura(const QString& texto);
    void Posiciona();
    QString ListaColunas();
    void AjustaColunas(const QString& campoAnterior);
    void ModeloRecarregado();

    QString m_campoDefault;
    std::unique_ptr<TCheckList> m_checkList;
    QPointer<ModeloConjuntoDados> m_modeloOuvido;
    bool m_conjuntoAberto = false;
    bool m_preparando = false;
};
