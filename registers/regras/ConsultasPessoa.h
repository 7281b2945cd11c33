#pragma once

#include "core/db/FiltroConsulta.h"
#include "core/db/TConsulta.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Conexao;

// The statements of the persons' register, on the farm connection (and the general one for
// the farm a new person is linked to).
namespace ConsultasPessoa {

// Every column of PESSOA; the register's filter fields go after it.
TListagem Listagem();
// The filter by profiles: the persons with one of them (the profile column's condition goes
// in place of %1).
QString MolduraComPerfis();
// The whole register, and no row at all (a popup that adds one person).
TConsulta Todas();
TConsulta Nenhuma();
// The look-ups: the person kinds by code, the states by acronym, the municipalities by name.
TConsulta TiposPessoa();
TConsulta Estados();
TConsulta Municipios();
// Every person's profile codes (a person without any: an empty list).
QHash<int, QList<int>> PerfisDeTodas(Conexao& conexao);
// One person's profile codes, and phones in the order they were written.
QList<int> Perfis(Conexao& conexao, int cdPessoa);
QStringList Telefones(Conexao& conexao, int cdPessoa);
// Writes what the person's row does not hold, inside the caller's transaction: the profiles
// (every one but the owner's, 1, which belongs to the web system, is replaced by `perfis`),
// the phones (replaced by those not empty) and, for a new person, the link to the current
// farm of the general database.
void GravaComplementos(Conexao& conexao, Conexao& geral, int cdPessoa, const QList<int>& perfis,
                       const QStringList& telefones, bool novo);

} // namespace ConsultasPessoa
