#pragma once

#include <QList>
#include <QString>

#include <utility>

// Putting a database file in the place of another so that a crash at any moment leaves the
// one or the other, complete, and never neither: the new file is built beside the old one
// (same folder, same file system) under a work name, made durable, and then renamed over
// the old file in one step. The old file is never deleted first. A work file left behind
// by a crash is removed at the next start (RemoveSobrasTrabalho).

// The work name beside `alvo` under which its replacement is built: `alvo` followed by
// SufixoBancoEmCriacao().
QString ArquivoSubstituto(const QString& alvo);

// Writes what the system still holds of the file to the disk. Throws ErroArquivo.
void SincronizaArquivo(const QString& caminho);
// The same for a folder (its entries: a rename in it); a failure is ignored.
void SincronizaPasta(const QString& pasta);

// Renames `novo` over `alvo` (which may not exist yet): `novo` made durable first, the
// folder after. Both must lie in the same folder. On failure `alvo` is as it was and `novo`
// is left where it is (the caller removes it); throws ErroArquivo.
void SubstituiArquivoAtomico(const QString& novo, const QString& alvo);
// The same for several files, each `novo` (first) made durable already by the caller
// (SincronizaArquivo): they are renamed in turn and each folder is made durable once, after
// its last rename (unless `sincronizaPasta` is false: the caller does it later). On failure
// the files renamed so far stay in place, complete, and the others are left where they are
// (the caller removes them); throws ErroArquivo.
void SubstituiArquivosSincronizados(const QList<std::pair<QString, QString>>& novosEAlvos,
                                    bool sincronizaPasta = true);

// What a crash leaves in the data folder `pastaDados`: the databases being built there
// ("*" + SufixoBancoEmCriacao()), every file of its work folder "temp" (the web
// exchange's downloads, uploads and backups in the making) and the archives half written
// in "backup" (never a finished one). Only one program runs on a
// data folder, and the loading sequence that calls this runs with no screen open, so
// nothing found there is in use.
void RemoveSobrasTrabalho(const QString& pastaDados);
