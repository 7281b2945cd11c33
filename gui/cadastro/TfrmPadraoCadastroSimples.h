#pragma once

#include "TfrmPadraoCadastro.h"

class Conexao;
class ModeloConjuntoDados;
class QFrame;
class QGroupBox;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TCabecalhoPadrao;

// The base of the registers edited directly in one grid, with a filter above it. The
// descendant puts its filter controls into gb1 (layoutFiltro), gives the command text in
// MontaFiltro (its first table after "FROM " is the register's table) and the key in
// RetornaCampoChave. Rows are added, changed and ticked in gridEntrada; "Gravar" writes
// every pending change in one transaction, "Excluir" deletes the ticked rows.
//
// What the user typed is never dropped behind their back: a failed save, a declined or
// empty deletion keep every pending change on the screen; a deletion writes only the
// deletions; closing with pending changes asks "MSG1".
class TfrmPadraoCadastroSimples : public TfrmPadraoCadastro {
    Q_OBJECT
public:
    // The farm connection when none is given.
    explicit TfrmPadraoCadastroSimples(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmPadraoCadastroSimples() override;

    QTableView* gridEntrada = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel1 = nullptr;
    ModeloConjuntoDados* modeloEntrada = nullptr;

    void btnFiltrarClick();
    void btnIncluirClick();
    void btnGravarClick();
    void btnExcluirClick();
    void btnVoltarClick();

protected:
    virtual void IniciaInclusao();
    virtual void ExcluiMarcados(TQueryDataSet& dataSet);
    virtual void AtualizaBotoes(ConjuntoDados& dataSet);
    virtual void CarregaImagens();
    // Hook before a save (new keys from the generators); false stops it.
    virtual bool ValidaGravacao() { return true; }

    void showEvent(QShowEvent* evento) override;
    void reject() override;

    void SelecionaPrimeiraLinha();
    using TfrmPadraoCadastro::SelecionaPrimeiraLinha;
    // The close question; true when the screen may close.
    bool PodeFechar();

private:
    void LigaEventos();
    void ReabreDados();

};
