#pragma once

#include "LigacaoCampo.h"

class QCheckBox;

// A 0/1 flag field in a check box: ticked for every value other than 0 (a null flag
// shows unticked); ticking writes 1 and unticking 0, at once.
class LigacaoCheckBox : public LigacaoCampo {
    Q_OBJECT

public:
    LigacaoCheckBox(ConjuntoDados* conjunto, const QString& campo, QCheckBox* caixa);

protected:
    void MostraValor(const Campo* campo) override;
    QVariant LeControle() const override;

private:
    QCheckBox* m_caixa;
};
