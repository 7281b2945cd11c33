#pragma once

#include "LigacaoCampo.h"

#include <QList>
#include <QPair>
#include <QVariant>

class QRadioButton;

// A field in a group of radio buttons, each standing for a code: the button of the
// field's code is ticked (none when no button has it); ticking a button writes its code.
class LigacaoGrupoRadio : public LigacaoCampo {
    Q_OBJECT

public:
    using Opcao = QPair<QRadioButton*, QVariant>;

    // `grupo` is the control the buttons are placed in (their common parent).
    LigacaoGrupoRadio(ConjuntoDados* conjunto, const QString& campo, QWidget* grupo, const QList<Opcao>& opcoes);

protected:
    void MostraValor(const Campo* campo) override;
    QVariant LeControle() const override;

private:
    QList<Opcao> m_opcoes;
};
