/*
 * Gives the sectors' list its statement, sorted regardless of letter case.
 */
#include "ConsultasSetor.h"

namespace ConsultasSetor {

TListagem Listagem() { return {QStringLiteral("SELECT * FROM SETOR"), {}, QStringLiteral("UPPER(NOME)")}; }

} // namespace ConsultasSetor
