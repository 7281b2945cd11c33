/*
 * Lets the user filter batches and pick one by double click, answering the key of that batch's
 * latest phase. SelecionaLote runs Prepara, which stores the caller's limits and reads the batch
 * name remembered for the origin phase, and then shows the dialog. Lista fills m_lotes and the
 * grid's model together, first for the remembered name when there is one and later through Filtra.
 * EscolheLote maps the grid row back to m_lotes, refuses a phase that lacks required steps and may
 * update the remembered name before it accepts.
 */
#include "TfrmPopupSelecaoLotes.h"

#include "ListasLote.h"
#include "batches/regras/consultas/ConsultasListasLote.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Decodes the literals as UTF-8, so accented captions such as "Estação" do not depend on the
// system's locale.
QString S(const char* t) { return QString::fromUtf8(t); }
} // namespace

TfrmPopupSelecaoLotes::TfrmPopupSelecaoLotes(Conexao& conexao, QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao)
{
    StatusBar1 = MontaTelaComCabecalho(*this, S("frmPopupSelecaoLotes"), S("Filtragem de lotes"));
    QVBoxLayout* coluna = ColunaDaTela(*this);

    auto* filtros = new QGridLayout;
    filtros->setContentsMargins(12, 8, 12, 0);
    auto rotulo = [this](const char* texto) { return new QLabel(S(texto), this); };
    cbbSetor = new QComboBox(this);
    cbbSetor->setObjectName(S("cbbSetor"));
    edtNomeLote = new QLineEdit(this);
    edtNomeLote->setObjectName(S("edtNomeLote"));
    edtNomeLote->setMaxLength(40);
    edtSigla = new QLineEdit(this);
    edtSigla->setObjectName(S("edtSigla"));
    edtSigla->setMaxLength(40);
    btnFiltrar = new QPushButton(S("Filtrar"), this);
    btnFiltrar->setObjectName(S("btnFiltrar"));
    btnFiltrar->setAutoDefault(false);
    filtros->addWidget(rotulo("Setor"), 0, 0);
    filtros->addWidget(rotulo("Lote"), 0, 1);
    filtros->addWidget(rotulo("Sigla"), 0, 2);
    filtros->addWidget(cbbSetor, 1, 0);
    filtros->addWidget(edtNomeLote, 1, 1);
    filtros->addWidget(edtSigla, 1, 2);
    filtros->addWidget(btnFiltrar, 1, 3);
    filtros->setColumnStretch(1, 2);
    coluna->addLayout(filtros);

    Grid1 = new QTableView(this);
    Grid1->setObjectName(S("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->setVisible(false);
    // Model rows match m_lotes by position, and the grid's sorting is left off. Sorting the model
    // alone would make EscolheLote take a different batch from the one clicked.
    m_modelo = new QStandardItemModel(0, 6, this);
    m_modelo->setHorizontalHeaderLabels({S("Estação"), S("Cd. Lote"), S("Sigla"), S("Nome do lote"), S("Fase"), S("Setor")});
    Grid1->setModel(m_modelo);
    const int larguras[] = {250, 90, 80, 350, 80, 140};
    for (int i = 0; i < 6; ++i)
        Grid1->setColumnWidth(i, larguras[i]);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 0);
    corpo->addWidget(Grid1, 1);
    auto* dica = new QLabel(S("Dê um duplo clique no lote desejado para selecioná-lo"), this);
    dica->setObjectName(S("lblDica"));
    corpo->addWidget(dica);
    auto* rodape = new QHBoxLayout;
    lblTotalRegistros = new QLabel(this);
    lblTotalRegistros->setObjectName(S("lblTotalRegistros"));
    btnVoltar = new QPushButton(S("Voltar"), this);
    btnVoltar->setObjectName(S("btnVoltar"));
    btnVoltar->setAutoDefault(false);
    rodape->addWidget(lblTotalRegistros);
    rodape->addStretch(1);
    rodape->addWidget(btnVoltar);
    corpo->addLayout(rodape);
    coluna->addLayout(corpo, 1);

    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmPopupSelecaoLotes::Filtra);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmPopup::reject);
    // This screen has no OK button; the double click makes the choice, and only its row matters,
    // not the column.
    connect(Grid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { EscolheLote(i.row()); });
}

Conexao& TfrmPopupSelecaoLotes::C() const { return m_conexao; }

// Has to run before the dialog is shown. It arms the first listing only when a suggestion exists;
// without one, nothing is listed until Filtrar. The name and acronym boxes are not cleared, so a
// popup used again keeps their text.
void TfrmPopupSelecaoLotes::Prepara(TTipoManejoSet AFasesSelecionadas, int ACdEstacao, int ACdLoteItemOrigem,
                                    int ACdLoteExcecao)
{
    FasesSelecionadas = AFasesSelecionadas;
    CdEstacao = ACdEstacao;
    CdLoteItemOrigem = ACdLoteItemOrigem;
    CdLoteExcecao = ACdLoteExcecao;
    NomeLoteSugestao = SelecaoLotes::SugestaoLote(C(), CdLoteItemOrigem);
    CdLoteItemRetorno = 0;
    // Drops the sectors of an earlier call, then puts a blank entry ahead of the active ones so
    // that a search can go without a sector.
    cbbSetor->clear();
    cbbSetor->addItem(QString(), QString());
    PreencheComboConsulta(*cbbSetor, C(), ConsultasListasLote::SetoresAtivos());
    m_listaSugestaoAoMostrar = !NomeLoteSugestao.isEmpty();
}

int TfrmPopupSelecaoLotes::SelecionaLote(TTipoManejoSet AFasesSelecionadas, int ACdEstacao, int ACdLoteItemOrigem,
                                         int ACdLoteExcecao)
{
    Prepara(AFasesSelecionadas, ACdEstacao, ACdLoteItemOrigem, ACdLoteExcecao);
    // EscolheLote writes CdLoteItemRetorno before its checks, so the member may hold a refused
    // phase. It is returned only after an accept; Voltar gives 0.
    return exec() == QDialog::Accepted ? CdLoteItemRetorno : 0;
}

void TfrmPopupSelecaoLotes::Filtra() { Lista(QString()); }

// Runs one search and replaces both m_lotes and the rows. The exact name goes along with the other
// filters instead of replacing them, so the suggested listing also carries what the sector and
// text boxes hold.
void TfrmPopupSelecaoLotes::Lista(const QString& nomeExato)
{
    TFiltroLotes filtro;
    filtro.CdEstacao = CdEstacao;
    filtro.CdLoteExcecao = CdLoteExcecao;
    filtro.CdSetor = RetornaChaveCombo(*cbbSetor).toInt();
    filtro.NomeExato = nomeExato;
    filtro.Nome = edtNomeLote->text();
    filtro.Sigla = edtSigla->text();
    m_lotes = SelecaoLotes::ListaLotes(C(), filtro);
    // removeRows keeps the header labels, which clear() would drop as well.
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (const TLoteFiltrado& l : m_lotes)
        m_modelo->appendRow({new QStandardItem(l.NomeEstacao), new QStandardItem(QString::number(l.CdLote)),
                             new QStandardItem(l.Sigla), new QStandardItem(l.NomeLote), new QStandardItem(l.Fase),
                             new QStandardItem(l.NomeSetor)});
    // The list and the grid are already empty at this point. The old count is blanked too, and the
    // return avoids indexing a row 0 that does not exist.
    if (m_lotes.isEmpty()) {
        lblTotalRegistros->clear();
        ExibeMensagem(RetornaMensagem(S("MSG89")));
        return;
    }
    lblTotalRegistros->setText(RetornaMensagem(S("Total de registros")) + QLatin1Char(' ') + QString::number(m_lotes.size()));
    // Moves to the first batch, in column 1, or in column 2 when the current index is already in
    // column 1. An invalid index reports column -1 and so leads to 1.
    Grid1->setCurrentIndex(m_modelo->index(0, Grid1->currentIndex().column() == 1 ? 2 : 1));
}

void TfrmPopupSelecaoLotes::EscolheLote(int linha)
{
    if (linha < 0 || linha >= m_lotes.size())
        return;
    // Refers into m_lotes, which Lista replaces, so no new listing may run before this method has
    // finished with the name.
    const TLoteFiltrado& lote = m_lotes.at(linha);
    // The user picks a batch, but both the check and the answer concern its latest phase.
    const int fase = SelecaoLotes::UltimaFaseLote(C(), lote.CdLote);
    CdLoteItemRetorno = fase;
    const QString faltantes =
        SelecaoLotes::MensagemManejosFaltantes(SelecaoLotes::ManejosFaltantes(C(), fase, FasesSelecionadas));
    // Empty text means no required step is missing. Otherwise the message is shown and the popup
    // stays open for another pick.
    if (!faltantes.isEmpty()) {
        ExibeMensagem(faltantes);
        return;
    }
    // Asks only when the pick differs from the remembered name. With "A" remembered and "B"
    // picked, Sim stores "B" for the origin phase and any other answer stores an empty name over
    // "A". With nothing remembered, refusing writes nothing. The pick itself is accepted in all
    // these cases.
    if (lote.NomeLote != NomeLoteSugestao) {
        if (ExibeMensagem(RetornaMensagem(S("MSG179")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                          TBotaoMensagem::Sim)
            == TBotaoMensagem::Sim)
            SelecaoLotes::GravaSugestaoLote(C(), CdLoteItemOrigem, lote.NomeLote);
        else if (!NomeLoteSugestao.isEmpty())
            SelecaoLotes::GravaSugestaoLote(C(), CdLoteItemOrigem, QString());
    }
    accept();
}

void TfrmPopupSelecaoLotes::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), 48);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnFiltrar->setIcon(QIcon(imagens.Bitmap(4, 32, 32)));
    AjustaLarguraCombos(this);
    // The suggested batches are listed once the screen is up: "MSG89" shows over it.
    if (m_listaSugestaoAoMostrar) {
        // Cleared before the timer starts, so a later show event does not list the suggestion
        // again; Prepara arms it anew. With `this` as context, the pending call is dropped if the
        // popup is destroyed first.
        m_listaSugestaoAoMostrar = false;
        QTimer::singleShot(0, this, [this] { Lista(NomeLoteSugestao); });
    }
}
