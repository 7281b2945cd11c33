/*
 * Runs a register screen with a listing tab and an entry tab over the one data set cdsEntrada.
 * Buttons, tabs and keys act on that data set, and the handlers set in LigaEventos answer its
 * changes by updating the check list, the tabs, the Inserindo flag and the buttons. Saving goes
 * through validation, post and apply, and a failed apply puts the row back in edit. Filtering and
 * deleting close the listing and open it again. While m_mudandoAba is set, a tab change asks
 * nothing and loads nothing. The first showing opens the data, and a popup goes straight on to a
 * new row.
 */
#include "TfrmPadraoCadastroCompleto.h"

#include "TVisualizadorRelatorioPadraoCompleto.h"
#include "gui/services/AberturaTelas.h"
#include "core/db/ConexoesAtuais.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TImagemBotao.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/ligacoes/VisaoConjuntoDados.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "gui/frames/FormataComponentes.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPadraoCadastroCompleto::TfrmPadraoCadastroCompleto(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastro(conexao, parent)
{

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(4);
    StatusBar1 = new TCabecalhoPadrao(this);
    principal->addWidget(StatusBar1);

    tabControl = new QTabWidget(this);
    tabControl->setObjectName(QStringLiteral("tabControl"));
    tabListagem = new QWidget;
    tabListagem->setObjectName(QStringLiteral("tabListagem"));
    tabCadastro = new QWidget;
    tabCadastro->setObjectName(QStringLiteral("tabCadastro"));
    tabControl->addTab(tabListagem, QStringLiteral("Listagem"));
    tabControl->addTab(tabCadastro, QStringLiteral("Cadastro"));
    principal->addWidget(tabControl, 1);

    auto* listagem = new QVBoxLayout(tabListagem);
    MontaGrupoFiltro(tabListagem);
    listagem->addWidget(gb1);

    gb2 = new QGroupBox(QStringLiteral("Dados"), tabListagem);
    gb2->setObjectName(QStringLiteral("gb2"));
    auto* dados = new QVBoxLayout(gb2);
    gridListagem = new QTableView(gb2);
    gridListagem->setObjectName(QStringLiteral("gridListagem"));
    gridListagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridListagem->setSelectionMode(QAbstractItemView::SingleSelection);
    gridListagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridListagem->setAlternatingRowColors(true);
    gridListagem->verticalHeader()->setDefaultSectionSize(24);
    gridListagem->verticalHeader()->hide();
    modeloListagem = new ModeloConjuntoDados(cdsEntrada.get(), this);
    modeloListagem->DefineSomenteLeitura(true);
    gridListagem->setModel(modeloListagem);
    dados->addWidget(gridListagem, 1);
    panTotalRegistros = MontaPainelTotal(gb2, QStringLiteral("panTotalRegistros"));
    dados->addWidget(panTotalRegistros);
    listagem->addWidget(gb2, 1);

    auto* cadastro = new QVBoxLayout(tabCadastro);
    // Empty here, for the entry fields; the stretch added after it keeps them at the top of the
    // tab.
    m_layoutCadastro = new QVBoxLayout;
    cadastro->addLayout(m_layoutCadastro);
    cadastro->addStretch(1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setProperty("barraCadastro", true);
    auto* barra = new QHBoxLayout(Panel2);
    btnVoltar = CriaBotao(Panel2, "btnVoltar", QStringLiteral("Voltar"));
    btnIncluir = CriaBotao(Panel2, "btnIncluir", QStringLiteral("Incluir"));
    btnGravar = CriaBotao(Panel2, "btnGravar", QStringLiteral("Gravar"));
    btnExcluir = CriaBotao(Panel2, "btnExcluir", QStringLiteral("Excluir"));
    btnAnterior = CriaBotao(Panel2, "btnAnterior", QString());
    btnProximo = CriaBotao(Panel2, "btnProximo", QString());
    btnCancelar = CriaBotao(Panel2, "btnCancelar", QStringLiteral("Cancelar"));
    barra->addWidget(btnVoltar);
    barra->addStretch(1);
    for (QToolButton* b : {btnIncluir, btnGravar, btnExcluir, btnAnterior, btnProximo, btnCancelar})
        barra->addWidget(b);
    principal->addWidget(Panel2);

    // Made after the other children of the dialog, so it is stacked above them when shown.
    MontaPainelAguarde();
    tmAguarde = new QTimer(this);
    tmAguarde->setObjectName(QStringLiteral("tmAguarde"));
    // btnFiltrarClick starts and stops this single shot, so a listing that opens within a second
    // shows no wait picture.
    tmAguarde->setInterval(1000);
    tmAguarde->setSingleShot(true);

    // Comes after the building steps, since it connects to the buttons, the timer and the
    // selection model that setModel created.
    LigaEventos();
    resize(1000, 680);
}

TfrmPadraoCadastroCompleto::~TfrmPadraoCadastroCompleto()
{
    // The grid's model goes before the data set it shows.
    gridListagem->setModel(nullptr);
    // Left to the QObject destructor, this child would be deleted only after the base class had
    // freed cdsEntrada.
    delete modeloListagem;
    modeloListagem = nullptr;
}

void TfrmPadraoCadastroCompleto::LigaEventos()
{
    connect(btnFiltrar, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnFiltrarClick);
    connect(btnIncluir, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnIncluirClick);
    connect(btnGravar, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnGravarClick);
    connect(btnCancelar, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnCancelarClick);
    connect(btnExcluir, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnExcluirClick);
    connect(btnAnterior, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnAnteriorClick);
    connect(btnProximo, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnProximoClick);
    connect(btnVoltar, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnVoltarClick);
    connect(btnGerarCSV, &QToolButton::clicked, this, [this] { GerarCSV(); });
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmPadraoCadastroCompleto::btnVoltarClick);
    connect(gridListagem, &QTableView::doubleClicked, this, [this] { gridListagemDblClick(); });
    connect(tabControl, &QTabWidget::currentChanged, this, &TfrmPadraoCadastroCompleto::MudouAba);
    connect(tmAguarde, &QTimer::timeout, this, [this] {
        pnlAguarde->show();
        QCoreApplication::processEvents();
    });
    // The grid's selection and the data set's cursor follow each other; a row in edit keeps
    // the cursor until it is posted or cancelled.
    LigaGradeAoCursor(gridListagem, *cdsEntrada, TSentidoSeguimento::AmbosSentidos, true);

    TQueryDataSet& cds = *cdsEntrada;
    // The new row has no key yet, so it enters the check list with an empty one. Inserindo
    // outlasts the post and ends when the row is saved or cancelled.
    cds.AposInserir = [this](ConjuntoDados&) {
        CheckList.InsereItem(QString());
        MarcaListagemAlteradaNoTitulo();
        Inserindo = true;
    };
    cds.AntesDeEditar = [this](ConjuntoDados&) {
        // A popup adds one row; the rows that exist are not for editing there.
        if (ChamadaPopup())
            throw AbortoSilencioso();
    };
    // The exception stops the post and leaves the row in edit; GravaRegistro takes it as a save
    // that did not happen. The title is marked only once the check has passed.
    cds.AntesDePostar = [this](ConjuntoDados& conjunto) {
        if (conjunto.EmEdicao() && ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(4))
            throw AbortoSilencioso();
        MarcaListagemAlteradaNoTitulo();
    };
    // Done before the cancel, because afterwards the state no longer tells that the row was an
    // insertion.
    cds.AntesDeCancelar = [this](ConjuntoDados& conjunto) { DesfazMarcacaoInsercao(conjunto); };
    cds.AposCancelar = [this](ConjuntoDados& conjunto) {
        Inserindo = false;
        // Cancelling the only row leaves nothing to browse. Outside a popup the close moves to the
        // listing, so the test below is then false and no entry fields are loaded.
        if (conjunto.Vazio())
            conjunto.Fecha();
        if (tabControl->currentWidget() == tabCadastro)
            CarregaCadastro();
    };
    cds.AposAbrir = [this](ConjuntoDados&) {
        tabControl->setTabVisible(tabControl->indexOf(tabCadastro), !ChamadaPopup() || true);
        tabControl->setTabVisible(tabControl->indexOf(tabListagem), !ChamadaPopup());
    };
    cds.AposFechar = [this](ConjuntoDados&) {
        if (!ChamadaPopup()) {
            // The flag keeps MudouAba from asking or loading a record while the data set closes. A
            // popup skips this and stays on its entry tab.
            m_mudandoAba = true;
            tabControl->setCurrentWidget(tabListagem);
            tabControl->setTabVisible(tabControl->indexOf(tabCadastro), false);
            m_mudandoAba = false;
        }
        MostraListagemFechada();
    };
    cds.AoMudarEstado = [this](ConjuntoDados&) { AoMudarEstado(); };
}

void TfrmPadraoCadastroCompleto::AoMudarEstado()
{
    AtualizaBotoes(*cdsEntrada);
    if (tabControl->currentWidget() == tabCadastro)
        Acessar(true);
    AtualizaTotalRegistros();
}

void TfrmPadraoCadastroCompleto::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Later showings stop here, so the data is not reopened and the current row is kept.
    if (!IniciaPrimeiraExibicao(gridListagem))
        return;
    // Needed before AbreDados and IniciaInclusao, since the post handler skips the required-field
    // check while this pointer is null.
    ValidaCampoObrigatorio = CriaValidaCampoObrigatorio();
    AbreDados();
    if (ChamadaPopup()) {
        // The entry tab is made current before the listing is hidden, because QTabWidget picks
        // another tab itself when the current one is hidden.
        tabControl->setTabVisible(tabControl->indexOf(tabCadastro), true);
        tabControl->setCurrentWidget(tabCadastro);
        tabControl->setTabVisible(tabControl->indexOf(tabListagem), false);
        IniciaInclusao();
    } else {
        AtualizaBotoes(*cdsEntrada);
        tabControl->setCurrentWidget(tabListagem);
    }
    pnlAguarde->hide();
    CarregaImagens();
    ConfiguraStatusBar();
    // Both ends are included, which makes 18 groups; a field in a group above 17 would not be
    // reached.
    for (int grupo = 0; grupo <= 17; ++grupo)
        ValidaCampoObrigatorio->AlterarCorComponentes(grupo);
}

void TfrmPadraoCadastroCompleto::EditaRegistro(ConjuntoDados& dataSet)
{
    // A closed data set is opened and given a new row. One already in edit or insertion is left
    // alone, so a second call changes nothing.
    if (!dataSet.Ativo()) {
        dataSet.Abre();
        dataSet.Insere();
    } else if (dataSet.Estado() == EstadoConjunto::Navegacao) {
        dataSet.Edita();
    }
}

bool TfrmPadraoCadastroCompleto::PoeEmEdicao()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo())
        return false;
    // In a popup AntesDeEditar refuses with AbortoSilencioso, which callers see here as false;
    // other exceptions go on to them. An open data set without rows also gives false.
    if (!cds.EmEdicao() && !cds.Vazio()) {
        try {
            cds.Edita();
        } catch (const AbortoSilencioso&) {
            return false;
        }
    }
    return cds.EmEdicao();
}

void TfrmPadraoCadastroCompleto::IniciaInclusao()
{
    // Switching first, with MudouAba kept quiet, lets the entry fields be loaded just once, after
    // the new row exists.
    MostraPaginaSemConfirmar(tabCadastro);
    AdicionaRegistro(*cdsEntrada);
    CarregaCadastro();
}

void TfrmPadraoCadastroCompleto::btnFiltrarClick()
{
    TQueryDataSet& cds = *cdsEntrada;
    RestauraTituloSelecao();
    tabControl->setCurrentWidget(tabListagem);
    // Closed before the checks, so a refused filter leaves no rows of the earlier one on the
    // screen.
    cds.Fecha();
    if (ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(1))
        return;
    if (!ValidaPeriodosFormulario(this))
        return;
    MontaFiltro(cds);
    // Asked after MontaFiltro so that a register can examine the command just built.
    if (!ValidaFiltro(cds))
        return;
    CheckList.LimpaLista();
    ListaPK.clear();
    tmAguarde->start();
    // The destructor stops the timer and hides the picture on every way out from here, including
    // an exception thrown by Abre.
    struct Parada {
        QTimer* timer;
        QLabel* painel;
        ~Parada() { timer->stop(); painel->hide(); }
    } parada{tmAguarde, pnlAguarde};
    cds.LimpaIndices();
    cds.Abre();
    SelecionaPrimeiraLinha(gridListagem);
    AtualizaTotalRegistros();
    tmAguarde->stop();
    if (!cds.Vazio()) {
        CheckList.PreencheLista(cds);
        gridListagem->viewport()->update();
    } else {
        cds.Fecha();
    }
}

void TfrmPadraoCadastroCompleto::btnIncluirClick()
{
    IniciaInclusao();
}

void TfrmPadraoCadastroCompleto::btnGravarClick()
{
    // Inserindo is cleared only after the descendants' ConfirmaGravacao saw it, and only
    // when the row was saved: a failed save keeps the new row on the screen as a new row.
    if (ConfirmaGravacao())
        Inserindo = false;
}

bool TfrmPadraoCadastroCompleto::ConfirmaGravacao()
{
    if (!ValidaGravacao())
        return false;
    if (!GravaRegistro())
        return false;
    // Last, because in a popup it ends the dialog, and the row must be in the table by then.
    AposGravar();
    return true;
}

bool TfrmPadraoCadastroCompleto::GravaRegistro()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo())
        return false;
    // Both are read before Posta, which changes the state; DevolveAEdicao needs them if the apply
    // fails.
    const bool postou = cds.EmEdicao();
    const bool inserida = cds.Estado() == EstadoConjunto::Insercao;
    if (postou) {
        try {
            cds.Posta();
        } catch (const AbortoSilencioso&) {
            return false;  // the validator named the missing fields
        }
    }
    AtualizaTotalRegistros();
    // Inserindo is still true for a new row that was posted earlier and not yet applied, a case in
    // which inserida is false.
    const bool novo = Inserindo;
    if (!AplicaAlteracoes(cds)) {
        // Shown. The record goes back to edit with what was typed, and the listing shows
        // the rows as the database has them; a new row gives up the key it was given, so
        // that the next "Gravar" takes a fresh one.
        if (postou)
            DevolveAEdicao(cds, inserida);
        return false;
    }
    // The key is read once the row is in the table (a trigger or the apply may give it).
    const QVariant chave = cds.CampoPorNome(RetornaCampoChave()).Valor();
    // A null key is not recorded, and a key already in the list is not added twice.
    if (UsaListaPK && novo && !chave.isNull() && !ListaPK.contains(chave.toString()))
        ListaPK << chave.toString();
    // The refill replaces the empty-keyed item of an insertion with one that has the saved key.
    // Localiza then makes sure the cursor stands on the saved row.
    CheckList.PreencheLista(cds);
    if (!chave.isNull())
        cds.Localiza(RetornaCampoChave(), chave);
    AtualizaBotoes(cds);
    return true;
}

void TfrmPadraoCadastroCompleto::DevolveAEdicao(ConjuntoDados& dataSet, bool inserida)
{
    dataSet.RetomaEdicao();
    // An edited row keeps its key, which identifies it in the table; only a new row gives its key
    // up.
    if (!inserida || dataSet.Estado() != EstadoConjunto::Insercao)
        return;
    // A read-only key field is left as it is.
    if (Campo* chave = dataSet.ProcuraCampo(RetornaCampoChave()); chave && !chave->SomenteLeitura())
        chave->Limpa();
}

void TfrmPadraoCadastroCompleto::AposGravar()
{
    // accept() ends the exec() in AbrePopup, which then reads its result from the current record,
    // so the data set stays open.
    if (ChamadaPopup())
        accept();
    else
        AtualizaBotoes(*cdsEntrada);
}

void TfrmPadraoCadastroCompleto::btnCancelarClick()
{
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG1")), TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao)
        != TBotaoMensagem::Sim)
        return;
    // With no edit under way there is nothing to take back, but a popup still closes below.
    if (cdsEntrada->EmEdicao())
        cdsEntrada->Cancela();
    if (ChamadaPopup())
        EncerraPopupCancelado();
}

void TfrmPadraoCadastroCompleto::btnExcluirClick()
{
    ExcluiRegistros(*cdsEntrada);
    AtualizaTotalRegistros();
    Inserindo = false;
}

void TfrmPadraoCadastroCompleto::ExcluiRegistros(TQueryDataSet& dataSet)
{
    if (!dataSet.Ativo() || dataSet.Vazio())
        return;
    const QString campoChave = RetornaCampoChave();
    Conexao* conexao = RetornaConexaoDataSet(dataSet);
    // The deletion moves the cursor from row to row; with the controls disabled the screen does
    // not follow each step.
    dataSet.DesabilitaControles();
    struct Retoma {
        ConjuntoDados& conjunto;
        ~Retoma() { conjunto.HabilitaControles(); }
    };
    {
        // This block ends before the reload, so the controls are enabled again by then. They are
        // enabled on an early return or an exception as well.
        Retoma retoma{dataSet};
        try {
            if (tabControl->currentWidget() == tabListagem) {
                if (CheckList.Selecionados() == 0) {
                    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
                    return;
                }
                // PodeExcluir is asked once for all ticked rows, before the transaction;
                // AntesExcluir runs for each row inside it.
                if (!Pergunta("MSG2") || !PodeExcluir())
                    return;
                // One transaction covers all ticked rows: if the third fails, the first two
                // deletions are rolled back with it.
                TransacaoGuard transacao(*conexao);
                // Items are numbered from 1, so three items are visited as 3, 2, 1.
                for (int i = CheckList.Count(); i >= 1; --i) {
                    TCheck* item = CheckList.Itens(i);
                    if (!item || !item->Checked() || item->Chave().isEmpty())
                        continue;
                    // The check list knows rows only by key, so each is located first; a key no
                    // longer in the data set is skipped.
                    if (!dataSet.Localiza(campoChave, ValorChave(item->Chave())))
                        continue;
                    // Any value in PADRAO, whatever it is, keeps the row from being deleted. The
                    // row is unticked and the loop goes on with the others.
                    if (Campo* padrao = dataSet.ProcuraCampo(QStringLiteral("PADRAO")); padrao && !padrao->EhNulo()) {
                        item->SetChecked(false);
                        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG4")));
                        continue;
                    }
                    AntesExcluir();
                    dataSet.Exclui();
                    dataSet.AplicaAtualizacoes();
                }
                transacao.Confirma();
                CheckList.LimpaSelecionados();
            } else {
                if (!Pergunta("MSG5") || !PodeExcluir())
                    return;
                // A row in insertion is not in the table yet, so cancelling is enough, and
                // AntesDeCancelar takes its item out of the check list.
                if (dataSet.Estado() == EstadoConjunto::Insercao) {
                    dataSet.Cancela();
                } else {
                    if (dataSet.EmEdicao())
                        dataSet.Cancela();
                    TransacaoGuard transacao(*conexao);
                    AntesExcluir();
                    // The key is read before Exclui, while the cursor is still on the row being
                    // deleted.
                    CheckList.Delete(dataSet.CampoPorNome(campoChave).Texto());
                    dataSet.Exclui();
                    dataSet.AplicaAtualizacoes();
                    transacao.Confirma();
                    CheckList.LimpaSelecionados();
                }
                // If the cancel above closed an empty data set, AposFechar has already gone to the
                // listing.
                if (dataSet.Ativo())
                    tabControl->setCurrentWidget(tabListagem);
            }
        } catch (const AbortoSilencioso&) {
            // rolled back by the guard; nothing to say
        } catch (const std::exception& falha) {
            // Rolled back by the guard; the user learns why the rows are still there.
            AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG6"), {QString::fromUtf8(falha.what())});
        }
    }
    // Also reached after a failure, so that the listing shows the rows the rollback restored. A
    // row still in edit is not disturbed.
    if (dataSet.Ativo() && !dataSet.EmEdicao()) {
        CheckList.LimpaLista();
        RecarregaListagem(dataSet);
    }
}

void TfrmPadraoCadastroCompleto::RecarregaListagem(TQueryDataSet& dataSet)
{
    // Closing and opening with the same command text keeps the current filter and reads the rows
    // anew.
    dataSet.Fecha();
    dataSet.DefineIndice(QString());
    dataSet.Abre();
    if (dataSet.Vazio())
        dataSet.Fecha();
    else
        CheckList.PreencheLista(dataSet);
}

void TfrmPadraoCadastroCompleto::GerarCSV()
{
    if (!cdsEntrada->Ativo() || cdsEntrada->Vazio()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG170")));
        return;
    }
    const QStringList colunas = ListaColunasCSV();
    TVisualizadorRelatorioPadraoCompleto visualizador(ConexaoTela());
    // The viewer is a local object, so it must not delete itself on closing.
    visualizador.BoDestruirFormAoFechar = false;
    visualizador.DefineDBDataSet(cdsEntrada.get());
    // An empty column list goes as a null pointer, not as a list with no columns.
    visualizador.GerarCsv(windowTitle(), windowTitle(), colunas.isEmpty() ? nullptr : &colunas);
}

void TfrmPadraoCadastroCompleto::AtualizaBotoes(ConjuntoDados& dataSet)
{
    const bool ativo = dataSet.Ativo();
    const bool navegando = dataSet.Estado() == EstadoConjunto::Navegacao;
    const bool editando = dataSet.EmEdicao();
    const int registros = ativo ? dataSet.QuantidadeRegistros() : 0;
    // Records count from 1: at 1 of 5 only "next" is enabled, at 5 of 5 only "previous", and with
    // a single record neither.
    const int numero = ativo ? dataSet.NumeroRegistro() : -1;
    btnIncluir->setVisible(!ativo || navegando);
    btnCancelar->setVisible(editando);
    btnExcluir->setEnabled(ativo && !dataSet.Vazio() && navegando && !ChamadaPopup());
    // Also enabled for changes posted but not yet applied. Other methods read this button's state
    // as the sign of unsaved work, so changing the condition changes them too.
    btnGravar->setEnabled(ativo && (dataSet.AlteracoesPendentes() || editando));
    btnAnterior->setEnabled(ativo && navegando && numero > 1 && registros > 1);
    btnProximo->setEnabled(ativo && navegando && numero < registros && registros > 1);
}

void TfrmPadraoCadastroCompleto::Acessar(bool abaCadastro)
{
    if (abaCadastro)
        AtualizaBotoes(*cdsEntrada);
    else
        m_podeEditarAuto = true;
}

void TfrmPadraoCadastroCompleto::btnAnteriorClick()
{
    TQueryDataSet& cds = *cdsEntrada;
    // An enabled btnGravar means unsaved changes, so the cursor stays on the row until they are
    // saved or cancelled.
    if (!cds.Ativo() || cds.QuantidadeRegistros() < 2 || btnGravar->isEnabled())
        return;
    cds.Anterior();
    if (tabControl->currentWidget() == tabCadastro && !cds.Bof())
        CarregaCadastro();
    AtualizaBotoes(cds);
}

void TfrmPadraoCadastroCompleto::btnProximoClick()
{
    TQueryDataSet& cds = *cdsEntrada;
    // The same rule as in btnAnteriorClick: no move with fewer than two records or with unsaved
    // changes.
    if (!cds.Ativo() || cds.QuantidadeRegistros() < 2 || btnGravar->isEnabled())
        return;
    cds.Proximo();
    if (tabControl->currentWidget() == tabCadastro && !cds.Eof())
        CarregaCadastro();
    AtualizaBotoes(cds);
}

void TfrmPadraoCadastroCompleto::gridListagemDblClick()
{
    // AposFechar hides the entry tab, so a double click on an emptied listing does nothing.
    if (!cdsEntrada->Ativo() || !tabControl->isTabVisible(tabControl->indexOf(tabCadastro)))
        return;
    // The tab change calls MudouAba, which loads the record.
    tabControl->setCurrentWidget(tabCadastro);
    QCoreApplication::processEvents();
}

void TfrmPadraoCadastroCompleto::MudouAba(int indice)
{
    if (m_mudandoAba) {
        m_abaAnterior = indice;
        return;
    }
    QWidget* pagina = tabControl->widget(indice);
    // Only a move to the listing can be refused, so going back always means going back to the
    // entry tab.
    if (!ConfirmaMudancaAba(pagina)) {
        MostraPaginaSemConfirmar(tabCadastro);
        return;
    }
    // A closed data set is opened only when the window is active; otherwise just the entry fields
    // are loaded.
    if (pagina == tabCadastro && isActiveWindow()) {
        if (!cdsEntrada->Ativo())
            AbreDados();
        CarregaCadastro();
        Acessar(true);
    } else if (pagina == tabCadastro) {
        CarregaCadastro();
        Acessar(true);
    } else {
        Acessar(false);
    }
    m_abaAnterior = indice;
}

bool TfrmPadraoCadastroCompleto::ConfirmaMudancaAba(QWidget* pagina)
{
    // Asks only when a row is in edit; changes posted but not applied do not hold the user on the
    // tab.
    if (pagina != tabListagem || !btnGravar->isEnabled() || !cdsEntrada->EmEdicao())
        return true;
    if (!Pergunta("MSG1"))
        return false;
    // The listing is already the current tab here, so AposCancelar does not reload the entry
    // fields.
    cdsEntrada->Cancela();
    btnGravar->setEnabled(false);
    return true;
}

void TfrmPadraoCadastroCompleto::MostraPaginaSemConfirmar(QWidget* pagina)
{
    m_mudandoAba = true;
    // AposFechar may have hidden the tab, so it is made visible before it becomes current.
    tabControl->setTabVisible(tabControl->indexOf(pagina), true);
    tabControl->setCurrentWidget(pagina);
    m_mudandoAba = false;
}

void TfrmPadraoCadastroCompleto::CarregaImagens()
{
    CarregaImagensBotoes({{btnFiltrar, 4}, {btnVoltar, 5}, {btnIncluir, 6}, {btnGravar, 7}, {btnExcluir, 8},
                          {btnAnterior, 9}, {btnProximo, 10}, {btnCancelar, 18}});
}

std::unique_ptr<TValidaCampoObrigatorio> TfrmPadraoCadastroCompleto::CriaValidaCampoObrigatorio()
{
    return std::make_unique<TValidaCampoObrigatorio>(this);
}

void TfrmPadraoCadastroCompleto::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        // With the focus in a grid, the data set that grid shows decides whether an edit is
        // pending; otherwise cdsEntrada does.
        auto* grade = qobject_cast<QTableView*>(focusWidget());
        ConjuntoDados* alvo = grade ? ConjuntoDaVisao(grade) : cdsEntrada.get();
        // Read before the call below, which may end the edit.
        const bool pendente = alvo && alvo->EmEdicao();
        try {
            VerificaAlteracoesPendentes(this, cdsEntrada.get());
        } catch (const AbortoSilencioso&) {
            return;
        }
        if (pendente && ChamadaPopup())
            EncerraPopupCancelado();
        else if (!grade && cdsEntrada->Ativo())
            CarregaCadastro();
        // Returning here keeps QDialog from closing the form on Esc.
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Enter moves to the next field and never reaches QDialog, which would press the default
        // button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmPadraoCadastroCompleto::btnVoltarClick()
{
    reject();
}

bool TfrmPadraoCadastroCompleto::PodeFechar()
{
    // While the question is open, a nested call does not ask it a second time.
    if (Fechando)
        return true;
    Fechando = true;
    if (!isActiveWindow())
        activateWindow();
    const bool pode = ConfirmaAlteracoesPendentes(*cdsEntrada);
    Fechando = false;
    return pode;
}

void TfrmPadraoCadastroCompleto::reject()
{
    if (!PodeFechar())
        return;
    GuardaRegistro();
    QDialog::reject();
}

void TfrmPadraoCadastroCompleto::closeEvent(QCloseEvent* evento)
{
    // QDialog calls reject() from here for a visible dialog, so closing the window goes through
    // PodeFechar too.
    QDialog::closeEvent(evento);
}

void TfrmPadraoCadastroCompleto::EncerraPopupCancelado()
{
    GuardaRegistro();
    // Goes past the overridden reject(), so the user is not asked again after cancelling.
    // AbrePopup then returns no key or value.
    QDialog::done(QDialog::Rejected);
}
