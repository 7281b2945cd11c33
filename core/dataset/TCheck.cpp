/*
 * Holds one tick and reports to its list: a changed tick runs the list's handler, while a new key
 * or a move to another parent drops the key index of the list concerned.
 */
#include "TCheck.h"

#include "TCheckList.h"

void TCheck::SetChecked(bool valor)
{
    const bool mudou = valor != m_checked;
    m_checked = valor;
    if (!mudou || !m_parent)
        return;
    // OnChange gives an empty handler when none is set or while DisableChange is true.
    if (const TCheckList::Manipulador manipulador = m_parent->OnChange())
        manipulador(m_parent);
}

void TCheck::SetParent(TCheckList* lista)
{
    if (m_parent && m_parent != lista)
        m_parent->DescartaIndice();
    m_parent = lista;
}

void TCheck::SetChave(const QString& chave)
{
    if (chave == m_chave)
        return;
    m_chave = chave;
    if (m_parent)
        m_parent->DescartaIndice();
}
