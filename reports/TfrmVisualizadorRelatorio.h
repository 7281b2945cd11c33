#pragma once

#include "VisaoPaginas.h"
#include "reports/banda/Relatorio.h"
#include "reports/banda/RelatorioPreparado.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class Conexao;
class ConjuntoDados;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The screen on which every report is previewed, paged, zoomed, printed and exported to
// PDF, and the one routine that writes a data set as a CSV file. Report screens derive
// from it: they add their bands to Report() (it starts as ModeloBaseRelatorio) and give
// the data band its rows, or hand a whole report to MostraRelatorio.
//
// A viewer shown through MostraRelatorio releases itself when it closes while
// BoDestruirFormAoFechar is true: create such a viewer with new.
//
// Its pictures, fonts and save dialog, and the look it takes when shown, come from the
// environment installed (AmbienteVisualizador.h): the report layer includes no screen service.
class TfrmVisualizadorRelatorio : public QDialog {
    Q_OBJECT
public:
    // The farm's row of the report's header is read from `conexao` (when it is connected).
    explicit TfrmVisualizadorRelatorio(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmVisualizadorRelatorio() override;

    bool BoDestruirFormAoFechar = true;
    QString TituloRelatorio;
    QString FNomeRelatorioSalvar;
    // Lines "<name>" naming each variable, and "<name>=<value>" with its value. Not owned.
    const QStringList* VariaveisRelatorios = nullptr;
    // Lines "<field>=<title>" of the CSV header. Not owned.
    const QStringList* TituloColunasCSV = nullptr;

    Relatorio& Report() { return m_report; }
    // The data set exported as CSV: the data band's one unless another is set.
    ConjuntoDados* DBDataSet() const;
    void DefineDBDataSet(ConjuntoDados* conjunto) { m_dbDataSet = conjunto; }

    // Prepares the report and shows it modally; the dialog's result.
    int MostraRelatorio(const QString& nomeRelSalvar, const QString& tituloRel);
    int MostraRelatorio(const QString& nomeRelSalvar, const QString& tituloRel, const QStringList* valoresVariaveisRel,
                        const Relatorio* aRelatorio = nullptr);
    int MostraRelatorio(const QString& nomeRelSalvar, const QString& tituloRel, const QStringList* valoresVariaveisRel,
                        bool destruirFormAoFechar);
    // MostraRelatorio without showing: the farm row, the logo, the variables, the pages.
    void PreparaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                          const QStringList* valoresVariaveisRel = nullptr, const Relatorio* aRelatorio = nullptr);
    const RelatorioPreparado& Preparado() const { return m_preparado; }

    // CSV of DBDataSet; of any data set. True when the file was written.
    bool GerarCsv(const QString& tituloRel, const QString& nomeArquivoSalvar);
    bool GerarCsv(const QString& tituloRel, const QString& nomeArquivoSalvar, const QStringList* aTituloColunasCSV);
    bool GerarCSV(const QString& tituloRel, const QString& nomeArquivoSalvar, ConjuntoDados& aDataSet);

    // The export menu's entries, the print button. A report with a CSV of its own
    // overrides ExportaCsv.
    bool ExportaPdf();
    virtual bool ExportaCsv();
    void Imprime();
    // The export menu's entry named `nome` ("PDF", "CSV" and those a report adds), or null.
    QAction* ItemExportacao(const QString& nome) const;

    // The preview's page (from 1) and zoom.
    int PaginaAtual() const;
    double ZoomAtual() const;
    void PaginaAnterior();
    void ProximaPagina();
    void DiminuiZoom();
    void AumentaZoom();

protected:
    // A further entry of the export menu, named and captioned `nome`, with the picture of
    // the image list at `indiceImagem`, that runs `acao`.
    QAction* AcrescentaItemExportacao(const QString& nome, int indiceImagem, std::function<void()> acao);
    // Text of one CSV cell: the field's text with ";" as ",".
    virtual QString TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet);
    // The CSV's lines just before they are written.
    virtual void ComplementaCSV(QStringList& linhas);
    virtual void CarregaImagens();
    virtual void PadronizaBotoes(const QList<QToolButton*>& botoes);
    virtual void PadronizaPaginacao();
    virtual void ExibeMenuExportacao();
    virtual QString RetornaNomeArquivo();
    virtual void AplicaVariaveisRelatorio();

public:
    // Report screens fill their data sets here; their opener calls it before MostraRelatorio.
    virtual void MontaRelatorio() {}

protected:
    void done(int resultado) override;
    void showEvent(QShowEvent* evento) override;

private:
    void CriaComponentes();
    void CarregaFazenda();
    void CarregaLogo();
    void PaginaDigitada(bool final);
    void AtualizaPaginacao();

    Relatorio m_report;
    RelatorioPreparado m_preparado;
    ConjuntoDados* m_dbDataSet = nullptr;
    Conexao& m_conexao;

    VisaoPaginas* Preview = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* CornerButton1 = nullptr;  // Imprimir
    QToolButton* CornerButton2 = nullptr;  // Exportar
    QToolButton* CornerButton3 = nullptr;  // previous page
    QToolButton* CornerButton4 = nullptr;  // next page
    QToolButton* CornerButton5 = nullptr;  // zoom out
    QToolButton* CornerButton6 = nullptr;  // zoom in
    QToolButton* CornerButton7 = nullptr;  // Voltar
    QLabel* Label1 = nullptr;
    QLabel* Zoom = nullptr;
    QLineEdit* edtPagina = nullptr;
    QLabel* lblTotalPaginas = nullptr;
    QMenu* PopupMenu = nullptr;
};
