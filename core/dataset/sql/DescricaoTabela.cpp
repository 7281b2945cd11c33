/*
 * Reads a table's columns, primary key and referring columns from the RDB$ system tables and keeps
 * the result per connection. DescricaoTabela looks in g_descricoes first; on a miss it runs
 * CarregaDadosTabela and stores what was read, provided the entry still matches the connection's
 * database and opening. Stored descriptions are shared and const, so nobody may alter one after it
 * is handed out. EhChavePrimaria stands apart: it runs its own query and does not use the stored
 * descriptions.
 */
#include "DescricaoTabela.h"

#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>

namespace {

// Kinds without a case of their own, such as InteiroGrande, Booleano and Blob, come out as
// TipoString together with the texts.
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
    default:
        return TEnumTipoCampoSincronizacao::TipoString;
    }
}

// What was read on one connection, while it stays on the same database and opening.
struct DescricoesConexao {
    // Database and opening count at the time of reading. When either differs from the
    // connection's, everything in tabelas is out of date.
    QString banco;
    quint64 aberturas = 0;
    // Keyed by the table name in upper case. The pointers are shared, so a caller keeps its
    // description even after the entry is dropped.
    QHash<QString, std::shared_ptr<const TDadosTabela>> tabelas;
};

// Guards g_descricoes and the entries inside it. It is not held while the system tables are read.
QMutex g_travaDescricoes;
QHash<QString, DescricoesConexao> g_descricoes; // by connection name

} // namespace

bool EhChavePrimaria(Conexao& conexao, const QString& tabela, const QString& coluna)
{
    // Declared outside the try so that the handler can release it too.
    std::unique_ptr<TQueryDataSet> consulta;
    try {
        consulta = CriaQueryDataSet(conexao);
        consulta->DefineComandoTexto(QStringLiteral("SELECT ISEG.RDB$FIELD_NAME NOME\n"
                                                    "FROM RDB$RELATION_CONSTRAINTS RC, RDB$INDEX_SEGMENTS ISEG\n"
                                                    "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'\n"
                                                    "AND RC.RDB$RELATION_NAME = :TABELA\n"
                                                    "AND RC.RDB$INDEX_NAME = ISEG.RDB$INDEX_NAME"));
        // Firebird stores names written without quotes in upper case, so the table is sought that
        // way.
        consulta->DefineParametro(QStringLiteral("TABELA"), tabela.toUpper());
        consulta->Abre();
        bool chave = false;
        // The system tables pad names with spaces, hence the trim before comparing. The loop ends
        // at the first match.
        for (consulta->Primeiro(); !consulta->Eof() && !chave; consulta->Proximo())
            chave = consulta->CampoPorNome(QStringLiteral("NOME")).Texto().trimmed().compare(coluna, Qt::CaseInsensitive) == 0;
        LiberaQueryDataSet(consulta);
        return chave;
    } catch (const std::exception&) {
        LiberaQueryDataSet(consulta);
        return false;
    }
}

std::unique_ptr<TDadosTabela> CarregaDadosTabela(Conexao& conexao, const QString& tabela)
{
    // The name goes unquoted into the text of the last query of this method, where no parameter
    // can stand, so it must be a plain identifier.
    if (!IdentificadorValido(tabela))
        throw ExcecaoSistema(QStringLiteral("Invalid table name: %1").arg(tabela));
    auto dados = std::make_unique<TDadosTabela>();
    dados->Generator = QStringLiteral("gen_") + tabela.toLower();
    const QVariantMap parametros{{QStringLiteral("TABELA"), tabela.toUpper()}};

    // Read before the columns, because AdicionaCampo looks at Chave when it is called; a flag set
    // later would not reach the key list.
    QSet<QString> chaves;
    QSqlQuery chavesPrimarias = conexao.Consulta(
        QStringLiteral("SELECT TRIM(ISEG.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                       "JOIN RDB$INDEX_SEGMENTS ISEG ON ISEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                       "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME = :TABELA"),
        parametros);
    while (chavesPrimarias.next())
        chaves.insert(chavesPrimarias.value(0).toString());

    QStringList colunas;
    QSqlQuery campos = conexao.Consulta(
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), RF.RDB$NULL_FLAG FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$COMPUTED_BLR IS NULL "
                       "ORDER BY RF.RDB$FIELD_POSITION"),
        parametros);
    while (campos.next()) {
        auto campo = std::make_unique<TCampoTabela>();
        campo->Nome = campos.value(0).toString();
        // RDB$NULL_FLAG is 1 for a not-null column and otherwise usually null, which toInt turns
        // into 0.
        campo->Requerido = campos.value(1).toInt() == 1;
        campo->Chave = chaves.contains(campo->Nome);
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
        // This query does not trim in SQL as the two before it do, so the padding comes off here.
        dependencia->NomeTabela = dependencias.value(0).toString().trimmed();
        dependencia->Nome = dependencias.value(1).toString().trimmed();
        dependencia->NomeConstraint = dependencias.value(2).toString().trimmed();
        dados->AdicionaDependencia(std::move(dependencia));
    }

    // An unknown table has given no column, and a SELECT without columns could not be written.
    if (!colunas.isEmpty()) {
        QStringList nomes;
        // Quoted so that a column named like a reserved word, or in mixed case, is still found.
        for (const QString& coluna : colunas)
            nomes << u'"' + coluna + u'"';
        // The condition is never true: only the kinds of the fields are wanted, not rows.
        TQueryDataSet tipos(&conexao, QStringLiteral("SELECT %1 FROM %2  WHERE 0 = 1").arg(nomes.join(u','), tabela));
        tipos.AbreEstrutura();
        // The SELECT lists the columns in the order of Campos, so position i means the same column
        // on both sides.
        for (int i = 0; i < tipos.QuantidadeCampos() && i < static_cast<int>(dados->Campos().size()); ++i)
            dados->Campo(i).TipoCampo = TipoSincronizacao(tipos.CampoEm(i).Tipo());
    }
    return dados;
}

std::shared_ptr<const TDadosTabela> DescricaoTabela(Conexao& conexao, const QString& tabela)
{
    // Upper case before the lookup, so that "clientes" and "CLIENTES" share one entry.
    const QString nome = tabela.toUpper();
    {
        // The lock covers only the lookup. Two threads may therefore read the same table at once;
        // the later insert replaces the earlier one.
        QMutexLocker trava(&g_travaDescricoes);
        DescricoesConexao& lidas = g_descricoes[conexao.Nome()];
        // A change of database or opening drops all tables of the connection together, as their
        // structure may differ now. The entry takes the new marks at once, which the test after
        // the reading relies on.
        if (lidas.banco != conexao.Banco() || lidas.aberturas != conexao.Aberturas()) {
            lidas = DescricoesConexao{conexao.Banco(), conexao.Aberturas(), {}};
        } else if (auto it = lidas.tabelas.constFind(nome); it != lidas.tabelas.constEnd()) {
            return it.value();
        }
    }
    std::shared_ptr<const TDadosTabela> descricao = CarregaDadosTabela(conexao, nome);
    QMutexLocker trava(&g_travaDescricoes);
    DescricoesConexao& lidas = g_descricoes[conexao.Nome()];
    // The entry is looked up again because it may have changed while unlocked. If its marks no
    // longer match, the description still goes to the caller but is not kept.
    if (lidas.banco == conexao.Banco() && lidas.aberturas == conexao.Aberturas())
        lidas.tabelas.insert(nome, descricao);
    return descricao;
}
