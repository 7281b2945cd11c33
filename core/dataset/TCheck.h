#pragma once

#include <QString>

class TCheckList;

// One grid row's tick, keyed by the text of the row's key field.
class TCheck {
public:
    explicit TCheck(const QString& valorChave) : m_chave(valorChave) {}
    virtual ~TCheck() = default;
    TCheck(const TCheck&) = delete;
    TCheck& operator=(const TCheck&) = delete;

    bool Checked() const { return m_checked; }
    // Stores the value; when it differs from the old one and the item belongs to a list,
    // the list's change handler is called with the list.
    void SetChecked(bool valor);
    void Inverte() { SetChecked(!m_checked); }

    TCheckList* Parent() const { return m_parent; }
    // The list that was the parent is told, so that its look-up by key stays right.
    void SetParent(TCheckList* lista);

    const QString& Chave() const { return m_chave; }
    // The parent list is told, so that its look-up by key stays right.
    void SetChave(const QString& chave);

private:
    bool m_checked = false;
    TCheckList* m_parent = nullptr;
    QString m_chave;
};
