#pragma once

#include <QString>

// What the start remembers of what it found in order, for the next start to take as it is
// while nothing has changed it. For the databases it finds in order without writing to
// them (the template and the bull library), each file's identity when it was last found so
// (its device, inode, size, modification and change times, read once it was closed) and
// the database version of the program that looked. The engine writes the header of a
// database at every opening, and nothing changes a file's change time unnoticed: a file
// whose identity is still the one kept was not opened, written, replaced nor restored
// since, and needs no new look by a program of the same version. Other marks are kept by
// name (MarcaConferida). All of it in the data folder, in a file of its own
// (".conferidos"), which is only ever a shortcut: a missing or unreadable one means every
// look is made again.

// The mark kept under `chave` in the data folder `pasta`; empty when there is none.
QString MarcaConferida(const QString& pasta, const QString& chave);
// Keeps `marca` under `chave` (one line: neither may hold a tab or a line break). A
// failure to keep it is only logged.
void RegistraMarcaConferida(const QString& pasta, const QString& chave, const QString& marca);
// The device and inode of the file at `caminho` ("<device>:<inode>"), which tell one file
// from another put in its place; empty when it cannot be looked at.
QString ArquivoFisico(const QString& caminho);

// Whether `arquivo` (in the data folder `pasta`) is as it was when last found in order by
// a program of the database version `versao`.
bool ArquivoConferido(const QString& pasta, const QString& arquivo, int versao);

// Keeps `arquivo` (in the data folder `pasta`, closed by then) as found in order now by a
// program of the database version `versao`. A failure to keep it is only logged.
void RegistraArquivoConferido(const QString& pasta, const QString& arquivo, int versao);
