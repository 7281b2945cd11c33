#pragma once

#include <QString>

// Kind of a column's value when statements are generated from a data set's changes.
enum class TEnumTipoCampoSincronizacao { TipoString, TipoInteiro, TipoFlutuante, TipoData, TipoHora };

// One column of a table's description, or one dependency (a column of another table
// that refers to this table's primary key).
class TCampoTabela {
public:
    QString Nome;            // trimmed, upper case, as the system tables give it
    QString NomeTabela;      // dependency: the table that refers to this one
    QString NomeConstraint;  // dependency: the foreign-key constraint
    bool Chave = false;      // part of the primary key
    bool Requerido = false;  // declared not null
    TEnumTipoCampoSincronizacao TipoCampo = TEnumTipoCampoSincronizacao::TipoString;
};
