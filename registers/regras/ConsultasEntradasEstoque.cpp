/*
 * Supplies the stock entries' register with its SQL: the listing, a filter by bull and the look-up
 * lists. UltimaEntradaDoProduto alone runs its query, returning a product's latest entry.
 */
#include "ConsultasEntradasEstoque.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>

namespace ConsultasEntradasEstoque {

TListagem Listagem()
{
    // The key after the date gives entries of the same day a fixed order.
    return {QStringLiteral("SELECT CDENTRADASESTOQUE, CDFAZENDA, DATA, CDPARTIDASEMEN, CDPRODUTO, APRESENTACAO, "
                           "QUANTIDADECOMPRA, QUANTIDADEFINAL, OBSERVACAO  FROM ENTRADASESTOQUE"),
            {}, QStringLiteral("DATA, CDENTRADASESTOQUE")};
}

QString MolduraPartidasDoReprodutor()
{
    // %1 takes a condition on PARTIDASEMEN: with CDANIMAL = 12, the entries of that bull's batches
    // remain, and an entry without a batch drops out.
    return QStringLiteral("CDPARTIDASEMEN IN (SELECT CDPARTIDASEMEN FROM PARTIDASEMEN WHERE %1)");
}

TConsulta Produtos() { return {QStringLiteral("SELECT CDPRODUTO, NOME FROM PRODUTO ORDER BY NOME"), {}}; }

TConsulta Reprodutores()
{
    return {QStringLiteral("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = 6 ORDER BY NUMERO"), {}};
}

TConsulta Partidas()
{
    return {QStringLiteral("SELECT CDPARTIDASEMEN, CDANIMAL, ATIVA, DTPARTIDA, COMPLEMENTO, NOME, SIGLA FROM PARTIDASEMEN"),
            {}};
}

TConsulta PartidasDoReprodutor(int cdAnimal)
{
    return {QStringLiteral("SELECT CDPARTIDASEMEN, NOME FROM PARTIDASEMEN WHERE CDANIMAL = :CDANIMAL ORDER BY NOME"),
            {{QStringLiteral("CDANIMAL"), cdAnimal}}};
}

TUltimaEntrada UltimaEntradaDoProduto(Conexao& conexao, const QVariant& cdProduto)
{
    // The ratio is the final quantity per unit bought: 4 bought and 200 final give 50. A purchase
    // quantity of 0 or NULL gives a NULL ratio instead of a division by zero. On equal dates the
    // highest key wins.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("select first 1 apresentacao, iif(quantidadecompra > 0, quantidadefinal / quantidadecompra, null) "
                       "as relacao from entradasestoque where cdproduto is not null and cdproduto = :cdproduto "
                       "order by data desc, cdentradasestoque desc"),
        {{QStringLiteral("cdproduto"), cdProduto}});
    // A product with no entries, or a null product, yields the default result.
    if (!q.next())
        return {};
    return {true, q.value(0), q.value(1)};
}

} // namespace ConsultasEntradasEstoque
