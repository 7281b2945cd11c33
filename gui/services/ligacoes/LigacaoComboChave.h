#pragma once

#include "LigacaoCampo.h"

class QComboBox;

// A field in a combo box whose items carry keys (in the item data of `papel`): the item
// whose key equals the field's text is selected (none when no item does); choosing an
// item writes its key into the field at once, no selection writes null.
class LigacaoComboChave : public LigacaoCampo {
    Q_OBJECT

public:
    LigacaoComboChave(ConjuntoDados* conjunto, const QString& campo, QComboBox* combo, int papel = Qt::UserRole);

protected:
    void MostraValor(const Campo* campo) override;
    QVariant LeControle() const override;

private:
    QComboBox* m_combo;
    int m_papel;
};
