/*
 * Refuses a cow's category and situation when only one of them belongs to the situation 1 group;
 * two blank texts therefore pass.
 */
#include "ValidacoesLoteAnimal.h"

#include "core/mensagens/Traducoes.h"

QString TValidacoesLoteAnimal::ValidaCombinacaoCategoriaSituacao(const QString& cdCategoria, const QString& cdSituacao)
{
    const bool categoriaDaSituacao1 = cdCategoria == QLatin1String("1") || cdCategoria == QLatin1String("8");
    const bool situacao1 = cdSituacao == QLatin1String("1");
    if (situacao1 != categoriaDaSituacao1)
        return RetornaMensagem(QStringLiteral("MSG117"));
    return {};
}
