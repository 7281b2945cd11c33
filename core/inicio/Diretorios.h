#pragma once

#include <QString>

// The path cut back by `niveis` folders: the path (given a trailing '/') is split into
// its components, each with its trailing separator ("/", "opt/", "app/"), and the first
// (count - niveis) are joined; empty when niveis is not smaller than the count.
QString RetornaDiretorioAcima(const QString& caminho, int niveis);

// The folder of the running executable, with a trailing separator.
QString RetornaDiretorioPrograma();
// Tests and tools point the installation elsewhere; an empty path restores the default.
void DefineDiretorioPrograma(const QString& caminho);

// The installation folder: the parent of the program folder, with a trailing separator.
QString RetornaDiretorioInstalacao();
// "<installation>dados" and "<installation>imagens", without a trailing separator.
QString RetornaDiretorioDados();
QString RetornaDiretorioImagens();
