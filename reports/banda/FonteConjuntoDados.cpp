/*
 * Walks a data set's rows for a report, reading each column through field pointers gathered at
 * construction and suspending the controls from Primeira until Terminou.
 */
#include "FonteConjuntoDados.h"

#include "core/dataset/ConjuntoDados.h"

FonteConjuntoDados::FonteConjuntoDados(ConjuntoDados& conjunto)
    : m_conjunto(conjunto)
{
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i)
        m_campos.push_back(&conjunto.CampoEm(i));
}

FonteConjuntoDados::~FonteConjuntoDados()
{
    // Also covers a report given up halfway; after a normal end Terminou has nothing left to do.
    Terminou();
}

QStringList FonteConjuntoDados::Colunas() const
{
    QStringList nomes;
    for (const Campo* campo : m_campos)
        nomes << campo->Nome();
    return nomes;
}

bool FonteConjuntoDados::Primeira()
{
    if (!m_conjunto.Ativo())
        return false;
    // Reading from the start again must not suspend the controls a second time, since Terminou
    // resumes them once.
    if (!m_suspenso) {
        m_conjunto.DesabilitaControles();
        m_suspenso = true;
    }
    m_conjunto.Primeiro();
    return !m_conjunto.Eof();
}

bool FonteConjuntoDados::Proxima()
{
    m_conjunto.Proximo();
    return !m_conjunto.Eof();
}

QString FonteConjuntoDados::Texto(int coluna) const
{
    return m_campos[static_cast<size_t>(coluna)]->TextoExibicao();
}

QVariant FonteConjuntoDados::Valor(int coluna) const
{
    return m_campos[static_cast<size_t>(coluna)]->Valor();
}

void FonteConjuntoDados::Terminou()
{
    if (!m_suspenso)
        return;
    m_suspenso = false;
    if (m_conjunto.Ativo())
        m_conjunto.Primeiro();
    m_conjunto.HabilitaControles();
}
