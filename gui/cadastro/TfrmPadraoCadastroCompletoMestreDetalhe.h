#pragma once

#include "TfrmPadraoCadastroCompleto.h"

class QGroupBox;
class QTableView;

// The complete register with a detail grid on the record page: the master row in the
// record controls (gb3, layoutMestre), its detail rows in gridDetalhe (cdsItem, opened by
// the descendant in CarregaDetalhe). "Gravar" writes both change logs in one
// transaction, detail deletions first, master inserts before detail inserts; after a
// save both logs are merged, so a second save writes nothing again. Leaving the record
// page with unsaved changes asks "MSG1"; Yes drops the changes of both logs.
class TfrmPadraoCadastroCompletoMestreDetalhe : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    explicit TfrmPadraoCadastroCompletoMestreDetalhe(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmPadraoCadastroCompletoMestreDetalhe() override;

    QGroupBox* gb3 = nullptr;
    QGroupBox* gb4 = nullptr;
    QTableView* gridDetalhe = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* btnIncluirDetalhe = nullptr;
    QToolButton* btnExcluirDetalhe = nullptr;
    ModeloConjuntoDados* modeloDetalhe = nullptr;

    std::unique_ptr<TQueryDataSet> cdsItem;
    TCheckList CheckListItem;
    // The detail's own flag, apart from the master's Inserindo: set by the detail
    // "Incluir" for the one insert it allows, cleared by that insert. Rows reach the
    // detail only that way.
    bool InserindoDetalhe = false;

    // "Incluir": a new master row, with the detail closed.
    void btnIncluirClick();
    void btnIncluirDetalheClick();
    void btnExcluirDetalheClick();

protected:
    QVBoxLayout* layoutMestre() const { return m_layoutMestre; }

    virtual void CarregaDetalhe() {}
    // True when both change logs were written.
    virtual bool GravaMestreDetalhe();
    virtual QString RetornaCampoChaveDetalhe() = 0;

    void CarregaCadastro() override;
    void CarregaImagens() override;
    bool ConfirmaMudancaAba(QWidget* pagina) override;
    void GuardaRegistro() override;
    bool ConfirmaGravacao() override;
    void AtualizaBotoes(ConjuntoDados& dataSet) override;
    bool PodeFechar() override;
    void showEvent(QShowEvent* evento) override;

private:
    QVBoxLayout* m_layoutMestre = nullptr;
    bool m_inicializadoDetalhe = false;
};
