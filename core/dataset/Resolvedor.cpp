/*
 * Writes the change log of a data set to one Firebird table as INSERT, UPDATE and DELETE
 * statements. Aplica drives the work: it posts an open edit, has LeTabela read the columns and the
 * primary key from the system tables, pairs fields with columns, then sends at most one statement
 * per changed row. Onde builds the WHERE text and Executa runs the statement. The pairing and the
 * parameter names are worked out once, before the loop, because all rows share them. The log is
 * confirmed only after the last row has gone through and the guard has confirmed.
 */
#include "Resolvedor.h"

#include "ConjuntoDados.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"

#include <QSqlQuery>

namespace {

// The statements that set, release and roll back the savepoint must all use the same name.
const QString PontoSalvamento = QStringLiteral("SP_APLICA_ALTERACOES");

// A quoted name is case-sensitive in Firebird, so the argument must be spelled as the system
// tables hold it. That is why Aplica passes the table's column name and not the field's.
QString Nome(const QString& coluna)
{
    return u'"' + coluna + u'"';
}

} // namespace

// Firebird stores unquoted names in upper case, and LeTabela compares the table name exactly.
Resolvedor::Resolvedor(Conexao& conexao, const QString& tabela, TQueryDataSet::LocalizacaoAtualizacao localizacao)
    : m_conexao(conexao), m_tabela(tabela.toUpper()), m_localizacao(localizacao)
{
}

// Fills m_colunas in table order and m_chaves in key order. A table without columns is refused
// here; one without a primary key is not, since only PorChave needs the key.
void Resolvedor::LeTabela()
{
    // The name is later pasted into the statement text, where a parameter cannot stand, so it is
    // checked before anything else uses it.
    if (!IdentificadorValido(m_tabela))
        throw ExcecaoSistema(QStringLiteral("Invalid table name: %1").arg(m_tabela));
    const QVariantMap tabela{{QStringLiteral("TABELA"), m_tabela}};
    // Computed columns are filtered out because they cannot be written. TRIM matters: system names
    // may come padded with blanks, and the comparisons in Aplica would then fail.
    QSqlQuery colunas = m_conexao.Consulta(
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$COMPUTED_BLR IS NULL "
                       "ORDER BY RF.RDB$FIELD_POSITION"),
        tabela);
    while (colunas.next())
        m_colunas << colunas.value(0).toString();
    // An unknown table raises no error in the query above; it just gives no rows.
    if (m_colunas.isEmpty())
        throw ExcecaoSistema(QStringLiteral("Table %1 not found").arg(m_tabela));
    QSqlQuery chaves = m_conexao.Consulta(
        QStringLiteral("SELECT TRIM(ISEG.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                       "JOIN RDB$INDEX_SEGMENTS ISEG ON ISEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                       "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME = :TABELA "
                       "ORDER BY ISEG.RDB$FIELD_POSITION"),
        tabela);
    while (chaves.next())
        m_chaves << chaves.value(0).toString();
}

// Runs one statement and, when exigeLinha is true, treats zero affected rows as a failure. UPDATE
// and DELETE ask for this, because their WHERE holds old values that may no longer match; INSERT
// does not.
void Resolvedor::Executa(Conexao::ComandosPreparados& comandos, const QString& sql, const QVariantMap& parametros,
                         bool exigeLinha)
{
    // Stored before the run, so that the text is still there when the run throws.
    m_ultimoComando = sql;
    const int linhas = comandos.Executa(sql, parametros);
    if (exigeLinha && linhas == 0)
        throw ErroBanco(QStringLiteral("Record not found or changed by another user"), QString(), sql);
}

// Joins one condition per column on the values the row had before the change, as those are what
// the table should still hold. The numbering goes on from numero: after an UPDATE that set P1 and
// P2, a single key column becomes "ID" = :P3.
QString Resolvedor::Onde(const std::vector<ColunaEscrita>& colunas, QVariantMap& parametros, int& numero) const
{
    QStringList condicoes;
    for (const ColunaEscrita& c : colunas) {
        const QVariant antigo = c.campo->ValorAntigo();
        // In SQL a comparison with = NULL is never true, so a null old value needs IS NULL and
        // uses up no parameter.
        if (antigo.isNull()) {
            condicoes << c.nomeSql + QStringLiteral(" IS NULL");
        } else {
            ++numero;
            condicoes << c.nomeSql + QStringLiteral(" = ") + m_marcadores[size_t(numero - 1)];
            parametros.insert(m_nomesParametros[size_t(numero - 1)], antigo);
        }
    }
    return condicoes.join(QStringLiteral(" AND "));
}

void Resolvedor::Aplica(ConjuntoDados& conjunto)
{
    if (!conjunto.Ativo())
        return;
    // The edit is posted before the list of changes is taken, so that it can be part of it.
    if (conjunto.EmEdicao())
        conjunto.Posta();
    const std::vector<ConjuntoDados::Alteracao> alteracoes = conjunto.Alteracoes();
    if (alteracoes.empty())
        return;
    LeTabela();

    std::vector<ColunaEscrita> escritas;
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i) {
        const Campo& campo = conjunto.CampoEm(i);
        if (campo.Natureza() != NaturezaCampo::Dados)
            continue;
        // In a join, fields of other tables are skipped. A field with no known origin passes and
        // is judged by its name alone.
        if (!campo.TabelaOrigem().isEmpty() && campo.TabelaOrigem().compare(m_tabela, Qt::CaseInsensitive) != 0)
            continue;
        // The match ignores case, but the table's own spelling is what is kept, because Nome
        // quotes it.
        const auto coluna = std::find_if(m_colunas.cbegin(), m_colunas.cend(), [&](const QString& c) {
            return c.compare(campo.Nome(), Qt::CaseInsensitive) == 0;
        });
        if (coluna != m_colunas.cend())
            escritas.push_back({*coluna, &campo, Nome(*coluna)});
    }
    // An UPDATE has at most a parameter for each column set and for each column locating it.
    m_nomesParametros.clear();
    m_marcadores.clear();
    // With 3 written columns this makes P1 to P6, enough for an UPDATE that sets all three and
    // locates by all three. Number n sits at index n - 1.
    for (size_t n = 1; n <= 2 * escritas.size(); ++n) {
        m_nomesParametros.push_back(u'P' + QString::number(n));
        m_marcadores.push_back(u':' + m_nomesParametros.back());
    }

    std::vector<ColunaEscrita> localizacao;
    // Every key column must be among the written fields: a WHERE with part of the key could match
    // several rows.
    if (m_localizacao == TQueryDataSet::LocalizacaoAtualizacao::PorChave) {
        if (m_chaves.isEmpty())
            throw ExcecaoSistema(QStringLiteral("Table %1 has no primary key").arg(m_tabela));
        for (const QString& chave : m_chaves) {
            const auto it = std::find_if(escritas.begin(), escritas.end(),
                                         [&](const ColunaEscrita& c) { return c.coluna == chave; });
            if (it == escritas.end())
                throw ExcecaoSistema(QStringLiteral("Key field %1 not found in the data set").arg(chave));
            localizacao.push_back(*it);
        }
    } else {
        // Blob and Memo columns are not compared, so another user's change to just such a column
        // does not stop the write.
        for (const ColunaEscrita& c : escritas)
            if (c.campo->Tipo() != TipoDado::Blob && c.campo->Tipo() != TipoDado::Memo)
                localizacao.push_back(c);
    }

    TransacaoGuard guarda(m_conexao);
    // When the guard did not start the transaction, earlier work of the caller may be in it. The
    // savepoint lets a failure undo these statements alone.
    const bool usaPontoSalvamento = !guarda.Iniciou();
    if (usaPontoSalvamento)
        m_conexao.ExecutaDireto(QStringLiteral("SAVEPOINT ") + PontoSalvamento);
    try {
        // Rows with the same columns null run the same statement: it is prepared once.
        Conexao::ComandosPreparados comandos(m_conexao);
        for (const ConjuntoDados::Alteracao& alteracao : alteracoes) {
            // Puts the data set on the changed record for this turn of the loop, so that the same
            // Campo pointers in escritas give that row's values.
            ConjuntoDados::EscopoRegistro escopo(conjunto, alteracao.registro);
            QVariantMap parametros;
            // Numbering restarts for each row, so rows with the same shape produce the same text
            // and can share a prepared statement.
            int numero = 0;
            switch (alteracao.status) {
            case StatusAtualizacao::Inserido: {
                QStringList nomes;
                QStringList valores;
                for (const ColunaEscrita& c : escritas) {
                    const QVariant valor = c.campo->Valor();
                    // A null column is left out of the INSERT, which lets a default declared in
                    // the table apply.
                    if (valor.isNull())
                        continue;
                    ++numero;
                    nomes << c.nomeSql;
                    valores << m_marcadores[size_t(numero - 1)];
                    parametros.insert(m_nomesParametros[size_t(numero - 1)], valor);
                }
                if (nomes.isEmpty())
                    throw ExcecaoSistema(QStringLiteral("A new row of %1 has no value").arg(m_tabela));
                // The arg call with several texts replaces all the marks in one pass, so a percent
                // sign inside a name is not taken for another mark.
                Executa(comandos, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_tabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                        parametros, false);
                break;
            }
            case StatusAtualizacao::Modificado: {
                QStringList atribuicoes;
                for (const ColunaEscrita& c : escritas) {
                    const QVariant valor = c.campo->Valor();
                    // Only columns whose value differs are set. One changed to null still takes a
                    // parameter here, unlike in the INSERT.
                    if (valor == c.campo->ValorAntigo())
                        continue;
                    ++numero;
                    atribuicoes << c.nomeSql + QStringLiteral(" = ") + m_marcadores[size_t(numero - 1)];
                    parametros.insert(m_nomesParametros[size_t(numero - 1)], valor);
                }
                // Nothing to set, for instance when just a field of another table changed: an
                // UPDATE with an empty SET would be invalid, so the row is passed over.
                if (atribuicoes.isEmpty())
                    break;
                // Must come after the assignments, as it continues their numbers: one changed
                // column and a one-column key give SET "NOME" = :P1 WHERE "ID" = :P2.
                const QString onde = Onde(localizacao, parametros, numero);
                Executa(comandos, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(m_tabela, atribuicoes.join(QStringLiteral(", ")), onde),
                        parametros, true);
                break;
            }
            case StatusAtualizacao::Excluido: {
                const QString onde = Onde(localizacao, parametros, numero);
                Executa(comandos, QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_tabela, onde), parametros, true);
                break;
            }
            case StatusAtualizacao::Inalterado:
                break;
            }
        }
        if (usaPontoSalvamento)
            m_conexao.ExecutaDireto(QStringLiteral("RELEASE SAVEPOINT ") + PontoSalvamento);
        guarda.Confirma();
    } catch (...) {
        // If the transaction has already ended, the savepoint went with it and there is nothing to
        // return to.
        if (usaPontoSalvamento && m_conexao.EmTransacao()) {
            try {
                m_conexao.ExecutaDireto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PontoSalvamento);
                // Rolling back to a savepoint keeps the savepoint itself, so it is released
                // separately.
                m_conexao.ExecutaDireto(QStringLiteral("RELEASE SAVEPOINT ") + PontoSalvamento);
            } catch (const ErroBanco&) {
                // the failure being raised is what the caller must see
            }
        }
        // Leaving here skips ConfirmaAlteracoes, so the changes stay pending in the data set.
        throw;
    }
    conjunto.ConfirmaAlteracoes();
}
