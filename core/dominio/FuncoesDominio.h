#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <Qt>

class Conexao;

// --- Dates -------------------------------------------------------------------------------
// Whole days of A - B, the fraction (time of day) cut toward zero. A null date counts as
// day 0 (30/12/1899).
int DiferencaDias(const QDateTime& a, const QDateTime& b);
int DiferencaDias(const QDate& a, const QDate& b);
int DiferencaDiasInversa(const QDateTime& a, const QDateTime& b);
int DiferencaDiasInversa(const QDate& a, const QDate& b);
// Whole days of the larger minus the smaller, never negative.
int DiferencaDiasAbsoluta(const QDateTime& a, const QDateTime& b);
int DiferencaDiasAbsoluta(const QDate& a, const QDate& b);
// The date in the program's format (FormatoBR), with a format text in the letters d, m,
// y, h, n (minutes) and s ("dd/mm/yyyy hh:nn").
QString FormataData(const QString& formato, const QDateTime& data);
QString FormataData(const QString& formato, const QDate& data);
QString FormataDataHora(const QString& formato, const QDateTime& data);

// --- Yes / no / not informed ---------------------------------------------------------------
// 0 -> "S", 1 -> "N", 2 -> "NI", any other -> "".
QString RetornaSimNao(int codigo);
// Upper-cased "S" -> 0, "N" -> 1, "NI" -> 2, any other -> -1.
int RetornaCodigoSimNao(const QString& texto);

// --- Body score ------------------------------------------------------------------------------
// True for a score of at most 5 in steps of 0.25 (checked on whole hundredths); otherwise
// shows why ("MSG163" above 5, "MSG186" off the steps) and answers false.
bool ValidaEscore(double escore);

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
// True when a phase, a cow row or a conventional insemination refers to the semen batch.
bool PartidaSemenEmUso(Conexao& conexao, int cdPartidaSemen);

// --- Texts -----------------------------------------------------------------------------------
// The month's name (1 to 12) in the current language; "" for any other number.
QString RetornaNomeMes(int mes);
// "0123456789" and the decimal separator of the program's number format.
QString RetornaCaracteresDecimais();
