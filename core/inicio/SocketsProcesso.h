#pragma once

#include <QList>

// The network sockets this process holds, as the system lists them (/proc/self/fd), and a
// way to cut some of them off. The client library of the database engine has no time-out
// on a server that stops answering in the middle of a call: a call blocked on such a
// server returns (with "Error reading data from the connection") once its socket is shut
// down from another thread. A socket is known by its descriptor and the system's number
// for it, so that a descriptor reused by another socket is never touched.
struct TSocketAberto {
    int descritor = -1;
    unsigned long long inode = 0;
    bool operator==(const TSocketAberto& outro) const = default;
};

// Every socket open in the process now.
QList<TSocketAberto> SocketsAbertos();
// The sockets of `depois` that are not in `antes`: those opened in between.
QList<TSocketAberto> SocketsNovos(const QList<TSocketAberto>& antes, const QList<TSocketAberto>& depois);
// Shuts down (both ways) each socket that is still the one it was; its descriptor stays
// open for its owner to close. Any thread.
void EncerraSockets(const QList<TSocketAberto>& sockets);
