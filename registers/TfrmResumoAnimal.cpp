/*
 * Shows one cow's events in one season in a window built entirely in code, driven by the pair
 * CdAnimal and CdEstacao. The openers fill the combos with AbreLookups, set the two codes, call
 * CarregaResumoAnimal and then run the dialog; the load comes after the look-ups because it
 * selects entries in those combos. Later changes of a check box or of the season only repeat the
 * load. The grid, the final diagnosis and the CSV all read the same dataset, cdsResumoAnimal, so
 * they agree on the rows.
 */
#include "TfrmResumoAnimal.h"

#include "registers/regras/ConsultasResumoAnimal.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/ValoresBanco.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"
#include "reports/TfrmVisualizadorRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The edit stays disabled, so it only displays what CarregaResumoAnimal writes; `pai` owns it.
QLineEdit* Somente(QWidget* pai, const char* nome)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setEnabled(false);
    return edit;
}

// Disabled unless asked otherwise: the season is the one combo here that the user may change, the
// others just show the name that belongs to a code.
QComboBox* Combo(QWidget* pai, const char* nome, bool habilitado = false)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    combo->setEnabled(habilitado);
    combo->setMinimumWidth(180);
    return combo;
}

} // namespace

TfrmResumoAnimal::TfrmResumoAnimal(Conexao& conexao, QWidget* parent)
    : TfrmPopup(parent), m_conexao(&conexao)
{
    setObjectName(QStringLiteral("frmResumoAnimal"));
    setWindowTitle(QStringLiteral("Resumo do animal"));
    resize(1015, 680);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    StatusBar1 = new TCabecalhoPadrao(this);
    principal->addWidget(StatusBar1);

    auto* cabecalho = new QGroupBox(QStringLiteral("Animal"), this);
    cabecalho->setObjectName(QStringLiteral("gbAnimal"));
    auto* grade = new QGridLayout(cabecalho);
    edtNumero = Somente(cabecalho, "edtNumero");
    edtIdentificacaoEletronica = Somente(cabecalho, "edtIdentificacaoEletronica");
    edtDataNascimento = Somente(cabecalho, "edtDataNascimento");
    cbbComposicaoRacial = Combo(cabecalho, "cbbComposicaoRacial");
    cbbTipo = Combo(cabecalho, "cbbTipo");
    cbbDiagnosticoFinal = Combo(cabecalho, "cbbDiagnosticoFinal");
    cbbEstacao = Combo(cabecalho, "cbbEstacao", true);
    const QList<QPair<const char*, QWidget*>> campos{{"Número", edtNumero},
                                                     {"Identificação eletrônica", edtIdentificacaoEletronica},
                                                     {"Data nasc.", edtDataNascimento},
                                                     {"Composição racial", cbbComposicaoRacial},
                                                     {"Tipo", cbbTipo},
                                                     {"Diagnóstico final", cbbDiagnosticoFinal},
                                                     {"Estação", cbbEstacao}};
    // Four fields go side by side, each with its label in an even row and its widget in the row
    // below. Field 5 (Diagnóstico final) gets 5 / 4 = 1 and 5 % 4 = 1, so its label is in row 2,
    // its combo in row 3, both in column 1.
    for (int i = 0; i < campos.size(); ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(campos[i].first), cabecalho), (i / 4) * 2, i % 4);
        grade->addWidget(campos[i].second, (i / 4) * 2 + 1, i % 4);
    }
    principal->addWidget(cabecalho);

    auto* exibicao = new QGroupBox(QStringLiteral("Exibição"), this);
    exibicao->setObjectName(QStringLiteral("gbExibicao"));
    auto* linhaExibicao = new QHBoxLayout(exibicao);
    auto caixa = [&](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, exibicao);
        c->setObjectName(QLatin1String(nome));
        // Checked before the signal is connected: a toggle at this point would call
        // CarregaResumoAnimal while cdsResumoAnimal is still null.
        c->setChecked(true);
        linhaExibicao->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { CarregaResumoAnimal(); });
        return c;
    };
    chkImplante = caixa("chkImplante", QStringLiteral("Implante"));
    chkIATF = caixa("chkIATF", QStringLiteral("IATF"));
    chkIAc = caixa("chkIAc", QStringLiteral("IAc"));
    chkDiagnostico = caixa("chkDiagnostico", QStringLiteral("Diagnóstico"));
    chkRetirada = caixa("chkRetirada", QStringLiteral("Retirada"));
    linhaExibicao->addStretch(1);
    principal->addWidget(exibicao);

    cdsResumoAnimal = CriaQueryDataSet(*m_conexao);
    // The dataset is not opened here. CarregaResumoAnimal sets the query for the cow, the season
    // and the chosen events before each opening.
    cdsResumoAnimal->DefineComandoTexto(ConsultasResumoAnimal::ComandoEventos());
    TQueryDataSet& cds = *cdsResumoAnimal;
    cds.AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 40).DefineRotulo(QStringLiteral("Número"));
    cds.AdicionaCampo(QStringLiteral("DTMOVIMENTO"), TipoDado::Data).DefineRotulo(QStringLiteral("Data"));
    cds.AdicionaCampo(QStringLiteral("TIPO"), TipoDado::Texto, 60).DefineRotulo(QStringLiteral("Tipo"));
    cds.AdicionaCampo(QStringLiteral("LOTE"), TipoDado::Texto, 100).DefineRotulo(QStringLiteral("Lote da realização"));
    cds.AdicionaCampo(QStringLiteral("LOTEFASE"), TipoDado::Texto, 60).DefineRotulo(QStringLiteral("Lote X Fase"));
    // Not a column of the query: the handler below fills it row by row.
    cds.AdicionaCampo(QStringLiteral("ORDEMMATRIZNAEM"), TipoDado::Texto, 4, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral("Nº IATF na EM"));
    // Only a row with a CDLOTEITEM above 0 gets an order number. The look-up uses the screen's
    // CdAnimal but the row's own CDESTACAO, so CdAnimal must be set before the dataset is opened.
    // The test for empty text spares a database call when the row already has its number.
    cds.AoCalcularCampos = [this](ConjuntoDados& conjunto) {
        const int fase = conjunto.CampoPorNome(QStringLiteral("CDLOTEITEM")).ComoInteiro();
        Campo& ordem = conjunto.CampoPorNome(QStringLiteral("ORDEMMATRIZNAEM"));
        if (fase > 0 && ordem.Texto().isEmpty())
            ordem.DefineValor(RetornaOrdemMatrizLoteItem(
                *m_conexao, CdAnimal, conjunto.CampoPorNome(QStringLiteral("CDESTACAO")).ComoInteiro(), fase));
    };

    gridResumo = new QTableView(this);
    gridResumo->setObjectName(QStringLiteral("gridResumo"));
    gridResumo->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridResumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridResumo->verticalHeader()->hide();
    gridResumo->setAlternatingRowColors(true);
    // The model works on a plain pointer to the dataset, which the unique_ptr keeps owning; the
    // destructor depends on this.
    modeloResumo = new ModeloConjuntoDados(cdsResumoAnimal.get(), this);
    modeloResumo->DefineSomenteLeitura(true);
    // The order matters: the widths below go by position, and the load places the current cell in
    // column 1, DTMOVIMENTO.
    modeloResumo->DefineColunas({QStringLiteral("NUMERO"), QStringLiteral("DTMOVIMENTO"), QStringLiteral("TIPO"),
                                 QStringLiteral("LOTE"), QStringLiteral("LOTEFASE"), QStringLiteral("ORDEMMATRIZNAEM")});
    gridResumo->setModel(modeloResumo);
    gridResumo->setWordWrap(false);
    gridResumo->verticalHeader()->setDefaultSectionSize(24);
    // One width for each column, in the order given to DefineColunas; a column added there needs
    // an entry here and a higher loop limit. The function also runs after each model reset, so
    // that the widths hold after a reload.
    auto larguras = [this] {
        const int medidas[] = {100, 80, 250, 250, 250, 85};
        for (int i = 0; i < 6; ++i)
            gridResumo->setColumnWidth(i, medidas[i]);
    };
    larguras();
    connect(modeloResumo, &QAbstractItemModel::modelReset, this, larguras);
    principal->addWidget(gridResumo, 1);

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("Panel2"));
    barra->setProperty("barraCadastro", true);
    auto* linhaBarra = new QHBoxLayout(barra);
    btnVoltar = new QToolButton(barra);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setText(QStringLiteral("Voltar"));
    btnVoltar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnVoltar->setProperty("botaoCadastro", true);
    btnCsv = new QToolButton(barra);
    btnCsv->setObjectName(QStringLiteral("btnCsv"));
    btnCsv->setText(QStringLiteral("CSV"));
    btnCsv->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCsv->setProperty("botaoCadastro", true);
    for (QToolButton* b : {btnVoltar, btnCsv}) {
        b->setAutoRaise(true);
        b->setMinimumSize(88, 60);
    }
    linhaBarra->addWidget(btnVoltar);
    linhaBarra->addStretch(1);
    linhaBarra->addWidget(btnCsv);
    principal->addWidget(barra);

    connect(btnVoltar, &QToolButton::clicked, this, &TfrmPopup::reject);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmPopup::reject);
    connect(btnCsv, &QToolButton::clicked, this, &TfrmResumoAnimal::btnCsvClick);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so the
    // selection made by the load itself does not start another load.
    connect(cbbEstacao, &QComboBox::activated, this, [this] {
        if (m_carregando || cbbEstacao->currentIndex() < 0)
            return;
        // The entry's key is the season's code; it has to be stored before the load, which reads
        // CdEstacao and not the combo.
        CdEstacao = RetornaChaveCombo(*cbbEstacao).toInt();
        CarregaResumoAnimal();
    });
}

// The model is a child of the window and would otherwise be deleted by the base class, after the
// member cdsResumoAnimal is already gone. It is therefore taken off the grid and deleted here,
// while its dataset still exists; deleting it also removes it from the window's children.
TfrmResumoAnimal::~TfrmResumoAnimal()
{
    gridResumo->setModel(nullptr);
    delete modeloResumo;
    modeloResumo = nullptr;
}

// Each combo is cleared first, so a second call does not double its entries. The racial
// composition is not filled here because its list depends on the cow.
void TfrmResumoAnimal::AbreLookups()
{
    Conexao& c = *m_conexao;
    cbbEstacao->clear();
    PreencheComboSQL(*cbbEstacao, c, ConsultasResumoAnimal::Estacoes(), QStringLiteral("CDESTACAO"),
                     QStringLiteral("NOME"));
    cbbTipo->clear();
    PreencheComboSQL(*cbbTipo, c, ConsultasResumoAnimal::Categorias(), QStringLiteral("CDTIPOANIMAL"),
                     QStringLiteral("NOMEEXPLICACAO"));
    cbbDiagnosticoFinal->clear();
    PreencheComboSQL(*cbbDiagnosticoFinal, c, ConsultasResumoAnimal::Diagnosticos(), QStringLiteral("CDDIAGNOSTICO"),
                     QStringLiteral("NOME"));
    // Leaves nothing selected until the load finds the cow's and the season's codes.
    for (QComboBox* combo : {cbbEstacao, cbbTipo, cbbDiagnosticoFinal})
        combo->setCurrentIndex(-1);
}

// Reloads everything from CdAnimal, CdEstacao and the check boxes: first the events, then the
// final diagnosis taken from those rows, then the cow's identity.
void TfrmResumoAnimal::CarregaResumoAnimal()
{
    if (m_carregando)
        return;
    m_carregando = true;
    // Lowers the flag on every way out, an exception from a query included. If it stayed raised,
    // the first test would turn each later load into a no-op.
    struct Retoma {
        bool& flag;
        ~Retoma() { flag = false; }
    } retoma{m_carregando};

    TQueryDataSet& cds = *cdsResumoAnimal;
    // Closed before its query is replaced, since the same dataset serves each load.
    cds.Fecha();
    ConsultasResumoAnimal::TEventosResumo exibe;
    exibe.Implante = chkImplante->isChecked();
    exibe.Retirada = chkRetirada->isChecked();
    exibe.Iatf = chkIATF->isChecked();
    exibe.IaConvencional = chkIAc->isChecked();
    exibe.Diagnostico = chkDiagnostico->isChecked();
    cds.DefineConsulta(ConsultasResumoAnimal::Eventos(CdAnimal, CdEstacao, exibe));
    cds.Abre();

    // The final diagnosis is the last one in date order.
    int diagnostico = 0;
    // A later positive value replaces an earlier one, and rows with 0 or less are passed over: the
    // values 0, 2, 0, 5, 0 give 5. With no positive value the diagnosis stays 0 and the combo
    // stays blank.
    for (int linha = 0; linha < cds.LinhasVisao(); ++linha) {
        ConjuntoDados::EscopoLinha escopo(cds, linha);
        const int valor = cds.CampoPorNome(QStringLiteral("ULTIMODIAGNOSTICO")).ComoInteiro();
        if (valor > 0)
            diagnostico = valor;
    }
    cbbDiagnosticoFinal->setCurrentIndex(-1);
    if (diagnostico > 0)
        SelecionaChaveCombo(*cbbDiagnosticoFinal, QString::number(diagnostico));
    // A season that is not in the list leaves the combo blank, while CdEstacao keeps the code the
    // events were read with.
    if (!SelecionaChaveCombo(*cbbEstacao, QString::number(CdEstacao)))
        cbbEstacao->setCurrentIndex(-1);

    if (const auto animal = RetornaAnimalPorCodigo(*m_conexao, CdAnimal, CdEstacao)) {
        edtNumero->setText(animal->Numero);
        edtIdentificacaoEletronica->setText(animal->IdentificacaoEletronica);
        // An invalid date shows as an empty text.
        edtDataNascimento->setText(animal->DtNascimento.isValid()
                                       ? animal->DtNascimento.toString(QStringLiteral("dd/MM/yyyy"))
                                       : QString());
        // An inactive composition of the cow is still listed.
        cbbComposicaoRacial->clear();
        // Read again for each cow because the query takes her composition's code; the dataset is
        // needed just until the combo is filled.
        const auto composicoes = CriaQueryDataSet(*m_conexao);
        composicoes->DefineConsulta(ConsultasResumoAnimal::ComposicoesAtivasE(animal->CdComposicaoRacial));
        PreencheComboDataSet(*cbbComposicaoRacial, *composicoes, QStringLiteral("CDCOMPOSICAORACIAL"),
                             QStringLiteral("NOME"));
        cbbComposicaoRacial->setCurrentIndex(-1);
        SelecionaChaveCombo(*cbbComposicaoRacial, QString::number(animal->CdComposicaoRacial));
        // Deselected first, so that a code missing from the list does not leave the previous cow's
        // kind on show.
        cbbTipo->setCurrentIndex(-1);
        SelecionaChaveCombo(*cbbTipo, QString::number(animal->CdTipoAnimal));
    }
    // An empty list has no cell to make current.
    if (modeloResumo->rowCount() > 0)
        gridResumo->setCurrentIndex(modeloResumo->index(0, 1));
    edtNumero->setFocus();
}

void TfrmResumoAnimal::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    DefineTag(StatusBar1->lblNomeTela, -1);
    DefineTag(StatusBar1->lblNomeFazenda, -1);
    FormataComponentes(this);
    PadronizaFontes(this);
    TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(imagens.Bitmap(5, 32, 32));
    btnVoltar->setIconSize(QSize(32, 32));
    btnCsv->setIcon(imagens.Bitmap(16, 32, 32));
    btnCsv->setIconSize(QSize(32, 32));
    StatusBar1->ConfiguraStatusBar(windowTitle(), 94);
    // A label's size hint follows its text and font, so it is measured last, after the fonts and
    // the title are set.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}

// The viewer borrows the dataset already loaded, so the CSV follows the season and the check boxes
// as they stand; ownership stays with this screen.
void TfrmResumoAnimal::btnCsvClick()
{
    TfrmVisualizadorRelatorio visualizador(*m_conexao);
    visualizador.DefineDBDataSet(cdsResumoAnimal.get());
    visualizador.GerarCsv(windowTitle(), windowTitle());
}

// The window lives on the stack: exec blocks until it is closed, and the window is destroyed on
// return. The season is used as given, without the default that MostraResumo applies.
void TfrmResumoAnimal::AbrePopupResumoAnimal(Conexao& conexao, int cdEstacao, int cdAnimal)
{
    TfrmResumoAnimal tela(conexao);
    tela.AbreLookups();
    tela.CdAnimal = cdAnimal;
    tela.CdEstacao = cdEstacao;
    tela.CarregaResumoAnimal();
    tela.exec();
}

void TfrmResumoAnimal::MostraResumo(int cdEstacao, int cdAnimal)
{
    AbreLookups();
    CdAnimal = cdAnimal;
    // A season of 3 is kept, while 0 or -1 is replaced by the farm's default one.
    CdEstacao = cdEstacao > 0 ? cdEstacao : RetornaEstacaoPadrao(*m_conexao);
    CarregaResumoAnimal();
    exec();
}

void TfrmResumoAnimal::AbrePopupResumoAnimal(Conexao& conexao, int cdAnimal)
{
    // The default season is looked up on the same connection that the screen will use.
    AbrePopupResumoAnimal(conexao, RetornaEstacaoPadrao(conexao), cdAnimal);
}
