#pragma once

#include <QString>

// The zip archives of the web exchange (Deflate). An archive received from the web is
// never extracted whole: only the one entry expected, by its exact name, to a path the
// caller fixes, and only up to a size.

// Writes `arquivoZip` holding the one entry `nomeEntrada` with the bytes of `origem`. On
// failure nothing is left at `arquivoZip`; throws ErroParaUsuario.
void CompactaArquivoWeb(const QString& origem, const QString& nomeEntrada, const QString& arquivoZip);

// Writes the entry `nomeEntrada` of `arquivoZip` to `destino`. The archive must hold that
// one entry and nothing else, of at most `limiteBytes` bytes: another name (a folder, "../",
// an absolute name), a second entry, a larger entry, or an archive that cannot be read is
// refused (ErroParaUsuario) and nothing is left at `destino`.
void ExtraiEntradaWeb(const QString& arquivoZip, const QString& nomeEntrada, const QString& destino,
                      qint64 limiteBytes);
