/*
 * Builds the phase picker and runs it as a modal dialog that hands back one key. The constructor
 * lays out the filters, grid and buttons, wires the signals and reads the list once; after that a
 * new season or typed text reads it again through CarregaFases. A row keeps its phase key in the
 * item of column 0, where Escolhe takes it from the current row. OK, a double click and Enter in
 * the grid end in Escolhe, while Cancelar rejects. AbrePopup resets the shared result before the
 * dialog runs and returns it afterwards.
 */
#include "TfrmPopupSelecaoLoteItem.h"

#include "ListasLote.h"
#include "batches/regras/consultas/ConsultasListasLote.h"
#include "batches/regras/consultas/ConsultasPopupsLote.h"
#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "core/db/Conexao.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using M = TEnumTipoManejo;

TfrmPopupSelecaoLoteItem::TfrmPopupSelecaoLoteItem(Conexao& conexao, TTipoManejoSet manejosExigidos, QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao), m_manejosExigidos(manejosExigidos)
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmPopupSelecaoLoteItem"), QStringLiteral("Seleção de fases"));
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 10, 16, 0);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Estação"), this));
    cbbEstacao = new QComboBox(this);
    cbbEstacao->setObjectName(QStringLiteral("cbbEstacao"));
    cbbEstacao->setMinimumWidth(180);
    filtros->addWidget(cbbEstacao);
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar por:"), this));
    cbbCriterioBusca = new QComboBox(this);
    cbbCriterioBusca->setObjectName(QStringLiteral("cbbCriterioBusca"));
    cbbCriterioBusca->addItems({QStringLiteral("Nome do lote"), QStringLiteral("Sigla")});
    filtros->addWidget(cbbCriterioBusca);
    auto* busca = new QVBoxLayout;
    lblBusca = new QLabel(QStringLiteral("Digite o nome do lote para busca"), this);
    lblBusca->setObjectName(QStringLiteral("lblBusca"));
    edtNomeLote = new QLineEdit(this);
    edtNomeLote->setObjectName(QStringLiteral("edtNomeLote"));
    edtNomeLote->setMaxLength(40);
    busca->addWidget(lblBusca);
    busca->addWidget(edtNomeLote);
    filtros->addLayout(busca, 1);
    corpo->addLayout(filtros);

    Grid1 = new QTableWidget(0, 4, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Lote"), QStringLiteral("Estação"), QStringLiteral("Fase"),
                                      QStringLiteral("Sigla")});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->hide();
    // The first three columns start at 400, 80 and 130; the last one stretches over the free
    // width, so its 80 has little effect.
    for (int c = 0; c < 4; ++c)
        Grid1->setColumnWidth(c, QList<int>{400, 80, 130, 80}.at(c));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    // Key presses reach the filter while the grid has the focus; eventFilter turns Enter there
    // into a choice.
    Grid1->installEventFilter(this);
    corpo->addWidget(Grid1, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    CornerButton2 = new QPushButton(QStringLiteral("Cancelar"), this);
    CornerButton2->setObjectName(QStringLiteral("CornerButton2"));
    CornerButton1 = new QPushButton(QStringLiteral("OK"), this);
    CornerButton1->setObjectName(QStringLiteral("CornerButton1"));
    for (QPushButton* b : {CornerButton2, CornerButton1}) {
        // Keeps these buttons from becoming the dialog's default, so Enter typed in the search box
        // does not press Cancelar or OK.
        b->setAutoDefault(false);
        b->setMinimumSize(150, 40);
        rodape->addWidget(b);
    }
    corpo->addLayout(rodape);
    coluna->addLayout(corpo, 1);

    // CarregaFases drops the arguments of these signals and reads the widgets itself. Every change
    // of the text runs the query again.
    connect(cbbEstacao, &QComboBox::currentIndexChanged, this, &TfrmPopupSelecaoLoteItem::CarregaFases);
    connect(edtNomeLote, &QLineEdit::textChanged, this, &TfrmPopupSelecaoLoteItem::CarregaFases);
    connect(cbbCriterioBusca, &QComboBox::currentIndexChanged, this, [this](int i) {
        lblBusca->setText(i == 1 ? QStringLiteral("Digite a sigla do lote para busca")
                                 : QStringLiteral("Digite o nome do lote para busca"));
    });
    connect(CornerButton1, &QPushButton::clicked, this, &TfrmPopupSelecaoLoteItem::Escolhe);
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, &TfrmPopupSelecaoLoteItem::Escolhe);
    connect(CornerButton2, &QPushButton::clicked, this, &TfrmPopup::reject);

    {
        // The signals are already connected, so filling the combo and moving its index would run
        // CarregaFases too early. The blocker ends with this block, and the explicit call after it
        // does the first read with no season selected.
        const QSignalBlocker bloqueio(cbbEstacao);
        PreencheComboConsulta(*cbbEstacao, m_conexao, ConsultasListasLote::Estacoes(false));
        cbbEstacao->setCurrentIndex(-1);
    }
    CarregaFases();
}

int TfrmPopupSelecaoLoteItem::AbrePopup()
{
    // Forgets the pick of an earlier run: Cancelar, or OK with no row, leaves the member as it is,
    // so it has to be -1 by then.
    m_cdLoteItemRetorno = -1;
    exec();
    return m_cdLoteItemRetorno;
}

void TfrmPopupSelecaoLoteItem::CarregaFases()
{
    Grid1->setRowCount(0);
    QSqlQuery q = ConsultasPopupsLote::FasesParaSelecao(m_conexao, RetornaChaveCombo(*cbbEstacao).toInt(),
                                                        edtNomeLote->text(), cbbCriterioBusca->currentIndex() == 1,
                                                        m_manejosExigidos);
    while (q.next()) {
        const int linha = Grid1->rowCount();
        Grid1->insertRow(linha);
        const int numeroDG = q.value(6).toInt();
        // A number below 1, which is also what toInt() makes of NULL, means an IATF phase: 2 with
        // 0 gives "IATF 2", while 2 with 1 gives "IATF 2 DG 1".
        const QString fase = numeroDG < 1 ? QStringLiteral("IATF %1").arg(q.value(1).toInt())
                                          : QStringLiteral("IATF %1 DG %2").arg(q.value(1).toInt()).arg(numeroDG);
        // Follows the order of the grid's headers, not of the query: column 3 is the batch, 5 the
        // season and 4 the acronym. The query is read by position, so a change in its column order
        // must be repeated here.
        const QStringList valores{q.value(3).toString(), q.value(5).toString(), fase, q.value(4).toString()};
        for (int c = 0; c < valores.size(); ++c) {
            auto* item = new QTableWidgetItem(valores.at(c));
            if (c == 0)
                item->setData(Qt::UserRole, q.value(0).toInt());
            Grid1->setItem(linha, c, item);
        }
    }
    // selectRow also makes row 0 current, so OK or Enter can take the first phase at once.
    if (Grid1->rowCount() > 0)
        Grid1->selectRow(0);
}

// Accepts even when no row is current, as in an empty grid. The result then stays -1, and the
// caller of AbrePopup sees the same answer as after Cancelar.
void TfrmPopupSelecaoLoteItem::Escolhe()
{
    const int linha = Grid1->currentRow();
    if (linha >= 0 && Grid1->item(linha, 0))
        m_cdLoteItemRetorno = Grid1->item(linha, 0)->data(Qt::UserRole).toInt();
    accept();
}

bool TfrmPopupSelecaoLoteItem::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true ends the key here, so the table and the dialog do not handle it again
        // after the accept. With an empty grid the key goes on to the base class.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && Grid1->rowCount() > 0) {
            Escolhe();
            return true;
        }
    }
    return TfrmPopup::eventFilter(objeto, evento);
}

void TfrmPopupSelecaoLoteItem::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), -1);
    FormataComponentes(this);
    PadronizaFontes(this);
}
