#pragma once

#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexao;

// The live female animals whose number or electronic tag matches a typed text, as the
// animal search list under an entry field shows them: first those equal to the text, then
// those containing it, compared as the column's character set and the PT_BR collation
// compare (without regard to case and accents). Bulls and written-off animals are never
// listed.
struct TAnimalPesquisado {
    int CdAnimal = 0;
    QString Numero;
    QString IdentificacaoEletronica;
    QString Raca;
    QString Categoria;
    QDate DtNascimento;
    bool Exato = false;  // equal to the text, not only containing it
};

namespace PesquisaAnimais {

// Rows `inicio` (0-based) to `inicio + quantidade - 1` of the list for `texto`, by number
// (tpaBuscaPeloNumero) or by electronic tag (any other kind). The text is bound as a value;
// "%" and "_" in it are searched literally. A blank text, or one with characters the
// database cannot store, lists nothing (no query is run).
QList<TAnimalPesquisado> Pesquisa(Conexao& conexao, const QString& texto, TEnumTipoBuscaAnimal tipo, int inicio,
                                  int quantidade);

// The LIKE pattern "%text%" with the escape character '\' before '\', '%' and '_'.
QString PadraoContendo(const QString& texto);

} // namespace PesquisaAnimais
