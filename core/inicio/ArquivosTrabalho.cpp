/*
 * Swaps finished work files into the place of live ones and clears the remains of interrupted
 * work. For a single file the order is fixed: its bytes go to the disk, it is renamed over the
 * target, and then the folder entry goes to the disk. For several files the caller has already
 * synced the contents, so only the renames and one sync per distinct folder happen here. Failures
 * to open, sync or rename a file throw ErroArquivo, while folder syncs and the clean-up of remains
 * ignore theirs.
 */
#include "ArquivosTrabalho.h"

#include "PreparacaoPastaDados.h"
#include "core/db/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString ArquivoSubstituto(const QString& alvo)
{
    return alvo + SufixoBancoEmCriacao();
}

void SincronizaArquivo(const QString& caminho)
{
    // fsync acts on the file, not on one descriptor, so a fresh descriptor also flushes what
    // earlier writers of the same file left in the system's cache.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw ErroArquivo(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                              .arg(QDir::toNativeSeparators(caminho), QString::fromLocal8Bit(std::strerror(errno))));
    const int resultado = ::fsync(fd);
    // errno is kept before close, which may overwrite it.
    const int erro = errno;
    ::close(fd);
    if (resultado != 0)
        throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo %1 no disco: %2")
                              .arg(QDir::toNativeSeparators(caminho), QString::fromLocal8Bit(std::strerror(erro))));
}

void SincronizaPasta(const QString& pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

// Renames `novo` over `alvo`, which must lie in the same folder.
void Renomeia(const QString& novo, const QString& alvo)
{
    if (QFileInfo(novo).absolutePath() != QFileInfo(alvo).absolutePath())
        throw ErroArquivo(QStringLiteral("O arquivo %1 deveria estar na pasta de %2.")
                              .arg(QDir::toNativeSeparators(novo), QDir::toNativeSeparators(alvo)));
    // rename(2) puts the new file in place of the old one in one step.
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(alvo).constData()) != 0)
        throw ErroArquivo(QStringLiteral("Não foi possível substituir o arquivo %1: %2")
                              .arg(QDir::toNativeSeparators(alvo), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

void SubstituiArquivoAtomico(const QString& novo, const QString& alvo)
{
    if (QFileInfo(novo).absolutePath() != QFileInfo(alvo).absolutePath())
        throw ErroArquivo(QStringLiteral("O arquivo %1 deveria estar na pasta de %2.")
                              .arg(QDir::toNativeSeparators(novo), QDir::toNativeSeparators(alvo)));
    // The contents must reach the disk before the name does; in the other order a crash could
    // leave the target's name on a file whose bytes were never written.
    SincronizaArquivo(novo);
    Renomeia(novo, alvo);
    SincronizaPasta(QFileInfo(alvo).absolutePath());
}

void SubstituiArquivosSincronizados(const QList<std::pair<QString, QString>>& novosEAlvos, bool sincronizaPasta)
{
    QStringList pastas;
    const auto sincronizaPastas = [&pastas, sincronizaPasta] {
        if (sincronizaPasta)
            for (const QString& pasta : std::as_const(pastas))
            SincronizaPasta(pasta);
    };
    try {
        for (const auto& [novo, alvo] : novosEAlvos) {
            Renomeia(novo, alvo);
            const QString pasta = QFileInfo(alvo).absolutePath();
            // Ten files renamed in one folder cost a single sync of it.
            if (!pastas.contains(pasta))
                pastas << pasta;
        }
    } catch (...) {
        // The renames done before the failure stand, so they are made durable too before the error
        // goes on to the caller.
        sincronizaPastas();
        throw;
    }
    sincronizaPastas();
}

void RemoveSobrasTrabalho(const QString& pastaDados)
{
    const QDir dados(pastaDados);
    for (const QString& nome : dados.entryList({u'*' + SufixoBancoEmCriacao()}, QDir::Files | QDir::Hidden))
        QFile::remove(dados.filePath(nome));
    const QDir temp(dados.filePath(QStringLiteral("temp")));
    // Files only: subfolders of "temp" are neither entered nor removed. A missing folder gives an
    // empty list, and a file that cannot be removed is passed over.
    for (const QString& nome : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(temp.filePath(nome));
    // An archive being written ("<name>.zip.XXXXXX"); a finished one ends in ".zip".
    const QDir backup(dados.filePath(QStringLiteral("backup")));
    for (const QString& nome : backup.entryList({QStringLiteral("*.zip.*")}, QDir::Files | QDir::Hidden))
        QFile::remove(backup.filePath(nome));
}
