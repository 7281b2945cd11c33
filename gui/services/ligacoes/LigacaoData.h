#pragma once

#include "LigacaoCampo.h"

class QLineEdit;

// A date field in the edit of a date frame (text dd/MM/yyyy): an empty edit is a null
// date; a complete valid date goes into the field as soon as the edit holds it (typed
// or picked from the calendar); any other text is written when the edit is left or
// before the post, and fails there as a date that is not valid.
class LigacaoData : public LigacaoCampo {
    Q_OBJECT

public:
    LigacaoData(ConjuntoDados* conjunto, const QString& campo, QLineEdit* edit);

protected:
    void MostraValor(const Campo* campo) override;
    QVariant LeControle() const override;

private:
    void TextoMudou();

    QLineEdit* m_edit;
};
