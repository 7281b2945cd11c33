/*
 * Serves the diagnosis rows to the grid and takes the grid's edits back. The row calls first turn
 * the view's row into a store index through the display order, so the shown order can differ from
 * the stored one. Reading puts a refused value ahead of the stored one; writing sets a tick
 * straight in the check list or hands the value to AoEditar and then announces the row as changed.
 * The flags decide which cells may reach that callback. The store is changed from outside, and
 * whoever changes it must call Recarrega or AtualizaLinha afterwards.
 */
#include "ModeloGradeDG.h"

#include "core/dataset/TCheckList.h"
#include "core/mensagens/Traducoes.h"
#include "diagnosis/regras/EdicaoLinhaDG.h"
#include "diagnosis/regras/RegrasLinhasDG.h"

#include <QColor>

using C = TEnumColunaDG;

namespace {

// The row as it would be with the refused value in its cell: what the cell shows.
TLinhaDG ComValorRecusado(const TLinhaDG& l)
{
    // The refused code goes into a copy, so the stored row keeps its own value while the cell's
    // text is worked out.
    TLinhaDG r = l;
    const QString& v = l.ValorRecusado;
    switch (C(l.ColunaRecusada)) {
    case C::DescDiagAtual:
        r.CdDiagnostico = v.toInt();
        break;
    case C::DescResponsavel:
        r.CdResponsavel = v.toInt();
        break;
    case C::CiclicidadeGrid:
        r.Ciclicidade = v.toInt();
        break;
    // Other columns are text: data shows ValorRecusado directly and does not come through here.
    default:
        break;
    }
    return r;
}

} // namespace

TModeloGradeDG::TModeloGradeDG(TLinhasDG& linhas, TCheckList& checkList, QObject* parent)
    : QAbstractTableModel(parent), m_linhas(linhas), m_checkList(checkList)
{
}

bool TModeloGradeDG::CelulaRecusada(const QModelIndex& index) const
{
    const int indice = index.isValid() ? IndiceLinha(index.row()) : -1;
    if (indice < 0)
        return false;
    const TLinhaDG& l = m_linhas.Linha(indice);
    // A negative ColunaRecusada means the row has no refused value, so it can match no column.
    return l.ColunaRecusada >= 0 && l.ColunaRecusada == index.column();
}

int TModeloGradeDG::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows; answering 0 under a valid parent keeps views from treating cells
    // as tree nodes.
    return parent.isValid() ? 0 : int(m_linhas.OrdemExibicao().size());
}

int TModeloGradeDG::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColunasDG::Quantidade();
}

QVariant TModeloGradeDG::data(const QModelIndex& index, int role) const
{
    const int indice = index.isValid() ? IndiceLinha(index.row()) : -1;
    if (indice < 0 || index.column() >= columnCount())
        return {};
    const TLinhaDG& l = m_linhas.Linha(indice);
    const C coluna = ColunaDe(index.column());
    // A value the save refused stays in its cell, marked, with why.
    const bool recusada = l.ColunaRecusada >= 0 && l.ColunaRecusada == int(coluna);
    if (recusada) {
        // The three drop-down columns hold codes. A refused "3" in DescDiagAtual is edited as the
        // number 3 and displayed as the text ColunasDG gives for code 3; in a text column the
        // refused words are shown as typed.
        const bool texto = coluna != C::DescDiagAtual && coluna != C::DescResponsavel && coluna != C::CiclicidadeGrid;
        switch (role) {
        case Qt::DisplayRole:
            return texto ? l.ValorRecusado : ColunasDG::Texto(ComValorRecusado(l), coluna, m_listas);
        case Qt::EditRole:
            return texto ? QVariant(l.ValorRecusado) : QVariant(l.ValorRecusado.toInt());
        case Qt::BackgroundRole:
            return QColor(0xFF, 0xAD, 0xAD);
        case Qt::ToolTipRole:
            return l.MotivoRecusa;
        // Roles not overridden here go on to the ordinary answers, so a refused cell keeps its
        // alignment, picture and cull mark.
        default:
            break;
        }
    }
    switch (role) {
    case PapelRefugo:
        return l.EhRefugo;
    case PapelImagem:
        if (coluna == C::IconeLinha)
            return RegrasLinhasDG::IconeLinha(l, m_cdLoteFase);
        if (coluna == C::DiagnosticoSemConfirmacao)
            return l.DiagnosticoSemConfirmacao ? int(RegrasLinhasDG::icDiagnosticoSemConfirmacao) : -1;
        return -1;
    case Qt::CheckStateRole: {
        if (coluna != C::Check)
            return {};
        // The tick lives in the check list under the row's key written as text. A row without an
        // item there gets an empty answer, and the view then draws no box.
        const TCheck* item = m_checkList.GetItem(QString::number(l.CdLoteItemDiagnosticoAnimal));
        if (!item)
            return {};
        return item->Checked() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::DisplayRole:
        return ColunasDG::Texto(l, coluna, m_listas);
    // Drop-down columns hand out the code, not its text. setData compares the committed value with
    // this answer, so both must stay the same kind of value.
    case Qt::EditRole:
        switch (coluna) {
        case C::DescDiagAtual:
            return l.CdDiagnostico;
        case C::DescResponsavel:
            return l.CdResponsavel;
        case C::CiclicidadeGrid:
            return l.Ciclicidade;
        default:
            return ColunasDG::Texto(l, coluna, m_listas);
        }
    case Qt::ToolTipRole:
        if (coluna == C::IconeLinha)
            return RetornaMensagem(RegrasLinhasDG::TextoIcone(RegrasLinhasDG::IconeLinha(l, m_cdLoteFase)));
        return {};
    case Qt::TextAlignmentRole:
        switch (coluna) {
        case C::DifDiasDGxIATF:
        case C::DiasGestacao:
        case C::OrdemMatrizNaEm:
        case C::EscoreDG:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case C::DtIatfAnimal:
        case C::DtUltimoServico:
        case C::DtDiagnosticoAnterior:
        case C::DtDiagnostico:
        case C::DescDiagAnterior:
        case C::DescDiagAtual:
        case C::CiclicidadeGrid:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    default:
        return {};
    }
}

bool TModeloGradeDG::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int indice = index.isValid() ? IndiceLinha(index.row()) : -1;
    if (indice < 0)
        return false;
    const C coluna = ColunaDe(index.column());
    if (coluna == C::Check) {
        if (role != Qt::CheckStateRole)
            return false;
        TCheck* item = m_checkList.GetItem(QString::number(m_linhas.Linha(indice).CdLoteItemDiagnosticoAnimal));
        if (!item)
            return false;
        item->SetChecked(value.toInt() == Qt::Checked);
        // Only the tick changed, so only that role is announced and AoEditar is not involved.
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    // The editable flag also guarantees that AoEditar is set before it is called below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // An untouched cell counts as accepted without a save. In a refused cell the comparison is
    // with the refused value, so committing it again unchanged does not retry the save.
    if (value == data(index, Qt::EditRole))
        return true;
    // A save under way: its boxes and questions take the focus from the cell's editor,
    // whose commit must not start a second save of the row meanwhile.
    if (m_gravando)
        return false;
    m_gravando = true;
    const bool gravado = AoEditar(indice, coluna, value);
    m_gravando = false;
    // Repainted after a refusal too, because the refused value and its mark may have changed.
    AtualizaLinha(indice);
    return gravado;
}

Qt::ItemFlags TModeloGradeDG::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const C coluna = ColunaDe(index.column());
    // Answered before the row is looked up, so the tick works even when AoEditar is unset.
    if (coluna == C::Check)
        return f | Qt::ItemIsUserCheckable;
    const int indice = IndiceLinha(index.row());
    if (AoEditar && indice >= 0 && EdicaoLinhaDG::CelulaEditavel(m_linhas.Linha(indice), coluna))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModeloGradeDG::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings number the rows as displayed, from 1, so a row's number changes with the
    // filter.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= columnCount())
        return {};
    const TColunaDG& coluna = ColunasDG::Colunas()[section];
    if (role == Qt::DisplayRole)
        return coluna.Cabecalho.isEmpty() ? QString() : RetornaMensagem(coluna.Cabecalho);
    if (role == Qt::ToolTipRole && !coluna.Dica.isEmpty())
        return RetornaMensagem(coluna.Dica);
    return {};
}

void TModeloGradeDG::Recarrega()
{
    // Nothing stands between the two calls because the caller has already changed the store. The
    // reset makes the views drop their current cell and selection, so a caller that wants the
    // cursor kept must place it again.
    beginResetModel();
    endResetModel();
}

void TModeloGradeDG::AtualizaLinha(int indiceLinha)
{
    const int linha = LinhaModelo(indiceLinha);
    // A row hidden from the display has no model position, so nothing is announced for it.
    if (linha >= 0)
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}
