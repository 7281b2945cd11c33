#pragma once

#include "reports/filtros/TfrmFiltroLotes.h"

class QCheckBox;

// "Resumo DGs": the batches of a season, a sector or holding a cow, listed with "Filtrar";
// "Imprimir" prints the diagnosis summary of the batch picked in the grid, counting only
// the cows of the batch of origin while "Considerar somente matrizes do lote de origem" is
// ticked. Nothing is written: the register's own buttons are not offered.
class TfrmFiltroRelatorioDGs : public TfrmFiltroLotes {
    Q_OBJECT
public:
    explicit TfrmFiltroRelatorioDGs(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmFiltroRelatorioDGs() override;

    QCheckBox* chkSomenteOrigem = nullptr;

    // "Imprimir": the summary of the batch of the grid's current row.
    void ImprimeResumoDGs();

protected:
    void AtualizaBotoes(ConjuntoDados& dataSet) override;

private:
    void Filtra();
};
