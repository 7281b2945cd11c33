/*
 * Derives the installation's folders from the program folder by handling text alone, without
 * checking that they exist. The starting point is the override when one is set, otherwise the
 * executable's folder. No result is cached, so a new override affects the next call of every
 * function built on it.
 */
#include "Diretorios.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
QString g_diretorioPrograma;
}

QString RetornaDiretorioAcima(const QString& caminho, int niveis)
{
    QString texto = caminho;
    texto.replace(u'\\', u'/');
    if (!texto.endsWith(u'/'))
        texto += u'/';
    QStringList componentes;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) == u'/') {
            // Each piece keeps its slash: "/opt/app/bin/" gives "/", "opt/", "app/" and "bin/",
            // and one level up joins the first three into "/opt/app/".
            componentes << texto.mid(inicio, i - inicio + 1);
            inicio = i + 1;
        }
    }
    if (niveis >= componentes.size())
        return {};
    QString resultado;
    for (qsizetype i = 0; i < componentes.size() - niveis; ++i)
        resultado += componentes.at(i);
    return resultado;
}

QString RetornaDiretorioPrograma()
{
    QString caminho = g_diretorioPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : g_diretorioPrograma;
    if (!caminho.endsWith(u'/'))
        caminho += u'/';
    return caminho;
}

void DefineDiretorioPrograma(const QString& caminho) { g_diretorioPrograma = caminho; }

QString RetornaDiretorioInstalacao() { return RetornaDiretorioAcima(RetornaDiretorioPrograma(), 1); }

QString RetornaDiretorioDados() { return RetornaDiretorioInstalacao() + QStringLiteral("dados"); }

QString RetornaDiretorioImagens() { return RetornaDiretorioInstalacao() + QStringLiteral("imagens"); }
