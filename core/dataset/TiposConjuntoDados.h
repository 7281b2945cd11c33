#pragma once

#include <QFlags>
#include <QString>

// The kind of value a field holds. Text, number and date kinds follow the database
// column that fills them; a data set built in code chooses its own.
enum class TipoDado {
    Texto,          // VARCHAR
    TextoFixo,      // CHAR: padded to its size
    Memo,           // text BLOB
    InteiroCurto,   // SMALLINT
    Inteiro,        // INTEGER
    InteiroGrande,  // BIGINT
    Booleano,       // the engine's BOOLEAN (our 0/1 flags are InteiroCurto)
    Flutuante,      // FLOAT, DOUBLE PRECISION
    Decimal,        // NUMERIC / DECIMAL with a scale
    Data,           // DATE
    Hora,           // TIME
    DataHora,       // TIMESTAMP
    Blob,           // binary BLOB
    Desconhecido    // anything else, kept as it came
};

// Where a field's value comes from.
enum class NaturezaCampo {
    Dados,      // a column of the rows
    Calculado,  // stored with the row, filled by the data set's calculation handler
    Pesquisa    // looked up in another data set through key fields
};

enum class EstadoConjunto { Inativo, Navegacao, Edicao, Insercao };

// A row's place in the change log.
enum class StatusAtualizacao {
    Inalterado = 0x1,
    Modificado = 0x2,
    Inserido = 0x4,
    Excluido = 0x8
};
Q_DECLARE_FLAGS(FiltroStatus, StatusAtualizacao)
Q_DECLARE_OPERATORS_FOR_FLAGS(FiltroStatus)

enum class OpcaoLocalizacao {
    SemMaiusculas = 0x1,  // texts compared without regard to case
    ChaveParcial = 0x2    // a text matches when it begins with the value sought
};
Q_DECLARE_FLAGS(OpcoesLocalizacao, OpcaoLocalizacao)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpcoesLocalizacao)

bool EhTipoTexto(TipoDado tipo);
bool EhTipoNumerico(TipoDado tipo);
bool EhTipoData(TipoDado tipo);
