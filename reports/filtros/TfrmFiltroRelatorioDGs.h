#pragma once

#include "gui/cadastro/TfrmPadraoCadastroSimples.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Resumo DGs": the batches of a season, a sector or holding a cow, listed with "Filtrar";
// "Imprimir" prints the diagnosis summary of the batch picked in the grid, counting only
// the cows of the batch of origin while "Considerar somente matrizes do lote de origem" is
// ticked. Nothing is written: the register's own buttons are not offered.
class TfrmFiltroRelatorioDGs : public TfrmPadraoCadastroSimples {
    Q_OBJECT
public:
    explicit TfrmFiltroRelatorioDGs(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmFiltroRelatorioDGs() override;

    QComboBox* cbbEstacao = nullptr;
    QComboBox* cbbSetor = nullptr;
    QLineEdit* edtMatriz = nullptr;
    QCheckBox* chkSomenteOrigem = nullptr;
    QToolButton* btnImprimir = nullptr;

    std::unique_ptr<TQueryDataSet> cdsEstacao;
    std::unique_ptr<TQueryDataSet> cdsSetor;

    // "Imprimir": the summary of the batch of the grid's current row.
    void ImprimeResumoDGs();

protected:
    void AbreDados() override;
    void GuardaRegistro() override;
    void AtualizaBotoes(ConjuntoDados& dataSet) override;
    TListagem Listagem() const override;
    void CarregaImagens() override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDLOTE"); }

private:
    void MontaTela();
    void DeclaraFiltro();
    void PreparaGrade();
    void Filtra();
};
