/*
 * Small look-ups that read single values from the farm database through the connection passed in.
 * Values travel as bound parameters, while table and column names, which SQL cannot bind, are
 * checked before they become part of the statement text.
 */
#include "ValoresBanco.h"

#include "FazendaAtiva.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QSqlQuery>

namespace {

// Throws instead of returning a status, so a caller that gets past it can put the name into its
// SQL.
void ExigeIdentificador(const QString& nome)
{
    if (!IdentificadorValido(nome))
        throw ExcecaoSistema(QStringLiteral("Invalid identifier: %1").arg(nome));
}

} // namespace

int RetornaMaiorCodigo(Conexao& conexao, const QString& tabela, const QString& coluna, const QString& condicao,
                       const QVariantMap& parametros)
{
    ExigeIdentificador(tabela);
    ExigeIdentificador(coluna);
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(coluna, tabela);
    // The condition is appended as written, so it must be SQL text from the program itself, with
    // its values in `parametros`.
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    QSqlQuery q = conexao.Consulta(sql, parametros);
    // MAX without GROUP BY returns one row even when nothing matches, holding NULL; codes 4, 9 and
    // NULL give 9.
    if (!q.next() || q.value(0).isNull())
        return 0;
    return q.value(0).toInt();
}

int RetornaEstacaoPadrao(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDESTACAOPADRAO FROM PARAMETRO WHERE CDFAZENDA = :CDFAZENDA"),
        {{QStringLiteral("CDFAZENDA"), CodigoFazendaAtiva()}});
    return q.next() ? q.value(0).toInt() : 0;
}

QString RetornaTipoOrdenacaoAnimal(Conexao& conexao)
{
    return ConsultaValor(conexao, QStringLiteral("PARAMETRO"), QStringLiteral("TIPOORDENACAOANIMAL")).toString();
}

QVariant RetornaContratanteFazenda(Conexao& conexao)
{
    return ConsultaValor(conexao, QStringLiteral("FAZENDA"), QStringLiteral("CDCONTRATANTE"));
}

QVariant RetornaValorParametro(Conexao& conexao, const QString& coluna)
{
    const QString nome = coluna.trimmed().toUpper();
    if (!IdentificadorValido(nome))
        return QVariant();
    // The catalogue is asked first because selecting a column that does not exist is an SQL error.
    // Firebird pads its system names with blanks, hence the TRIM, and stores unquoted names in
    // upper case, hence the toUpper above.
    QSqlQuery existe = conexao.Consulta(
        QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                       "WHERE RDB$RELATION_NAME = 'PARAMETRO' AND TRIM(RDB$FIELD_NAME) = :NOME"),
        {{QStringLiteral("NOME"), nome}});
    if (!existe.next())
        return QVariant();
    return ConsultaValor(conexao, QStringLiteral("PARAMETRO"), nome);
}

bool PartidaSemenEmUso(Conexao& conexao, int cdPartidaSemen)
{
    // RDB$DATABASE has exactly one row, so the query yields one row when some EXISTS holds and
    // none otherwise.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE "
                       "EXISTS (SELECT 1 FROM LOTEITEM WHERE CDPARTIDASEMENIATF = :P) OR "
                       "EXISTS (SELECT 1 FROM LOTEANIMAL WHERE CDPARTIDASEMENIATF = :P) OR "
                       "EXISTS (SELECT 1 FROM IACONVENCIONAL WHERE CDPARTIDASEMEN = :P)"),
        {{QStringLiteral("P"), cdPartidaSemen}});
    return q.next();
}
