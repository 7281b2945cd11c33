/*
 * Prepares a report, previews it in a modal dialog, and prints or exports it. PreparaRelatorio
 * fills m_report with the farm, logo and variables and lays it out into m_preparado; the preview,
 * the PDF and the printer all draw from that result, so it has to run before them and again after
 * a change to the report. The CSV takes another path: it reads the rows of a data set directly and
 * ignores the laid-out pages. Page state lives in Preview, and the page field and total are
 * refreshed from it by AtualizaPaginacao.
 */
#include "TfrmVisualizadorRelatorio.h"

#include "AmbienteVisualizador.h"
#include "ModeloBaseRelatorio.h"
#include "core/inicio/Diretorios.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/db/Conexao.h"
#include "core/dominio/ConsultasRelatorios.h"
#include "reports/banda/ArquivoCsv.h"
#include "reports/banda/MontadorRelatorio.h"
#include "reports/banda/PintorRelatorio.h"

#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSqlField>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The value of "<name>=<value>" in a list of lines; the name in any case.
QString ValorDaLista(const QStringList& linhas, const QString& nome)
{
    // The "=" is part of the prefix, so that "lote" does not match a line "lotes=3". The first
    // match wins and its value may itself hold "=": "obs=a=b" gives "a=b". A missing name gives an
    // empty text.
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString& linha : linhas)
        if (linha.startsWith(prefixo, Qt::CaseInsensitive))
            return linha.mid(prefixo.size());
    return {};
}

QString ComExtensao(const QString& nome, const QString& extensao)
{
    // An empty name stays empty, so that the save dialog is not offered a bare ".pdf". Only the
    // part after the last dot counts: "Resumo.CSV" is kept for csv, while "resumo.v2" becomes
    // "resumo.v2.csv".
    if (nome.isEmpty() || QFileInfo(nome).suffix().compare(extensao, Qt::CaseInsensitive) == 0)
        return nome;
    return nome + QLatin1Char('.') + extensao;
}

void AvisaFalhaGravacao(const QString& caminho, const QString& erro)
{
    ExibeAviso(RetornaMensagem(QStringLiteral("MSG62")) + QLatin1Char('\r') + caminho + QLatin1Char('\r') + erro);
}

} // namespace

TfrmVisualizadorRelatorio::TfrmVisualizadorRelatorio(Conexao& conexao, QWidget* parent)
    : QDialog(parent)
    , m_report(ModeloBaseRelatorio())
    , m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmVisualizadorRelatorio"));
    // Virtual calls made from here run this class's versions, since a derived part is not built
    // yet. showEvent repeats the styling of the buttons and the page field, and that is when
    // overrides of those two take effect.
    CriaComponentes();
}

TfrmVisualizadorRelatorio::~TfrmVisualizadorRelatorio() = default;

void TfrmVisualizadorRelatorio::CriaComponentes()
{
    resize(1024, 720);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background-color: #005673; }"
                                         "#Panel1 QToolButton { border: none; padding: 3px; }"
                                         "#Panel1 QToolButton:hover { background-color: #1B7594; }"));
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(8, 4, 8, 4);
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setAutoRaise(true);
        // Without focus on the buttons, a click leaves the page field focused and does not set off
        // its editingFinished.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        return b;
    };
    CornerButton1 = botao("CornerButton1", QStringLiteral("Imprimir"));
    CornerButton2 = botao("CornerButton2", QStringLiteral("Exportar"));
    CornerButton3 = botao("CornerButton3", {});
    CornerButton4 = botao("CornerButton4", {});
    CornerButton5 = botao("CornerButton5", {});
    CornerButton6 = botao("CornerButton6", {});
    CornerButton7 = botao("CornerButton7", QStringLiteral("Voltar"));
    Label1 = new QLabel(QStringLiteral("Navegação"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Zoom = new QLabel(QStringLiteral("Aumento"), Panel1);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    edtPagina = new QLineEdit(Panel1);
    edtPagina->setObjectName(QStringLiteral("edtPagina"));
    edtPagina->setMaxLength(6);
    edtPagina->setFixedWidth(70);
    edtPagina->setAlignment(Qt::AlignCenter);
    AmbienteVisualizador().DefineTag(edtPagina, teNumeros);
    lblTotalPaginas = new QLabel(QStringLiteral("/ 1"), Panel1);
    lblTotalPaginas->setObjectName(QStringLiteral("lblTotalPaginas"));
    for (QLabel* l : {Label1, Zoom})
        l->setStyleSheet(QStringLiteral("color: white;"));

    barra->addWidget(CornerButton1);
    barra->addWidget(CornerButton2);
    barra->addSpacing(24);
    barra->addWidget(Label1);
    barra->addWidget(CornerButton3);
    barra->addWidget(edtPagina);
    barra->addWidget(lblTotalPaginas);
    barra->addWidget(CornerButton4);
    barra->addSpacing(24);
    barra->addWidget(Zoom);
    barra->addWidget(CornerButton5);
    barra->addWidget(CornerButton6);
    barra->addStretch(1);
    barra->addWidget(CornerButton7);
    raiz->addWidget(Panel1);

    Preview = new VisaoPaginas(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    raiz->addWidget(Preview, 1);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // PDF has to be added first and CSV second: CarregaImagens gives them their icons by position.
    QAction* pdf = PopupMenu->addAction(QStringLiteral("PDF"));
    pdf->setObjectName(QStringLiteral("PDF"));
    QAction* csv = PopupMenu->addAction(QStringLiteral("CSV"));
    csv->setObjectName(QStringLiteral("CSV"));

    connect(pdf, &QAction::triggered, this, [this] { ExportaPdf(); });
    // The call is virtual, so a report that overrides ExportaCsv gets its own export from this
    // same entry.
    connect(csv, &QAction::triggered, this, [this] { ExportaCsv(); });
    connect(CornerButton1, &QToolButton::clicked, this, [this] { Imprime(); });
    connect(CornerButton2, &QToolButton::clicked, this, [this] { ExibeMenuExportacao(); });
    connect(CornerButton3, &QToolButton::clicked, this, [this] { PaginaAnterior(); });
    connect(CornerButton4, &QToolButton::clicked, this, [this] { ProximaPagina(); });
    connect(CornerButton5, &QToolButton::clicked, this, [this] { DiminuiZoom(); });
    connect(CornerButton6, &QToolButton::clicked, this, [this] { AumentaZoom(); });
    connect(CornerButton7, &QToolButton::clicked, this, [this] { close(); });
    // textEdited comes only from the user's typing, not from setText, so AtualizaPaginacao can
    // write to the field without coming back here.
    connect(edtPagina, &QLineEdit::textEdited, this, [this] { PaginaDigitada(false); });
    connect(edtPagina, &QLineEdit::editingFinished, this, [this] { PaginaDigitada(true); });
    connect(Preview, &VisaoPaginas::PaginaAlterada, this, [this] { AtualizaPaginacao(); });

    // Has to come after the buttons and both menu entries exist, as it sets icons on all of them.
    CarregaImagens();
    PadronizaBotoes({CornerButton1, CornerButton2, CornerButton7});
    PadronizaPaginacao();
}

ConjuntoDados* TfrmVisualizadorRelatorio::DBDataSet() const
{
    return m_dbDataSet ? m_dbDataSet : m_report.ConjuntoDadosFonte();
}

int TfrmVisualizadorRelatorio::MostraRelatorio(const QString& nomeRelSalvar, const QString& tituloRel)
{
    // The typed null names the overload that takes a report, not the one with the flag, so
    // BoDestruirFormAoFechar keeps its present value.
    return MostraRelatorio(nomeRelSalvar, tituloRel, nullptr, static_cast<const Relatorio*>(nullptr));
}

int TfrmVisualizadorRelatorio::MostraRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                                               const QStringList* valoresVariaveisRel, bool destruirFormAoFechar)
{
    BoDestruirFormAoFechar = destruirFormAoFechar;
    return MostraRelatorio(nomeRelSalvar, tituloRel, valoresVariaveisRel, static_cast<const Relatorio*>(nullptr));
}

int TfrmVisualizadorRelatorio::MostraRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                                               const QStringList* valoresVariaveisRel, const Relatorio* aRelatorio)
{
    PreparaRelatorio(nomeRelSalvar, tituloRel, valoresVariaveisRel, aRelatorio);
    return exec();
}

void TfrmVisualizadorRelatorio::PreparaRelatorio(const QString& nomeRelSalvar, const QString& tituloRel,
                                                 const QStringList* valoresVariaveisRel, const Relatorio* aRelatorio)
{
    // The copy comes first because the farm, the logo and the variables are all set on m_report;
    // replacing it later would lose them.
    if (aRelatorio)
        m_report = *aRelatorio;
    CarregaFazenda();
    FNomeRelatorioSalvar = nomeRelSalvar;
    TituloRelatorio = tituloRel;
    // Only the pointer is kept, so the caller's list has to stay alive for as long as the viewer
    // may read it.
    VariaveisRelatorios = valoresVariaveisRel;
    CarregaLogo();
    AplicaVariaveisRelatorio();

    // Layout comes last, once everything the pages show is in m_report. Preview keeps the address
    // of m_preparado, a member, so a second preparation reuses the same object and DefinePaginas
    // redraws it from page 1.
    m_preparado = MontadorRelatorio::Monta(m_report);
    Preview->DefinePaginas(&m_preparado);
    // A portrait page starts a little smaller, so that more of it is seen.
    Preview->DefineZoom(m_report.Orientacao() == QPageLayout::Portrait ? 0.9 : 1.0);
    // DefinePaginas emits no PaginaAlterada, so the page field and the total have to be refreshed
    // by hand.
    AtualizaPaginacao();
}

void TfrmVisualizadorRelatorio::CarregaFazenda()
{
    QHash<QString, QString> valores;
    Conexao* conexao = &m_conexao;
    const int fazenda = CodigoFazendaAtiva();
    if (conexao->Conectado()) {
        try {
            valores = ConsultasRelatorios::DadosFazenda(*conexao, fazenda);
        } catch (const std::exception& falha) {
            // The report goes on without the farm's line.
            qWarning().noquote() << "farm row not read for the report:" << falha.what();
        }
    }
    // Reached on every path handled above: with no connection, or after a failed read, the source
    // is still defined, with no values in it.
    m_report.DefineFonteNomeada(QStringLiteral("DBDataSetFazenda"), valores);
}

void TfrmVisualizadorRelatorio::CarregaLogo()
{
    const QString caminho = RetornaDiretorioImagens() + QStringLiteral("/logo_relatorio_")
                            + QString::number(CodigoFazendaAtiva()) + QStringLiteral(".jpg");
    if (!QFileInfo::exists(caminho))
        return;  // the picture stays as designed
    QImageReader leitor(caminho);
    // The format is taken from the file's content, so a PNG saved under the .jpg name is still
    // read.
    leitor.setDecideFormatFromContent(true);
    const QImage logo = leitor.read();
    if (logo.isNull())
        qWarning().noquote() << "report logo not readable:" << caminho << leitor.errorString();
    m_report.DefineImagem(QStringLiteral("logo"), logo);  // unreadable: an empty picture
}

void TfrmVisualizadorRelatorio::AplicaVariaveisRelatorio()
{
    if (m_report.PossuiVariavel(QStringLiteral("tituloRel")))
        m_report.DefineVariavel(QStringLiteral("tituloRel"), CitaTexto(TituloRelatorio));
    if (!VariaveisRelatorios)
        return;
    // The lines without "=" decide which variables are set; the others only supply values. With
    // "lote" and "lote=12" in the list, the first sets lote to 12 and the second is skipped. A
    // value line with no matching name line sets nothing here, and a name without a value line
    // gets an empty text.
    for (const QString& linha : *VariaveisRelatorios) {
        if (linha.contains(QLatin1Char('=')) || !m_report.PossuiVariavel(linha))
            continue;
        m_report.DefineVariavel(linha, CitaTexto(ValorDaLista(*VariaveisRelatorios, linha)));
    }
}

void TfrmVisualizadorRelatorio::showEvent(QShowEvent* evento)
{
    AmbienteVisualizador().PreparaExibicao(this);
    // The styling follows PreparaExibicao, so the viewer's own fonts and colours are the last ones
    // applied.
    PadronizaBotoes({CornerButton1, CornerButton2, CornerButton7});
    PadronizaPaginacao();
    AtualizaPaginacao();
    QDialog::showEvent(evento);
}

// Closing the dialog by its button also ends here, through QDialog's reject. The base call comes
// first, to store the result and end the exec loop. The release is deferred with deleteLater
// because exec and the slot that closed the dialog are still on the call stack.
void TfrmVisualizadorRelatorio::done(int resultado)
{
    QDialog::done(resultado);
    if (BoDestruirFormAoFechar)
        deleteLater();
}

void TfrmVisualizadorRelatorio::CarregaImagens()
{
    IAmbienteVisualizador& ambiente = AmbienteVisualizador();
    const QSize tamanho(16, 16);
    const std::pair<QToolButton*, int> botoes[] = {{CornerButton3, 9},  {CornerButton4, 10}, {CornerButton5, 11},
                                                   {CornerButton6, 6},  {CornerButton1, 13}, {CornerButton2, 14},
                                                   {CornerButton7, 5}};
    for (const auto& [botao, indice] : botoes)
        botao->setIcon(QIcon(ambiente.Imagem(indice, tamanho)));
    // Relies on PDF and CSV being the first two entries. Those added through
    // AcrescentaItemExportacao come after them and bring their own icon.
    const QList<QAction*> acoes = PopupMenu->actions();
    acoes[0]->setIcon(QIcon(ambiente.Imagem(15, tamanho)));
    acoes[1]->setIcon(QIcon(ambiente.Imagem(16, tamanho)));
}

QAction* TfrmVisualizadorRelatorio::ItemExportacao(const QString& nome) const
{
    for (QAction* acao : PopupMenu->actions())
        if (acao->objectName() == nome)
            return acao;
    return nullptr;
}

// The name doubles as the object name, which is how ItemExportacao finds the entry. The action is
// moved into the connection and lives as long as it does; it has to hold something callable, as an
// empty std::function throws when the entry is chosen.
QAction* TfrmVisualizadorRelatorio::AcrescentaItemExportacao(const QString& nome, int indiceImagem,
                                                             std::function<void()> acao)
{
    QAction* item = PopupMenu->addAction(nome);
    item->setObjectName(nome);
    item->setIcon(QIcon(AmbienteVisualizador().Imagem(indiceImagem, QSize(16, 16))));
    connect(item, &QAction::triggered, this, [acao = std::move(acao)] { acao(); });
    return item;
}

void TfrmVisualizadorRelatorio::PadronizaBotoes(const QList<QToolButton*>& botoes)
{
    for (QToolButton* b : botoes) {
        b->setFont(AmbienteVisualizador().FonteVerdana(11, false));
        // Sets the text colour alone; the border, padding and hover rules still come down from
        // Panel1's style sheet.
        b->setStyleSheet(QStringLiteral("color: white;"));
    }
}

void TfrmVisualizadorRelatorio::PadronizaPaginacao()
{
    for (QWidget* w : {static_cast<QWidget*>(edtPagina), static_cast<QWidget*>(lblTotalPaginas)})
        w->setFont(AmbienteVisualizador().FonteVerdana(16, true));
    edtPagina->setStyleSheet(QStringLiteral("color: black;"));
    // On the dark tool bar the total is written in white to be read.
    lblTotalPaginas->setStyleSheet(QStringLiteral("color: white;"));
}

void TfrmVisualizadorRelatorio::ExibeMenuExportacao()
{
    // The menu opens at the button's lower left corner, converted to screen coordinates. popup
    // returns at once, and the choice arrives later through the entry's triggered signal.
    PopupMenu->popup(CornerButton2->mapToGlobal(QPoint(0, CornerButton2->height())));
}

QString TfrmVisualizadorRelatorio::RetornaNomeArquivo()
{
    return FNomeRelatorioSalvar;
}

int TfrmVisualizadorRelatorio::PaginaAtual() const
{
    return Preview->Pagina();
}

double TfrmVisualizadorRelatorio::ZoomAtual() const
{
    return Preview->Zoom();
}

void TfrmVisualizadorRelatorio::PaginaAnterior()
{
    // MostraPagina limits the number, so on page 1 the request for page 0 changes nothing and
    // emits nothing. The explicit refresh still matters then: if the user had emptied the field,
    // it puts "1" back.
    Preview->MostraPagina(Preview->Pagina() - 1);
    AtualizaPaginacao();
}

void TfrmVisualizadorRelatorio::ProximaPagina()
{
    Preview->MostraPagina(Preview->Pagina() + 1);
    AtualizaPaginacao();
}

void TfrmVisualizadorRelatorio::DiminuiZoom()
{
    // DefineZoom rounds and limits the result, so 0.9 goes to 0.8 and the steps stop at its
    // bounds.
    Preview->DefineZoom(Preview->Zoom() - 0.1);
}

void TfrmVisualizadorRelatorio::AumentaZoom()
{
    Preview->DefineZoom(Preview->Zoom() + 0.1);
}

// Runs on each edit, with final false, and on Enter or loss of focus, with final true. The preview
// follows the typing: with 20 pages, typing "12" shows page 1 and then page 12. With 5 pages the
// same text is out of range and sends both preview and field back to page 1, as does text that is
// not a number, or a field left empty at the end.
void TfrmVisualizadorRelatorio::PaginaDigitada(bool final)
{
    const QString texto = edtPagina->text().trimmed();
    if (texto.isEmpty() && !final)
        return;  // still typing
    bool ok = false;
    const int pagina = texto.toInt(&ok);
    if (ok && pagina >= 1 && pagina <= Preview->QuantidadePaginas()) {
        Preview->MostraPagina(pagina);
        return;
    }
    Preview->MostraPagina(1);
    // Written here because MostraPagina emits nothing when page 1 was already shown, which would
    // leave the rejected text in the field.
    edtPagina->setText(QStringLiteral("1"));
}

void TfrmVisualizadorRelatorio::AtualizaPaginacao()
{
    // While the user types, text that already means the current page is left alone, so "07" on
    // page 7 is not rewritten and the cursor does not jump.
    if (!edtPagina->hasFocus() || edtPagina->text().toInt() != Preview->Pagina())
        edtPagina->setText(QString::number(Preview->Pagina()));
    // With no pages the total still reads "/ 1", in step with the preview's page number, which
    // starts at 1.
    lblTotalPaginas->setText(QStringLiteral("/ ") + QString::number(std::max(1, Preview->QuantidadePaginas())));
}

// False covers both a cancelled dialog, which says nothing, and a failed write, which shows a
// warning. The pages come from m_preparado, so the report has to be prepared first.
bool TfrmVisualizadorRelatorio::ExportaPdf()
{
    const QString caminho = AmbienteVisualizador().ArquivoParaSalvar(
        this, ComExtensao(RetornaNomeArquivo(), QStringLiteral("pdf")), QStringLiteral("Arquivos PDF (*.pdf)"),
        QStringLiteral("pdf"));
    if (caminho.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failure
    // halfway leaves an earlier PDF of that name as it was.
    QSaveFile arquivo(caminho);
    QString erro;
    bool gravado = arquivo.open(QIODevice::WriteOnly);
    if (gravado)
        gravado = PintorRelatorio(m_preparado).GravaPdf(arquivo, TituloRelatorio, &erro);
    if (gravado)
        gravado = arquivo.commit();
    else
        arquivo.cancelWriting();
    if (!gravado) {
        // The painter's own message is preferred; it is empty when opening or committing failed,
        // and then the file's error is shown.
        AvisaFalhaGravacao(caminho, erro.isEmpty() ? arquivo.errorString() : erro);
        return false;
    }
    return true;
}

bool TfrmVisualizadorRelatorio::ExportaCsv()
{
    return GerarCsv(TituloRelatorio, RetornaNomeArquivo());
}

void TfrmVisualizadorRelatorio::Imprime()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    // The printer takes the prepared pages' layout before the dialog opens, so the dialog starts
    // from the report's paper and orientation.
    impressora.setPageLayout(m_preparado.layout);
    impressora.setDocName(TituloRelatorio);
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    PintorRelatorio(m_preparado).DesenhaEm(impressora);
}

bool TfrmVisualizadorRelatorio::GerarCsv(const QString& tituloRel, const QString& nomeArquivoSalvar)
{
    ConjuntoDados* conjunto = DBDataSet();
    // No data set set by DefineDBDataSet and none in the report: nothing to export, and no message
    // is shown.
    if (!conjunto)
        return false;
    return GerarCSV(tituloRel, nomeArquivoSalvar, *conjunto);
}

bool TfrmVisualizadorRelatorio::GerarCsv(const QString& tituloRel, const QString& nomeArquivoSalvar,
                                         const QStringList* aTituloColunasCSV)
{
    // The titles stay set after this call, so later CSV exports use them too until they are
    // replaced. The list is not copied and has to outlive those exports.
    TituloColunasCSV = aTituloColunasCSV;
    return GerarCsv(tituloRel, nomeArquivoSalvar);
}

bool TfrmVisualizadorRelatorio::GerarCSV(const QString& tituloRel, const QString& nomeArquivoSalvar,
                                         ConjuntoDados& aDataSet)
{
    const QString caminho = AmbienteVisualizador().ArquivoParaSalvar(
        this, ComExtensao(nomeArquivoSalvar, QStringLiteral("csv")), QStringLiteral("Arquivos CSV (*.csv)"),
        QStringLiteral("csv"));
    if (caminho.isEmpty())
        return false;
    // A cell is kept to its column and row whatever the screen's text gives.
    QStringList linhas = LinhasCsv(tituloRel, aDataSet, TituloColunasCSV,
                                   [this](const QString& campo, ConjuntoDados& conjunto) {
                                       // Applied to whatever TextoEscreverNaCelula returns, so an
                                       // override may give plain text without dealing with the
                                       // separator itself.
                                       return TextoCelulaCsv(TextoEscreverNaCelula(campo, conjunto));
                                   });
    // Lines changed or added by an override do not pass through the cell function above, so the
    // override has to keep their separators right.
    ComplementaCSV(linhas);
    QString erro;
    if (!GravaLinhasCsv(caminho, linhas, &erro)) {
        AvisaFalhaGravacao(caminho, erro);
        return false;
    }
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG169")));
    return true;
}

QString TfrmVisualizadorRelatorio::TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet)
{
    return TextoCelulaCsv(dataSet.CampoPorNome(nomeCampo).TextoEdicao());
}

void TfrmVisualizadorRelatorio::ComplementaCSV(QStringList& linhas)
{
    Q_UNUSED(linhas);
}
