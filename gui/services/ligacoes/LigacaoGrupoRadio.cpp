/*
 * Binds a set of radio buttons to one field, matching each button's code to the field as text; the
 * codes are compared in MostraValor and the first ticked button's code is what LeControle returns.
 */
#include "LigacaoGrupoRadio.h"

#include "core/dataset/Campo.h"

#include <QRadioButton>

LigacaoGrupoRadio::LigacaoGrupoRadio(ConjuntoDados* conjunto, const QString& campo, QWidget* grupo,
                                     const QList<Opcao>& opcoes)
    : LigacaoCampo(conjunto, campo, grupo), m_opcoes(opcoes)
{
    for (const Opcao& opcao : m_opcoes)
        connect(opcao.first, &QRadioButton::toggled, this, [this](bool ligado) {
            // A change of choice toggles two buttons, one off and one on; reacting to the one
            // ticked gives a single write.
            if (ligado)
                ControleAlterado();
        });
    Atualiza();
}

void LigacaoGrupoRadio::MostraValor(const Campo* campo)
{
    const QString codigo = campo && !campo->EhNulo() ? campo->Texto() : QString();
    for (const Opcao& opcao : m_opcoes) {
        const bool ligado = campo && !campo->EhNulo() && opcao.second.toString() == codigo;
        // a ticked button of an exclusive group cannot be unticked by itself
        const bool exclusivo = opcao.first->autoExclusive();
        opcao.first->setAutoExclusive(false);
        opcao.first->setChecked(ligado);
        opcao.first->setAutoExclusive(exclusivo);
    }
}

QVariant LigacaoGrupoRadio::LeControle() const
{
    for (const Opcao& opcao : m_opcoes)
        if (opcao.first->isChecked())
            return opcao.second;
    return {};
}
