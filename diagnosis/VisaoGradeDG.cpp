/*
 * Sets up a single-row-selection table for the diagnosis grid and ties it to one model at a time.
 * DefineModelo must run before the grid is of use: it installs the model, builds a delegate for it
 * and sizes the columns. Header clicks then either toggle the ticks in that model or go out as a
 * signal, and closing an editor asks the model whether the cursor may move on.
 */
#include "VisaoGradeDG.h"

#include "DelegadoGradeDG.h"
#include "ModeloGradeDG.h"

#include <QHeaderView>
#include <algorithm>

TVisaoGradeDG::TVisaoGradeDG(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("gridDados"));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::NoContextMenu);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->hide();
    // QHeaderView emits sectionClicked only for clickable sections, and ClicaCabecalho depends on
    // it.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TVisaoGradeDG::ClicaCabecalho);
}

void TVisaoGradeDG::DefineModelo(TModeloGradeDG* modelo)
{
    m_modelo = modelo;
    setModel(modelo);
    // The delegate is built for one model, so a new model needs a new one. The view does not own a
    // delegate set on it; the old one is deleted here and the last one goes with its parent, this
    // view.
    delete m_delegado;
    m_delegado = new TDelegadoGradeDG(*modelo, this);
    setItemDelegate(m_delegado);
    // The widths of the columns, wide enough for their caption and, for the dates, for a
    // whole date in the grid's font.
    const QList<TColunaDG>& colunas = ColunasDG::Colunas();
    const QFontMetrics fm(font());
    const int data = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 10;
    for (int i = 0; i < colunas.size(); ++i) {
        // The widest need wins: a column set to 40 whose caption measures 50 gets 62, and a date
        // column grows further if a full date needs more.
        int largura = std::max(colunas[i].Largura,
                               fm.horizontalAdvance(modelo->headerData(i, Qt::Horizontal).toString()) + 12);
        if (colunas[i].Campo.startsWith(QLatin1String("DT")))
            largura = std::max(largura, data);
        setColumnWidth(i, largura);
    }
}

void TVisaoGradeDG::ClicaCabecalho(int coluna)
{
    if (!m_modelo)
        return;
    if (TModeloGradeDG::ColunaDe(coluna) != TEnumColunaDG::Check) {
        emit ClicouCabecalho(coluna);
        return;
    }
    // The tick's header ticks every row, or unticks them all when all are ticked.
    bool todas = m_modelo->rowCount() > 0;
    // Stops at the first unticked row. With two of three rows ticked, the click ticks all three
    // and the next one clears them; an empty grid changes nothing.
    for (int r = 0; r < m_modelo->rowCount() && todas; ++r)
        todas = m_modelo->index(r, coluna).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        m_modelo->setData(m_modelo->index(r, coluna), todas ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TVisaoGradeDG::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica)
{
    // Asked before the base class acts, while currentIndex() is still the edited cell. NoHint
    // closes the editor without moving; the other hints pass through unchanged.
    if ((dica == QAbstractItemDelegate::EditNextItem || dica == QAbstractItemDelegate::EditPreviousItem) && m_modelo
        && m_modelo->CelulaRecusada(currentIndex())) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    QTableView::closeEditor(editor, dica);
}
