#pragma once

#include "LigacaoCampo.h"

class QComboBox;

// A field in a combo box whose items carry keys (in the item data of `papel`): the item
// whose key equals the field's text is selected (none when no item does); the user
// choosing an item (QComboBox::activated) writes its key into the field at once, an item
// without a key writes null. A selection moved by code is not a choice and writes
// nothing: a change of the combo's items (filled, cleared, refilled) shows the field's
// value again, and code that means to change the value writes the field.
class LigacaoComboChave : public LigacaoCampo {
    Q_OBJECT

public:
    LigacaoComboChave(ConjuntoDados* conjunto, const QString& campo, QComboBox* combo, int papel = Qt::UserRole);

protected:
    void MostraValor(const Campo* campo) override;
    QVariant LeControle() const override;

private:
    void ListaMudando();
    void ListaMudou();

    QComboBox* m_combo;
    int m_listaMudando = 0;
    int m_papel;
};
