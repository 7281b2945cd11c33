/*
 * Binds a line edit to a field: typing marks it as pending, and leaving the edit writes it.
 */
#include "LigacaoEdit.h"

#include "core/dataset/Campo.h"

#include <QLineEdit>

LigacaoEdit::LigacaoEdit(ConjuntoDados* conjunto, const QString& campo, QLineEdit* edit)
    : LigacaoCampo(conjunto, campo, edit), m_edit(edit)
{
    // Unlike textChanged, textEdited is silent for the setText of MostraValor.
    connect(edit, &QLineEdit::textEdited, this, [this] { MarcaPendente(); });
    connect(edit, &QLineEdit::editingFinished, this, [this] { EscrevePendente(); });
    Atualiza();
}

void LigacaoEdit::MostraValor(const Campo* campo)
{
    m_edit->setText(campo ? campo->TextoEdicao() : QString());
}

QVariant LigacaoEdit::LeControle() const
{
    return m_edit->text();
}
