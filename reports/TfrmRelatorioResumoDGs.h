#pragma once

#include "TfrmVisualizadorRelatorio.h"
#include "reports/dados/DadosResumoDGs.h"

class Conexao;

// The diagnosis summary of a batch: the report viewer over its counts and its list of
// cows (TDadosResumoDGs) laid out by ModeloResumoDGs. Its CSV is the list of cows.
// Whoever opens it frees it after MontaRelatorio returns.
class TfrmRelatorioResumoDGs : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelatorioResumoDGs(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmRelatorioResumoDGs() override;

    using TfrmVisualizadorRelatorio::MontaRelatorio;
    // CarregaResumoDGs for the batch, then the preview shown modally (the values "lote" and
    // "estacao" given in the list); the dialog's result.
    int MontaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel, const QStringList* valoresVariaveisRel,
                       int cdLote, bool somenteMesmaOrigem);
    // The same without showing the preview.
    void PreparaResumoDGs(const QString& nomeRelSalvar, const QString& tituloRel,
                          const QStringList* valoresVariaveisRel, int cdLote, bool somenteMesmaOrigem);

    const TDadosResumoDGs& Dados() const { return m_dados; }

    // The export menu's "CSV": the list of cows, titled with the report's title and
    // " - Listagem de matrizes".
    bool ExportaCsv() override;

private:
    Conexao& m_conexao;
    TDadosResumoDGs m_dados;
};
