/*
 * Answers the mandatory-field questions straight from a grid's item model at each call, keeping no
 * copy. The model is not owned and must outlive this reader.
 */
#include "GradeModeloCamposObrigatorios.h"

#include <QAbstractItemModel>

GradeModeloCamposObrigatorios::GradeModeloCamposObrigatorios(const QAbstractItemModel* modelo) : m_modelo(modelo) {}

bool GradeModeloCamposObrigatorios::PossuiListaMarcacao() const
{
    return false;
}

int GradeModeloCamposObrigatorios::QuantidadeMarcados() const
{
    return 0;
}

QStringList GradeModeloCamposObrigatorios::CamposColunas() const
{
    QStringList campos;
    if (!m_modelo)
        return campos;
    for (int coluna = 0; coluna < m_modelo->columnCount(); ++coluna)
        campos << m_modelo->headerData(coluna, Qt::Horizontal, PapelNomeCampo).toString();
    return campos;
}

int GradeModeloCamposObrigatorios::QuantidadeLinhas() const
{
    return m_modelo ? m_modelo->rowCount() : 0;
}

bool GradeModeloCamposObrigatorios::CelulaPreenchida(int linha, int coluna) const
{
    // A null model counts no rows or columns, so a loop over those counts never gets here; a
    // direct call needs a model.
    const QVariant valor = m_modelo->data(m_modelo->index(linha, coluna), Qt::EditRole);
    if (valor.typeId() == QMetaType::QString)
        return !valor.toString().trimmed().isEmpty();
    // A number 0 is filled, while a text of blanks was already judged empty above.
    return valor.isValid() && !valor.isNull();
}
