/*
 * Takes the first key column from the loaded table description, or an empty name without one.
 */
#include "ChaveTabelaCadastro.h"

#include "core/dataset/GeraSQL.h"

QString PrimeiraChavePrimaria(Conexao& conexao, const QString& tabela)
{
    const auto dados = CarregaDadosTabela(conexao, tabela);
    return dados && !dados->Chaves().empty() ? dados->Chave(0).Nome : QString();
}
