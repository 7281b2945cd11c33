/*
 * Snapshots the process's sockets by reading the links under /proc/self/fd, so that a caller can
 * compare a list taken before a connection with one taken after it and shut down the difference.
 * The lists hold plain numbers and own no descriptor, which is why EncerraSockets reads each link
 * again before it acts.
 */
#include "SocketsProcesso.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The system's number of the socket behind a descriptor ("socket:[12345]"); 0 for a
// descriptor that is no socket (or no longer open).
unsigned long long InodeDoSocket(const QByteArray& caminho)
{
    char destino[64];
    // readlink adds no terminating zero, so the text is built from the length returned; a failure
    // (-1) becomes 0.
    const ssize_t tamanho = ::readlink(caminho.constData(), destino, sizeof destino - 1);
    if (tamanho <= 0)
        return 0;
    const QByteArray texto(destino, int(tamanho));
    if (!texto.startsWith("socket:[") || !texto.endsWith(']'))
        return 0;
    bool ok = false;
    // "socket:[12345]" has 14 characters: 8 of prefix, then 14 - 9 = 5 digits, without the closing
    // bracket.
    const unsigned long long inode = texto.mid(8, texto.size() - 9).toULongLong(&ok);
    return ok ? inode : 0;
}

QByteArray CaminhoDescritor(int descritor)
{
    return QByteArray("/proc/self/fd/") + QByteArray::number(descritor);
}

} // namespace

QList<TSocketAberto> SocketsAbertos()
{
    QList<TSocketAberto> sockets;
    const QDir pasta(QStringLiteral("/proc/self/fd"));
    // QDir counts sockets as system files: without QDir::System they would be missing from the
    // list.
    for (const QString& nome : pasta.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int descritor = nome.toInt(&ok);
        if (!ok)
            continue;
        if (const unsigned long long inode = InodeDoSocket(CaminhoDescritor(descritor)))
            sockets.append({descritor, inode});
    }
    return sockets;
}

QList<TSocketAberto> SocketsNovos(const QList<TSocketAberto>& antes, const QList<TSocketAberto>& depois)
{
    QList<TSocketAberto> novos;
    // Both fields are compared, so descriptor 5 with inode 100 before and 200 after counts as new.
    for (const TSocketAberto& socket : depois)
        if (!antes.contains(socket))
            novos.append(socket);
    return novos;
}

void EncerraSockets(const QList<TSocketAberto>& sockets)
{
    for (const TSocketAberto& socket : sockets)
        if (InodeDoSocket(CaminhoDescritor(socket.descritor)) == socket.inode)
            ::shutdown(socket.descritor, SHUT_RDWR);
}
