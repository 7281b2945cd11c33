#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class Conexao;

// --- Database values -------------------------------------------------------------------------
// The integer maximum of a column over the rows that meet `condicao` (all rows when
// empty), 0 with no row or only NULLs. Table and column are the program's own names;
// the condition may carry ":NOME" placeholders bound from `parametros`.
int RetornaMaiorCodigo(Conexao& conexao, const QString& tabela, const QString& coluna, const QString& condicao = {},
                       const QVariantMap& parametros = {});
// PARAMETRO.CDESTACAOPADRAO of the active farm's row; 0 when not set.
int RetornaEstacaoPadrao(Conexao& conexao);
// The value of a column of the first PARAMETRO row; NULL when the table has no such
// column; the empty value of the column's type with no row or a NULL value.
QVariant RetornaValorParametro(Conexao& conexao, const QString& coluna);
// How the farm orders animal numbers: PARAMETRO.TIPOORDENACAOANIMAL ("N" as numbers,
// otherwise as text), as stored.
QString RetornaTipoOrdenacaoAnimal(Conexao& conexao);
// The farm's contracting party (FAZENDA.CDCONTRATANTE), which every new person takes.
QVariant RetornaContratanteFazenda(Conexao& conexao);
// True when a phase, a cow row or a conventional insemination refers to the semen batch.
bool PartidaSemenEmUso(Conexao& conexao, int cdPartidaSemen);
