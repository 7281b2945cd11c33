#pragma once

#include "core/forms/TCheckList.h"
#include "core/forms/TValidaCampoObrigatorio.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/forms/IInterfacePopupCadastro.h"

#include <QDialog>
#include <QStringList>
#include <memory>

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
class TfrmPadraoCadastroCompleto : public QDialog, public IInterfacePopupCadastro {
    Q_OBJECT
public:
    // The farm connection when none is given.
    explicit TfrmPadraoCadastroCompleto(Conexao* conexao = nullptr, QWidget* parent = nullptr);
    ~TfrmPadraoCadastroCompleto() override;

    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;
    bool ChamadaPopup() const { return TipoChamadaTela == TEnumTipoChamadaTela::tctPopup; }
    void Acessar(bool abaCadastro);

    // The field of the check column.
    static constexpr const char* CampoMarcacao = "SELECIONADO";
    static constexpr const char* MarcaListagemAlterada = "[LISTAGEM ALTERADA]";

    // Components (objectNames as the catalogue and translation know them).
    TCabecalhoPadrao* StatusBar1 = nullptr;
    QTabWidget* tabControl = nullptr;
    QWidget* tabListagem = nullptr;
    QWidget* tabCadastro = nullptr;
    QGroupBox* gb1 = nullptr;
    QGroupBox* gb2 = nullptr;
    QToolButton* btnFiltrar = nullptr;
    QTableView* gridListagem = nullptr;
    QFrame* panTotalRegistros = nullptr;
    QToolButton* btnGerarCSV = nullptr;
    QLabel* lblTotalRegistros = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* btnVoltar = nullptr;
    QToolButton* btnIncluir = nullptr;
    QToolButton* btnGravar = nullptr;
    QToolButton* btnExcluir = nullptr;
    QToolButton* btnAnterior = nullptr;
    QToolButton* btnProximo = nullptr;
    QToolButton* btnCancelar = nullptr;
    QLabel* pnlAguarde = nullptr;
    QTimer* tmAguarde = nullptr;
    ModeloConjuntoDados* modeloListagem = nullptr;

    std::unique_ptr<TQueryDataSet> cdsEntrada;
    TEnumTipoChamadaTela TipoChamadaTela = TEnumTipoChamadaTela::tctNormal;
    QString CampoChave;
    TCheckList CheckList;
    std::unique_ptr<TValidaCampoObrigatorio> ValidaCampoObrigatorio;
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
    QVBoxLayout* layoutFiltro() const { return m_layoutFiltro; }
    QVBoxLayout* layoutCadastro() const { return m_layoutCadastro; }
    Conexao& ConexaoTela() const { return *m_conexao; }

    virtual void AbreDados();
    virtual void GuardaRegistro();
    virtual void EditaRegistro(ConjuntoDados& dataSet);
    virtual void AdicionaRegistro(ConjuntoDados& dataSet);
    virtual void IniciaInclusao();
    virtual void ExcluiRegistros(TQueryDataSet& dataSet);
    virtual void AntesExcluir() {}
    virtual void GerarCSV();
    virtual QStringList ListaColunasCSV() { return {}; }
    virtual void AtualizaBotoes(ConjuntoDados& dataSet);
    virtual void MontaFiltro(TQueryDataSet& dataSet) { Q_UNUSED(dataSet); }
    virtual bool ValidaFiltro(TQueryDataSet& dataSet) { Q_UNUSED(dataSet); return true; }
    virtual bool PodeExcluir() { return true; }
    virtual void CarregaCadastro() {}
    // True when everything was written.
    virtual bool GravaRegistro();
    virtual bool ValidaGravacao() { return true; }
    virtual void CarregaImagens();
    virtual void ConfiguraStatusBar();
    // True when the save went through.
    virtual bool ConfirmaGravacao();
    virtual QString RetornaCampoChave() = 0;
    virtual void AposGravar();
    virtual std::unique_ptr<TValidaCampoObrigatorio> CriaValidaCampoObrigatorio();

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

    // The changed-listing mark on gb1's caption, and its removal.
    void MarcaListagemAlteradaNoTitulo();
    void RestauraTituloSelecao();
    void AtualizaTotalRegistros();
    // The grid on row 0 after an open.
    void SelecionaPrimeiraLinha(QTableView* grade);
    // The listing read again (after a deletion): closed when empty.
    void RecarregaListagem(TQueryDataSet& dataSet);
    // Ends a popup with Cancel, without the close question.
    void EncerraPopupCancelado();
    // The close question; true when the screen may close.
    virtual bool PodeFechar();

private:
    void Inicializa();
    void LigaEventos();
    void MudouAba(int indice);
    void AoMudarEstado();

    Conexao* m_conexao;
    QVBoxLayout* m_layoutFiltro = nullptr;
    QVBoxLayout* m_layoutCadastro = nullptr;
    bool m_inicializado = false;
    bool m_mostrado = false;
    int m_abaAnterior = 0;
    bool m_mudandoAba = false;
    bool m_podeEditarAuto = true;
};
