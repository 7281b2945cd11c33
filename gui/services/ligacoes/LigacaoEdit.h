#pragma once

#include "LigacaoCampo.h"

class QLineEdit;

// A field in a line edit: the edit shows the field's edit text; what the user types
// goes into the field when the edit is left or before the row is posted.
class LigacaoEdit : public LigacaoCampo {
    Q_OBJECT

public:
    LigacaoEdit(ConjuntoDados* conjunto, const QString& campo, QLineEdit* edit);

protected:
    void MostraValor(const Campo* campo) override;
    QVariant LeControle() const override;

private:
    QLineEdit* m_edit;
};
