/*
 * Builds, without touching a connection, the SQL text and bound values behind the list, the animal
 * filter and the look-ups of conventional inseminations. The listing gives its table the alias IA
 * and the animal filter's subquery is tied to that alias, so the two must change together. Values
 * that vary travel as named parameters beside the text.
 */
#include "ConsultasIAConvencional.h"

namespace ConsultasIAConvencional {

TListagem Listagem() { return {QStringLiteral("SELECT IA.* FROM IACONVENCIONAL IA"), {}, QStringLiteral("IA.DTIA")}; }

QString MolduraAnimal()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM ANIMAL A WHERE A.CDANIMAL = IA.CDANIMAL AND %1)");
}

TConsulta PessoasComPerfil(int cdPerfil)
{
    return {QStringLiteral("SELECT P.CDPESSOA, P.NOME FROM PESSOA P WHERE EXISTS (SELECT 1 FROM PESSOAPERFIL PP WHERE "
                           "PP.CDPESSOA = P.CDPESSOA AND PP.CDPERFIL = :CDPERFIL) ORDER BY P.NOME"),
            {{QStringLiteral("CDPERFIL"), cdPerfil}}};
}

TConsulta Reprodutores()
{
    return {QStringLiteral("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = 6 ORDER BY NUMERO"), {}};
}

TConsulta Estacoes() { return {QStringLiteral("SELECT CDESTACAO, NOME FROM ESTACAO ORDER BY NOME"), {}}; }

TConsulta Partidas() { return {QStringLiteral("SELECT CDPARTIDASEMEN, NOME FROM PARTIDASEMEN"), {}}; }

TConsulta PartidasDoReprodutor(int cdAnimal, int cdPartidaAtual)
{
    if (cdPartidaAtual < 1)
        return {QStringLiteral("select cdpartidasemen, nome, ativa from partidasemen where cdanimal = :cdanimal and ativa = 1"),
                {{QStringLiteral("cdanimal"), cdAnimal}}};
    // With bull 12 and batch 40 on the record, the OR keeps batch 40 in the list after it turns
    // inactive. The parentheses around it hold both cases to the bull.
    return {QStringLiteral("select cdpartidasemen, nome, ativa from partidasemen where cdanimal "
                           "= :cdanimal and ((ativa = 1) or (cdpartidasemen = :cdpartidasemen))"),
            {{QStringLiteral("cdanimal"), cdAnimal}, {QStringLiteral("cdpartidasemen"), cdPartidaAtual}}};
}

} // namespace ConsultasIAConvencional
