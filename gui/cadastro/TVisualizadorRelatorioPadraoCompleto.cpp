/*
 * Writes active-flag columns as translated yes/no words and leaves the rest to the base viewer,
 * swapping semicolons last so that both kinds of text go through it.
 */
#include "TVisualizadorRelatorioPadraoCompleto.h"

#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"

QString TVisualizadorRelatorioPadraoCompleto::TextoEscreverNaCelula(const QString& nomeCampo, ConjuntoDados& dataSet)
{
    // Only the comparison ignores case; the field is looked up by the caller's spelling.
    const QString nome = nomeCampo.toUpper();
    QString texto;
    if (nome == QLatin1String("ATIVO") || nome == QLatin1String("ATIVA"))
        texto = RetornaMensagem(dataSet.CampoPorNome(nomeCampo).TextoEdicao() == QLatin1String("1")
                                    ? QStringLiteral("Sim") : QStringLiteral("Não"));
    else
        texto = TfrmVisualizadorRelatorio::TextoEscreverNaCelula(nomeCampo, dataSet);
    return texto.replace(u';', u',');
}
