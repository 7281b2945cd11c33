#include "InstanciaUnica.h"

#include <QDir>

TInstanciaUnica::TInstanciaUnica(const QString& pastaDados)
    : m_trava((QDir().mkpath(pastaDados), QDir(pastaDados).filePath(NomeArquivo())))
{
    // Held for the whole run: never taken as stale by age, only when its process is gone.
    m_trava.setStaleLockTime(0);
}

bool TInstanciaUnica::Adquire()
{
    return m_trava.isLocked() || m_trava.tryLock(0);
}

QString TextoProgramaJaAberto()
{
    return QStringLiteral("O programa já está aberto");
}
