#include "InstanciaUnica.h"

#include <QDir>

TInstanciaUnica::TInstanciaUnica(const QString& pastaDados)
    : m_pasta(pastaDados), m_trava((QDir().mkpath(pastaDados), QDir(pastaDados).filePath(NomeArquivo())))
{
    // Held for the whole run: never taken as stale by age, only when its process is gone.
    m_trava.setStaleLockTime(0);
}

bool TInstanciaUnica::Adquire()
{
    return m_trava.isLocked() || m_trava.tryLock(0);
}

QString TInstanciaUnica::TextoRecusa() const
{
    // Held for real: a lock that names the program that holds it.
    qint64 processo = 0;
    QString maquina, programa;
    if (m_trava.error() == QLockFile::LockFailedError && m_trava.getLockInfo(&processo, &maquina, &programa))
        return TextoProgramaJaAberto();
    return QStringLiteral("A pasta de dados %1 não permite gravação: o programa não pôde criar nela o arquivo %2. "
                          "Dê ao usuário que abre o programa permissão de gravação nessa pasta (nela ficam os bancos "
                          "de dados) e abra o programa de novo.")
        .arg(QDir::toNativeSeparators(m_pasta), NomeArquivo());
}

QString TextoProgramaJaAberto()
{
    return QStringLiteral("O programa já está aberto");
}
