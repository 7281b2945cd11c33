/*
 * Adapts the viewer's CSV export to the diagnosis grid by rewriting one flag column and leaving
 * the others to the base class.
 */
#include "TfrmRelatorioDGs.h"

#include "core/dataset/ConjuntoDados.h"

TfrmRelatorioDGs::TfrmRelatorioDGs(Conexao& conexao, QWidget* parent) : TfrmVisualizadorRelatorio(conexao, parent)
{
    setObjectName(QStringLiteral("frmRelatorioDGs"));
    BoDestruirFormAoFechar = false;
}

QString TfrmRelatorioDGs::TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet)
{
    // The name matches in any letter case; a text of "0" or an empty one gives an empty cell.
    if (nomeCampo.toUpper() == QLatin1String("DIAGNOSTICOSEMCONFIRMACAO"))
        return dataSet.CampoPorNome(nomeCampo).Texto() == QLatin1String("1") ? QStringLiteral("X") : QString();
    return TfrmVisualizadorRelatorio::TextoEscreverNaCelula(nomeCampo, dataSet);
}
