#pragma once

#include <QLockFile>
#include <QString>

// One running program per data folder: a lock file in the folder, held while the program
// runs. A lock left by a process that no longer exists (a crash, kill -9) is taken over.
class TInstanciaUnica {
public:
    explicit TInstanciaUnica(const QString& pastaDados);
    // False when another running program holds the folder, or the lock cannot be written
    // in it (TextoRecusa tells which).
    bool Adquire();
    // What the user is told after Adquire answered false.
    QString TextoRecusa() const;

    static QString NomeArquivo() { return QStringLiteral("bovitrak.lock"); }

private:
    QString m_pasta;
    QLockFile m_trava;
};

// What a second start says before it ends.
QString TextoProgramaJaAberto();
