/*
 * Gives the farm service screens their frame: a header, a body filled from top to bottom by
 * CriaGrade, CriaBarraProgresso and CriaBotoes, and Executa, which runs a service with progress
 * and cancelling. m_cancelamento is the state behind a run: it is set while one goes and null
 * otherwise, and reject(), closeEvent and the Cancelar button go by it. CriaBarraProgresso and
 * CriaBotoes have to come before any run, because Executa uses their widgets. TerminaExecucao
 * resets the bar and header once the screen has shown its messages.
 */
#include "TfrmServicoFazenda.h"

#include "core/dataset/ModeloConjuntoDados.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmServicoFazenda::TfrmServicoFazenda(QWidget* parent, const QString& nome, const QString& titulo, int imagemTela)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_imagemTela(imagemTela)
{
    StatusBar1 = MontaTelaComCabecalho(*this, nome, titulo);
    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(16, 8, 16, 0);
    ColunaDaTela(*this)->addLayout(m_corpo, 1);
}

TfrmServicoFazenda::~TfrmServicoFazenda() = default;

QTableView* TfrmServicoFazenda::CriaGrade(const QString& nome, ModeloConjuntoDados* modelo, const QList<int>& larguras)
{
    auto* grade = new QTableView(this);
    grade->setObjectName(nome);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    // Widths can only be given to columns that exist, so the model is set first.
    for (int i = 0; i < larguras.size(); ++i)
        grade->setColumnWidth(i, larguras.at(i));
    m_corpo->addWidget(grade, 1);
    return grade;
}

void TfrmServicoFazenda::CriaBarraProgresso(int maximo)
{
    BarraProgresso = new QProgressBar(this);
    BarraProgresso->setObjectName(QStringLiteral("BarraProgresso"));
    BarraProgresso->setRange(0, maximo);
    BarraProgresso->setValue(0);
    m_corpo->addWidget(BarraProgresso);
}

QPushButton* TfrmServicoFazenda::CriaBotoes(const QString& nomeAcao, const QString& textoAcao,
                                           const QString& dicaCancelar)
{
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto* acao = new QPushButton(textoAcao, this);
    acao->setObjectName(nomeAcao);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(dicaCancelar);
    for (QPushButton* b : {btnCancelar, acao, btnVoltar}) {
        b->setMinimumSize(120, 40);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    btnCancelar->hide();
    m_corpo->addLayout(botoes);
    // This assignment replaces the whole list, so an image given to DefineImagemBotao before
    // CriaBotoes would be lost.
    m_imagensBotoes = {{btnVoltar, 5}, {acao, 7}, {btnCancelar, 18}};

    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // Pede only asks: the run goes on until the service returns or throws, and the disabled
        // button takes no second click.
        if (m_cancelamento)
            m_cancelamento->Pede();
        btnCancelar->setEnabled(false);
    });
    return acao;
}

void TfrmServicoFazenda::DefineImagemBotao(QPushButton* botao, int indice)
{
    m_imagensBotoes.append({botao, indice});
}

void TfrmServicoFazenda::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    PosicionaTela(this);
    FormataComponentes(this);
    PadronizaFontes(this);
    StatusBar1->ConfiguraStatusBar(windowTitle(), m_imagemTela);
    for (const auto& [botao, indice] : std::as_const(m_imagensBotoes)) {
        botao->setIcon(QIcon(ListaImagensSistema().Bitmap(indice, 32, 32)));
        botao->setIconSize(QSize(24, 24));
    }
}

void TfrmServicoFazenda::DefineEmAndamento(bool emAndamento)
{
    // A new object for each run keeps an earlier request to cancel from reaching the next one.
    m_cancelamento = emAndamento ? std::make_shared<TCancelamentoServico>() : nullptr;
    for (QWidget* controle : std::as_const(m_controlesExecucao))
        controle->setEnabled(!emAndamento);
    btnCancelar->setVisible(emAndamento);
    btnCancelar->setEnabled(emAndamento);
    // Focus comes last, since a disabled button cannot take it.
    if (emAndamento)
        btnCancelar->setFocus();
}

// The service gets a pointer to the local progresso, so it must not keep it after returning.
// Whatever it throws reaches the caller, which words the message.
void TfrmServicoFazenda::Executa(const TServico& servico)
{
    ProgressoServico progresso;
    progresso.mostra = [this](int valor, int maximo) {
        // The range goes first because QProgressBar ignores a value outside it: with 0 to 11 still
        // set, the value of a report of 15 of 20 would be lost the other way round.
        BarraProgresso->setRange(0, maximo);
        BarraProgresso->setValue(valor);
        emit progressoAlterado(valor, maximo);
    };
    DefineEmAndamento(true);
    const std::shared_ptr<TCancelamentoServico> cancelamento = m_cancelamento;
    try {
        servico(&progresso, cancelamento);
    } catch (...) {
        // The controls come back before the exception goes on, so the caller's message opens with
        // the run already over.
        DefineEmAndamento(false);
        throw;
    }
    DefineEmAndamento(false);
}

void TfrmServicoFazenda::TerminaExecucao()
{
    BarraProgresso->setValue(0);
    StatusBar1->ConfiguraStatusBar(windowTitle(), m_imagemTela);
}

void TfrmServicoFazenda::reject()
{
    // Not while a run goes, but when the program ends: the run is cancelled then.
    if (m_cancelamento) {
        if (!EncerramentoSolicitado())
            return;
        // The cancel is asked for before the dialog closes, while m_cancelamento still belongs to
        // the run.
        m_cancelamento->Pede();
    }
    QDialog::reject();
}

void TfrmServicoFazenda::closeEvent(QCloseEvent* evento)
{
    if (m_cancelamento && !EncerramentoSolicitado()) {
        evento->ignore();
        return;
    }
    // On a visible dialog QDialog::closeEvent calls reject(), which passes the same test and asks
    // for the cancel again.
    if (m_cancelamento)
        m_cancelamento->Pede();
    QDialog::closeEvent(evento);
}
