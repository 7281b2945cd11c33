/*
 * Reads the animals of a batch, builds the report over them and passes it to the viewer. The
 * preparation stands apart from the modal display, so the report can be made without a preview.
 */
#include "TfrmRelatorioAnimaisSemOrigem.h"

#include "ModeloAnimaisSemOrigem.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"

#include <QGuiApplication>

TfrmRelatorioAnimaisSemOrigem::TfrmRelatorioAnimaisSemOrigem(Conexao& conexao, QWidget* parent)
    : TfrmVisualizadorRelatorio(conexao, parent), m_dados(conexao)
{
    setObjectName(QStringLiteral("frmRelatorioAnimaisSemOrigem"));
    // The form stays alive after closing, because whoever opened it frees it.
    BoDestruirFormAoFechar = false;
}

TfrmRelatorioAnimaisSemOrigem::~TfrmRelatorioAnimaisSemOrigem() = default;

void TfrmRelatorioAnimaisSemOrigem::PreparaAnimaisSemOrigem(int cdLote)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor however the function is left, an exception included; it is back before
    // ExecutaRelatorio shows the dialog.
    struct Restaura {
        ~Restaura() { QGuiApplication::restoreOverrideCursor(); }
    } restaura;
    // The batch must be set before the data is opened.
    m_dados.DefineLote(cdLote);
    m_dados.Abre();
    // The report reads the fields of the data set as it was opened.
    Report() = ModeloAnimaisSemOrigem(m_dados.Animais());
    PreparaRelatorio(QStringLiteral("AnimaisSemOrigem"), RetornaMensagem(QStringLiteral("MSG164")));
}

int TfrmRelatorioAnimaisSemOrigem::ExecutaRelatorio(int cdLote)
{
    PreparaAnimaisSemOrigem(cdLote);
    return exec();
}

void TfrmRelatorioAnimaisSemOrigem::ComplementaCSV(QStringList& linhas)
{
    linhas << QString() << QString() << LinhaTotalAnimaisSemOrigem(m_dados.Quantidade());
}
