/*
 * Loads one phase's cows and turns them into a field sheet shown by the viewer. PreparaColeta
 * stores the phase key, lets MontaRelatorio read and lay out the data, and then passes title and
 * variables to the viewer.
 */
#include "TfrmRelatorioColetaDadosIATF.h"

#include "ModeloColetaDadosIATF.h"
#include "core/mensagens/Traducoes.h"

#include <QGuiApplication>

TfrmRelatorioColetaDadosIATF::TfrmRelatorioColetaDadosIATF(Conexao& conexao, QWidget* parent)
    : TfrmVisualizadorRelatorio(conexao, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRelatorioColetaDadosIATF"));
    setWindowTitle(QStringLiteral("Coleta de dados"));
    BoDestruirFormAoFechar = false;
}

TfrmRelatorioColetaDadosIATF::~TfrmRelatorioColetaDadosIATF() = default;

void TfrmRelatorioColetaDadosIATF::MontaRelatorio()
{
    TfrmVisualizadorRelatorio::MontaRelatorio();
    m_dados.Carrega(m_conexao, CdLoteItem);
    Report() = ModeloColetaDadosIATF(m_dados);
}

void TfrmRelatorioColetaDadosIATF::PreparaColeta(int cdLoteItem)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaura {
        ~Restaura() { QGuiApplication::restoreOverrideCursor(); }
    } restaura;
    // Set first, since MontaRelatorio takes no argument and reads the phase from this member.
    CdLoteItem = cdLoteItem;
    MontaRelatorio();
    // The name is followed by its "name=value" entry: 40 cows give "qtdeMatrizes" and
    // "qtdeMatrizes=40". The count is valid only after the load above.
    m_variaveis = {QStringLiteral("qtdeMatrizes"),
                   QStringLiteral("qtdeMatrizes=") + QString::number(m_dados.QuantidadeMatrizes())};
    PreparaRelatorio(QStringLiteral("Coleta de dados - IATF"), RetornaMensagem(windowTitle()), &m_variaveis);
}

int TfrmRelatorioColetaDadosIATF::ExecutaRelatorio(int cdLoteItem)
{
    PreparaColeta(cdLoteItem);
    return exec();
}
