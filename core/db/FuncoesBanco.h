#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class Conexao;

// One value: "SELECT <campo> FROM <tabela> [WHERE <condicao>]". The condition may carry
// ":NOME" placeholders bound from `parametros`. Returns the column `campoResultado`
// (or `campo`) of the first row; with no row or a null value, the typed empty value of
// the first column: "" for text, 0 for numbers, dates and times, null otherwise.
QVariant ConsultaValor(Conexao& conexao, const QString& tabela, const QString& campo,
                       const QString& condicao = {}, const QVariantMap& parametros = {},
                       const QString& campoResultado = {});

// Executes one statement, no result set. Errors propagate as ErroBanco.
void ExecutaSQL(Conexao& conexao, const QString& comando, const QVariantMap& parametros = {});

// Next value of a generator named GEN_<identifier>; any other name is refused.
int RetornaProximoCodigo(Conexao& conexao, const QString& gerador);

// Declared length of a column (RDB$FIELD_LENGTH), 0 when there is no such column.
int RetornaTamanhoCampo(Conexao& conexao, const QString& tabela, const QString& coluna);

// The parameter names of a command text, upper-cased, in order of first occurrence:
// the letters A-Z and '_' after each ':' (a digit ends the name).
QStringList CriaParametros(const QString& comando);

// The table named after the first "FROM " of a statement, upper-cased; empty when none.
QString ExtraiTabelaDoSQL(const QString& comando);

// "UPDATE PARAMETRO SET <coluna> = :VALOR". The column name is the program's own and
// must be a plain identifier; the value is bound.
void GravaParametro(Conexao& conexao, const QString& coluna, const QVariant& valor);

// True for a plain SQL identifier (letters, digits, '_' and '$', starting with a letter).
bool IdentificadorValido(const QString& nome);

// A row of a code-and-text list that the user extends in place (a combo box with "+"):
// inserted with `codigo` and `texto`, or its text changed for the row of `codigo`, each in
// a transaction it begins when none is open. The table and its two columns are identifiers
// of the caller's own settings and must be plain ones (ExcecaoSistema otherwise); the
// values are bound.
void IncluiRegistroCodigoTexto(Conexao& conexao, const QString& tabela, const QString& campoCodigo,
                               const QString& campoTexto, const QVariant& codigo, const QString& texto);
void AlteraTextoRegistro(Conexao& conexao, const QString& tabela, const QString& campoCodigo,
                         const QString& campoTexto, const QVariant& codigo, const QString& texto);

// The pattern of a LIKE that finds `texto` anywhere: "%" + the text + "%", the text's own
// "%", "_" and "\\" escaped with "\\", so that they are only characters. The statement
// writes the LIKE with ESCAPE '\\'; the pattern can be twice the text plus two long.
QString PadraoLikeContendo(const QString& texto);
