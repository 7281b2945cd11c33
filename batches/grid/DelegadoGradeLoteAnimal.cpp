/*
 * Edits and draws the cells of the cow grid from what the model answers by role. An edit opens
 * with a combo box or a line edit chosen by the field's editor kind, is filled with the stored key
 * or text, and goes back through the model's setData, which also saves it. The field number read
 * from PapelCampo decides the editor, and -1 marks a column that is no field. Enter is caught by
 * the event filter, which commits before it closes the editor and moves on. Painting keeps one
 * thing between calls, the check box's place for the last cell size.
 */
#include "DelegadoGradeLoteAnimal.h"

#include "ModeloGradeLoteAnimal.h"
#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/TComboBoxDigitavel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpressionValidator>

using C = TEnumCampoIatf;
using Ed = TEnumEditorCampoIatf;

namespace {

// The model answers -1 for the tick, status and IATF order columns. An invalid index would read as
// 0, not -1, so it has to be a valid one.
int CampoDe(const QModelIndex& index)
{
    return index.data(TModeloGradeLoteAnimal::PapelCampo).toInt();
}

} // namespace

TDelegadoGradeLoteAnimal::TDelegadoGradeLoteAnimal(TModeloGradeLoteAnimal& modelo, QObject* parent)
    : QStyledItemDelegate(parent), m_modelo(modelo)
{
}

QWidget* TDelegadoGradeLoteAnimal::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    const int campo = CampoDe(index);
    if (campo < 0)
        return nullptr;
    const TReferenciaCampoIATF& ref = ReferenciaCampo(C(campo));
    // Check cells get no editor because they are ticked in place. The two list kinds share the
    // combo box, and the kinds not named here fall through to the line edit below.
    switch (ref.Editor) {
    case Ed::eciCheck:
        return nullptr;
    case Ed::eciLista:
    case Ed::eciFixa: {
        auto* combo = new TComboBoxDigitavel(parent);
        combo->setObjectName(ref.NomeControle);
        const TDadoIatf& linha = m_modelo.Linha(index.row());
        // The options are asked for this row, so the list is built anew each time an editor opens.
        // The key goes in as item data: setEditorData finds the item by it and setModelData writes
        // it back.
        for (const auto& item : m_modelo.Motor().OpcoesCampo(linha, C(campo)))
            combo->addItem(item.Texto, item.Chave);
        combo->installEventFilter(const_cast<TDelegadoGradeLoteAnimal*>(this));
        // Enter on the list dropped while typing is Enter on the cell.
        combo->view()->setProperty("comboGrade", QVariant::fromValue<QObject*>(combo));
        // While the list is dropped the keys reach the view, not the combo box. The property set
        // above leads the filter back to the combo, the widget that commitData and closeEditor
        // need.
        combo->view()->installEventFilter(const_cast<TDelegadoGradeLoteAnimal*>(this));
        return combo;
    }
    default:
        break;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ref.NomeControle);
    edit->setFrame(false);
    // A maximum of zero sets no limit of its own on the text.
    if (ref.TamanhoMaximo > 0)
        edit->setMaxLength(ref.TamanhoMaximo);
    // The decimal pattern lets through "12,5", "12," and an empty text, and stops "12.5" and "-1".
    if (ref.Editor == Ed::eciData || ref.Editor == Ed::eciHora) {
        DefineTag(edit, ref.Editor == Ed::eciData ? teData : teHora);
        AplicaFormatoEdit(edit);
    } else if (ref.Editor == Ed::eciDecimal && ref.Campo != C::Escore) {
        // Digits and one decimal comma; the body score takes any text and is checked on save.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edit));
    }
    ProtegeCaracteres(edit);
    Q_UNUSED(option);
    return edit;
}

void TDelegadoGradeLoteAnimal::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // EditRole carries the stored value. For a list field that is the item's key, while
    // DisplayRole carries the text shown.
    const QString valor = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // An empty value opens the list with nothing chosen. findData also gives -1 for a key that
        // is not among the row's options.
        combo->setCurrentIndex(valor.isEmpty() ? -1 : combo->findData(valor));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(valor);
        edit->selectAll();
    }
}

void TDelegadoGradeLoteAnimal::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // No choice is written as an empty string, which clears the field.
        const QString chave = combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
        // The model saves within this call. Its answer is not looked at, since a refused save is
        // told by the model's GravacaoRecusada signal.
        model->setData(index, chave, Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void TDelegadoGradeLoteAnimal::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const
{
    Q_UNUSED(index);
    editor->setGeometry(option.rect);
}

void TDelegadoGradeLoteAnimal::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // The row state: a round mark in the state's colour.
    const QVariant cor = index.data(TModeloGradeLoteAnimal::PapelCorStatus);
    // Only the status column answers this role, so a valid value also identifies the column; the
    // return below keeps the mark free of text and check box.
    if (cor.isValid()) {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        if (cor.canConvert<QColor>() && cor.value<QColor>().isValid()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(cor.value<QColor>());
            // The mark leaves 4 pixels on each side of the shorter dimension: a 40 by 24 cell gets
            // a circle of 16.
            const int d = qMin(option.rect.width(), option.rect.height()) - 8;
            painter->drawEllipse(QRect(option.rect.center().x() - d / 2, option.rect.center().y() - d / 2, d, d));
            painter->restore();
        }
        return;
    }
    // The cells are drawn here rather than through the style: a screenful of a phase is
    // repainted at every step of scrolling.
    const bool selecionada = option.state & QStyle::State_Selected;
    // The selection colour takes the place of the cell's own background, so a field with an error
    // loses its red while its row is selected.
    const QVariant fundo = index.data(Qt::BackgroundRole);
    if (selecionada)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (fundo.canConvert<QColor>())
        painter->fillRect(option.rect, fundo.value<QColor>());
    const QVariant marca = index.data(Qt::CheckStateRole);
    if (marca.isValid()) {
        // Where the style takes the clicks that tick the cell (found once for the cell size).
        if (m_tamanhoCaixa != option.rect.size()) {
            QStyleOptionViewItem opcao(option);
            // initStyleOption tells the style that the cell has a check box; the rectangle asked
            // for next depends on it.
            initStyleOption(&opcao, index);
            const QStyle* estilo = opcao.widget ? opcao.widget->style() : QApplication::style();
            // Kept relative to the cell's corner, so one result serves the cells of that size: a
            // box at (203, 66) in a cell at (200, 60) is stored as (3, 6). A cell of another size
            // replaces it.
            m_caixa = estilo->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, opcao.widget)
                          .translated(-option.rect.topLeft());
            m_tamanhoCaixa = option.rect.size();
        }
        const QRect caixa = m_caixa.translated(option.rect.topLeft()).adjusted(1, 1, -1, -1);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->setBrush(option.palette.base());
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1.
        painter->drawRect(caixa.adjusted(0, 0, -1, -1));
        if (marca.toInt() == Qt::Checked) {
            QPen pena(option.palette.color(QPalette::Text), 2);
            painter->setPen(pena);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->drawPolyline(QPolygon({QPoint(caixa.left() + 3, caixa.center().y()),
                                            QPoint(caixa.center().x() - 1, caixa.bottom() - 3),
                                            QPoint(caixa.right() - 2, caixa.top() + 3)}));
        }
        painter->restore();
    }
    const QString texto = index.data(Qt::DisplayRole).toString();
    if (!texto.isEmpty()) {
        const QVariant alinhamento = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment a = alinhamento.isValid() ? Qt::Alignment(alinhamento.toInt())
                                                      : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QRect area = option.rect.adjusted(3, 0, -3, 0);
        const QFontMetrics& fm = option.fontMetrics;
        int largura = fm.horizontalAdvance(texto);
        QString exibido = texto;
        // The shortened text is measured again because right and centred alignment start from the
        // width really drawn.
        if (largura > area.width()) {
            exibido = fm.elidedText(texto, Qt::ElideRight, area.width());
            largura = fm.horizontalAdvance(exibido);
        }
        int x = area.left();
        // QRect::right() is the last pixel inside, hence the +1. A cell at 100 and 80 wide has its
        // text area from 103 to 176, so a text of 30 starts at 147.
        if (a & Qt::AlignRight)
            x = area.right() + 1 - largura;
        else if (a & Qt::AlignHCenter)
            x = area.left() + (area.width() - largura) / 2;
        // drawText takes the baseline. With height 24, ascent 12 and descent 4 it lies 16 below
        // the top, and the text fills 4 to 20, centred.
        const int y = area.top() + (area.height() + fm.ascent() - fm.descent()) / 2;
        painter->setPen(option.palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QPoint(x, y), exibido);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

// createEditor installs this filter on the combo box and its list, and the item view installs its
// delegate on the editors it opens, so line edits come through here too. Keys other than Enter go
// on to the base class, which handles Tab and Esc.
bool TDelegadoGradeLoteAnimal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        auto* lista = qobject_cast<QComboBox*>(objeto->property("comboGrade").value<QObject*>());
        auto* editor = lista ? lista : qobject_cast<QWidget*>(objeto);
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && editor) {
            // Enter moves on like Tab; on a list with nothing chosen it does nothing.
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                // The list dropped by typing closes on its highlighted item.
                if (combo->view() && combo->view()->isVisible()) {
                    // The highlighted item is taken only when Enter came from the list itself.
                    // Enter that reached the combo box keeps its current item.
                    const QModelIndex destacado = combo->view()->currentIndex();
                    if (lista && destacado.isValid())
                        combo->setCurrentIndex(destacado.row());
                    combo->hidePopup();
                }
                if (combo->currentIndex() < 0)
                    return true;
            }
            // The commit must come first: it reads the value from the editor, which closing
            // disposes of.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    if (evento->type() == QEvent::Wheel) {
        if (auto* combo = qobject_cast<QComboBox*>(objeto)) {
            Q_UNUSED(combo);
            // Returning true keeps the wheel from the combo box, and the ignored event passes on
            // to the parent widget. The dropped list is not a QComboBox, so it still scrolls.
            evento->ignore();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}
