#include "TCheck.h"

#include "TCheckList.h"

void TCheck::SetChecked(bool valor)
{
    const bool mudou = valor != m_checked;
    m_checked = valor;
    if (!mudou || !m_parent)
        return;
    if (const TCheckList::Manipulador manipulador = m_parent->OnChange())
        manipulador(m_parent);
}
