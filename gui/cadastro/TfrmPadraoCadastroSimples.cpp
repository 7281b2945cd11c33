/*
 * Runs a register screen in which the rows are edited directly in one grid. The constructor lays
 * out the window and ties the grid, its model and cdsEntrada together; the first showing then
 * loads the data and creates the validator. From there each button works on cdsEntrada, whose
 * callbacks refresh the title, the total and the buttons. CheckList holds the ticks beside the
 * rows, so code that reloads or restores rows must refill it as well. Saving posts and writes
 * everything, then rereads; deleting rereads only when no other change is pending.
 */
#include "TfrmPadraoCadastroSimples.h"

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/sql/GeraSQL.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "reports/TfrmVisualizadorRelatorio.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPadraoCadastroSimples::TfrmPadraoCadastroSimples(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastro(conexao, parent)
{
    // Rows edited in the grid are found by every column they had, not by the key only.
    cdsEntrada->DefineLocalizacao(TQueryDataSet::LocalizacaoAtualizacao::PorTodasColunas);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(4);
    StatusBar1 = new TCabecalhoPadrao(this);
    principal->addWidget(StatusBar1);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    MontaGrupoFiltro(this);
    corpo->addWidget(gb1);

    gb2 = new QGroupBox(QStringLiteral("Dados"), this);
    gb2->setObjectName(QStringLiteral("gb2"));
    auto* dados = new QVBoxLayout(gb2);
    gridEntrada = new QTableView(gb2);
    gridEntrada->setObjectName(QStringLiteral("gridEntrada"));
    gridEntrada->setAlternatingRowColors(true);
    gridEntrada->setShowGrid(true);
    gridEntrada->verticalHeader()->setDefaultSectionSize(24);
    gridEntrada->verticalHeader()->hide();
    // The model keeps a plain pointer to the data set, so it must not outlive it; the destructor
    // sees to that.
    modeloEntrada = new ModeloConjuntoDados(cdsEntrada.get(), this);
    gridEntrada->setModel(modeloEntrada);
    AlternaEdicaoColunaBooleana(gridEntrada);
    dados->addWidget(gridEntrada, 1);

    Panel1 = MontaPainelTotal(gb2, QStringLiteral("Panel1"));
    Panel1->setProperty("painelCadastro", true);
    dados->addWidget(Panel1);

    Panel2 = new QFrame(gb2);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setProperty("barraCadastro", true);
    auto* barra = new QHBoxLayout(Panel2);
    btnVoltar = CriaBotao(Panel2, "btnVoltar", QStringLiteral("Voltar"));
    btnIncluir = CriaBotao(Panel2, "btnIncluir", QStringLiteral("Incluir"));
    btnExcluir = CriaBotao(Panel2, "btnExcluir", QStringLiteral("Excluir"));
    btnGravar = CriaBotao(Panel2, "btnGravar", QStringLiteral("Gravar"));
    barra->addWidget(btnVoltar);
    barra->addStretch(1);
    for (QToolButton* b : {btnIncluir, btnExcluir, btnGravar})
        barra->addWidget(b);
    dados->addWidget(Panel2);
    corpo->addWidget(gb2, 1);
    principal->addLayout(corpo, 1);

    MontaPainelAguarde();

    // Comes after the widgets and the model exist, because the connections and the grid-cursor
    // link take their pointers as they are now.
    LigaEventos();
    resize(900, 620);
}

// As a child of the dialog the model would be deleted only in Qt's base destructor, when the
// inherited cdsEntrada it points to may already be gone. It is therefore detached from the grid
// and deleted here first.
TfrmPadraoCadastroSimples::~TfrmPadraoCadastroSimples()
{
    gridEntrada->setModel(nullptr);
    delete modeloEntrada;
    modeloEntrada = nullptr;
}

void TfrmPadraoCadastroSimples::LigaEventos()
{
    connect(btnFiltrar, &QToolButton::clicked, this, &TfrmPadraoCadastroSimples::btnFiltrarClick);
    connect(btnIncluir, &QToolButton::clicked, this, &TfrmPadraoCadastroSimples::btnIncluirClick);
    connect(btnGravar, &QToolButton::clicked, this, &TfrmPadraoCadastroSimples::btnGravarClick);
    connect(btnExcluir, &QToolButton::clicked, this, &TfrmPadraoCadastroSimples::btnExcluirClick);
    connect(btnVoltar, &QToolButton::clicked, this, &TfrmPadraoCadastroSimples::btnVoltarClick);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmPadraoCadastroSimples::btnVoltarClick);
    connect(btnGerarCSV, &QToolButton::clicked, this, [this] {
        if (!cdsEntrada->Ativo() || cdsEntrada->Vazio()) {
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG170")));
            return;
        }
        // The viewer is a local object that ends with this lambda, so it must not also be
        // destroyed when it closes.
        TfrmVisualizadorRelatorio visualizador(ConexaoTela());
        visualizador.BoDestruirFormAoFechar = false;
        visualizador.DefineDBDataSet(cdsEntrada.get());
        visualizador.GerarCsv(windowTitle(), windowTitle(), nullptr);
    });
    // The grid's current cell and the data set's cursor follow each other.
    LigaGradeAoCursor(gridEntrada, *cdsEntrada, TSentidoSeguimento::AmbosSentidos);

    TQueryDataSet& cds = *cdsEntrada;
    // A new row gets a tick item with an empty key. ExcluiMarcados skips such items, since there
    // is no key to find the row by.
    cds.AposInserir = [this](ConjuntoDados&) {
        CheckList.InsereItem(QString());
        MarcaListagemAlteradaNoTitulo();
    };
    cds.AposPostar = [this](ConjuntoDados&) {
        // Checked after the post: the row stays posted but unsaved, and the action that
        // posted it stops.
        if (ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(5))
            throw AbortoSilencioso();
        MarcaListagemAlteradaNoTitulo();
        AtualizaTotalRegistros();
    };
    cds.AntesDeCancelar = [this](ConjuntoDados& conjunto) { DesfazMarcacaoInsercao(conjunto); };
    // A cancel that leaves no rows closes the data set. Otherwise the tick list is rebuilt only if
    // its size no longer matches the rows, so cancelling a plain edit keeps the user's ticks.
    cds.AposCancelar = [this](ConjuntoDados& conjunto) {
        if (conjunto.Vazio()) {
            CheckList.LimpaLista();
            conjunto.Fecha();
        } else if (conjunto.QuantidadeRegistros() != CheckList.Count()) {
            CheckList.PreencheLista(conjunto);
        }
    };
    cds.AposFechar = [this](ConjuntoDados&) { MostraListagemFechada(); };
    cds.AoMudarEstado = [this](ConjuntoDados& conjunto) { AtualizaBotoes(conjunto); };
}

// Everything after the guard runs for the first showing only. The validator does not exist while
// AbreDados runs, which is why the callbacks and the filter test it for null; it must exist before
// IniciaInclusao, which can post a row.
void TfrmPadraoCadastroSimples::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!IniciaPrimeiraExibicao(gridEntrada))
        return;
    AbreDados();
    // An empty result is closed rather than shown as an open listing without rows.
    if (cdsEntrada->Ativo() && !cdsEntrada->Vazio())
        AtualizaTotalRegistros();
    else
        cdsEntrada->Fecha();
    CarregaImagens();
    ConfiguraStatusBar();
    ValidaCampoObrigatorio = std::make_unique<TValidaCampoObrigatorio>(this);
    if (ChamadaPopup())
        IniciaInclusao();
    AtualizaBotoes(*cdsEntrada);
    for (int grupo = 0; grupo <= 17; ++grupo)
        ValidaCampoObrigatorio->AlterarCorComponentes(grupo);
}

// Adding works without filtering first: a closed data set is opened here, and MontaFiltro is
// called only if there is no command text yet. The tick list is filled before the new row is
// added, so that AposInserir appends to a list that already matches the rows.
void TfrmPadraoCadastroSimples::IniciaInclusao()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo()) {
        if (cds.ComandoTexto().isEmpty())
            MontaFiltro(cds);
        CheckList.LimpaLista();
        cds.Abre();
        CheckList.PreencheLista(cds);
        AtualizaTotalRegistros();
    }
    try {
        AdicionaRegistro(cds);
    } catch (const AbortoSilencioso&) {
        return;  // the row before it misses a mandatory field: named, and it stays
    }
    gridEntrada->setFocus();
    // With no current cell the column is -1, which becomes 0; otherwise the cursor stays in the
    // column the user was in, now on the new row.
    const int coluna = std::max(0, gridEntrada->currentIndex().column());
    gridEntrada->setCurrentIndex(modeloEntrada->index(cds.PosicaoAtual(), coluna));
}

// Binds the inherited overload to this screen's grid; the using declaration in the class keeps
// that overload visible beside this one.
void TfrmPadraoCadastroSimples::SelecionaPrimeiraLinha()
{
    SelecionaPrimeiraLinha(gridEntrada);
}

// Expects the command text to be set and nothing left to save, because closing gives up the rows
// in memory. The callers see to it: the filter asks first, the save has just written, and the
// deletion comes here only without pending changes. An empty result ends closed, with an empty
// tick list.
void TfrmPadraoCadastroSimples::ReabreDados()
{
    TQueryDataSet& cds = *cdsEntrada;
    CheckList.LimpaLista();
    cds.Fecha();
    cds.LimpaIndices();
    cds.Abre();
    if (cds.Vazio()) {
        cds.Fecha();
    } else {
        CheckList.PreencheLista(cds);
        SelecionaPrimeiraLinha();
    }
    AtualizaTotalRegistros();
}

void TfrmPadraoCadastroSimples::btnFiltrarClick()
{
    TQueryDataSet& cds = *cdsEntrada;
    // An enabled btnGravar stands for unsaved work, as AtualizaBotoes sets it, so the question
    // comes before anything is cancelled or closed.
    if (btnGravar->isEnabled() && cds.Ativo() && !Pergunta("MSG1"))
        return;
    if (ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(1))
        return;
    if (cds.EmEdicao())
        cds.Cancela();
    // From here on the old listing is gone: a period or filter that fails its check leaves the
    // data set closed.
    cds.Fecha();
    if (!ValidaPeriodosFormulario(this))
        return;
    MontaFiltro(cds);
    if (!ValidaFiltro(cds))
        return;
    pnlAguarde->show();
    // Lets Qt paint the waiting panel before the query blocks the event loop.
    QCoreApplication::processEvents();
    // Hides the panel on leaving the function, also when the query throws.
    struct Esconde {
        QLabel* painel;
        ~Esconde() { painel->hide(); }
    } esconde{pnlAguarde};
    ReabreDados();
}

void TfrmPadraoCadastroSimples::btnIncluirClick()
{
    IniciaInclusao();
}

// A popup call ends with accept() as soon as the write succeeds, without rereading. A normal
// screen rereads the rows, and the buttons are then set from the fresh state.
void TfrmPadraoCadastroSimples::btnGravarClick()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo() || !ValidaGravacao())
        return;
    // A failed post or write leaves the change log and every typed value as they are.
    if (!AplicaAlteracoes(cds))
        return;
    if (ChamadaPopup()) {
        accept();
        return;
    }
    ReabreDados();
    AtualizaBotoes(cds);
}

void TfrmPadraoCadastroSimples::btnExcluirClick()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo())
        return;
    // The row being typed is posted first, because the deletion moves the cursor to other rows. If
    // the validator refuses it, nothing is deleted.
    if (cds.EmEdicao()) {
        try {
            cds.Posta();
        } catch (const AbortoSilencioso&) {
            return;  // the validator named the missing fields
        }
    }
    cds.DesabilitaControles();
    // The inner block ends before the total and the buttons are updated, so the controls are
    // enabled again by then, even if the deletion throws.
    struct Retoma {
        ConjuntoDados& conjunto;
        ~Retoma() { conjunto.HabilitaControles(); }
    };
    {
        Retoma retoma{cds};
        ExcluiMarcados(cds);
    }
    AtualizaTotalRegistros();
    AtualizaBotoes(cds);
}

void TfrmPadraoCadastroSimples::ExcluiMarcados(TQueryDataSet& dataSet)
{
    // Nothing ticked or the question declined: nothing is read again, so the pending
    // changes stay on the screen.
    if (CheckList.Selecionados() == 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
        return;
    }
    if (!Pergunta("MSG2"))
        return;
    const QString campoChave = RetornaCampoChave();
    bool excluiu = false;
    // Items are numbered from 1 to Count(). Going downwards, the removal of an item would not
    // shift the ones still to be visited.
    for (int i = CheckList.Count(); i >= 1; --i) {
        TCheck* item = CheckList.Itens(i);
        if (!item || !item->Checked() || item->Chave().isEmpty())
            continue;
        if (!dataSet.Localiza(campoChave, ValorChave(item->Chave())))
            continue;
        // Any non-null PADRAO protects the row, whatever its value; its tick is taken off and the
        // loop goes on with the others.
        if (Campo* padrao = dataSet.ProcuraCampo(QStringLiteral("PADRAO")); padrao && !padrao->EhNulo()) {
            item->SetChecked(false);
            continue;
        }
        dataSet.Exclui();
        excluiu = true;
    }
    // Nothing was deleted, but ticks may have been cleared above, so only the marks are redrawn.
    if (!excluiu) {
        modeloEntrada->AtualizaMarcacao();
        return;
    }
    // Only the deletions are written; other pending changes wait for "Gravar".
    Conexao* conexao = RetornaConexaoDataSet(dataSet);
    try {
        TransacaoGuard transacao(*conexao);
        GeraSQLDelete(*conexao, {&dataSet});
        transacao.Confirma();
    } catch (const std::exception& falha) {
        // The rows come back into the data set before the tick list is rebuilt from it. An
        // AbortoSilencioso shows no message here.
        dataSet.DesfazExclusoes();
        CheckList.PreencheLista(dataSet);
        if (!dynamic_cast<const AbortoSilencioso*>(&falha))
            AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG6"), {QString::fromUtf8(falha.what())});
        return;
    }
    // Confirmed in memory only after the transaction is, since a failure must still be able to
    // bring the rows back. If two rows are deleted while a third holds an unsaved edit, changes
    // are still pending, so only the tick list is rebuilt and the edit survives.
    dataSet.ConfirmaExclusoes();
    if (dataSet.AlteracoesPendentes()) {
        CheckList.PreencheLista(dataSet);
    } else {
        ReabreDados();
    }
    if (dataSet.Ativo() && dataSet.Vazio())
        dataSet.Fecha();
}

// Runs on each state change of the data set and after the actions that alter it. In a popup call
// neither adding nor deleting is offered; saving needs an open data set with a pending change or a
// row in edition.
void TfrmPadraoCadastroSimples::AtualizaBotoes(ConjuntoDados& dataSet)
{
    const bool ativo = dataSet.Ativo();
    btnIncluir->setEnabled(!ChamadaPopup());
    btnGravar->setEnabled(ativo && (dataSet.AlteracoesPendentes() || dataSet.EmEdicao()));
    btnExcluir->setEnabled(ativo && !ChamadaPopup());
}

void TfrmPadraoCadastroSimples::CarregaImagens()
{
    CarregaImagensBotoes({{btnFiltrar, 4}, {btnVoltar, 5}, {btnIncluir, 6}, {btnGravar, 7}, {btnExcluir, 8}});
}

void TfrmPadraoCadastroSimples::btnVoltarClick()
{
    // In a popup call done() is called on QDialog directly, which passes by the reject() below.
    if (ChamadaPopup()) {
        GuardaRegistro();
        QDialog::done(QDialog::Rejected);
        return;
    }
    reject();
}

bool TfrmPadraoCadastroSimples::PodeFechar()
{
    // Unsaved rows are not dropped without asking.
    return ConfirmaAlteracoesPendentes(*cdsEntrada);
}

// Escape and the window's close button also arrive here through QDialog, so the question about
// unsaved rows covers them too. The record is kept only once closing is certain.
void TfrmPadraoCadastroSimples::reject()
{
    if (!ChamadaPopup() && !PodeFechar())
        return;
    GuardaRegistro();
    QDialog::reject();
}
