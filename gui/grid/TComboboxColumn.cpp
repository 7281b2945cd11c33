/*
 * Edits a lookup column through a combo box whose items carry the lookup keys. The view gets the
 * combo from createEditor, setEditorData then selects the item of the row's current key, and each
 * later change of selection is committed through setModelData. These steps go through ModeloDe,
 * because the view's index may belong to a proxy while fields and rows are those of the data set.
 * Per-editor state lives in properties on the combo, not in the delegate.
 */
#include "TComboboxColumn.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QTableView>
#include <QTimer>

namespace {

const char* const PropriedadeLarguraMaxima = "bovitrakLarguraMaxima";
const char* const PropriedadeMostrado = "bovitrakEditorMostrado";
const char* const PropriedadeAlterado = "bovitrakEditorAlterado";

} // namespace

TComboboxColumn::TComboboxColumn(QObject* parent) : QStyledItemDelegate(parent) {}

// The grid must already have its model, or the field is not registered for editing through its
// key. A view does not take ownership of a delegate, hence the grid as parent.
TComboboxColumn* TComboboxColumn::Instala(QTableView* grade, int coluna)
{
    auto* delegado = new TComboboxColumn(grade);
    grade->setItemDelegateForColumn(coluna, delegado);
    QAbstractItemModel* modelo = grade->model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(modelo))
        modelo = proxy->sourceModel();
    if (auto* dados = qobject_cast<ModeloConjuntoDados*>(modelo))
        if (const Campo* campo = dados->CampoDaColuna(coluna))
            dados->DefineEdicaoPelaChave(campo->Nome());
    return delegado;
}

// Walks down the chain of proxies and maps the index at each step, so the row and column in
// indiceModelo are those of the last model. Returns null when that model is of another type.
const ModeloConjuntoDados* TComboboxColumn::ModeloDe(const QModelIndex& index, QModelIndex* indiceModelo)
{
    QModelIndex atual = index;
    const QAbstractItemModel* modelo = index.model();
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(modelo)) {
        atual = proxy->mapToSource(atual);
        modelo = proxy->sourceModel();
    }
    if (indiceModelo)
        *indiceModelo = atual;
    return qobject_cast<const ModeloConjuntoDados*>(modelo);
}

QWidget* TComboboxColumn::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* combo = new TComboBoxDigitavel(parent);
    combo->setObjectName(QStringLiteral("ComboboxColumn"));
    int larguraMaxima = -1;
    QModelIndex indice;
    const ModeloConjuntoDados* modelo = ModeloDe(index, &indice);
    const Campo* campo = modelo ? modelo->CampoDaColuna(indice.column()) : nullptr;
    if (campo && campo->Natureza() == NaturezaCampo::Pesquisa && campo->ConjuntoPesquisa()
        && campo->ConjuntoPesquisa()->Ativo()) {
        ConjuntoDados& lista = *campo->ConjuntoPesquisa();
        PreencheComboCampos(*combo, lista, campo->CamposChavePesquisa(), campo->CampoResultado());
        for (int i = 0; i < combo->count(); ++i)
            larguraMaxima = std::max(larguraMaxima, static_cast<int>(combo->itemText(i).size()));
    }
    // Filling may have moved the selection, so it is cleared before the signal is connected;
    // otherwise the filling would count as a choice and be committed.
    combo->setCurrentIndex(-1);
    combo->setProperty(PropriedadeLarguraMaxima, larguraMaxima);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        combo->setProperty(PropriedadeAlterado, true);
        emit const_cast<TComboboxColumn*>(this)->commitData(combo);
    });
    return combo;
}

void TComboboxColumn::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    auto* combo = qobject_cast<QComboBox*>(editor);
    const int larguraMaxima = editor->property(PropriedadeLarguraMaxima).toInt();
    if (combo && larguraMaxima > 0) {
        // Seven pixels are allowed per character: a longest item of 40 characters asks for 280, so
        // a cell 120 wide gets a list of 280 and a cell 300 wide one of 300.
        const int desejada = 7 * larguraMaxima;
        combo->view()->setMinimumWidth(option.rect.width() < desejada ? desejada : option.rect.width());
    }
}

void TComboboxColumn::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    QModelIndex indice;
    const ModeloConjuntoDados* modelo = ModeloDe(index, &indice);
    const Campo* chave = modelo ? modelo->CampoChaveDaColuna(indice.column()) : nullptr;
    if (!chave)
        return;
    QString valor;
    {
        ConjuntoDados::EscopoLinha escopo(chave->Conjunto(), indice.row());
        if (escopo.Valida())
            valor = chave->Texto();
    }
    // Selecting the item here only mirrors the data; unblocked, it would set the changed mark and
    // commit the value back.
    const QSignalBlocker bloqueio(combo);
    int selecionado = -1;
    if (!valor.isEmpty() && valor != QLatin1String("-1"))
        selecionado = combo->findData(valor);
    // A key with no item in the list leaves the selection alone; only an empty key or -1 clears
    // it.
    if (selecionado >= 0 || valor.isEmpty() || valor == QLatin1String("-1"))
        combo->setCurrentIndex(selecionado);
    // The list opens with the editor when the cell holds an item.
    if (selecionado >= 0 && !combo->property(PropriedadeMostrado).toBool()) {
        // The mark keeps later refreshes of the same editor from opening the list again. The popup
        // waits for the event loop, when the editor can be visible.
        combo->setProperty(PropriedadeMostrado, true);
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible())
                combo->showPopup();
        });
    }
}

void TComboboxColumn::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    QModelIndex indice;
    const ModeloConjuntoDados* modelo = ModeloDe(index, &indice);
    const Campo* chave = modelo ? modelo->CampoChaveDaColuna(indice.column()) : nullptr;
    // an editor closed without a choice leaves the cell as it was (a -1 stays -1)
    if (!chave || !combo->property(PropriedadeAlterado).toBool())
        return;
    const QString escolhida = RetornaChaveCombo(*combo);
    QString atual;
    bool nulo = true;
    {
        ConjuntoDados::EscopoLinha escopo(chave->Conjunto(), indice.row());
        if (escopo.Valida()) {
            atual = chave->Texto();
            nulo = chave->EhNulo();
        }
    }
    if (escolhida.isEmpty()) {
        // no item: the key becomes NULL (a 0 would point at no row and break the foreign key)
        if (!nulo)
            model->setData(index, QVariant(), Qt::EditRole);
    } else if (nulo || escolhida != atual) {
        // A key equal to the stored one is not written, so a repeated commit, as when the editor
        // closes, leaves the row untouched.
        model->setData(index, escolhida, Qt::EditRole);
    }
}
