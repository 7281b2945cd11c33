#pragma once

#include <QString>
#include <QStringList>
#include <exception>

class ConjuntoDados;

// A save that the database refused, said the way the user reads it: which value is
// repeated, which field was left empty, which reference does not exist, named by the
// labels of the data set's fields instead of the engine's English text.
namespace RecusaGravacao {

enum class TTipo {
    Outra,       // anything else: the failure handler says it
    Repetido,    // a primary or unique key already holds the values
    Faltando,    // a required column was left empty
    SemDestino,  // a reference to a row that does not exist
};

struct TRecusa {
    TTipo Tipo = TTipo::Outra;
    QStringList Colunas;  // the columns the database named, as it spells them
};

// Reads the engine's text of a refusal (Firebird's constraint and validation texts).
TRecusa Classifica(const QString& textoBanco);

// The label a user knows a column by: the field's label in `conjunto`, "Código" for a
// key column without one, else the column's name.
QString RotuloColuna(const ConjuntoDados* conjunto, const QString& coluna);

// Tells the user why the save of `conjunto` was refused: "MSG44" with the repeated
// fields (the labelled ones; the bare key columns when there are none), "MSG12" with the empty one, "MSG167" with the missing reference; any other
// failure goes to the failure handler.
void Avisa(const ConjuntoDados* conjunto, const std::exception& falha);

} // namespace RecusaGravacao
