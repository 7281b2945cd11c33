#pragma once

#include "PastaDadosTemporaria.h"
#include "core/db/IdentificadorBanco.h"
#include "core/db/versoes/VersoesAte40.h"

#include <QString>
#include <memory>

// Databases of each kind for tests, built from the base schema and upgraded.
namespace BancosTeste {

// The farm of the farm databases made here (its FAZENDA row and PARAMETRO row 1 exist).
constexpr int CodigoFazendaTeste = 1;

// The file name the installation gives a database of that kind: "BOVITRAK_1.FDB" (farm 1),
// "BOVITRAK.FDB", "BOVITRAK_GERAL.FDB", "REPRODUTOR.fdb".
QString NomeArquivoPadrao(TEnumIdentificadorBanco tipo);

// Creates, in `pasta`, a database of kind `tipo` from its base schema and brings it to
// `versao` (0 = the base schema only; at most the versions that exist). `nomeArquivo`
// empty uses NomeArquivoPadrao. A farm database gets its FAZENDA row and PARAMETRO row
// before the versions run. Returns an open connection to it. Built once per process
// for each kind and version and then copied, so it is cheap to call in every test.
std::unique_ptr<Conexao> CriaBanco(PastaDadosTemporaria& pasta, TEnumIdentificadorBanco tipo,
                                   int versao = VersaoAtualBanco, const QString& nomeArquivo = {});

// Applies the versions after the database's own up to `versao`, one at a time.
void AtualizaAteVersao(Conexao& conexao, TEnumIdentificadorBanco tipo, int versao);

} // namespace BancosTeste
