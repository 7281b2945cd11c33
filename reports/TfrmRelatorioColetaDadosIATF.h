#pragma once

#include "reports/dados/DadosColetaDadosIATF.h"
#include "TfrmVisualizadorRelatorio.h"

class Conexao;

// "Coleta de dados": the field sheet of one phase for the IATF day, its protocol and one
// line per cow with the steps already done. Whoever opens it frees it after
// ExecutaRelatorio returns.
class TfrmRelatorioColetaDadosIATF : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelatorioColetaDadosIATF(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmRelatorioColetaDadosIATF() override;

    // Reads the phase and shows its sheet modally ("Coleta de dados - IATF", with the
    // number of cows as "qtdeMatrizes"); the dialog's result.
    int ExecutaRelatorio(int cdLoteItem);
    // The same without showing the preview.
    void PreparaColeta(int cdLoteItem);
    // Reads the phase's cows and header (CdLoteItem) and lays the sheet out.
    void MontaRelatorio() override;

    int CdLoteItem = 0;
    const TDadosColetaDadosIATF& Dados() const { return m_dados; }

private:
    Conexao& m_conexao;
    TDadosColetaDadosIATF m_dados;
    QStringList m_variaveis;
};
