/*
 * Small helpers that build and run single statements on a Conexao, plus a few that only read or
 * prepare text. Values travel as bound parameters, but identifiers cannot be bound; the functions
 * that write rows by table or column name, and the one that advances a generator, therefore check
 * those names before composing the SQL. ConsultaValor and ExecutaSQL take their text from the
 * caller unchecked. Only the two functions for code-and-text rows open a TransacaoGuard here.
 */
#include "FuncoesBanco.h"

#include "Conexao.h"
#include "Excecoes.h"
#include "TransacaoGuard.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Dates and times get the integer 0, not a date, so a caller must not expect the variant to hold
// the column's own type. Types outside the list give an invalid QVariant.
QVariant ValorVazioTipado(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::QString:
        return QString();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return 0;
    default:
        return QVariant();
    }
}

void ExigeIdentificador(const QString& nome, const QString& papel)
{
    // The engine's text is left empty, so ErroBanco takes this one as its message.
    if (!IdentificadorValido(nome))
        throw ErroBanco(QString(), QStringLiteral("Invalid %1 name: %2").arg(papel, nome));
}

} // namespace

bool IdentificadorValido(const QString& nome)
{
    // Accepts CDANIMAL or RDB$X; refuses an empty name, 1A, and anything with a blank, a quote or
    // a dot.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(nome).hasMatch();
}

namespace {

// Table and column names reach the statements as identifiers: only plain ones.
void ChecaIdentificadores(std::initializer_list<QString> nomes)
{
    for (const QString& nome : nomes)
        if (!IdentificadorValido(nome))
            throw ExcecaoSistema(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(nome));
}

} // namespace

void IncluiRegistroCodigoTexto(Conexao& conexao, const QString& tabela, const QString& campoCodigo,
                               const QString& campoTexto, const QVariant& codigo, const QString& texto)
{
    // Checked before the transaction begins, so a refused name touches nothing in the database.
    ChecaIdentificadores({tabela, campoCodigo, campoTexto});
    TransacaoGuard transacao(conexao);
    conexao.Executa(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:CODIGO, :TEXTO)").arg(tabela, campoCodigo, campoTexto),
                    {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("TEXTO"), texto}});
    // Reached only when the statement did not throw.
    transacao.Confirma();
}

void AlteraTextoRegistro(Conexao& conexao, const QString& tabela, const QString& campoCodigo,
                         const QString& campoTexto, const QVariant& codigo, const QString& texto)
{
    ChecaIdentificadores({tabela, campoCodigo, campoTexto});
    TransacaoGuard transacao(conexao);
    // The text column comes before the code column here, the reverse of the INSERT above. Every
    // row holding `codigo` is changed.
    conexao.Executa(QStringLiteral("UPDATE %1 SET %2 = :TEXTO WHERE %3 = :CODIGO").arg(tabela, campoTexto, campoCodigo),
                    {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("TEXTO"), texto}});
    transacao.Confirma();
}

QVariant ConsultaValor(Conexao& conexao, const QString& tabela, const QString& campo,
                       const QString& condicao, const QVariantMap& parametros,
                       const QString& campoResultado)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(campo, tabela);
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    QSqlQuery q = conexao.Consulta(sql, parametros);
    // Taken before next(), because the columns and their types are known even when no row comes
    // back, and the empty value depends on them.
    const QSqlRecord registro = q.record();
    if (q.next()) {
        const int indice = campoResultado.isEmpty() ? 0 : registro.indexOf(campoResultado);
        // A result name that is not among the columns falls back to the first one.
        const QVariant valor = q.value(indice < 0 ? 0 : indice);
        if (!valor.isNull())
            return valor;
    }
    return registro.isEmpty() ? QVariant() : ValorVazioTipado(registro.field(0).metaType());
}

void ExecutaSQL(Conexao& conexao, const QString& comando, const QVariantMap& parametros)
{
    conexao.Executa(comando, parametros);
}

// gen_id advances the generator by 1 and returns the new value. Generators stand outside
// transactions, so a rollback does not give the number back and gaps are normal. The cast limits
// the codes to 32 bits: a value above 2147483647 makes the statement fail.
int RetornaProximoCodigo(Conexao& conexao, const QString& gerador)
{
    static const QRegularExpression re(QStringLiteral("^GEN_[A-Za-z0-9_$]+$"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (!re.match(gerador).hasMatch())
        throw ErroBanco(QString(), QStringLiteral("Invalid generator name: %1").arg(gerador));
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("select cast(gen_id(%1,1) as integer) as id from rdb$database").arg(gerador));
    q.next();
    return q.value(0).toInt();
}

int RetornaTamanhoCampo(Conexao& conexao, const QString& tabela, const QString& coluna)
{
    // The length belongs to the field definition that the column points to, hence the join. Names
    // are upper-cased because the catalogue stores unquoted identifiers in capitals. The length is
    // in bytes, which differs from characters in a multi-byte character set.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT F.RDB$FIELD_LENGTH AS LENGTH_CAMPO FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :NOMETABELA AND RF.RDB$FIELD_NAME = :NOMECAMPO"),
        {{QStringLiteral("NOMETABELA"), tabela.toUpper()}, {QStringLiteral("NOMECAMPO"), coluna.toUpper()}});
    return q.next() ? q.value(0).toInt() : 0;
}

// "A = :Nome OR B = :NOME OR C = :DT_INI" gives NOME and DT_INI: upper-casing first makes the two
// spellings one name. A ':' with no letter or '_' after it adds nothing.
QStringList CriaParametros(const QString& comando)
{
    const QString texto = comando.toUpper();
    QStringList nomes;
    for (qsizetype i = texto.indexOf(u':'); i >= 0; i = texto.indexOf(u':', i + 1)) {
        qsizetype fim = i + 1;
        while (fim < texto.size() && ((texto.at(fim) >= u'A' && texto.at(fim) <= u'Z') || texto.at(fim) == u'_'))
            ++fim;
        const QString nome = texto.mid(i + 1, fim - i - 1);
        if (!nome.isEmpty() && !nomes.contains(nome))
            nomes << nome;
    }
    return nomes;
}

QString ExtraiTabelaDoSQL(const QString& comando)
{
    const QString texto = comando.toUpper();
    const qsizetype pos = texto.indexOf(QStringLiteral("FROM "));
    if (pos < 0)
        return {};
    // 5 is the length of "FROM ". The name ends at the first character other than A-Z or '_', so
    // "select * from animal a" gives ANIMAL.
    qsizetype fim = pos + 5;
    while (fim < texto.size() && ((texto.at(fim) >= u'A' && texto.at(fim) <= u'Z') || texto.at(fim) == u'_'))
        ++fim;
    return texto.mid(pos + 5, fim - pos - 5);
}

void GravaParametro(Conexao& conexao, const QString& coluna, const QVariant& valor)
{
    ExigeIdentificador(coluna, QStringLiteral("column"));
    // There is no WHERE: every row of PARAMETRO receives the value.
    conexao.Executa(QStringLiteral("UPDATE PARAMETRO SET %1 = :VALOR").arg(coluna),
                    {{QStringLiteral("VALOR"), valor}});
}

// "50%" becomes "%50\%%": only the outer two signs are wildcards. An empty text gives "%%", which
// matches any text that is not null.
QString PadraoLikeContendo(const QString& texto)
{
    QString escapado;
    escapado.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escapado += u'\\';
        escapado += c;
    }
    return u'%' + escapado + u'%';
}
