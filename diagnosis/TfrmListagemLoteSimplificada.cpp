/*
 * Lists the batches of a breeding season with filters above, a tickable grid in the middle and the
 * phases of the current batch below. The first show fills the combos and, when there is a default
 * season, filters at once. The filter button, a change of season, the phase frame, an insertion
 * and a deletion end in the same reopening, which rebuilds the query from the controls, opens it
 * again and picks the current row. The dataset's cursor leads: moving the grid's row moves the
 * cursor, and the cursor's move loads the phases, except while a reopening is under way.
 */
#include "TfrmListagemLoteSimplificada.h"

#include "EditorLote.h"
#include "TFrameIatfs.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/dominio/ConsultasFase.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/grid/EventosGrade.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Decodes a literal as UTF-8, so that accented texts such as "Estação" come out right.
QString S(const char* t) { return QString::fromUtf8(t); }

// The notice that a season must be chosen is shown once per run of the program.
bool MostrouMensagemEstacaoObrigatoria = false;

} // namespace

// Builds the widgets and wires them, but reads no list: the combos and the grid are filled in
// showEvent. The dataset has to exist before the model, and the model before the selection
// handler.
TfrmListagemLoteSimplificada::TfrmListagemLoteSimplificada(Conexao& conexao, QWidget* parent)
    : QDialog(parent), m_conexao(conexao)
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmListagemLoteSimplificada"),
                                       S("Listagem simplificada de lotes"));
    QVBoxLayout* coluna = ColunaDaTela(*this);

    auto* filtros = new QGridLayout;
    // Captions go in row 0 and their controls in row 1 of the same column; the filter button
    // stands in column 6 without a caption.
    const auto rotulo = [&](const char* texto, int c) {
        filtros->addWidget(new QLabel(RetornaMensagem(S(texto)), this), 0, c);
    };
    cbbEstacao = new QComboBox(this);
    cbbEstacao->setObjectName(QStringLiteral("cbbEstacao"));
    cbbEstacao->setStyleSheet(QStringLiteral("QComboBox { background-color: #FFCCCC; }"));
    cbbSetor = new QComboBox(this);
    cbbSetor->setObjectName(QStringLiteral("cbbSetor"));
    cbbLote = new QComboBox(this);
    cbbLote->setObjectName(QStringLiteral("cbbLote"));
    const auto edit = [&](QLineEdit*& e, const char* nome) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(40);
    };
    edit(edtNomeLote, "edtNomeLote");
    edit(edtSigla, "edtSigla");
    edit(edtMatriz, "edtMatriz");
    btnFiltrar = new QPushButton(RetornaMensagem(S("Filtrar")), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in one of
    // the edits could then press this one.
    btnFiltrar->setAutoDefault(false);
    rotulo("Estação de monta", 0);
    rotulo("Setor", 1);
    rotulo("Lote", 2);
    rotulo("Nome do lote", 3);
    rotulo("Sigla", 4);
    rotulo("Matriz", 5);
    filtros->addWidget(cbbEstacao, 1, 0);
    filtros->addWidget(cbbSetor, 1, 1);
    filtros->addWidget(cbbLote, 1, 2);
    filtros->addWidget(edtNomeLote, 1, 3);
    filtros->addWidget(edtSigla, 1, 4);
    filtros->addWidget(edtMatriz, 1, 5);
    filtros->addWidget(btnFiltrar, 1, 6);
    coluna->addLayout(filtros);

    auto* dados = new QGroupBox(RetornaMensagem(S("Dados dos lotes")), this);
    dados->setObjectName(QStringLiteral("grbDadosLotes"));
    auto* colunaDados = new QVBoxLayout(dados);
    Grid1 = new QTableView(dados);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(22);
    colunaDados->addWidget(Grid1, 1);
    auto* rodapeGrade = new QHBoxLayout;
    lblTotalRegistros = new QLabel(dados);
    lblTotalRegistros->setObjectName(QStringLiteral("lblTotalRegistros"));
    btnRelatorio = new QPushButton(RetornaMensagem(S("Relatório")), dados);
    btnRelatorio->setObjectName(QStringLiteral("btnRelatorio"));
    btnRelatorio->setToolTip(RetornaMensagem(S("Visualizar relatório de dados gerais dos lotes")));
    btnRelatorio->setEnabled(false);
    btnResumoAnimal = new QPushButton(RetornaMensagem(S("Resumo do animal")), dados);
    btnResumoAnimal->setObjectName(QStringLiteral("btnResumoAnimal"));
    btnResumoAnimal->setToolTip(RetornaMensagem(S("Ver resumo do animal")));
    btnResumoAnimal->setEnabled(false);  // the animal summary comes with its own screen
    rodapeGrade->addWidget(lblTotalRegistros);
    rodapeGrade->addStretch();
    rodapeGrade->addWidget(btnResumoAnimal);
    rodapeGrade->addWidget(btnRelatorio);
    colunaDados->addLayout(rodapeGrade);
    // Spare height is shared 3 to 2 between the batches and their phases.
    coluna->addWidget(dados, 3);

    auto* fases = new QGroupBox(RetornaMensagem(S("Realizar operações ou consultar fases do lote selecionado")), this);
    fases->setObjectName(QStringLiteral("grbFases"));
    auto* colunaFases = new QVBoxLayout(fases);
    FrameIatfs1 = new TFrameIatfs(m_conexao, fases);
    FrameIatfs1->setObjectName(QStringLiteral("FrameIatfs1"));
    colunaFases->addWidget(FrameIatfs1);
    coluna->addWidget(fases, 2);

    auto* barra = new QHBoxLayout;
    const auto botao = [&](QPushButton*& b, const char* nome, const char* texto) {
        b = new QPushButton(RetornaMensagem(S(texto)), this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
    };
    botao(btnVoltar, "btnVoltar", "Voltar");
    botao(btnIncluir, "btnIncluir", "Incluir");
    botao(btnExcluir, "btnExcluir", "Excluir");
    barra->addWidget(btnVoltar);
    barra->addStretch();
    barra->addWidget(btnIncluir);
    barra->addWidget(btnExcluir);
    coluna->addLayout(barra);

    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::close);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmListagemLoteSimplificada::btnFiltrarClick);
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmListagemLoteSimplificada::btnIncluirClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmListagemLoteSimplificada::btnExcluirClick);

    cdsLotesFiltrados = std::make_unique<TQueryDataSet>(&m_conexao);
    // CHECK is a calculated field, added here once and not taken from the query; its caption is a
    // space so that the tick column has a blank header.
    cdsLotesFiltrados->AdicionaCampo(S("CHECK"), TipoDado::Booleano, 0, NaturezaCampo::Calculado).DefineRotulo(S(" "));
    // Runs when the cursor moves. Reabre moves it too while opening and positioning, so the flag
    // holds back the loads in between and Reabre makes a single one at the end.
    cdsLotesFiltrados->AposRolar = [this](ConjuntoDados&) {
        if (!m_filtrando)
            CarregaFasesDoLoteAtual();
    };
    m_modelo = new ModeloConjuntoDados(cdsLotesFiltrados.get(), this);
    m_modelo->DefineSomenteLeitura(true);
    Grid1->setModel(m_modelo);
    ConfiguraEventosGrid(Grid1, true, &CheckList, S("CHECK"), &m_conexao);
    // Connected after setModel, because the view gets a new selection model with each model. The
    // comparison with the cursor's position skips rows the dataset is already on, so the phases
    // aren't loaded a second time when Reabre sets the current index.
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid() && cdsLotesFiltrados->Ativo() && atual.row() != cdsLotesFiltrados->PosicaoAtual())
            cdsLotesFiltrados->MoveParaPosicao(atual.row());
    });
    // Ignored until the first show is over, since filling the combo changes its index as well. The
    // batch combo is reloaded before filtering because the filter reads it: a batch of the former
    // season would otherwise still narrow the list.
    connect(cbbEstacao, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_mostrado)
            return;
        CarregaLotesDaEstacao();
        btnFiltrarClick();
    });

    // After a change in the phases the list is read again and the same batch made current, so its
    // row shows the new data.
    FrameIatfs1->AposAtualizar = [this] { Reabre(FrameIatfs1->CodLote); };
    // Default way of opening the editor, held in a replaceable function. The new batch's code is
    // read before the pointer goes out of scope and deletes the editor.
    AbreEditorNovo = [](const TPopupLoteComSemIATFParametros& parametros) {
        std::unique_ptr<TfrmCadastroLoteComSemIATF> editor(AbreEditorLote());
        editor->AbrePopup(parametros);
        return editor->CdLoteInclusao();
    };
}

TfrmListagemLoteSimplificada::~TfrmListagemLoteSimplificada()
{
    // The dataset is a member and dies before the base class deletes the child widgets. Detaching
    // the model first keeps the grid from reading a dataset that is gone.
    Grid1->setModel(nullptr);
}

void TfrmListagemLoteSimplificada::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Qt sends a show event each time the dialog is shown again; the setup below is for the first
    // one only.
    if (m_mostrado)
        return;
    StatusBar1->ConfiguraStatusBar(windowTitle(), 48);
    PreencheComboSQL(*cbbEstacao, m_conexao, ListagemLotes::Estacoes(), S("CDESTACAO"), S("NOME"));
    PreencheComboSQL(*cbbSetor, m_conexao, ListagemLotes::SetoresAtivos(), S("CDSETOR"), S("NOME"));
    // Both combos start without a choice, so that a season is picked only by the default below or
    // by the user.
    cbbEstacao->setCurrentIndex(-1);
    cbbSetor->setCurrentIndex(-1);
    FrameIatfs1->CriaLinhas();
    // The season's change handler still returns early here, as m_mostrado is false. That is why
    // the batches and the first filtering are called explicitly further down.
    if (const int padrao = ListagemLotes::EstacaoPadrao(m_conexao); padrao > 0)
        SelecionaChaveCombo(*cbbEstacao, QString::number(padrao));
    CarregaLotesDaEstacao();
    m_mostrado = true;
    if (cbbEstacao->currentIndex() < 0) {
        if (!MostrouMensagemEstacaoObrigatoria) {
            MostrouMensagemEstacaoObrigatoria = true;
            ExibeMensagem(RetornaMensagem(S("MSG228")));
        }
    } else {
        btnFiltrarClick();
    }
}

// Refills the batch combo for the chosen season and leaves it without a choice; with no season it
// stays empty.
void TfrmListagemLoteSimplificada::CarregaLotesDaEstacao()
{
    cbbLote->clear();
    const int estacao = RetornaChaveCombo(*cbbEstacao).toInt();
    if (estacao > 0)
        PreencheComboSQL(*cbbLote, m_conexao, ListagemLotes::LotesDaEstacao(estacao), S("CDLOTE"), S("NOME"));
    cbbLote->setCurrentIndex(-1);
}

// Gathers the filter from the controls as they stand now. Only the Matriz text is trimmed; the
// name and Sigla go as typed.
TFiltroListagemLotes TfrmListagemLoteSimplificada::LeFiltro() const
{
    TFiltroListagemLotes f;
    f.CdEstacao = RetornaChaveCombo(*cbbEstacao).toInt();
    f.CdSetor = RetornaChaveCombo(*cbbSetor).toInt();
    f.CdLote = RetornaChaveCombo(*cbbLote).toInt();
    f.NomeLote = edtNomeLote->text();
    f.Sigla = edtSigla->text();
    f.Matriz = edtMatriz->text().trimmed();
    return f;
}

// Reads the list again with the current filter and makes the given batch current. Zero, or a batch
// the filter leaves out, puts the cursor on the first row.
void TfrmListagemLoteSimplificada::Reabre(int cdLotePosicionar)
{
    CursorEspera cursor;
    QVariantMap parametros;
    // Besides returning the SQL, this call fills the parameter map, so it must come before the
    // loop that hands the parameters to the dataset.
    const QString comando = ListagemLotes::Comando(LeFiltro(), parametros);
    m_filtrando = true;
    // Clears the flag on every way out. If opening the query threw and the flag stayed set, later
    // row moves would no longer load phases.
    struct Restaura {
        bool& f;
        ~Restaura() { f = false; }
    } restaura{m_filtrando};
    cdsLotesFiltrados->Fecha();
    cdsLotesFiltrados->LimpaIndices();
    cdsLotesFiltrados->DefineComandoTexto(comando);
    cdsLotesFiltrados->LimpaParametros();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        cdsLotesFiltrados->DefineParametro(it.key(), it.value());
    cdsLotesFiltrados->Abre();
    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"CDLOTE", "Cd. Lote"}, {"SIGLA", "Sigla"},   {"NOMELOTE", "Nome do lote"},
                   {"FASE", "Fase"},       {"NOMEESTACAO", "Estação"}, {"NOMESETOR", "Setor"}};
    // This order fixes the column numbers used for the widths below: 0 is CHECK, 1 CDLOTE, 2
    // SIGLA, 3 NOMELOTE, 4 FASE, 5 NOMEESTACAO and 6 NOMESETOR. Moving a field here means moving
    // its width too; 350, for example, is meant for the batch name in column 3.
    QStringList colunas{S("CHECK")};
    for (const auto& r : rotulos) {
        cdsLotesFiltrados->CampoPorNome(QLatin1String(r.campo)).DefineRotulo(RetornaMensagem(S(r.rotulo)));
        colunas.append(QLatin1String(r.campo));
    }
    m_modelo->DefineColunas(colunas);
    const bool comLinhas = !cdsLotesFiltrados->Vazio();
    btnRelatorio->setEnabled(false);  // the general-data report comes with its own screen
    // The tick list is filled from the rows just opened, so it has to follow each reopening.
    CheckList.PreencheLista(*cdsLotesFiltrados);
    lblTotalRegistros->setText(RetornaMensagem(S("Total de registros")) + QLatin1Char(' ') +
                               QString::number(cdsLotesFiltrados->QuantidadeRegistros()));
    if (comLinhas) {
        if (cdLotePosicionar <= 0 || !cdsLotesFiltrados->Localiza(S("CDLOTE"), cdLotePosicionar))
            cdsLotesFiltrados->Primeiro();
        Grid1->setColumnWidth(0, 20);
        Grid1->setColumnWidth(1, 90);
        Grid1->setColumnWidth(3, 350);
        Grid1->setColumnWidth(4, 80);
        Grid1->setColumnWidth(5, 250);
        // The cursor is already on its row, so the grid follows the dataset here and not the other
        // way round.
        Grid1->setCurrentIndex(m_modelo->index(cdsLotesFiltrados->PosicaoAtual(), 1));
    }
    m_filtrando = false;
    if (comLinhas)
        CarregaFasesDoLoteAtual();
}

// A season is required: without one the user is told, the focus goes to the combo and the list
// stays as it was.
void TfrmListagemLoteSimplificada::btnFiltrarClick()
{
    if (cbbEstacao->currentIndex() < 0) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {RetornaMensagem(S("estação de monta"))}));
        cbbEstacao->setFocus();
        return;
    }
    Reabre(0);
    if (cdsLotesFiltrados->Vazio())
        ExibeMensagem(RetornaMensagem(S("MSG89")));
}

// Sends the phases of the cursor's batch to the frame, with the season's name and the batch code.
// It needs an open dataset with a current record, hence the test first.
void TfrmListagemLoteSimplificada::CarregaFasesDoLoteAtual()
{
    if (!cdsLotesFiltrados->Ativo() || cdsLotesFiltrados->Vazio())
        return;
    const int lote = cdsLotesFiltrados->CampoPorNome(S("CDLOTE")).ComoInteiro();
    FrameIatfs1->CarregaDadosLotes(CarregaListagemIATF(m_conexao, lote),
                                   cdsLotesFiltrados->CampoPorNome(S("NOMEESTACAO")).Texto(), lote);
}

void TfrmListagemLoteSimplificada::btnIncluirClick()
{
    TPopupLoteComSemIATFParametros p;
    p.Novo = true;
    const int novo = AbreEditorNovo ? AbreEditorNovo(p) : 0;
    // Without a season there is no list to refresh. Otherwise it is reopened whatever the editor
    // returned; a code of 0 leads to the first row.
    if (cbbEstacao->currentIndex() < 0)
        return;
    Reabre(novo);
}

// Deletes the ticked batches, all or none. Every tick is checked before the deletion starts, so
// one refusal, or one question answered No, leaves even the batches already accepted untouched.
void TfrmListagemLoteSimplificada::btnExcluirClick()
{
    if (CheckList.Selecionados() == 0 || !cdsLotesFiltrados->Ativo())
        return;
    const TListaChaves marcados = CheckList.RetornaMarcados();
    for (qint64 lote : marcados) {
        const QVariant fase = cdsLotesFiltrados->Pesquisa(S("CDLOTE"), lote, S("FASE"));
        if (fase.isNull())
            continue;
        // PLS asks MSG84 and a phase beginning with PLC asks MSG85, with No as the default button;
        // another phase stops the deletion with MSG86. For example, " PLC2 " is trimmed to "PLC2"
        // and asks MSG85. A null phase was passed over above without a question.
        const QString texto = fase.toString().trimmed();
        if (texto == S("PLS") || texto.startsWith(S("PLC"))) {
            if (ExibeMensagem(RetornaMensagem(texto == S("PLS") ? S("MSG84") : S("MSG85")),
                              TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
                return;
        } else {
            ExibeAviso(RetornaMensagem(S("MSG86")));
            return;
        }
    }
    Conexao& c = m_conexao;
    // A text returned here is the reason against deleting, shown as it is; an empty one lets the
    // deletion go on.
    if (const QString impedimento = ListagemLotes::ImpedimentoExclusao(c, marcados); !impedimento.isEmpty()) {
        ExibeAviso(impedimento);
        return;
    }
    try {
        ListagemLotes::ExcluiLotes(c, marcados);
    } catch (const std::exception& falha) {
        // Rolled back: nothing was deleted, and the user is told why.
        ExibeAviso(PreencheArgumentos(RetornaMensagem(S("MSG6")), {QString::fromUtf8(falha.what())}, true));
        return;
    }
    // The deleted rows leave the grid and the tick list with this reopening, and the cursor goes
    // to the first batch left.
    Reabre(0);
}
