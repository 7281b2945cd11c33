/*
 * Writes the changed rows of data sets to their tables as DELETE, INSERT and UPDATE statements,
 * guided by a table description read from the Firebird system tables. Gera does the work for the
 * three public writers: it posts a pending edit, loads the description of the table, walks a
 * cloned cursor filtered to one kind of change and runs one statement for each row. The
 * description decides which columns are written and which identify a row. Nothing here clears the
 * change log, so calling a writer again runs the same rows again.
 */
#include "GeraSQL.h"

#include "FuncoesDataSet.h"
#include "TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QSqlQuery>

namespace {

TEnumTipoCampoSincronizacao TipoSincronizacao(TipoDado tipo)
{
    switch (tipo) {
    case TipoDado::InteiroCurto:
    case TipoDado::Inteiro:
        return TEnumTipoCampoSincronizacao::TipoInteiro;
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        return TEnumTipoCampoSincronizacao::TipoFlutuante;
    case TipoDado::Data:
    case TipoDado::DataHora:
        return TEnumTipoCampoSincronizacao::TipoData;
    case TipoDado::Hora:
        return TEnumTipoCampoSincronizacao::TipoHora;
    // Types not listed above are described as text.
    default:
        return TEnumTipoCampoSincronizacao::TipoString;
    }
}

// A value as the statements write it: a date-time loses its time of day.
QVariant ValorParametro(const Campo& campo, bool antigo)
{
    const QVariant valor = antigo ? campo.ValorAntigo() : campo.Valor();
    // A null of whatever type is bound as an untyped empty QVariant.
    if (valor.isNull())
        return {};
    if (campo.Tipo() == TipoDado::DataHora)
        return valor.toDateTime().date();
    return valor;
}

enum class Operacao { Exclusao, Insercao, Atualizacao };

// Data sets are handled one after another, and a null or closed one is skipped. An exception
// leaves the function at once and the list of statements is lost; rows already written are for the
// caller's transaction to undo.
QList<ComandoGerado> Gera(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos, Operacao operacao)
{
    QList<ComandoGerado> feitos;
    // Rows with the same columns null run the same statement: it is prepared once.
    Conexao::ComandosPreparados comandos(conexao);
    for (TQueryDataSet* conjunto : conjuntos) {
        if (!conjunto || !conjunto->Ativo())
            continue;
        // Posted before the cursor is cloned, so that the row still being edited is among the
        // changes the cursor shows.
        if (conjunto->EmEdicao())
            conjunto->Posta();
        const QString tabela = ExtraiTabelaDoSQL(conjunto->ComandoTexto());
        const std::unique_ptr<TDadosTabela> dados = CarregaDadosTabela(conexao, tabela);

        // A cursor of its own: the data set's position, filter and index stay as they are.
        const std::unique_ptr<ConjuntoDados> cursor = conjunto->ClonaCursor();
        switch (operacao) {
        case Operacao::Exclusao:
            cursor->DefineFiltroStatus(StatusAtualizacao::Excluido);
            break;
        case Operacao::Insercao:
            cursor->DefineFiltroStatus(StatusAtualizacao::Inserido);
            break;
        case Operacao::Atualizacao:
            cursor->DefineFiltroStatus(StatusAtualizacao::Modificado);
            break;
        }
        // Checked ahead of the key test, so a table without a primary key raises no error when it
        // has no rows to delete or update.
        if (cursor->Vazio())
            continue;
        if (operacao != Operacao::Insercao && dados->Chaves().empty())
            throw ExcecaoSistema(QStringLiteral("Table %1 has no primary key").arg(tabela));

        // The pointers are to the cursor's own fields, so the list is built once and reads the
        // values of whichever row the cursor is on. It must not outlive the cursor. Order and
        // names come from the table; columns the data set lacks, and fields that are not data
        // fields, are left out.
        std::vector<std::pair<QString, const Campo*>> colunas;
        for (const auto& coluna : dados->Campos()) {
            const Campo* campo = cursor->ProcuraCampo(coluna->Nome);
            if (campo && campo->Natureza() == NaturezaCampo::Dados)
                colunas.emplace_back(coluna->Nome, campo);
        }
        std::vector<std::pair<QString, const Campo*>> chaves;
        for (const TCampoTabela* chave : dados->Chaves())
            chaves.emplace_back(chave->Nome, &cursor->CampoPorNome(chave->Nome));

        for (cursor->Primeiro(); !cursor->Eof(); cursor->Proximo()) {
            ComandoGerado comando;
            // Numbering restarts at each row, so the rows of one data set give identical text and
            // the prepared statement can be reused.
            int numero = 0;
            // Stores the value under the next number and returns its placeholder: the first call
            // stores P1 and returns ":P1". Calls must therefore follow the order in which the text
            // is put together.
            auto parametro = [&](const QVariant& valor) {
                ++numero;
                comando.parametros.insert(QStringLiteral("P%1").arg(numero), valor);
                return QStringLiteral(":P%1").arg(numero);
            };
            auto onde = [&] {
                QStringList condicoes;
                // The old value is used because the row in the table still holds the key it had
                // before the edit.
                for (const auto& [nome, campo] : chaves)
                    condicoes << nome + QStringLiteral(" = ") + parametro(ValorParametro(*campo, true));
                return condicoes.join(QStringLiteral(" AND "));
            };
            switch (operacao) {
            case Operacao::Exclusao:
                comando.texto = QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + onde() +
                                QStringLiteral(";");
                break;
            case Operacao::Insercao: {
                QStringList nomes;
                QStringList valores;
                for (const auto& [nome, campo] : colunas) {
                    nomes << nome;
                    valores << parametro(ValorParametro(*campo, false));
                }
                comando.texto = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                                nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ( ") +
                                valores.join(QStringLiteral(", ")) + QStringLiteral(");");
                break;
            }
            case Operacao::Atualizacao: {
                QStringList atribuicoes;
                // Key columns are assigned too. With columns ID and NOME and key ID, the text
                // becomes "UPDATE T SET ID = :P1, NOME = :P2 WHERE ID = :P3;", where P1 is the
                // current ID and P3 the old one, so a changed key still finds its row.
                for (const auto& [nome, campo] : colunas)
                    atribuicoes << nome + QStringLiteral(" = ") + parametro(ValorParametro(*campo, false));
                comando.texto = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") +
                                atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + onde() +
                                QStringLiteral(";");
                break;
            }
            }
            comandos.Executa(comando.texto, comando.parametros);
            feitos << comando;
        }
    }
    return feitos;
}

} // namespace

bool EhChavePrimaria(Conexao& conexao, const QString& tabela, const QString& coluna)
{
    // Declared outside the try so that the handler can close it too; if creation itself failed it
    // is null, which LiberaQueryDataSet accepts.
    std::unique_ptr<TQueryDataSet> consulta;
    try {
        consulta = CriaQueryDataSet(conexao);
        consulta->DefineComandoTexto(QStringLiteral("SELECT ISEG.RDB$FIELD_NAME NOME\n"
                                                    "FROM RDB$RELATION_CONSTRAINTS RC, RDB$INDEX_SEGMENTS ISEG\n"
                                                    "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'\n"
                                                    "AND RC.RDB$RELATION_NAME = :TABELA\n"
                                                    "AND RC.RDB$INDEX_NAME = ISEG.RDB$INDEX_NAME"));
        // Firebird stores unquoted names in upper case, so the name is raised to match the system
        // table.
        consulta->DefineParametro(QStringLiteral("TABELA"), tabela.toUpper());
        consulta->Abre();
        bool chave = false;
        // System table names can come padded with blanks, hence the trim before comparing. The
        // loop ends at the first match, and a key of several columns gives one row for each.
        for (consulta->Primeiro(); !consulta->Eof() && !chave; consulta->Proximo())
            chave = consulta->CampoPorNome(QStringLiteral("NOME")).Texto().trimmed().compare(coluna, Qt::CaseInsensitive) == 0;
        LiberaQueryDataSet(consulta);
        return chave;
    } catch (const std::exception&) {
        LiberaQueryDataSet(consulta);
        return false;
    }
}

// Builds the description in three passes: columns with their flags, columns of other tables that
// refer to this one, then the value types, which are taken from an opened query rather than from
// the system tables.
std::unique_ptr<TDadosTabela> CarregaDadosTabela(Conexao& conexao, const QString& tabela)
{
    // The name is later placed straight into the text of the type query, where it cannot be a
    // bound parameter, so it is checked before use.
    if (!IdentificadorValido(tabela))
        throw ExcecaoSistema(QStringLiteral("Invalid table name: %1").arg(tabela));
    auto dados = std::make_unique<TDadosTabela>();
    // The table name CLIENTE gives "gen_cliente".
    dados->Generator = QStringLiteral("gen_") + tabela.toLower();
    const QVariantMap parametros{{QStringLiteral("TABELA"), tabela.toUpper()}};

    QStringList colunas;
    QSqlQuery campos = conexao.Consulta(QStringLiteral("SELECT RDB$FIELD_NAME NOME, RDB$NULL_FLAG FLAG\n"
                                                       "FROM RDB$RELATION_FIELDS\n"
                                                       "WHERE RDB$RELATION_NAME = :TABELA"),
                                        parametros);
    while (campos.next()) {
        auto campo = std::make_unique<TCampoTabela>();
        campo->Nome = campos.value(0).toString().trimmed();
        // The flag is null for a column that accepts nulls; toInt then gives 0 and the column is
        // not required.
        campo->Requerido = campos.value(1).toInt() == 1;
        // Runs a separate query for each column, so loading a wide table costs many round trips. A
        // failure in it counts as "not a key".
        campo->Chave = EhChavePrimaria(conexao, tabela, campo->Nome);
        colunas << campo->Nome;
        dados->AdicionaCampo(std::move(campo));
    }

    QSqlQuery dependencias = conexao.Consulta(
        QStringLiteral("SELECT RC2.RDB$RELATION_NAME TABELA, ISEG2.RDB$FIELD_NAME CAMPO, REF.RDB$CONSTRAINT_NAME NOMEFK\n"
                       "FROM RDB$RELATION_CONSTRAINTS RC, RDB$RELATION_CONSTRAINTS RC2,\n"
                       "RDB$INDEX_SEGMENTS ISEG, RDB$INDEX_SEGMENTS ISEG2, RDB$REF_CONSTRAINTS REF\n"
                       "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'\n"
                       "AND RC.RDB$RELATION_NAME = :TABELA\n"
                       "AND RC.RDB$INDEX_NAME = ISEG.RDB$INDEX_NAME\n"
                       "AND REF.RDB$CONST_NAME_UQ = ISEG.RDB$INDEX_NAME\n"
                       "AND RC2.RDB$INDEX_NAME = REF.RDB$CONSTRAINT_NAME\n"
                       "AND RC2.RDB$INDEX_NAME = ISEG2.RDB$INDEX_NAME\n"
                       "ORDER BY 1"),
        parametros);
    while (dependencias.next()) {
        auto dependencia = std::make_unique<TCampoTabela>();
        dependencia->NomeTabela = dependencias.value(0).toString().trimmed();
        dependencia->Nome = dependencias.value(1).toString().trimmed();
        dependencia->NomeConstraint = dependencias.value(2).toString().trimmed();
        dados->AdicionaDependencia(std::move(dependencia));
    }

    // A table the database does not know yields no columns; the description is then returned
    // empty, since the type query would have nothing to select.
    if (!colunas.isEmpty()) {
        // The condition is false for every row, so only the structure matters. For ID and NOME of
        // CLIENTE the text is "SELECT ID,NOME FROM CLIENTE  WHERE 0 = 1".
        TQueryDataSet tipos(&conexao, QStringLiteral("SELECT %1 FROM %2  WHERE 0 = 1").arg(colunas.join(u','), tabela));
        tipos.AbreEstrutura();
        // Field i of the query is column i of the description because the select list was built in
        // the order the columns were added; that order must be kept.
        for (int i = 0; i < tipos.QuantidadeCampos() && i < static_cast<int>(dados->Campos().size()); ++i)
            dados->Campo(i).TipoCampo = TipoSincronizacao(tipos.CampoEm(i).Tipo());
    }
    return dados;
}

QList<ComandoGerado> GeraSQLDelete(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos)
{
    return Gera(conexao, conjuntos, Operacao::Exclusao);
}

QList<ComandoGerado> GeraSQLInsert(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos)
{
    return Gera(conexao, conjuntos, Operacao::Insercao);
}

QList<ComandoGerado> GeraSQLUpdate(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos)
{
    return Gera(conexao, conjuntos, Operacao::Atualizacao);
}
