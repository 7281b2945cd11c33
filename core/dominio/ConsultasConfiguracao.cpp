/*
 * Returns fixed SQL without parameters; "order by 2" refers to the nome column.
 */
#include "ConsultasConfiguracao.h"

namespace ConsultasConfiguracao {

TConsulta Estacoes() { return {QStringLiteral("select cdestacao, nome from estacao order by 2"), {}}; }

TConsulta Parametros() { return {QStringLiteral("SELECT * FROM PARAMETRO"), {}}; }

} // namespace ConsultasConfiguracao
