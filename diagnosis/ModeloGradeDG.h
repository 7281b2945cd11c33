#pragma once

#include "diagnosis/regras/ColunasDG.h"
#include "diagnosis/regras/TLinhasDG.h"

#include <QAbstractTableModel>
#include <functional>

class TCheckList;

// The rows of a diagnosis round as a table for the diagnosis grid: the columns of
// ColunasDG over the row store, the tick of each row from the screen's check list, the
// status picture of each row and its cull mark for the delegate. The store and the check
// list belong to the screen; the model only shows them.
class TModeloGradeDG : public QAbstractTableModel {
    Q_OBJECT
public:
    // The picture of the shared image list a cell shows (-1: none).
    static constexpr int PapelImagem = Qt::UserRole + 1;
    // The row is a cull cow: its cells but the tick are tinted.
    static constexpr int PapelRefugo = Qt::UserRole + 2;

    TModeloGradeDG(TLinhasDG& linhas, TCheckList& checkList, QObject* parent = nullptr);

    TLinhasDG& Linhas() const { return m_linhas; }
    const TListasDG& Listas() const { return m_listas; }
    void DefineListas(const TListasDG& listas) { m_listas = listas; }
    // The batch of the phase on screen (the status pictures tell its diagnoses apart).
    void DefineLoteFase(int cdLote) { m_cdLoteFase = cdLote; }

    static TEnumColunaDG ColunaDe(int coluna) { return TEnumColunaDG(coluna); }
    // The store's index of the row shown at a model row; -1 outside the rows.
    int IndiceLinha(int linhaModelo) const { return m_linhas.IndiceExibido(linhaModelo); }
    int LinhaModelo(int indiceLinha) const { return m_linhas.PosicaoExibida(indiceLinha); }

    // Saves an edited cell of the row (store index) with the value chosen or typed: a code
    // or key for the drop-down columns, the text otherwise; false when it was refused.
    // Unset, no cell can be edited.
    std::function<bool(int indiceLinha, TEnumColunaDG coluna, const QVariant& valor)> AoEditar;

    // The cell holds a value its row's save refused (shown marked, never saved).
    bool CelulaRecusada(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After the rows or their order changed.
    void Recarrega();
    // After one row (store index) changed.
    void AtualizaLinha(int indiceLinha);

private:
    TLinhasDG& m_linhas;
    TCheckList& m_checkList;
    TListasDG m_listas;
    int m_cdLoteFase = 0;
    bool m_gravando = false;
};
