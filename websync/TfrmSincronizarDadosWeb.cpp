/*
 * Builds the synchronisation screen and ties it to one TSincronizacaoWeb, whose signals move the
 * status line, the bar, the wait frame and the conflict grid, while the buttons ask it to start,
 * pause, resume or cancel. DefineCliente comes before the screen is shown, because showEvent
 * resets the exchange and asks for the farms through that client. The answer is kept in
 * m_xmlRetorno, from which both choosers are filled, the owner filtering the farms. Leaving goes
 * through btnVoltarClick, which closes at once when idle and otherwise asks first; m_fechando
 * keeps a closing under way from starting again.
 */
#include "TfrmSincronizarDadosWeb.h"

#include "core/dominio/registros/TFazenda.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/CoresComponentes.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TfraAguarde.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "websync/regras/TClienteWeb.h"
#include "websync/regras/TSincronizacaoWeb.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmSincronizarDadosWeb::TfrmSincronizarDadosWeb(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmSincronizarDadosWeb"), QStringLiteral("Sincronização"));
    StatusBar1->imgVoltar->setObjectName(QStringLiteral("Image13"));
    QVBoxLayout* coluna = ColunaDaTela(*this);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 10, 16, 0);
    corpo->setSpacing(10);

    gbFazenda = new QGroupBox(QStringLiteral("Escolha uma fazenda"), this);
    gbFazenda->setObjectName(QStringLiteral("gbFazenda"));
    auto* escolha = new QGridLayout(gbFazenda);
    escolha->setContentsMargins(14, 14, 14, 14);
    escolha->setHorizontalSpacing(14);
    Label2 = new QLabel(QStringLiteral("Proprietário"), gbFazenda);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbProprietario = new TComboBoxDigitavel(gbFazenda);
    cbProprietario->setObjectName(QStringLiteral("cbProprietario"));
    Label1 = new QLabel(QStringLiteral("Fazenda"), gbFazenda);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbFazenda = new TComboBoxDigitavel(gbFazenda);
    cbFazenda->setObjectName(QStringLiteral("cbFazenda"));
    for (TComboBoxDigitavel* combo : {cbProprietario, cbFazenda}) {
        combo->setMinimumHeight(34);
        combo->setMinimumWidth(360);
    }
    btnSincronizar = new QPushButton(QStringLiteral("Sincronizar"), gbFazenda);
    btnSincronizar->setObjectName(QStringLiteral("btnSincronizar"));
    btnSincronizar->setMinimumSize(170, 44);
    // QDialog makes its buttons auto-default, so Enter in a chooser could press one of them; it is
    // turned off here and on btnVoltar.
    btnSincronizar->setAutoDefault(false);
    escolha->addWidget(Label2, 0, 0);
    escolha->addWidget(cbProprietario, 1, 0);
    escolha->addWidget(Label1, 0, 1);
    escolha->addWidget(cbFazenda, 1, 1);
    escolha->addWidget(btnSincronizar, 1, 2, Qt::AlignBottom);
    escolha->setColumnStretch(0, 1);
    escolha->setColumnStretch(1, 1);
    corpo->addWidget(gbFazenda);

    // The status line stays readable above the wait frame.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(FonteVerdana(22, true));
    lblStatus->setStyleSheet(QStringLiteral("color: #005673;"));
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumHeight(34);
    DefineTag(lblStatus, -1);
    corpo->addWidget(lblStatus);

    // The wait frame covers this area only: "Voltar" stays within reach.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlTrabalho"));
    auto* trabalho = new QVBoxLayout(area);
    trabalho->setContentsMargins(0, 0, 0, 0);
    barraProgresso = new QProgressBar(area);
    barraProgresso->setObjectName(QStringLiteral("barraProgresso"));
    barraProgresso->setRange(0, 100);
    trabalho->addWidget(barraProgresso);
    pnlAguarde = new QLabel(area);
    pnlAguarde->setObjectName(QStringLiteral("pnlAguarde"));
    pnlAguarde->setAlignment(Qt::AlignCenter);
    pnlAguarde->setMinimumHeight(200);
    trabalho->addWidget(pnlAguarde, 1);
    StringGrid = new QTableWidget(0, 3, area);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setHorizontalHeaderLabels({QStringLiteral("Tela"), QStringLiteral("Inconsistência"),
                                           QStringLiteral("Descrição")});
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->verticalHeader()->hide();
    StringGrid->setColumnWidth(0, 180);
    StringGrid->setColumnWidth(1, 260);
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    trabalho->addWidget(StringGrid, 1);
    corpo->addWidget(area, 1);
    // A child of the area but in no layout, so it lies over the bar, the picture and the grid
    // instead of taking a row of its own.
    fraAguarde = new TfraAguarde(area);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setMinimumSize(140, 44);
    btnVoltar->setAutoDefault(false);
    botoes->addWidget(btnVoltar);
    corpo->addLayout(botoes);
    coluna->addLayout(corpo, 1);

    // Started only when the web lists no farm: it closes the screen two seconds after the user has
    // answered that message.
    timerFechaForm = new QTimer(this);
    timerFechaForm->setObjectName(QStringLiteral("timerFechaForm"));
    timerFechaForm->setSingleShot(true);
    timerFechaForm->setInterval(2000);

    connect(btnSincronizar, &QPushButton::clicked, this, &TfrmSincronizarDadosWeb::btnSincronizarClick);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmSincronizarDadosWeb::btnVoltarClick);
    // Runs on each change of owner, by the user or by code; PreencheProprietarios blocks it while
    // it fills the list.
    connect(cbProprietario, &QComboBox::currentIndexChanged, this, [this] { PreencheFazendas(); });
    connect(timerFechaForm, &QTimer::timeout, this, [this] {
        timerFechaForm->stop();
        btnVoltarClick();
    });
}

TfrmSincronizarDadosWeb::~TfrmSincronizarDadosWeb()
{
    // Deleted here, although it is also a child of the screen, so that it goes while the screen
    // and the widgets its signals reach are still whole; QObject would delete it only later, among
    // the other children.
    delete m_sincronizacao;
}

void TfrmSincronizarDadosWeb::DefineCliente(TClienteWeb* cliente)
{
    // The client must not be null, as it is dereferenced below, and it has to outlive its use
    // here. A second call replaces the exchange, and deleting the old one also drops its
    // connections.
    m_cliente = cliente;
    delete m_sincronizacao;
    m_sincronizacao = new TSincronizacaoWeb(*cliente, this);
    connect(m_sincronizacao, &TSincronizacaoWeb::statusMudou, lblStatus, &QLabel::setText);
    connect(m_sincronizacao, &TSincronizacaoWeb::sincronizandoMudou, this, &TfrmSincronizarDadosWeb::MostraExecucao);
    connect(m_sincronizacao, &TSincronizacaoWeb::reiniciada, this, &TfrmSincronizarDadosWeb::ReiniciaTela);
    connect(m_sincronizacao, &TSincronizacaoWeb::conflitosRecebidos, this, &TfrmSincronizarDadosWeb::MostraConflitos);
    connect(m_sincronizacao, &TSincronizacaoWeb::progressoMudou, this, &TfrmSincronizarDadosWeb::MostraProgresso);
    connect(m_sincronizacao, &TSincronizacaoWeb::animacaoPausada, fraAguarde, &TfraAguarde::PausaAnimacao);
    // Disabling the two controls does not stop Escape, which still reaches btnVoltarClick;
    // PodeCancelar is asked there for that reason.
    connect(m_sincronizacao, &TSincronizacaoWeb::cancelamentoPermitido, this, [this](bool permitido) {
        btnVoltar->setEnabled(permitido);
        StatusBar1->imgVoltar->setEnabled(permitido);
    });
}

void TfrmSincronizarDadosWeb::AbreForm(TClienteWeb* FIdHTTP)
{
    DefineCliente(FIdHTTP);
    // Blocks until the screen closes, so the caller can keep the client alive simply by releasing
    // it after this call.
    exec();
}

void TfrmSincronizarDadosWeb::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Show events can come again, for example when a minimised window is restored; without this
    // the exchange would be reset and the farms requested anew.
    if (m_mostrada)
        return;
    m_mostrada = true;
    PosicionaTela(this);
    FormataComponentes(this);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    StatusBar1->ConfiguraStatusBar(windowTitle(), 69);
    StatusBar1->imgVoltar->SetBitmap(imagens.Bitmap(5, 16, 16));
    btnSincronizar->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    for (QPushButton* b : {btnSincronizar, btnVoltar})
        b->setIconSize(QSize(24, 24));
    const int indiceAguarde = RetornaIndiceImagemIdioma();
    // A negative index means no picture for the language, and picture 12 takes its place: -1 gives
    // 12, while 0 or more is used as it is.
    pnlAguarde->setPixmap(imagens.Bitmap(indiceAguarde >= 0 ? indiceAguarde : 12, 200, 200));
    AlteraCorFundo(cbFazenda, CorFundoObrigatorio, 0);
    cbFazenda->setFocus();
    // With an exchange the reset starts there and the screen is wired to follow on its reiniciada
    // signal; without one the screen is reset directly.
    if (m_sincronizacao)
        m_sincronizacao->Reinicia();
    else
        ReiniciaTela();
    RecebeFazendas();
}

void TfrmSincronizarDadosWeb::ReiniciaTela()
{
    gbFazenda->setEnabled(true);
    StringGrid->hide();
    barraProgresso->hide();
    barraProgresso->setRange(0, 100);
    barraProgresso->setValue(0);
    lblStatus->clear();
    // Also hides the waiting picture and the wait frame. The two enables after it undo a
    // cancelamentoPermitido(false) that an earlier run may have left.
    MostraExecucao(false);
    btnVoltar->setEnabled(true);
    StatusBar1->imgVoltar->setEnabled(true);
}

void TfrmSincronizarDadosWeb::MostraExecucao(bool sincronizando)
{
    // Owner, farm and start button sit in this box, so the choice cannot change during an
    // exchange.
    gbFazenda->setEnabled(!sincronizando);
    pnlAguarde->setVisible(sincronizando);
    fraAguarde->setVisible(sincronizando);
    if (sincronizando) {
        // Hidden only at the start. When the exchange stops the grid is left alone, so conflicts
        // already shown stay on the screen.
        StringGrid->hide();
        fraAguarde->raise();
        fraAguarde->PlayAnimacao();
    } else {
        // Hiding the frame is not relied on to stop its animation.
        fraAguarde->PausaAnimacao();
    }
}

void TfrmSincronizarDadosWeb::MostraProgresso(int valor)
{
    // A negative value hides the bar: -1 removes it, 40 shows it at 40. QProgressBar ignores a
    // value above its range of 0 to 100 and keeps the former one.
    barraProgresso->setVisible(valor >= 0);
    if (valor < 0)
        return;
    barraProgresso->setValue(valor);
    // Above the wait frame, which covers the working area.
    barraProgresso->raise();
}

void TfrmSincronizarDadosWeb::MostraConflitos(const QList<QStringList>& conflitos)
{
    // Going through zero rows deletes the old items, so a row with fewer than three cells cannot
    // show text left from an earlier list.
    StringGrid->setRowCount(0);
    StringGrid->setRowCount(int(conflitos.size()));
    for (int linha = 0; linha < conflitos.size(); ++linha)
        for (int coluna = 0; coluna < 3 && coluna < conflitos.at(linha).size(); ++coluna)
            StringGrid->setItem(linha, coluna, new QTableWidgetItem(conflitos.at(linha).at(coluna)));
    StringGrid->show();
}

void TfrmSincronizarDadosWeb::RecebeFazendas()
{
    if (!m_cliente)
        return;
    // The answer comes later, when the screen may already be destroyed; the guarded pointer turns
    // null then, and the callback leaves without touching it.
    QPointer<TfrmSincronizarDadosWeb> tela(this);
    RecebeFazendasWeb(*m_cliente, [tela](std::optional<TDocumentoFazendasWeb> documento) {
        // A failed request or an answer that is no XML: the choosers stay empty.
        if (!tela || !documento)
            return;
        // Stored before anything else, since both fill methods read the member and not the
        // parameter.
        tela->m_xmlRetorno = std::move(documento);
        if (tela->m_xmlRetorno->SemFazendas()) {
            // The user can take long over this message, and the screen may be gone when it
            // returns, hence the second look at the pointer.
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG127")));
            if (tela)
                tela->timerFechaForm->start();
            return;
        }
        tela->PreencheProprietarios();
        // Called directly, because the owner chooser's signals were blocked while it was filled.
        // No owner is selected yet, so all the farms that can be read are listed.
        tela->PreencheFazendas();
    });
}

void TfrmSincronizarDadosWeb::PreencheProprietarios()
{
    // Clearing and filling change the current index; each change would otherwise refill the farm
    // chooser in between.
    const QSignalBlocker bloqueio(cbProprietario);
    cbProprietario->clear();
    cbProprietario->setCurrentIndex(-1);
    if (!m_xmlRetorno)
        return;
    // An owner of two farms is added twice. Either entry carries the same code and so filters the
    // same farms.
    for (const TDocumentoFazendasWeb::Proprietario& dono : m_xmlRetorno->Proprietarios())
        cbProprietario->addItem(dono.nome, dono.codigo);
    // QComboBox selects the first item added to an empty list. Left so, the first owner would
    // filter the farms without having been chosen.
    cbProprietario->setCurrentIndex(-1);
    AjustaLarguraCombo(cbProprietario);
}

void TfrmSincronizarDadosWeb::PreencheFazendas()
{
    cbFazenda->clear();
    cbFazenda->setCurrentIndex(-1);
    if (!m_xmlRetorno)
        return;
    // Stays without a value while no owner is selected, which asks Fazendas for every owner's
    // farms.
    std::optional<int> filtro;
    if (cbProprietario->currentIndex() >= 0)
        filtro = cbProprietario->currentData().toInt();
    const TFazenda* ativa = ListaFazendas ? ListaFazendas->FazendaAtiva() : nullptr;
    int selecionada = -1;
    for (const TDocumentoFazendasWeb::Fazenda& fazenda : m_xmlRetorno->Fazendas(filtro)) {
        cbFazenda->addItem(fazenda.nome, fazenda.codigo);
        // Preselects the farm active in the program: if it is the third one added, count() is 3
        // and the index 2. When it is not in the list, perhaps because it has another owner, the
        // index stays -1 and the user must choose.
        if (ativa && ativa->cdfazenda() == fazenda.codigo)
            selecionada = cbFazenda->count() - 1;
    }
    cbFazenda->setCurrentIndex(selecionada);
    AjustaLarguraCombo(cbFazenda);
}

void TfrmSincronizarDadosWeb::btnSincronizarClick()
{
    if (!m_sincronizacao || m_sincronizacao->Sincronizando())
        return;
    if (cbFazenda->currentIndex() < 0) {
        // The message takes the caption of the chooser that was left empty, here "Fazenda".
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG12")), {Label1->text()}));
        return;
    }
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG128")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                      TBotaoMensagem::Sim)
        != TBotaoMensagem::Sim)
        return;
    // Removes the conflicts of the previous run before the new one starts.
    StringGrid->hide();
    m_sincronizacao->Inicia(cbFazenda->currentData().toInt());
}

void TfrmSincronizarDadosWeb::btnVoltarClick()
{
    if (m_fechando)
        return;
    if (!m_sincronizacao || !m_sincronizacao->Sincronizando()) {
        Fecha();
        return;
    }
    // In a stage that cannot be given up the request is dropped without a message.
    if (!m_sincronizacao->PodeCancelar())
        return;
    // The exchange is held while the question is open. Each way on from here must call Retoma or
    // Cancela, or it would stay paused.
    m_sincronizacao->Pausa();
    const TBotaoMensagem resposta = ExibeMensagem(RetornaMensagem(QStringLiteral("MSG152")),
                                                  TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao);
    if (resposta != TBotaoMensagem::Sim) {
        // The exchange goes on.
        m_sincronizacao->Retoma();
        return;
    }
    // Set before Cancela, so that pressing "Voltar" or Escape again while the cancellation runs
    // returns at the top and does not ask twice.
    m_fechando = true;
    btnVoltar->setEnabled(false);
    QPointer<TfrmSincronizarDadosWeb> tela(this);
    // The screen stays open until the exchange reports that it has ended, and closes only then.
    // The pointer covers a screen destroyed meanwhile.
    m_sincronizacao->Cancela([tela] {
        if (tela)
            tela->Fecha();
    });
}

void TfrmSincronizarDadosWeb::Fecha()
{
    m_fechando = true;
    // The user may leave within the two seconds of the timer, which must not fire on a closed
    // screen.
    timerFechaForm->stop();
    // The base version is named on purpose: this class's reject() leads back to btnVoltarClick,
    // which returns at once now that m_fechando is set.
    QDialog::reject();
}

void TfrmSincronizarDadosWeb::reject()
{
    // Escape and the header's back picture act as "Voltar".
    btnVoltarClick();
}

void TfrmSincronizarDadosWeb::closeEvent(QCloseEvent* evento)
{
    if (m_fechando || !m_sincronizacao || !m_sincronizacao->Sincronizando()) {
        m_fechando = true;
        QDialog::closeEvent(evento);
        return;
    }
    // The window stays while the exchange runs; btnVoltarClick asks, and Fecha closes it later if
    // the user confirms.
    evento->ignore();
    btnVoltarClick();
}
