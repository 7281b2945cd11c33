#include "LigacaoComboChave.h"

#include "core/dataset/Campo.h"

#include <QComboBox>

LigacaoComboChave::LigacaoComboChave(ConjuntoDados* conjunto, const QString& campo, QComboBox* combo, int papel)
    : LigacaoCampo(conjunto, campo, combo), m_combo(combo), m_papel(papel)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { ControleAlterado(); });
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
