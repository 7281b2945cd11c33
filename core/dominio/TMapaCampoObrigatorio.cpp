/*
 * Holds one map for the whole program and swaps it as a unit: loading fills a local map from the
 * query and installs it only after the last row.
 */
#include "TMapaCampoObrigatorio.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>
#include <memory>

namespace {

std::unique_ptr<TMapaCampoObrigatorio> g_mapa;

} // namespace

void CarregaMapaCamposObrigatorios(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral(
        "SELECT DISTINCT C.GRUPO, T.NOMEFORM, C.NOME, C.TEXTO FROM TELACAMPOCONFIGURAVEL T, CAMPO C, "
        "CAMPOCONFIGURAVELITEM CCI WHERE T.CDTELACAMPOCONFIGURAVEL=C.CDTELACAMPOCONFIGURAVEL AND "
        "C.CDCAMPO=CCI.CDCAMPO AND CCI.OBRIGATORIO=1 ORDER BY T.NOMEFORM"));
    TMapaCampoObrigatorio mapa;
    while (q.next())
        mapa[q.value(0).toInt()][q.value(1).toString().toUpper()][q.value(2).toString().toUpper()] =
            q.value(3).toString();
    DefineMapaCamposObrigatorios(std::move(mapa));
}

const TMapaCampoObrigatorio* MapaCamposObrigatorios()
{
    return g_mapa.get();
}

void DefineMapaCamposObrigatorios(TMapaCampoObrigatorio mapa)
{
    // The previous map is destroyed here, so pointers obtained from MapaCamposObrigatorios before
    // this call become invalid.
    g_mapa = std::make_unique<TMapaCampoObrigatorio>(std::move(mapa));
}

void LiberaMapaCamposObrigatorios()
{
    g_mapa.reset();
}
