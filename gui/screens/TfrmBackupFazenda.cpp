#include "TfrmBackupFazenda.h"

#include "gui/services/dialogos/DialogosEscolha.h"
#include "gui/services/AberturaTelas.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/frames/FormataComponentes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

TfrmBackupFazenda::TfrmBackupFazenda(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmBackupFazenda"), QStringLiteral("Fazer Backup"));
    QVBoxLayout* layout = ColunaDaTela(*this);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 0);
    auto* rotulo = new QLabel(QStringLiteral("Fazenda"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    corpo->addWidget(rotulo);

    cdsFazenda = std::make_unique<ConjuntoDados>();
    cdsFazenda->AdicionaCampo(QStringLiteral("nome"), TipoDado::Texto, 50).DefineRotulo(QStringLiteral("Nome"));
    cdsFazenda->AdicionaCampo(QStringLiteral("numero"), TipoDado::Texto, 10)
        .DefineRotulo(QStringLiteral("Cód. Fazenda"));
    cdsFazenda->DefineRegistraAlteracoes(false);
    cdsFazenda->Abre();
    modeloFazenda = new ModeloConjuntoDados(cdsFazenda.get(), this);
    modeloFazenda->setObjectName(QStringLiteral("cdsFazenda"));
    modeloFazenda->DefineSomenteLeitura(true);

    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(modeloFazenda);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->setColumnWidth(0, 300);
    Grid1->setColumnWidth(1, 100);
    corpo->addWidget(Grid1, 1);

    BarraProgresso = new QProgressBar(this);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setRange(0, 18);
    BarraProgresso->setValue(0);
    corpo->addWidget(BarraProgresso);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnBackup = new QPushButton(QStringLiteral("Backup"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Interrompe o backup em andamento; nada é gravado"));
    for (QPushButton* b : {btnCancelar, btnBackup, btnVoltar}) {
        b->setMinimumSize(120, 40);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    btnCancelar->hide();
    corpo->addLayout(botoes);
    layout->addLayout(corpo, 1);

    connect(btnBackup, &QPushButton::clicked, this, &TfrmBackupFazenda::RealizaBackup);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (m_cancelamento)
            m_cancelamento->Pede();
        btnCancelar->setEnabled(false);
    });

    NomeDiretorioBackupTemp = PastaBackupTemp();
    cdsFazenda->DesabilitaControles();
    if (ListaFazendas) {
        for (int i = 0; i < ListaFazendas->Count(); ++i) {
            const TFazenda* fazenda = ListaFazendas->Items(i);
            cdsFazenda->Adiciona();
            cdsFazenda->CampoPorNome(QStringLiteral("nome")).DefineValor(fazenda->nome());
            cdsFazenda->CampoPorNome(QStringLiteral("numero")).DefineValor(QString::number(fazenda->numero()));
            cdsFazenda->Posta();
        }
    }
    cdsFazenda->HabilitaControles();
    cdsFazenda->Primeiro();
    if (!cdsFazenda->Vazio())
        Grid1->selectRow(0);
}

TfrmBackupFazenda::~TfrmBackupFazenda()
{
    Grid1->setModel(nullptr);
    delete modeloFazenda;
}

void TfrmBackupFazenda::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    PosicionaTela(this);
    FormataComponentes(this);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    StatusBar1->ConfiguraStatusBar(windowTitle(), 90);
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnBackup->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
    for (QPushButton* b : {btnBackup, btnVoltar, btnCancelar})
        b->setIconSize(QSize(24, 24));
}

void TfrmBackupFazenda::DefineEmAndamento(bool emAndamento)
{
    m_cancelamento = emAndamento ? std::make_shared<TCancelamentoServico>() : nullptr;
    for (QWidget* controle : {static_cast<QWidget*>(btnBackup), static_cast<QWidget*>(btnVoltar),
                              static_cast<QWidget*>(Grid1)})
        controle->setEnabled(!emAndamento);
    btnCancelar->setVisible(emAndamento);
    btnCancelar->setEnabled(emAndamento);
    if (emAndamento)
        btnCancelar->setFocus();
}

void TfrmBackupFazenda::reject()
{
    // Not while a backup runs, but when the program ends: the backup is cancelled then.
    if (m_cancelamento) {
        if (!EncerramentoSolicitado())
            return;
        m_cancelamento->Pede();
    }
    QDialog::reject();
}

void TfrmBackupFazenda::closeEvent(QCloseEvent* evento)
{
    if (m_cancelamento && !EncerramentoSolicitado()) {
        evento->ignore();
        return;
    }
    if (m_cancelamento)
        m_cancelamento->Pede();
    QDialog::closeEvent(evento);
}

void TfrmBackupFazenda::RealizaBackup()
{
    const QModelIndex atual = Grid1->currentIndex();
    if (cdsFazenda->Vazio() || m_cancelamento)
        return;
    cdsFazenda->DefineNumeroRegistro(atual.isValid() ? atual.row() + 1 : 1);
    const int numero = cdsFazenda->CampoPorNome(QStringLiteral("numero")).Valor().toString().toInt();
    if (!CriaPastasBackup())
        return;
    try {
        const QString nome = NomeNovoBackup(numero);
        QString copia;
        const TBotaoMensagem resposta = ExibeMensagem(RetornaMensagem(QStringLiteral("MSG35")),
                                                      TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao);
        // A question closed by the program's end is no answer: nothing is started.
        if (EncerramentoSolicitado())
            return;
        if (resposta == TBotaoMensagem::Sim) {
            const QString pasta = DialogosEscolha().EscolhePasta(
                this, QString(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            if (pasta.isEmpty() || EncerramentoSolicitado())
                return;
            copia = pasta + u'/' + nome + QStringLiteral(".zip");
        }
        ProgressoServico progresso;
        progresso.mostra = [this](int valor, int maximo) {
            BarraProgresso->setRange(0, maximo);
            BarraProgresso->setValue(valor);
            emit progressoAlterado(valor, maximo);
        };
        DefineEmAndamento(true);
        const std::shared_ptr<TCancelamentoServico> cancelamento = m_cancelamento;
        try {
            RealizaBackupFazenda(numero, nome, copia, &progresso, cancelamento);
        } catch (...) {
            DefineEmAndamento(false);
            throw;
        }
        DefineEmAndamento(false);
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG36")));
    } catch (const ServicoCancelado&) {
        if (!EncerramentoSolicitado())
            ExibeMensagem(QStringLiteral("O backup foi cancelado; nenhum arquivo foi gravado."));
    } catch (...) {
        TrataExcecaoAtual();
    }
    BarraProgresso->setValue(0);
    StatusBar1->ConfiguraStatusBar(windowTitle(), 90);
}
