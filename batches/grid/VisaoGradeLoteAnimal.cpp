/*
 * Each side of the cow grid is a table view that walks one Tab chain, under a header that paints
 * group captions above the column captions. A key reaches closeEditor while a cell is being
 * edited, and focusNextPrevChild or keyPressEvent otherwise; all three lead to MoveNaCadeia, which
 * picks the target cell and has VaiPara place the cursor on this side or on the partner. Both
 * sides use the same column numbers, so a column's Esquerda flag decides which view takes over.
 * DefineParceira has to be called on each side before the chain can cross.
 */
#include "VisaoGradeLoteAnimal.h"

#include "ModeloGradeLoteAnimal.h"

#include <QKeyEvent>
#include <QPainter>

TVisaoGradeLoteAnimal::TVisaoGradeLoteAnimal(bool esquerda, QWidget* parent) : QTableView(parent), m_esquerda(esquerda)
{
    setHorizontalHeader(new TCabecalhoGruposGrade(this));
    // Typing, a double click, the edit key or a click on the selected cell opens the editor.
    // Merely moving the cursor does not, which is why VaiPara calls edit itself.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // focusNextPrevChild tests this flag before it walks the chain.
    setTabKeyNavigation(true);
    // Both sides get the same fixed row height, which the user cannot drag, so a row stays level
    // across the two views.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    setWordWrap(false);
}

int TVisaoGradeLoteAnimal::PrimeiraColunaVisivel() const
{
    if (!model())
        return -1;
    // With every column hidden the answer is -1, the same as without a model.
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

int TVisaoGradeLoteAnimal::UltimaColunaVisivel() const
{
    if (!model())
        return -1;
    for (int c = model()->columnCount() - 1; c >= 0; --c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

void TVisaoGradeLoteAnimal::VaiPara(int linha, int coluna)
{
    // A row out of range leaves the focus and the current cell as they were.
    if (!model() || linha < 0 || linha >= model()->rowCount())
        return;
    const QModelIndex indice = model()->index(linha, coluna);
    // The view called may be the partner, without the focus yet. Taking the focus can make a view
    // with no current cell choose one, so the wanted cell is set afterwards.
    setFocus(Qt::TabFocusReason);
    setCurrentIndex(indice);
    scrollTo(indice);
    if (model()->flags(indice) & Qt::ItemIsEditable)
        edit(indice);
}

const QList<TEnumCampoIatf>& TVisaoGradeLoteAnimal::CadeiaTab()
{
    using C = TEnumCampoIatf;
    // One list, built on the first call, serves both sides. Its order is the Tab order whatever
    // the column layout, and a field left out of it is handled by MoveNaCadeia as off the chain.
    static const QList<C> cadeia{
        C::NumeroAnimal,        C::IdentEletronica,      C::ComposicaoRacial,   C::DataNascimento,
        C::TipoNascimento,      C::Categoria,            C::SituacaoAnimal,     C::DataUltimoParto,
        C::Escore,              C::Ciclicidade,          C::HrImplante,         C::ProdutoImplante,
        C::EstrogenioImplante,  C::DoseEstrogenio,       C::UsoImplante,        C::ResponsavelImplante,
        C::ProdutoLuteolise1,   C::DoseLuteolise1,       C::ProdutoLuteolise2,  C::DoseLuteolise2,
        C::Rbe,                 C::Ecg,                  C::ProdutoEstimuloDes, C::DoseEstimuloDes,
        C::ProdutoEstimuloOvu,  C::DoseEstimuloOvu,      C::HrRetirada,         C::ResponsavelRetirada,
        C::StatusImpRetirada,   C::ReprodutorIATF,       C::PartidaSemenIATF,   C::InseminadorIATF,
        C::TecnicoIATF,         C::TemperaturaRetal,     C::DescongeladorIATF,  C::VacinaReprodutivaIATF,
        C::SupGorduraIATF,      C::SuplementoVitaminico, C::SuplementoP4,       C::Observacao,
    };
    return cadeia;
}

bool TVisaoGradeLoteAnimal::CelulaRecusada(const QModelIndex& indice) const
{
    auto* modelo = qobject_cast<TModeloGradeLoteAnimal*>(model());
    if (!modelo || !indice.isValid() || indice.row() >= modelo->rowCount())
        return false;
    const auto& coluna = TModeloGradeLoteAnimal::Colunas().value(indice.column());
    if (coluna.Tipo != TModeloGradeLoteAnimal::TTipoColuna::tcCampo)
        return false;
    // Only the cell of the field the row records as wrong counts as refused; the row's other cells
    // can be left freely.
    const TDadoIatf& linha = modelo->Linha(indice.row());
    return linha.PossuiErro() && linha.CampoComErro() == coluna.Campo;
}

// The result tells whether the key was taken, not whether the cursor moved: Shift+Tab on the
// number cell returns true and stays there. False comes back without a model, a current cell or a
// partner to cross to, and the caller then decides.
bool TVisaoGradeLoteAnimal::MoveNaCadeia(bool proximo)
{
    using TC = TModeloGradeLoteAnimal::TTipoColuna;
    if (!model())
        return false;
    const QModelIndex atual = currentIndex();
    if (!atual.isValid())
        return false;
    const auto& colunas = TModeloGradeLoteAnimal::Colunas();
    const auto& cadeia = CadeiaTab();
    const TModeloGradeLoteAnimal::TColuna coluna = colunas.value(atual.column());
    // Columns that hold no field and fields missing from the chain both give -1 and share the
    // search by column below.
    const int posicao = coluna.Tipo == TC::tcCampo ? int(cadeia.indexOf(coluna.Campo)) : -1;
    int linha = atual.row();
    int destino = -1;
    if (posicao >= 0) {
        if (proximo && posicao + 1 < cadeia.size())
            destino = TModeloGradeLoteAnimal::ColunaDoCampo(cadeia[posicao + 1]);
        else if (!proximo && posicao > 0)
            destino = TModeloGradeLoteAnimal::ColunaDoCampo(cadeia[posicao - 1]);
    } else {
        // A cell off the chain (reached with the mouse or the arrows): the chain's nearest
        // cell on that side of it.
        for (TEnumCampoIatf campo : cadeia) {
            // With chain columns at 8, 12 and 15 and the cursor on column 10, Tab settles on 12
            // and Shift+Tab on 8. The whole chain is scanned because its order need not be that of
            // the columns.
            const int c = TModeloGradeLoteAnimal::ColunaDoCampo(campo);
            if (proximo && c > atual.column() && (destino < 0 || c < destino))
                destino = c;
            if (!proximo && c < atual.column() && c > destino)
                destino = c;
        }
    }
    if (destino < 0) {
        // Past the observation (or the last cell of the chain's row): the next row's number;
        // nothing after the last row, nothing before the number.
        if (!proximo || linha + 1 >= model()->rowCount())
            return true;
        // In a grid of 6 rows, Tab at the end of row 4 goes to row 5, and at the end of row 5 the
        // cursor stays.
        ++linha;
        destino = TModeloGradeLoteAnimal::ColunaDoCampo(TEnumCampoIatf::NumeroAnimal);
    }
    // The partner is a guarded pointer, so it reads as null when it was not set or has been
    // deleted.
    TVisaoGradeLoteAnimal* alvo = colunas[destino].Esquerda == m_esquerda ? this : m_parceira.data();
    if (!alvo)
        return false;
    alvo->VaiPara(linha, destino);
    return true;
}

QModelIndex TVisaoGradeLoteAnimal::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    return QTableView::moveCursor(acao, modificadores);
}

void TVisaoGradeLoteAnimal::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica)
{
    // Tab, Shift+Tab and Enter in an editor walk the chain of the row's cells.
    if (dica == QAbstractItemDelegate::EditNextItem || dica == QAbstractItemDelegate::EditPreviousItem) {
        // Read before the editor closes, so that the refusal is checked on the cell that was being
        // edited.
        const QModelIndex atual = currentIndex();
        // NoHint stops the base class from moving to its own neighbouring cell, which would
        // compete with the chain.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        // A value the save refused keeps the cursor on its cell, marked, for the user to
        // correct: leaving it would save the row again from the next cell.
        if (CelulaRecusada(atual))
            return;
        MoveNaCadeia(dica == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableView::closeEditor(editor, dica);
}

bool TVisaoGradeLoteAnimal::focusNextPrevChild(bool proximo)
{
    // While a cell is being edited, Tab belongs to the editor and arrives through closeEditor
    // instead.
    if (tabKeyNavigation() && state() != EditingState && MoveNaCadeia(proximo))
        return true;
    return QTableView::focusNextPrevChild(proximo);
}

void TVisaoGradeLoteAnimal::keyPressEvent(QKeyEvent* evento)
{
    // Enter on a cell opens its editor; on a cell without one (a tick) it moves on like
    // Tab. It stays in the grid either way: the dialog around it must not take it for its
    // default button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        const QModelIndex atual = currentIndex();
        if (state() != EditingState && atual.isValid()) {
            if (model()->flags(atual) & Qt::ItemIsEditable)
                edit(atual);
            else
                MoveNaCadeia(true);
        }
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}

// ---------------------------------------------------------------------------------------

TCabecalhoGruposGrade::TCabecalhoGruposGrade(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header set by hand is not clickable by default, unlike the one a table view creates, and
    // would report no section clicks.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize TCabecalhoGruposGrade::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The doubled height must agree with paintSection and paintEvent, which both split it in the
    // middle: a hint of 26 becomes 52, with groups in the upper 26 pixels and captions in the
    // lower 26.
    s.setHeight(s.height() * 2);
    return s;
}

void TCabecalhoGruposGrade::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect.adjusted(0, rect.height() / 2, 0, 0), logicalIndex);
}

void TCabecalhoGruposGrade::paintEvent(QPaintEvent* evento)
{
    // The sections are painted first, so that the group strips lie over the upper half.
    QHeaderView::paintEvent(evento);
    if (!model())
        return;
    QPainter p(viewport());
    const int meia = height() / 2;
    const auto& colunas = TModeloGradeLoteAnimal::Colunas();
    int inicio = -1;
    auto desenha = [&](int primeira, int ultima) {
        QString grupo = colunas[primeira].Grupo;
        // Viewport positions already include the sideways scroll, so a strip moves with its
        // columns. Two columns of 80 pixels starting at 100 give a strip from 100 that is 160
        // wide.
        int x0 = sectionViewportPosition(primeira);
        int x1 = sectionViewportPosition(ultima) + sectionSize(ultima);
        const QRect r(x0, 0, x1 - x0, meia);
        p.fillRect(r, QColor(0x00, 0x56, 0x73));
        p.setPen(QColor(0xFF, 0xFF, 0xFF));
        QFont f = font();
        f.setBold(true);
        // The screens' fonts are sized in pixels (pointSizeF() is then -1).
        if (f.pixelSize() > 0)
            f.setPixelSize(qMax(1, qRound(f.pixelSize() * 0.85)));
        else if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * 0.85);
        p.setFont(f);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, fontMetrics().elidedText(grupo, Qt::ElideRight, r.width()));
        p.setPen(QColor(0xFF, 0xFF, 0xFF, 120));
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // The loop goes one step past the last column, where `visivel` is false, so that the last
    // group is drawn too.
    for (int c = 0; c <= int(colunas.size()); ++c) {
        const bool visivel = c < int(colunas.size()) && !isSectionHidden(c);
        // A hidden column also ends the run: a group whose middle column is hidden gets two
        // strips, each with the caption. Testing `visivel` first keeps `colunas[c]` from being
        // read past the end.
        if (inicio >= 0 && (!visivel || colunas[c].Grupo != colunas[inicio].Grupo)) {
            int ultima = c - 1;
            while (ultima > inicio && isSectionHidden(ultima))
                --ultima;
            desenha(inicio, ultima);
            inicio = -1;
        }
        // The column that ended one group can start the next in the same step, because `inicio`
        // was just set back to -1.
        if (visivel && inicio < 0)
            inicio = c;
    }
}
