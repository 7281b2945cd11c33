#pragma once

#include "PastaDadosTemporaria.h"

#include <QString>
#include <memory>

class Conexao;

// The test register that the register base forms' tests and benchmarks stand on, in a
// farm database:
// - TESTE_CADASTRO (CDTESTE key, NOME VARCHAR(20) NOT NULL, ATIVO "BOOLEAN" default 1,
//   PADRAO, CONFERIDO a native BOOLEAN) with the rows 1 Alfa, 2 Beta, 3 Gama (PADRAO 1, a standard row) and 4 Delta,
//   and its generator GEN_TESTE_CADASTRO, whose next key is 10;
// - TESTE_FILHO, whose one row refers to Delta, so that the database refuses to delete it;
// - the detail TESTE_ITEM (CDITEM key, CDTESTE of its master, NOME VARCHAR(20) NOT NULL,
//   CONFERIDO a native BOOLEAN) with the rows 1 A and 2 B of Gama.
namespace CadastroTeste {

// With `linhas` > 0 TESTE_CADASTRO holds that many rows, "Registro <n>" keyed n, instead.
std::unique_ptr<Conexao> CriaBanco(PastaDadosTemporaria& pasta, int linhas = 0);

// The name of a TESTE_CADASTRO row in the database; "<none>" when it is not there.
QString NomeNoBanco(Conexao& conexao, int chave);
// Rows of TESTE_CADASTRO in the database.
int Quantidade(Conexao& conexao);
// The rows of TESTE_ITEM as "CDITEM|CDTESTE|NOME", by key.
QStringList Itens(Conexao& conexao);

} // namespace CadastroTeste
