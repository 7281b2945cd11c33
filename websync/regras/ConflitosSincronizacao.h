#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The unique-key conflicts the web found, as its file lists them: one line per conflict,
// UTF-8 (a byte-order mark is honoured), its pieces split at "|": the screen ("Tela"),
// the conflict ("Inconsistência") and its description ("Descrição"). Every row has three
// cells: a line of fewer pieces fills the first ones, pieces past the third are dropped.
QList<QStringList> LeConflitosSincronizacao(const QByteArray& conteudo);
