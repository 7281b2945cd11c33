#pragma once

#include "reports/dados/DadosAnimaisSemOrigem.h"
#include "TfrmVisualizadorRelatorio.h"

class Conexao;

// The animals without origin of a batch, previewed, printed and exported; its CSV ends
// with two empty lines and the number of animals. Whoever opens it frees it after
// ExecutaRelatorio returns.
class TfrmRelatorioAnimaisSemOrigem : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelatorioAnimaisSemOrigem(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmRelatorioAnimaisSemOrigem() override;

    // Reads the batch's animals and shows the report modally ("AnimaisSemOrigem", the
    // text of MSG164 as title); the dialog's result.
    int ExecutaRelatorio(int cdLote);
    // The same without showing the preview.
    void PreparaAnimaisSemOrigem(int cdLote);

    TDadosAnimaisSemOrigem& sqlRelatorio() { return m_dados; }

protected:
    void ComplementaCSV(QStringList& linhas) override;

private:
    TDadosAnimaisSemOrigem m_dados;
};
