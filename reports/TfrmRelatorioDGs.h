#pragma once

#include "TfrmVisualizadorRelatorio.h"

class Conexao;

// The CSV export of the diagnosis screen's grid. The screen binds its grid's data set
// (DefineDBDataSet) and calls GerarCsv("Relatórios de DGs", "RelatorioDGs"). The one column
// written otherwise than the viewer writes it: DIAGNOSTICOSEMCONFIRMACAO, "X" for 1 and
// empty for anything else.
class TfrmRelatorioDGs : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    // The farm's row of a report's heading is read from `conexao`.
    explicit TfrmRelatorioDGs(Conexao& conexao, QWidget* parent = nullptr);

protected:
    QString TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet) override;
};
