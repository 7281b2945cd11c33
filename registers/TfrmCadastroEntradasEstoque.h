#pragma once

#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class TTabOrderCustomizado;
class TframeData;
class TframePeriodo;

// The stock entries: on a date, doses of one semen batch or a quantity of one product.
// For a product the screen remembers how it came last time: its presentation and the
// ratio of final units to purchased presentations, which turns a purchased quantity
// into the final one.
class TfrmCadastroEntradasEstoque : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    explicit TfrmCadastroEntradasEstoque(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmCadastroEntradasEstoque() override;

    // Filter.
    TframePeriodo* framePeriodoFiltro = nullptr;
    QComboBox* cbbProdutoFiltro = nullptr;
    QComboBox* cbbReprodutorFiltro = nullptr;
    QComboBox* cbbPartidaFiltro = nullptr;
    // Record.
    QRadioButton* rdbPartida = nullptr;
    QRadioButton* rdbProduto = nullptr;
    TframeData* frameData = nullptr;
    QFrame* panPartida = nullptr;
    QComboBox* cbbReprodutor = nullptr;
    QComboBox* cbbPartidaSemen = nullptr;
    QLineEdit* edtQtdePartida = nullptr;
    QFrame* panProduto = nullptr;
    QComboBox* cbbProduto = nullptr;
    QLineEdit* edtApresentacao = nullptr;
    QLineEdit* edtQtdeProdutoApresentacao = nullptr;
    QLineEdit* edtQuantidadeProdutoFinal = nullptr;
    QLineEdit* edtObservacao = nullptr;

    // 0 semen batch, 1 product: the kind last chosen here.
    int tipoUltimaInclusao = 0;
    // Final units per purchased presentation of the chosen product's latest entry; 0 none.
    double ultimaRelacaoQtde = 0;

protected:
    void AbreDados() override;
    void GuardaRegistro() override;
    void CarregaCadastro() override;
    bool ValidaGravacao() override;
    void AposGravar() override;
    TListagem Listagem() const override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDENTRADASESTOQUE"); }
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void PreparaListagem();
    void MostraParte();
    void FiltraPartidas();
    void TipoMudou();
    void ProdutoEscolhido();
    void ReprodutorFiltroMudou();
    void Altera();
    bool Recusa(const QString& texto, QWidget* foco);

    std::unique_ptr<TQueryDataSet> m_produtos;
    std::unique_ptr<TQueryDataSet> m_touros;
    std::unique_ptr<TQueryDataSet> m_partidas;
    std::unique_ptr<TQueryDataSet> m_partidasFiltro;
    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;
    bool atualizandoAbaCadastro = false;
};
