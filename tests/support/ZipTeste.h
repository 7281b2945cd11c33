#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Zip archives for tests, written with libzip: any entry names (paths, "../", absolute
// names included) and contents, Deflate.
using TEntradasZip = QList<QPair<QString, QByteArray>>;
QByteArray CriaZipTeste(const TEntradasZip& entradas);
// The entries of an archive, in order; empty when it cannot be read.
TEntradasZip LeZipTeste(const QByteArray& zip);
