/*
 * Builds a sheet of blank rows from an in-memory data set. The constructor defines the fields,
 * opens the set and binds the layout to it; MontaRelatorio then supplies the rows.
 */
#include "TfrmRelatorioColetaDadosImplante.h"

#include "ModeloColetaDadosImplante.h"

TfrmRelatorioColetaDadosImplante::TfrmRelatorioColetaDadosImplante(Conexao& conexao, QWidget* parent)
    : TfrmVisualizadorRelatorio(conexao, parent)
{
    setObjectName(QStringLiteral("frmRelatorioColetaDadosImplante"));
    setWindowTitle(QStringLiteral("Coleta de dados - IMPLANTE"));
    BoDestruirFormAoFechar = false;
    // The fields have to be defined before the set is opened.
    for (const CampoColetaImplante& campo : CamposColetaImplante)
        cdsRelatorio.AdicionaCampo(QLatin1String(campo.nome), TipoDado::Texto, campo.tamanho);
    cdsRelatorio.Abre();
    Report() = ModeloColetaDadosImplante(cdsRelatorio);
}

TfrmRelatorioColetaDadosImplante::~TfrmRelatorioColetaDadosImplante() = default;

void TfrmRelatorioColetaDadosImplante::MontaRelatorio()
{
    cdsRelatorio.DesabilitaControles();
    // Appends to whatever rows the set already holds, and does so before the base class runs.
    for (int i = 0; i < QuantidadeLinhas; ++i) {
        cdsRelatorio.Adiciona();
        cdsRelatorio.Posta();
    }
    cdsRelatorio.HabilitaControles();
    TfrmVisualizadorRelatorio::MontaRelatorio();
}
