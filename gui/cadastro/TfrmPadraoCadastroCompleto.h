#pragma once

#include "TfrmPadraoCadastro.h"

#include <QStringList>

class Conexao;
class ModeloConjuntoDados;
class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TCabecalhoPadrao;


// The base of the registers with a listing page and a record page. The descendant puts
// its filter controls into gb1 (layoutFiltro), its record controls into tabCadastro
// (layoutCadastro), binds them to cdsEntrada, and gives the command text in MontaFiltro
// (its first table after "FROM " is the register's table) and the key in
// RetornaCampoChave. The listing grid shows cdsEntrada with a check column
// (SELECIONADO) whose ticks are CheckList's.
//
// Transactions: the save and the deletion run inside a TransacaoGuard, so a
// transaction the caller opened is neither committed nor rolled back here.
class TfrmPadraoCadastroCompleto : public TfrmPadraoCadastro {
    Q_OBJECT
public:
    explicit TfrmPadraoCadastroCompleto(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmPadraoCadastroCompleto() override;

    void Acessar(bool abaCadastro);

    // Components (objectNames as the catalogue and translation know them).
    QTabWidget* tabControl = nullptr;
    QWidget* tabListagem = nullptr;
    QWidget* tabCadastro = nullptr;
    QTableView* gridListagem = nullptr;
    QFrame* panTotalRegistros = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* btnAnterior = nullptr;
    QToolButton* btnProximo = nullptr;
    QToolButton* btnCancelar = nullptr;
    QTimer* tmAguarde = nullptr;
    ModeloConjuntoDados* modeloListagem = nullptr;

    bool Inserindo = false;
    bool Fechando = false;

    // The actions of the buttons (and their pictures).
    void btnFiltrarClick();
    void btnIncluirClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnVoltarClick();
    void gridListagemDblClick();

protected:
    QVBoxLayout* layoutCadastro() const { return m_layoutCadastro; }

    virtual void EditaRegistro(ConjuntoDados& dataSet);
    // The record put in edit when the user types in a control that no binding drives: true
    // when cdsEntrada is in edit or insertion afterwards (false when it is closed or empty,
    // or the edit was refused silently).
    bool PoeEmEdicao();
    virtual void IniciaInclusao();
    virtual void ExcluiRegistros(TQueryDataSet& dataSet);
    virtual void AntesExcluir() {}
    virtual void GerarCSV();
    virtual QStringList ListaColunasCSV() { return {}; }
    virtual void AtualizaBotoes(ConjuntoDados& dataSet);
    virtual bool PodeExcluir() { return true; }
    virtual void CarregaCadastro() {}
    // True when everything was written.
    virtual bool GravaRegistro();
    virtual bool ValidaGravacao() { return true; }
    virtual void CarregaImagens();
    // True when the save went through.
    virtual bool ConfirmaGravacao();
    virtual void AposGravar();
    virtual std::unique_ptr<TValidaCampoObrigatorio> CriaValidaCampoObrigatorio();

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

    // After a save the database refused: the row posted for it is back in edit (in
    // insertion for a new row, whose key is cleared for the next save to take a new one).
    void DevolveAEdicao(ConjuntoDados& dataSet, bool inserida);
    // The listing read again (after a deletion): closed when empty.
    void RecarregaListagem(TQueryDataSet& dataSet);
    // Ends a popup with Cancel, without the close question.
    void EncerraPopupCancelado();
    // The close question; true when the screen may close.
    virtual bool PodeFechar();
    // Asked before the page changes to `pagina`; false keeps the record page. Here: on
    // the way to the listing with "Gravar" enabled and the row being edited, "MSG1", and
    // on Yes the change is cancelled.
    virtual bool ConfirmaMudancaAba(QWidget* pagina);
    // The tab control goes to the page without the page-change handling.
    void MostraPaginaSemConfirmar(QWidget* pagina);

private:
    void LigaEventos();
    void MudouAba(int indice);
    void AoMudarEstado();

    QVBoxLayout* m_layoutCadastro = nullptr;
    int m_abaAnterior = 0;
    bool m_mudandoAba = false;
    bool m_podeEditarAuto = true;
};
