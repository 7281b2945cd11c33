#pragma once

#include "support/DialogosRoteirizados.h"
#include "core/db/Conexao.h"

#include <QProcess>
#include <QQueue>
#include <QStringList>
#include <QtTest>

// `quantidade` animals in the farm database: numbers 00001..., the category cycling
// through TIPOANIMAL 1, 2 and 3 (MOD(i, 3) + 1), a birth date for each.
inline void SemeiaAnimais(Conexao& fazenda, int quantidade)
{
    fazenda.ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, CDTIPOANIMAL, DTNASCIMENTO, "
        "IDENTIFICACAOELETRONICA) VALUES (:I, 1, LPAD(:I, 5, '0'), LPAD(:I, 5, '0'), MOD(:I, 3) + 1, "
        "DATEADD(MOD(:I, 700) DAY TO DATE '2018-01-01'), '982 000' || LPAD(:I, 9, '0')); I = I + 1; END END")
                              .arg(quantidade));
}

// The text of a PDF file, page by page (pdftotext of poppler-utils).
inline QStringList PaginasTextoPdf(const QString& arquivo)
{
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return {};
    QStringList paginas = QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}
