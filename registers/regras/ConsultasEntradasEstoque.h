#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QString>
#include <QVariant>

class Conexao;

// The statements of the stock entries' register, on the farm connection.
namespace ConsultasEntradasEstoque {

// The entries' columns, by date and key; the register's filter fields go after it.
TListagem Listagem();
// The filter by bull: the entries of his semen batches (the bull's condition goes in place of %1).
QString MolduraPartidasDoReprodutor();
// The look-ups: the products by name, the bulls by number, every semen batch.
TConsulta Produtos();
TConsulta Reprodutores();
TConsulta Partidas();
// A bull's semen batches by name.
TConsulta PartidasDoReprodutor(int cdAnimal);

// How the last entry of a product came: its presentation and the final units per unit
// bought (null when none was bought).
struct TUltimaEntrada {
    bool Existe = false;
    QVariant Apresentacao;
    QVariant Relacao;
};
TUltimaEntrada UltimaEntradaDoProduto(Conexao& conexao, const QVariant& cdProduto);

} // namespace ConsultasEntradasEstoque
