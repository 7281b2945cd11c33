#include "LigacaoComboChave.h"

#include "core/dataset/Campo.h"

#include <QAbstractItemModel>
#include <QComboBox>

LigacaoComboChave::LigacaoComboChave(ConjuntoDados* conjunto, const QString& campo, QComboBox* combo, int papel)
    : LigacaoCampo(conjunto, campo, combo), m_combo(combo), m_papel(papel)
{
    // The user's choice (a click, the keys, the wheel) is written; a selection moved by
    // code (a screen emptying or refilling its list, setting a default index) is not.
    connect(combo, &QComboBox::activated, this, [this] { ControleAlterado(); });
    // Connected after the combo's own handlers, so that the "done" signals reach the
    // binding once the combo has moved its selection: it then shows the field again.
    const QAbstractItemModel* modelo = combo->model();
    connect(modelo, &QAbstractItemModel::rowsAboutToBeInserted, this, &LigacaoComboChave::ListaMudando);
    connect(modelo, &QAbstractItemModel::rowsInserted, this, &LigacaoComboChave::ListaMudou);
    connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this, &LigacaoComboChave::ListaMudando);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, &LigacaoComboChave::ListaMudou);
    connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, &LigacaoComboChave::ListaMudando);
    connect(modelo, &QAbstractItemModel::modelReset, this, &LigacaoComboChave::ListaMudou);
    connect(modelo, &QAbstractItemModel::layoutAboutToBeChanged, this, &LigacaoComboChave::ListaMudando);
    connect(modelo, &QAbstractItemModel::layoutChanged, this, &LigacaoComboChave::ListaMudou);
    Atualiza();
}

void LigacaoComboChave::ListaMudando()
{
    ++m_listaMudando;
}

void LigacaoComboChave::ListaMudou()
{
    if (m_listaMudando > 0 && --m_listaMudando > 0)
        return;
    Atualiza();
}

void LigacaoComboChave::MostraValor(const Campo* campo)
{
    int indice = -1;
    if (campo && !campo->EhNulo()) {
        const QString chave = campo->Texto();
        for (int i = 0; i < m_combo->count(); ++i) {
            if (m_combo->itemData(i, m_papel).toString() == chave) {
                indice = i;
                break;
            }
        }
    }
    m_combo->setCurrentIndex(indice);
}

QVariant LigacaoComboChave::LeControle() const
{
    const int indice = m_combo->currentIndex();
    if (indice < 0)
        return {};
    const QVariant chave = m_combo->itemData(indice, m_papel);
    return chave.isValid() ? chave : QVariant();
}
