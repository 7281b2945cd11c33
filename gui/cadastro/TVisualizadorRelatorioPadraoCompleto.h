#pragma once

#include "reports/TfrmVisualizadorRelatorio.h"

// The viewer through which the complete registers write their listing as CSV: a column
// "ATIVO" or "ATIVA" is written as "Sim" when it holds 1, else "Não" (translated); every
// value has its ';' turned into ','.
class TVisualizadorRelatorioPadraoCompleto : public TfrmVisualizadorRelatorio {
    Q_OBJECT
public:
    using TfrmVisualizadorRelatorio::TfrmVisualizadorRelatorio;

protected:
    QString TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet) override;
};
