#pragma once

#include <QDialog>
#include <QSortFilterProxyModel>

class QLineEdit;
class QStandardItemModel;
class QTableView;
class TCabecalhoPadrao;

// The rows of the farm selection that pass the three filter boxes.
class TFiltroFazendas : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void DefineFiltros(const QString& nome, const QString& numero, const QString& proprietario);

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

private:
    QString m_nome;
    QString m_numero;
    QString m_proprietario;
};

// The farm selection screen: the farms of ListaFazendas filtered by name, number and
// owner; a click or Enter on the grid chooses the farm of the current row, Escape leaves
// without a choice.
class TfrmSelecaoFazenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecaoFazenda(QWidget* parent = nullptr);

    // Shows the screen modally; the chosen farm code, or -1 without a choice.
    int AbreSelecao();

    // Accented letters replaced by plain ones and a to z upper-cased.
    static QString NormalizaTexto(const QString& texto);

    int CodFazenda = -1;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QLineEdit* edtNome = nullptr;
    QLineEdit* edtNumero = nullptr;
    QLineEdit* edtProprietario = nullptr;
    QTableView* Grid1 = nullptr;
    QStandardItemModel* cdsFazendas = nullptr;
    TFiltroFazendas* filtro = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CarregaFazendas();
    void AplicaFiltro();
    void Escolhe();
};
