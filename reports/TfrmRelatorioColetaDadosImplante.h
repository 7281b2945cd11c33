#pragma once

#include "TfrmVisualizadorRelatorio.h"
#include "core/dataset/ConjuntoDados.h"

class Conexao;

// "Coleta de dados - IMPLANTE": the blank sheet on which the cows implanted on one day
// are written down by hand. Its rows are 24 empty lines that MontaRelatorio adds.
class TfrmRelatorioColetaDadosImplante : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    // The farm's row of the heading is read from `conexao`.
    explicit TfrmRelatorioColetaDadosImplante(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmRelatorioColetaDadosImplante() override;

    // Adds and posts the 24 empty lines of the sheet.
    void MontaRelatorio() override;

    static constexpr int QuantidadeLinhas = 24;
    ConjuntoDados cdsRelatorio;
};
