#pragma once

#include "batches/regras/grade/DadosLoteAnimal.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class TMotorGradeLoteAnimal;

// The phase's cow rows as a table for the two views of the grid: the cow's own columns
// (the tick, the row state and the cow's data) first, then the step columns. Editing a
// cell saves the row through the engine at once; a refused save keeps the typed value,
// marks the cell and is announced by GravacaoRecusada.
class TModeloGradeLoteAnimal : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class TTipoColuna { tcMarca, tcStatus, tcCampo, tcOrdemIatf };
    struct TColuna {
        TTipoColuna Tipo;
        TEnumCampoIatf Campo;
        QString Cabecalho;
        QString Dica;
        QString Grupo;   // the caption of the step group above the column
        bool Esquerda;
    };
    // The role that gives a cell's TEnumCampoIatf (as int), -1 for the other columns.
    static constexpr int PapelCampo = Qt::UserRole + 1;
    // The role that gives the key of the row (CDLOTEANIMAL).
    static constexpr int PapelChave = Qt::UserRole + 2;
    // The colour of the row's state mark (status column).
    static constexpr int PapelCorStatus = Qt::UserRole + 3;

    explicit TModeloGradeLoteAnimal(TMotorGradeLoteAnimal& motor, QObject* parent = nullptr);

    static const QList<TColuna>& Colunas();
    // The columns of the frozen side: 0 .. QtdeColunasEsquerda - 1.
    static int QtdeColunasEsquerda();
    // The column of a cell; -1 when the cell has no column.
    static int ColunaDoCampo(TEnumCampoIatf campo);

    TMotorGradeLoteAnimal& Motor() const { return m_motor; }
    // The engine's row shown at a model row.
    int IndiceLinha(int linhaModelo) const;
    TDadoIatf& Linha(int linhaModelo) const;
    // The model row that shows the engine's row; -1 when it is filtered out.
    int LinhaModelo(int indiceLinha) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After the engine's rows, order or filter changed.
    void Recarrega();
    // After one row changed.
    void AtualizaLinha(int linhaModelo);

signals:
    // A save of the row was refused; the text says why.
    void GravacaoRecusada(int linhaModelo, const QString& texto);
    // A save wrote the row (the counters change).
    void LinhaGravada(int linhaModelo);

private:
    TMotorGradeLoteAnimal& m_motor;
    // A save under way: the boxes and questions it shows take the focus from the cell's
    // editor, whose commit must not start a second save of the row meanwhile.
    bool m_gravando = false;
};
