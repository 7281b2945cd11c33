/*
 * Draws the diagnosis grid's cells and carries values between its editors and the model. The
 * column decides which editor is built; after that, filling and reading it depend only on whether
 * it is a combo box or a line edit. Combo boxes exchange the item's integer data with the model,
 * not the visible text. Painting asks the model's roles for the tick, the picture, the text and
 * the row marks, so the delegate keeps no cell state of its own. Ticks bypass the editors and are
 * toggled directly in editorEvent.
 */
#include "DelegadoGradeDG.h"

#include "ModeloGradeDG.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/TListaImagens.h"
#include "gui/grid/EventosGrade.h"
#include "core/mensagens/Traducoes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

using C = TEnumColunaDG;

namespace {

constexpr QSize TamanhoImagem(20, 20);

C ColunaDe(const QModelIndex& index) { return TModeloGradeDG::ColunaDe(index.column()); }

} // namespace

TDelegadoGradeDG::TDelegadoGradeDG(TModeloGradeDG& modelo, QObject* parent)
    : QStyledItemDelegate(parent), m_modelo(modelo)
{
}

// The items are a snapshot of the model's lists, taken each time an editor opens. Each item
// carries the integer that setEditorData searches for and setModelData writes back. The object
// names differ by column.
QWidget* TDelegadoGradeDG::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    Q_UNUSED(option);
    const C coluna = ColunaDe(index);
    const TListasDG& listas = m_modelo.Listas();
    const auto combo = [parent](const char* nome) {
        auto* c = new TComboBoxDigitavel(parent);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    switch (coluna) {
    case C::DescDiagAtual: {
        auto* c = combo("cbbGradeDiagnostico");
        for (const auto& [codigo, nome] : listas.Diagnosticos)
            c->addItem(nome, codigo);
        return c;
    }
    case C::DescResponsavel: {
        auto* c = combo("cbbGradeResponsavel");
        for (const auto& [chave, nome] : listas.Responsaveis)
            c->addItem(nome, chave);
        return c;
    }
    case C::CiclicidadeGrid: {
        auto* c = combo("cbbGradeCiclicidade");
        const QStringList& textos = ColunasDG::TextosCiclicidade();
        // The position in the list is the stored value, so reordering TextosCiclicidade changes
        // the meaning of existing data.
        for (int i = 0; i < textos.size(); ++i)
            c->addItem(RetornaMensagem(textos[i]), i);
        return c;
    }
    case C::Numero:
    case C::DiasGestacao:
    case C::EscoreDG:
    case C::Observacao: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (coluna == C::Numero) {
            edit->setObjectName(QStringLiteral("edtGradeNumero"));
            edit->setMaxLength(40);
        } else if (coluna == C::Observacao) {
            edit->setObjectName(QStringLiteral("edtGradeObservacao"));
            edit->setMaxLength(600);
        } else if (coluna == C::DiasGestacao) {
            edit->setObjectName(QStringLiteral("edtGradeDiasGestacao"));
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
        } else {
            edit->setObjectName(QStringLiteral("edtGradeEscore"));
            // Each part is optional so that typing can pass through partial states: "3", "3," and
            // "3,25" are accepted, "3,255" is not.
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?,?[0-9]{0,2}")), edit));
        }
        ProtegeCaracteres(edit);
        return edit;
    }
    // A null editor tells the view that the column cannot be edited in place.
    default:
        return nullptr;
    }
}

// A value missing from the list makes findData return -1, which leaves the combo with no selection
// instead of a wrong one.
void TDelegadoGradeDG::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant valor = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findData(valor.toInt()));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(valor.toString());
        edit->selectAll();
    }
}

// A combo with no selection writes 0. Edits write trimmed text, leaving conversion and refusal to
// the model's setData.
void TDelegadoGradeDG::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentIndex() < 0 ? QVariant(0) : combo->currentData(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text().trimmed(), Qt::EditRole);
}

void TDelegadoGradeDG::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    Q_UNUSED(index);
    editor->setGeometry(option.rect);
}

// The layers go from back to front: selection, background colour, picture or text, cull tint,
// focus frame. A later layer covers the earlier ones, so moving a step changes what stays visible.
void TDelegadoGradeDG::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selecionada = option.state & QStyle::State_Selected;
    const C coluna = ColunaDe(index);
    if (selecionada)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    // A refused value's cell.
    const QVariant fundo = index.data(Qt::BackgroundRole);
    // Painted after the highlight, so an opaque colour shows even on a selected row.
    if (fundo.canConvert<QColor>() && fundo.isValid())
        painter->fillRect(option.rect, fundo.value<QColor>());
    const QRect area = option.rect;
    const auto centrada = [&area](const QPixmap& imagem) {
        // On a high-density screen a 40-pixel image with ratio 2 counts as 20 units, the unit of
        // the cell's rectangle.
        const QSize tamanho = imagem.deviceIndependentSize().toSize();
        // The + 1 makes up for QRect::center() rounding down: in a cell 40 wide starting at 0 the
        // centre is 19, and a 20-wide image starts at 19 - 10 + 1 = 10, leaving 10 on both sides.
        return QRect(area.center().x() - tamanho.width() / 2 + 1, area.center().y() - tamanho.height() / 2 + 1,
                     tamanho.width(), tamanho.height());
    };
    if (coluna == C::Check) {
        const QVariant marca = index.data(Qt::CheckStateRole);
        if (marca.isValid()) {
            const QPixmap caixa = ImagemMarcacao(marca.toInt() == Qt::Checked, QSize(14, 14));
            painter->drawPixmap(centrada(caixa), caixa);
        }
        // Leaves before the cull tint and the focus frame, so neither is drawn on tick cells.
        return;
    }
    // A negative number means that the cell shows text. An invalid QVariant converts to 0, which
    // would draw picture 0, so the model has to answer with a negative number explicitly.
    const int imagem = index.data(TModeloGradeDG::PapelImagem).toInt();
    if (imagem >= 0) {
        const QPixmap figura = ListaImagensSistema().Bitmap(imagem, TamanhoImagem);
        painter->drawPixmap(centrada(figura), figura);
    } else {
        const QString texto = index.data(Qt::DisplayRole).toString();
        if (!texto.isEmpty()) {
            const QVariant alinhamento = index.data(Qt::TextAlignmentRole);
            const Qt::Alignment a = alinhamento.isValid() ? Qt::Alignment(alinhamento.toInt())
                                                          : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
            const QRect texto_area = area.adjusted(3, 0, -3, 0);
            painter->setPen(option.palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text));
            painter->setFont(option.font);
            // Shortened to the same width it is drawn in, so a long text ends in an ellipsis
            // inside the 3-pixel margins.
            painter->drawText(texto_area, int(a), option.fontMetrics.elidedText(texto, Qt::ElideRight, texto_area.width()));
        }
    }
    // Alpha 51 of 255 is 20 %, light enough to leave the text or picture beneath it readable.
    if (index.data(TModeloGradeDG::PapelRefugo).toBool())
        painter->fillRect(area, QColor(0xFF, 0x00, 0x00, 51));
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
        // With a 1-pixel pen drawRect covers one pixel more than the rectangle's width and height;
        // the - 1 keeps the frame inside the cell.
        painter->drawRect(area.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

// Toggles a tick on the release of the left button, anywhere in the cell, or on the space bar.
// Left presses and double clicks are only reported as handled, so one click toggles once. Rows
// without a valid check state ignore the event.
bool TDelegadoGradeDG::editorEvent(QEvent* evento, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (ColunaDe(index) != C::Check)
        return QStyledItemDelegate::editorEvent(evento, model, option, index);
    const QVariant marca = index.data(Qt::CheckStateRole);
    if (!marca.isValid())
        return false;
    bool alterna = false;
    if (evento->type() == QEvent::MouseButtonRelease)
        alterna = static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
    else if (evento->type() == QEvent::MouseButtonDblClick || evento->type() == QEvent::MouseButtonPress)
        return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
    else if (evento->type() == QEvent::KeyPress)
        alterna = static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space;
    if (!alterna)
        return false;
    // Any state other than Checked becomes Checked. The result is the model's answer, so a refused
    // change is reported as not handled.
    return model->setData(index, marca.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
