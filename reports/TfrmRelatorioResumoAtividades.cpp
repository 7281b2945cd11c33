/*
 * Loads the activities of the chosen batches, types and dates, and offers them as a preview, a CSV
 * file and an XLSX workbook. The preparation fills m_dados, and both exports write from that
 * loaded data instead of querying again, so it must run before them. Each export checks for an
 * empty result, asks for a path, writes the file and reports a failure.
 */
#include "TfrmRelatorioResumoAtividades.h"

#include "AmbienteVisualizador.h"
#include "ModeloResumoAtividades.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "reports/banda/ArquivoCsv.h"
#include "reports/dados/PlanilhaXlsx.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

// The picture of "xls_16x16" in the image list.
constexpr int ImagemXls = 98;

// Appends the extension unless the name already ends in it, in any letter case: with "csv",
// "Resumo" becomes "Resumo.csv", "Resumo.CSV" stays, and "Resumo.v2" becomes "Resumo.v2.csv". An
// empty name stays empty, so that no bare ".csv" is proposed.
QString ComExtensao(const QString& nome, const QString& extensao)
{
    if (nome.isEmpty() || QFileInfo(nome).suffix().compare(extensao, Qt::CaseInsensitive) == 0)
        return nome;
    return nome + QLatin1Char('.') + extensao;
}

// Ties the wait cursor to a scope. Qt stacks override cursors, so each one set needs its own
// restore, which the destructor also gives when an exception leaves the scope.
struct CursorEspera {
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

// Shows the message text, the path and the writer's error on separate lines, parted by carriage
// returns.
void AvisaFalhaGravacao(const QString& caminho, const QString& erro)
{
    ExibeAviso(RetornaMensagem(QStringLiteral("MSG62")) + QLatin1Char('\r') + caminho + QLatin1Char('\r') + erro);
}

} // namespace

TfrmRelatorioResumoAtividades::TfrmRelatorioResumoAtividades(Conexao& conexao, QWidget* parent)
    : TfrmVisualizadorRelatorio(conexao, parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRelatorioResumoAtividades"));
    BoDestruirFormAoFechar = false;
    // Adds the XLS entry to the viewer's export choices; the result of ExportaXls is not used
    // there.
    AcrescentaItemExportacao(QStringLiteral("XLS"), ImagemXls, [this] { ExportaXls(); });
}

TfrmRelatorioResumoAtividades::~TfrmRelatorioResumoAtividades() = default;

void TfrmRelatorioResumoAtividades::PreparaResumoAtividades(const QString& nomeRelSalvar, const QString& tituloRel,
                                                            const QStringList* valoresVariaveisRel,
                                                            const TListaChaves& lotesSelecionados,
                                                            const QList<int>& tiposSelecionados, const QDate& dataIni,
                                                            const QDate& dataFim)
{
    CursorEspera cursor;
    TParametrosResumoAtividades p;
    p.lotes = lotesSelecionados;
    p.tipos = tiposSelecionados;
    p.dataInicial = dataIni;
    p.dataFinal = dataFim;
    // The flag is taken only from an entry that is exactly "diagnosticonaorigem=1", case included;
    // "diagnosticonaorigem=0" or a list without the entry gives false. A null list leaves the
    // parameter at its default.
    if (valoresVariaveisRel)
        p.diagnosticoNaOrigem = valoresVariaveisRel->contains(QStringLiteral("diagnosticonaorigem=1"));
    m_dados.Carrega(m_conexao, p);
    Report() = ModeloResumoAtividades(m_dados);
    PreparaRelatorio(nomeRelSalvar, tituloRel, valoresVariaveisRel);
}

int TfrmRelatorioResumoAtividades::MontaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                                                  const QStringList* valoresVariaveisRel,
                                                  const TListaChaves& lotesSelecionados,
                                                  const QList<int>& tiposSelecionados, const QDate& dataIni,
                                                  const QDate& dataFim)
{
    PreparaResumoAtividades(nomeRelSalvar, tituloRel, valoresVariaveisRel, lotesSelecionados, tiposSelecionados,
                            dataIni, dataFim);
    return exec();
}

bool TfrmRelatorioResumoAtividades::ExportaCsv()
{
    // Tested before the dialog opens, so the user is not asked for a file name when there is
    // nothing to write.
    if (m_dados.ExportacaoVazia()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG170")));
        return false;
    }
    const QString caminho = AmbienteVisualizador().ArquivoParaSalvar(
        this, ComExtensao(FNomeRelatorioSalvar, QStringLiteral("csv")), QStringLiteral("Arquivos CSV (*.csv)"),
        QStringLiteral("csv"));
    // An empty path means the user cancelled, so it returns false without a message.
    if (caminho.isEmpty())
        return false;
    QString erro;
    bool gravado = false;
    {
        // The inner scope ends the wait cursor before either message box appears.
        CursorEspera cursor;
        gravado = GravaLinhasCsv(caminho, m_dados.LinhasCsv(), &erro);
    }
    if (!gravado) {
        AvisaFalhaGravacao(caminho, erro);
        return false;
    }
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG169")));
    return true;
}

bool TfrmRelatorioResumoAtividades::ExportaXls()
{
    // Follows the same steps as ExportaCsv, but writes the sheets of m_dados as a workbook.
    if (m_dados.ExportacaoVazia()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG170")));
        return false;
    }
    const QString caminho = AmbienteVisualizador().ArquivoParaSalvar(
        this, ComExtensao(FNomeRelatorioSalvar, QStringLiteral("xlsx")), QStringLiteral("Arquivos XLSX (*.xlsx)"),
        QStringLiteral("xlsx"));
    if (caminho.isEmpty())
        return false;
    QString erro;
    bool gravado = false;
    {
        CursorEspera cursor;
        gravado = GravaPastaXlsx(caminho, m_dados.Planilhas(), &erro);
    }
    if (!gravado) {
        AvisaFalhaGravacao(caminho, erro);
        return false;
    }
    // A successful save ends here without a message; the caller learns of it from the result.
    return true;
}
