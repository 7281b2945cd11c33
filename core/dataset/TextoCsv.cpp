#include "TextoCsv.h"

#include "Campo.h"
#include "ConjuntoDados.h"
#include "ControlesDesabilitados.h"

#include <vector>

QStringList DataSetParaTexto(ConjuntoDados& conjunto)
{
    std::vector<Campo*> campos;
    QString cabecalho;
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i) {
        Campo& campo = conjunto.CampoEm(i);
        if (!campo.Visivel() || campo.Rotulo().trimmed().isEmpty())
            continue;
        campos.push_back(&campo);
        cabecalho += TextoParaCsv(campo.Rotulo()) + QLatin1Char(';');
    }
    QStringList linhas{cabecalho};
    if (!conjunto.Ativo())
        return linhas;

    ControlesDesabilitados desabilitados(conjunto);
    conjunto.Primeiro();
    while (!conjunto.Eof()) {
        QString linha;
        for (const Campo* campo : campos) {
            QString valor = campo->TextoEdicao();
            valor.remove(QStringLiteral("\r\n"));
            linha += TextoParaCsv(valor) + QLatin1Char(';');
        }
        linhas.append(linha);
        conjunto.Proximo();
    }
    conjunto.Primeiro();
    return linhas;
}

QString TextoParaCsv(QString valor)
{
    // A line break left inside a value would start a new row of the file.
    valor.replace(QLatin1Char('\r'), QLatin1Char(' '));
    valor.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A ";" would start a new column: such a value (or one with quotes) is quoted, with
    // its quotes doubled, as spreadsheets read it.
    if (valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('"')))
        valor = QLatin1Char('"') + valor.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return valor;
}
