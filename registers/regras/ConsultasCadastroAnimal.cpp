/*
 * Supplies the animal register with its SQL as fixed text and runs none of it; the one choice made
 * here is the listing's condition.
 */
#include "ConsultasCadastroAnimal.h"

namespace ConsultasCadastroAnimal {

namespace {
// The bytes are read as Latin-1, so the statements should keep to ASCII.
TConsulta Comando(const char* texto) { return {QLatin1String(texto), {}}; }
} // namespace

TListagem Listagem(bool matrizes)
{
    // In SQL, NULL<>6 is not true, so without the IS NULL test an animal with no kind would appear
    // in neither mode. The parentheses hold the OR together when other conditions are joined with
    // AND.
    return {QStringLiteral("SELECT * FROM ANIMAL"),
            matrizes ? QStringLiteral("(CDTIPOANIMAL IS NULL OR CDTIPOANIMAL<>6)") : QStringLiteral("CDTIPOANIMAL=6"),
            QStringLiteral("NUMEROORDENADO")};
}

TConsulta Composicoes() { return Comando("SELECT * FROM COMPOSICAORACIAL ORDER BY NOME"); }
TConsulta TiposAnimal() { return Comando("SELECT * FROM TIPOANIMAL ORDER BY NOME"); }
TConsulta Centrais() { return Comando("SELECT * FROM CENTRAL"); }
TConsulta ListaComposicoes() { return Comando("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY NOME"); }
TConsulta ListaTiposSemReprodutor()
{
    return Comando("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL<>6 ORDER BY NOME");
}
TConsulta ListaTipos() { return Comando("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL ORDER BY NOME"); }
TConsulta ListaCentrais() { return Comando("SELECT CDCENTRAL, DESCRICAO FROM CENTRAL ORDER BY DESCRICAO"); }

} // namespace ConsultasCadastroAnimal
