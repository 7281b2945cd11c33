/*
 * Binds a line edit to a date field, writing on each text change that leaves the edit empty or
 * holding a readable date, and otherwise when the edit is left.
 */
#include "LigacaoData.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FormatoBR.h"

#include <QLineEdit>

LigacaoData::LigacaoData(ConjuntoDados* conjunto, const QString& campo, QLineEdit* edit)
    : LigacaoCampo(conjunto, campo, edit), m_edit(edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this] { TextoMudou(); });
    connect(edit, &QLineEdit::editingFinished, this, [this] { EscrevePendente(); });
    Atualiza();
}

void LigacaoData::TextoMudou()
{
    // The setText of MostraValor fires textChanged too; Atualizando() keeps that from being
    // written back as typing.
    if (Atualizando() || !MarcaPendente())
        return;
    const QString texto = m_edit->text().trimmed();
    if (texto.isEmpty() || FormatoBR::LeData(texto))
        EscrevePendente();
}

void LigacaoData::MostraValor(const Campo* campo)
{
    m_edit->setText(campo ? FormatoBR::Data(campo->ComoData()) : QString());
}

QVariant LigacaoData::LeControle() const
{
    const QString texto = m_edit->text().trimmed();
    if (texto.isEmpty())
        return {};
    if (const auto data = FormatoBR::LeData(texto))
        return *data;
    return texto;
}
