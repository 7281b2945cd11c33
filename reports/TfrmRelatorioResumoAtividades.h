#pragma once

#include "TfrmVisualizadorRelatorio.h"
#include "reports/dados/DadosResumoAtividades.h"

class Conexao;

// The activity summary: the report viewer over the activity lists (TDadosResumoAtividades)
// laid out by ModeloResumoAtividades. Its export menu writes the lists as a CSV of its own
// and as an XLSX workbook ("XLS"); with nothing in the lists either says so ("MSG170")
// and writes nothing. Whoever opens it frees it after MontaRelatorio returns.
class TfrmRelatorioResumoAtividades : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelatorioResumoAtividades(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmRelatorioResumoAtividades() override;

    using TfrmVisualizadorRelatorio::MontaRelatorio;
    // CarregaListasAtividades for the batches (none: every batch), the types and the
    // period (a null date: no limit), then the preview shown modally. The variable list
    // carries "diagnosticonaorigem" ("1": the diagnoses in their batch of origin).
    int MontaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel, const QStringList* valoresVariaveisRel,
                       const TListaChaves& lotesSelecionados, const QList<int>& tiposSelecionados,
                       const QDate& dataIni, const QDate& dataFim);
    // The same without showing the preview.
    void PreparaResumoAtividades(const QString& nomeRelSalvar, const QString& tituloRel,
                                 const QStringList* valoresVariaveisRel, const TListaChaves& lotesSelecionados,
                                 const QList<int>& tiposSelecionados, const QDate& dataIni, const QDate& dataFim);

    const TDadosResumoAtividades& Dados() const { return m_dados; }

    // CSVClick: the lists of types 1 to 9 in one file; "MSG169" once written.
    bool ExportaCsv() override;
    // XLSClick: the workbook, a sheet per list and the totals.
    bool ExportaXls();

private:
    Conexao& m_conexao;
    TDadosResumoAtividades m_dados;
};
