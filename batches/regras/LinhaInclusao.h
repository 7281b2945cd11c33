#pragma once

#include <QString>

class Conexao;

// Rules of the cow inclusion line that need no widgets.
namespace LinhaInclusao {

// The cow number that an electronic identification gives when no number was typed: the
// last 6 characters, or, with the farm's INDESCONSIDERAR set, the 6 before the last one
// (an identification of exactly 6 characters is taken whole). Fewer than 6 characters give
// no number. Typed and read identifications go through this one rule, so that the same tag
// gives the same number whichever way it came in.
QString NumeroDaIdentificacao(const QString& identificacao, bool indDesconsiderar);

// The farm's INDESCONSIDERAR: set when not null, not empty and not 0.
bool IndDesconsiderar(Conexao& conexao);

} // namespace LinhaInclusao
