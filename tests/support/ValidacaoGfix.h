#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// gfix's full validation of a database file (the engine's own check of every page and
// record): empty when it finds nothing wrong, otherwise what it printed.
inline QString ValidaComGfix(const QString& caminho)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), caminho});
    if (!gfix.waitForFinished(120000))
        return QStringLiteral("gfix did not finish");
    const QString saida = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        return QStringLiteral("gfix exit %1: %2").arg(gfix.exitCode()).arg(saida);
    return saida;
}
