/*
 * Shows the diagnosis summary: the data is read first, the layout is built over it, and the base
 * viewer then prepares the pages. The CSV export reads the same m_dados again, so that member has
 * to live as long as the viewer.
 */
#include "TfrmRelatorioResumoDGs.h"

#include "ModeloResumoDGs.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"

#include <QGuiApplication>

TfrmRelatorioResumoDGs::TfrmRelatorioResumoDGs(Conexao& conexao, QWidget* parent)
    : TfrmVisualizadorRelatorio(conexao, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRelatorioResumoDGs"));
    // Keeps done from calling deleteLater, so the opener can still use the viewer after exec
    // returns.
    BoDestruirFormAoFechar = false;
}

TfrmRelatorioResumoDGs::~TfrmRelatorioResumoDGs() = default;

void TfrmRelatorioResumoDGs::PreparaResumoDGs(const QString& nomeRelSalvar, const QString& tituloRel,
                                              const QStringList* valoresVariaveisRel, int cdLote,
                                              bool somenteMesmaOrigem)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on leaving, even when Carrega throws, and before
    // MontaRelatorio opens the preview.
    struct Restaura {
        ~Restaura() { QGuiApplication::restoreOverrideCursor(); }
    } restaura;
    m_dados.Carrega(m_conexao, cdLote, somenteMesmaOrigem);
    Report() = ModeloResumoDGs(m_dados);
    DefineDBDataSet(&m_dados.ListagemMatrizes());
    PreparaRelatorio(nomeRelSalvar, tituloRel, valoresVariaveisRel);
}

int TfrmRelatorioResumoDGs::MontaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                                           const QStringList* valoresVariaveisRel, int cdLote, bool somenteMesmaOrigem)
{
    PreparaResumoDGs(nomeRelSalvar, tituloRel, valoresVariaveisRel, cdLote, somenteMesmaOrigem);
    return exec();
}

bool TfrmRelatorioResumoDGs::ExportaCsv()
{
    return GerarCSV(TituloRelatorio + QStringLiteral(" - ") + RetornaMensagem(QStringLiteral("Listagem de matrizes")),
                    FNomeRelatorioSalvar, m_dados.ListagemMatrizes());
}
