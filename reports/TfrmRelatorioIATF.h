#pragma once

#include "reports/dados/DadosRelatorioIATF.h"
#include "TfrmVisualizadorRelatorio.h"

class Conexao;

// The IATF report of a phase (LOTEITEM): the report viewer over the phase's rows and
// summaries (TDadosRelatorioIATF) laid out by ModeloRelatorioIATF. Whoever opens it
// frees it after MontaRelatorio returns.
class TfrmRelatorioIATF : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelatorioIATF(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmRelatorioIATF() override;

    using TfrmVisualizadorRelatorio::MontaRelatorio;
    // Reads the phase, lays the report out with the values "lote" and "estacao" and shows
    // its preview modally; the dialog's result.
    int MontaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel, const QStringList* valoresVariaveisRel,
                       int cdLoteItem);
    // The same without showing the preview.
    void PreparaRelatorioIATF(const QString& nomeRelSalvar, const QString& tituloRel,
                              const QStringList* valoresVariaveisRel, int cdLoteItem);

    int CdLoteItem = 0;
    const TDadosRelatorioIATF& Dados() const { return m_dados; }

private:
    Conexao& m_conexao;
    TDadosRelatorioIATF m_dados;
};
