/*
 * Answers existence questions with parameterised queries, mostly on Firebird's RDB$ system tables.
 * Tables, procedures, generators and triggers share one counting helper; the column check looks
 * for a matching row instead, and ExisteRegistro counts the rows of an ordinary table.
 */
#include "VerificacoesBanco.h"

#include "Conexao.h"
#include "Excecoes.h"
#include "FuncoesBanco.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

// `sql` must select a single count and call its parameter :NOME, the key under which the name is
// bound; a count of 0 gives false.
bool ExisteNoCatalogo(Conexao& conexao, const char* sql, const QString& nome)
{
    QSqlQuery q = conexao.Consulta(QString::fromLatin1(sql), {{QStringLiteral("NOME"), nome}});
    return q.next() && q.value(0).toInt() > 0;
}

} // namespace

bool ExisteCampo(const QString& coluna, const QString& tabela, Conexao& conexao)
{
    const QLocale local;
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                       "WHERE UPPER(RDB$RELATION_NAME) = :NOMETABELA AND UPPER(RDB$FIELD_NAME) = :NOMECAMPO"),
        {{QStringLiteral("NOMETABELA"), local.toUpper(tabela)}, {QStringLiteral("NOMECAMPO"), local.toUpper(coluna)}});
    return q.next();
}

bool ExisteTabela(Conexao& conexao, const QString& tabela)
{
    return ExisteNoCatalogo(conexao, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME",
                            QLocale().toUpper(tabela));
}

bool ExisteRegistro(const QString& tabela, const QString& condicao, Conexao& conexao, const QVariantMap& parametros)
{
    // A table name cannot be bound as a parameter, so it is checked before it becomes part of the
    // text; `condicao` goes in as given, with its values in `parametros`.
    if (!IdentificadorValido(tabela))
        throw ErroBanco(QString(), QStringLiteral("Invalid table name: %1").arg(tabela));
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT COUNT(*) AS VALOR FROM %1 WHERE %2").arg(tabela, condicao), parametros);
    return q.next() && q.value(0).toLongLong() > 0;
}

bool ExisteProcedure(Conexao& conexao, const QString& nome)
{
    return ExisteNoCatalogo(conexao, "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :NOME", nome);
}

bool ExisteGenerator(Conexao& conexao, const QString& nome)
{
    return ExisteNoCatalogo(conexao, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME", nome);
}

bool ExisteTrigger(Conexao& conexao, const QString& nome)
{
    return ExisteNoCatalogo(conexao, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :NOME", nome);
}
