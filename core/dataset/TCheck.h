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
    void SetParent(TCheckList* lista) { m_parent = lista; }

    const QString& Chave() const { return m_chave; }
    void SetChave(const QString& chave) { m_chave = chave; }

private:
    bool m_checked = false;
    TCheckList* m_parent = nullptr;
    QString m_chave;
};
