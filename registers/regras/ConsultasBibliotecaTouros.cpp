/*
 * Supplies the bull library's search with fixed statements that take no parameters. The functions
 * return them for the caller to run, except VerificaBiblioteca, which uses the connection itself.
 */
#include "ConsultasBibliotecaTouros.h"

#include "core/db/Conexao.h"

namespace ConsultasBibliotecaTouros {

TListagem Listagem() { return {QStringLiteral("SELECT * FROM BASETOUROS"), {}, {}}; }

QString ColunasRaca() { return QStringLiteral("CDRACA1, CDRACA2, CDRACA3, CDRACA4, CDRACA5"); }

void VerificaBiblioteca(Conexao& touros)
{
    if (!touros.Conectado())
        touros.Abre();
    // An open connection does not prove that the table can be read, so one row is asked for; its
    // value is not used.
    touros.Consulta(QStringLiteral("SELECT FIRST 1 BULL_ID FROM BASETOUROS"));
}

TConsulta Paises()
{
    return {QStringLiteral("SELECT DISTINCT(COUNTRY) AS CODIGO, COUNTRY AS DESCRICAO FROM BASETOUROS"), {}};
}

TConsulta CentraisBiblioteca()
{
    return {QStringLiteral("SELECT DISTINCT(CENTRAL) AS CODIGO, CENTRAL AS DESCRICAO FROM BASETOUROS "
                           "WHERE CENTRAL IS NOT NULL AND CENTRAL <> '' ORDER BY CENTRAL"),
            {}};
}

TConsulta Racas() { return {QStringLiteral("SELECT CDRACA, NOME FROM RACA ORDER BY NOME"), {}}; }

TConsulta CorrelacaoCentrais() { return {QStringLiteral("SELECT * FROM CENTRALCORRELACAOBASE"), {}}; }

} // namespace ConsultasBibliotecaTouros
