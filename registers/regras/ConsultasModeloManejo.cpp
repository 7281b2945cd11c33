/*
 * Supplies the statements for the models' list and their product look-ups, and runs one itself:
 * the test for a name already taken.
 */
#include "ConsultasModeloManejo.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QSqlQuery>

namespace ConsultasModeloManejo {

TListagem Listagem() { return {QStringLiteral("SELECT * FROM MODELO"), {}, QStringLiteral("UPPER(NOME)")}; }

QString ColunasProduto()
{
    return QStringLiteral("CDPRODUTOIMPLANTE, CDPRODUTOLUTEOLISE1, CDPRODUTOLUTEOLISE2, CDPRODUTOESTIMULODESENVFOLICFIN, "
                          "CDPRODUTOESTIMULOOVULATORIO, CDPRODUTOESTROGENIO");
}

TConsulta Produtos() { return {QStringLiteral("SELECT CDPRODUTO, NOME FROM PRODUTO ORDER BY NOME"), {}}; }

TConsulta ProdutosDoManejo(const QString& coluna)
{
    // A column name cannot be a bound parameter, so it goes into the text itself. The check throws
    // before any SQL is built from a name it rejects.
    if (!IdentificadorValido(coluna))
        throw ExcecaoSistema(QStringLiteral("Coluna de produto inválida: %1").arg(coluna));
    // The sort is by position: 3 is nomeexplicacao, so a column added before it would change the
    // order.
    return {QStringLiteral("select cdproduto, nome as nome, nome || (select result from "
                           "sp_retorna_principiosativos(cdproduto)) as nomeexplicacao from produto where %1 = 1 "
                           "order by 3")
                .arg(coluna),
            {}};
}

bool NomeEmUso(Conexao& conexao, const QString& nome, int cdModeloIgnorado)
{
    QString comando = QStringLiteral("SELECT NOME FROM MODELO WHERE UPPER(NOME) = UPPER(:NOME)");
    QVariantMap parametros{{QStringLiteral("NOME"), nome}};
    // Without this condition, saving a model under its unchanged name would find its own row.
    if (cdModeloIgnorado != 0) {
        comando += QStringLiteral(" AND CDMODELO <> :CDMODELO");
        parametros.insert(QStringLiteral("CDMODELO"), cdModeloIgnorado);
    }
    return conexao.Consulta(comando, parametros).next();
}

} // namespace ConsultasModeloManejo
