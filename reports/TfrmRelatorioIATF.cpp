/*
 * Loads the rows and summaries of one phase, lays them out and passes the report to the viewer
 * with the caller's file name, title and variables. The four-argument MontaRelatorio adds the
 * modal preview to that preparation.
 */
#include "TfrmRelatorioIATF.h"

#include "ModeloRelatorioIATF.h"

#include <QGuiApplication>

TfrmRelatorioIATF::TfrmRelatorioIATF(Conexao& conexao, QWidget* parent)
    : TfrmVisualizadorRelatorio(conexao, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRelatorioIATF"));
    BoDestruirFormAoFechar = false;
}

TfrmRelatorioIATF::~TfrmRelatorioIATF() = default;

void TfrmRelatorioIATF::PreparaRelatorioIATF(const QString& nomeRelSalvar, const QString& tituloRel,
                                             const QStringList* valoresVariaveisRel, int cdLoteItem)
{
    CdLoteItem = cdLoteItem;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaura {
        ~Restaura() { QGuiApplication::restoreOverrideCursor(); }
    } restaura;
    // The layout is built from m_dados, so the load comes first.
    m_dados.Carrega(m_conexao, cdLoteItem);
    Report() = ModeloRelatorioIATF(m_dados);
    PreparaRelatorio(nomeRelSalvar, tituloRel, valoresVariaveisRel);
}

int TfrmRelatorioIATF::MontaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                                      const QStringList* valoresVariaveisRel, int cdLoteItem)
{
    // The wait cursor is already gone when this returns, so the preview opens with the normal one.
    PreparaRelatorioIATF(nomeRelSalvar, tituloRel, valoresVariaveisRel, cdLoteItem);
    return exec();
}
