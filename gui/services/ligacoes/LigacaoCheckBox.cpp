/*
 * Binds a check box to a field: the base's Atualiza leads to MostraValor, and ControleAlterado,
 * run on each toggle, leads to the value LeControle reads.
 */
#include "LigacaoCheckBox.h"

#include "core/dataset/Campo.h"

#include <QCheckBox>

LigacaoCheckBox::LigacaoCheckBox(ConjuntoDados* conjunto, const QString& campo, QCheckBox* caixa)
    : LigacaoCampo(conjunto, campo, caixa), m_caixa(caixa)
{
    connect(caixa, &QCheckBox::toggled, this, [this] { ControleAlterado(); });
    Atualiza();
}

void LigacaoCheckBox::MostraValor(const Campo* campo)
{
    m_caixa->setChecked(campo && !campo->EhNulo() && campo->Texto() != QLatin1String("0"));
}

QVariant LigacaoCheckBox::LeControle() const
{
    return m_caixa->isChecked() ? 1 : 0;
}
