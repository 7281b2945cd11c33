#pragma once

#include "core/dataset/TQueryDataSet.h"
#include "core/forms/IInterfacePopupCadastro.h"
#include "core/forms/TCheckList.h"
#include "core/forms/TValidaCampoObrigatorio.h"

#include <QDialog>
#include <memory>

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
class TfrmPadraoCadastroSimples : public QDialog, public IInterfacePopupCadastro {
    Q_OBJECT
public:
    // The farm connection when none is given.
    explicit TfrmPadraoCadastroSimples(Conexao* conexao = nullptr, QWidget* parent = nullptr);
    ~TfrmPadraoCadastroSimples() override;

    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;
    bool ChamadaPopup() const { return TipoChamadaTela == TEnumTipoChamadaTela::tctPopup; }

    static constexpr const char* CampoMarcacao = "SELECIONADO";
    static constexpr const char* MarcaListagemAlterada = "[LISTAGEM ALTERADA]";

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QGroupBox* gb1 = nullptr;
    QGroupBox* gb2 = nullptr;
    QToolButton* btnFiltrar = nullptr;
    QTableView* gridEntrada = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* btnVoltar = nullptr;
    QToolButton* btnIncluir = nullptr;
    QToolButton* btnExcluir = nullptr;
    QToolButton* btnGravar = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* lblTotalRegistros = nullptr;
    QToolButton* btnGerarCSV = nullptr;
    QLabel* pnlAguarde = nullptr;
    ModeloConjuntoDados* modeloEntrada = nullptr;

    std::unique_ptr<TQueryDataSet> cdsEntrada;
    TEnumTipoChamadaTela TipoChamadaTela = TEnumTipoChamadaTela::tctNormal;
    QString CampoChave;
    TCheckList CheckList;
    std::unique_ptr<TValidaCampoObrigatorio> ValidaCampoObrigatorio;

    void btnFiltrarClick();
    void btnIncluirClick();
    void btnGravarClick();
    void btnExcluirClick();
    void btnVoltarClick();

protected:
    QVBoxLayout* layoutFiltro() const { return m_layoutFiltro; }
    Conexao& ConexaoTela() const { return *m_conexao; }

    virtual void IniciaInclusao();
    virtual void AbreDados();
    virtual void GuardaRegistro();
    virtual void AdicionaRegistro(ConjuntoDados& dataSet);
    virtual void ExcluiMarcados(TQueryDataSet& dataSet);
    virtual void AtualizaBotoes(ConjuntoDados& dataSet);
    virtual void MontaFiltro(TQueryDataSet& dataSet) { Q_UNUSED(dataSet); }
    virtual bool ValidaFiltro(TQueryDataSet& dataSet) { Q_UNUSED(dataSet); return true; }
    virtual void CarregaImagens();
    virtual void ConfiguraStatusBar();
    virtual QString RetornaCampoChave() = 0;
    // Hook before a save (new keys from the generators); false stops it.
    virtual bool ValidaGravacao() { return true; }

    void showEvent(QShowEvent* evento) override;
    void reject() override;

    void AtualizaTotalRegistros();
    void SelecionaPrimeiraLinha();
    // The close question; true when the screen may close.
    bool PodeFechar();

private:
    void Inicializa();
    void LigaEventos();
    void MarcaListagemAlteradaNoTitulo();
    void ReabreDados();

    Conexao* m_conexao;
    QVBoxLayout* m_layoutFiltro = nullptr;
    bool m_inicializado = false;
    bool m_mostrado = false;
};
