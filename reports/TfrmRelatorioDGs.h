#pragma once

#include "TfrmVisualizadorRelatorio.h"

// The CSV export of the diagnosis screen's grid. The screen binds its grid's data set
// (DefineDBDataSet) and calls GerarCsv("Relatórios de DGs", "RelatorioDGs"). The one column
// written otherwise than the viewer writes it: DIAGNOSTICOSEMCONFIRMACAO, "X" for 1 and
// empty for anything else.
class TfrmRelatorioDGs : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    explicit TfrmRelatorioDGs(QWidget* parent = nullptr);

protected:
    QString TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet) override;
};
