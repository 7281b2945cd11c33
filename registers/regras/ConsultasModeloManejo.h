#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QString>

class Conexao;

// The statements of the management models' register, on the farm connection.
namespace ConsultasModeloManejo {

// Every column of MODELO, by the upper-cased name; the register's filter fields go after it.
TListagem Listagem();
// The model's product columns, for the filter by a product used in any step.
QString ColunasProduto();
// The products by name (the filter's list and the look-up of the listing).
TConsulta Produtos();
// The products flagged for a step (`coluna`: one of PRODUTO's flag columns, "implante",
// "luteolise", ...), with NOMEEXPLICACAO, the name followed by the active ingredients,
// ordered by it.
TConsulta ProdutosDoManejo(const QString& coluna);
// True when another model (not `cdModeloIgnorado`; 0: none) has the name, in any case.
bool NomeEmUso(Conexao& conexao, const QString& nome, int cdModeloIgnorado);

} // namespace ConsultasModeloManejo
