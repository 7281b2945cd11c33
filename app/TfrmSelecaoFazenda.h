#pragma once

#include "gui/screens/TfrmPopup.h"
#include <memory>

class ConjuntoDados;
class ModeloConjuntoDados;
class QLineEdit;
class QTableView;
class TCabecalhoPadrao;

// The farm selection screen: the farms of ListaFazendas filtered by name, number and
// owner; a click or Enter on the grid chooses the farm of the current row, Escape leaves
// without a choice.
class TfrmSelecaoFazenda : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmSelecaoFazenda(QWidget* parent = nullptr);
    ~TfrmSelecaoFazenda() override;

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
    // CDFAZENDA (not shown), NUMERO, NOME and PROPRIETARIO of every farm of the list.
    std::unique_ptr<ConjuntoDados> cdsFazendas;
    ModeloConjuntoDados* modeloFazendas = nullptr;
    // The farm code of a row of the grid.
    int CodigoDaLinha(int linha) const;

public slots:
    // Leaves with no farm chosen (CodFazenda -1).
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CarregaFazendas();
    void AplicaFiltro();
    bool PassaNoFiltro(ConjuntoDados& conjunto) const;
    void Escolhe();

    QString m_filtroNome;
    QString m_filtroNumero;
    QString m_filtroProprietario;
};
