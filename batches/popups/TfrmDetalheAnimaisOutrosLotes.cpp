/*
 * Shows, read-only, an animal's data in its original batch beside the batch where the diagnosis
 * was made. AbrePopupDetalhamento loads the rows through CarregaLista and then runs the window
 * modally. Two labels act as group captions above the grid's own header; no layout holds them, so
 * PosicionaGrupos places them again whenever the columns, the scroll position or the strip change.
 */
#include "TfrmDetalheAnimaisOutrosLotes.h"

#include "core/db/Conexao.h"
#include "batches/regras/consultas/ConsultasPopupsLote.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {
// The captions are UTF-8 literals with accents, so they are decoded explicitly.
QString S(const char* t) { return QString::fromUtf8(t); }
} // namespace

TfrmDetalheAnimaisOutrosLotes::TfrmDetalheAnimaisOutrosLotes(Conexao& conexao, QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao)
{
    StatusBar1 = MontaTelaComCabecalho(*this, S("frmDetalheAnimaisOutrosLotes"),
                                       S("Dados do lote original X Dados do lote do diagnóstico"));
    setFixedSize(1015, 400);
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 0);
    // The two header groups above the columns' own titles: a strip of the grid's width whose
    // labels are laid over the columns they head (PosicionaGrupos).
    faixaGrupos = new QWidget(this);
    faixaGrupos->setObjectName(S("faixaGrupos"));
    lblGrupoOriginal = new QLabel(S("Dados do lote original"), faixaGrupos);
    lblGrupoOriginal->setObjectName(S("lblGrupoOriginal"));
    lblGrupoDG = new QLabel(S("Dados do lote onde o DG foi feito"), faixaGrupos);
    lblGrupoDG->setObjectName(S("lblGrupoDG"));
    for (QLabel* grupo : {lblGrupoOriginal, lblGrupoDG}) {
        grupo->setAlignment(Qt::AlignCenter);
        grupo->setProperty("grupoColunas", true);
    }
    // The labels are placed by hand, so no layout gives the strip a height: a label hint of 17
    // pixels makes it 23.
    faixaGrupos->setFixedHeight(lblGrupoOriginal->sizeHint().height() + 6);
    // The strip's own resize comes with no header signal; eventFilter catches it.
    faixaGrupos->installEventFilter(this);
    corpo->addWidget(faixaGrupos);
    grdDados = new QTableView(this);
    grdDados->setObjectName(S("grdDados"));
    grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDados->verticalHeader()->setVisible(false);
    // The seven columns must match the fields that CarregaLista reads by position and the split
    // into 0 to 2 and 3 to 6 in PosicionaGrupos.
    m_modelo = new QStandardItemModel(0, 7, this);
    m_modelo->setHorizontalHeaderLabels(
        {S("Cód. lote"), S("Nome"), S("IATF"), S("Cód. lote"), S("Nome"), S("IATF"), S("Nº do DG")});
    grdDados->setModel(m_modelo);
    grdDados->setColumnWidth(1, 295);
    grdDados->setColumnWidth(2, 70);
    grdDados->setColumnWidth(4, 315);
    grdDados->setColumnWidth(5, 70);
    corpo->addWidget(grdDados, 1);
    // The groups follow their columns when these are resized or scrolled sideways.
    QHeaderView* cabecalho = grdDados->horizontalHeader();
    connect(cabecalho, &QHeaderView::sectionResized, this, &TfrmDetalheAnimaisOutrosLotes::PosicionaGrupos);
    connect(cabecalho, &QHeaderView::sectionMoved, this, &TfrmDetalheAnimaisOutrosLotes::PosicionaGrupos);
    connect(cabecalho, &QHeaderView::geometriesChanged, this, &TfrmDetalheAnimaisOutrosLotes::PosicionaGrupos);
    connect(grdDados->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TfrmDetalheAnimaisOutrosLotes::PosicionaGrupos);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnVoltar = new QPushButton(S("Voltar"), this);
    btnVoltar->setObjectName(S("btnVoltar"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press this
    // one.
    btnVoltar->setAutoDefault(false);
    rodape->addWidget(btnVoltar);
    corpo->addLayout(rodape);
    coluna->addLayout(corpo, 1);
    // "Voltar" and the header's back picture close the window with OK.
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::accept);
    // A link from the back signal to reject is cut first, so that accept alone answers it and the
    // result is OK.
    disconnect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::reject);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::accept);
}

void TfrmDetalheAnimaisOutrosLotes::PosicionaGrupos()
{
    // Columns 0 to 2 belong to the original batch, 3 to 6 to the batch of the diagnosis.
    const QHeaderView* cabecalho = grdDados->horizontalHeader();
    // The header's left edge is carried into the strip's coordinates by way of the window, which
    // contains both. With the header's viewport at 13 and the strip at 12, the labels start from
    // 1.
    const int inicioGrade = faixaGrupos->mapFrom(this, cabecalho->viewport()->mapTo(this, QPoint(0, 0))).x();
    const int altura = faixaGrupos->height();
    const auto poe = [&](QLabel* grupo, int primeira, int ultima) {
        // The limits start reversed, so a group whose columns are all hidden still has left above
        // right after the loop, and its label is hidden.
        int esquerda = INT_MAX, direita = INT_MIN;
        for (int c = primeira; c <= ultima; ++c) {
            if (cabecalho->isSectionHidden(c))
                continue;
            const int x = cabecalho->sectionViewportPosition(c);
            // Taking the smallest left and the largest right edge works for any visual order of
            // the columns.
            esquerda = std::min(esquerda, x);
            direita = std::max(direita, x + cabecalho->sectionSize(c));
        }
        if (esquerda > direita) {
            grupo->hide();
            return;
        }
        // Cut to the part of the columns that the grid shows.
        esquerda = std::max(esquerda, 0);
        // Columns that span -50 to 400 in a viewport 300 wide give a label from 0 to 300.
        direita = std::min(direita, cabecalho->viewport()->width());
        // A group scrolled out of view ends with its right edge at or before its left one: -200 to
        // -20 becomes 0 to -20. It is hidden, and its width is held at 0 instead of going
        // negative.
        grupo->setVisible(direita > esquerda);
        grupo->setGeometry(inicioGrade + esquerda, 0, std::max(direita - esquerda, 0), altura);
    };
    poe(lblGrupoOriginal, 0, 2);
    poe(lblGrupoDG, 3, 6);
}

bool TfrmDetalheAnimaisOutrosLotes::eventFilter(QObject* objeto, QEvent* evento)
{
    // The event is only observed here; it still goes on to the base class.
    if (objeto == faixaGrupos && evento->type() == QEvent::Resize)
        PosicionaGrupos();
    return TfrmPopup::eventFilter(objeto, evento);
}

void TfrmDetalheAnimaisOutrosLotes::CarregaLista(int ACdAnimal, int ACdLoteItemOrigemDG,
                                                 TEnumOrdemDiagnostico ANumeroDGOriginal, bool ABuscaOriginal)
{
    // The enum counts from 0 and the query is given the number plus one, so the value 0 is passed
    // as 1.
    QSqlQuery q = ConsultasPopupsLote::DiagnosticosEmOutrosLotes(m_conexao, ACdAnimal, ACdLoteItemOrigemDG,
                                                                 int(ANumeroDGOriginal) + 1, ABuscaOriginal);
    // Removing only the rows keeps the header captions and column widths, which clearing the model
    // would lose, and lets the window be loaded again.
    m_modelo->removeRows(0, m_modelo->rowCount());
    while (q.next()) {
        QList<QStandardItem*> itens;
        // Each value is shown as text, a null as an empty cell. The model takes ownership of the
        // items when the row is appended.
        for (int i = 0; i < 7; ++i)
            itens << new QStandardItem(q.value(i).toString());
        m_modelo->appendRow(itens);
    }
}

void TfrmDetalheAnimaisOutrosLotes::AbrePopupDetalhamento(int ACdAnimal, int ACdLoteItemOrigemDG,
                                                          TEnumOrdemDiagnostico ANumeroDGOriginal, bool ABuscaOriginal)
{
    // The rows are in place before exec, which blocks until the window closes. An empty result
    // still opens it, with no rows.
    CarregaLista(ACdAnimal, ACdLoteItemOrigemDG, ANumeroDGOriginal, ABuscaOriginal);
    grdDados->setFocus();
    exec();
}

void TfrmDetalheAnimaisOutrosLotes::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle());
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    grdDados->setFocus();
    // The groups are placed last, once the window is shown and its fonts are set, because both can
    // change where the columns lie.
    PosicionaGrupos();
}
