/*
 * Fills a data set from a query and hands its changes to Resolvedor. CarregaDados binds the
 * parameters, runs the command text, turns the driver's column descriptions into field definitions
 * and copies the rows into the store. Parameters live in a list that keeps the order in which they
 * were added and is searched without regard to case. AplicaAtualizacoes goes the other way, from
 * the change log to one table.
 */
#include "TQueryDataSet.h"

#include "core/dataset/sql/Resolvedor.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QRandomGenerator>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Firebird's SQL type codes, as the QIBASE driver reports them in QSqlField::typeID().
enum CodigoTipo {
    // These codes are all even; DescreveColuna clears the lowest bit of the reported code before
    // comparing.
    SqlVarying = 448,
    SqlText = 452,
    SqlDouble = 480,
    SqlFloat = 482,
    SqlLong = 496,
    SqlShort = 500,
    SqlTimestamp = 510,
    SqlBlob = 520,
    SqlDFloat = 530,
    SqlTime = 560,
    SqlDate = 570,
    SqlInt64 = 580,
    SqlBoolean = 32764
};

// The connection's character set is UTF8: a text column's length is 4 bytes a character.
constexpr int BytesPorCaractere = 4;

// Fallback for a column whose type code is not among those of CodigoTipo: the type is taken from
// the Qt value type instead.
TipoDado TipoPorMetaTipo(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::QString:
        return TipoDado::Texto;
    case QMetaType::Short:
    case QMetaType::UShort:
        return TipoDado::InteiroCurto;
    case QMetaType::Int:
    case QMetaType::UInt:
        return TipoDado::Inteiro;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TipoDado::InteiroGrande;
    case QMetaType::Bool:
        return TipoDado::Booleano;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoDado::Flutuante;
    case QMetaType::QDate:
        return TipoDado::Data;
    case QMetaType::QTime:
        return TipoDado::Hora;
    case QMetaType::QDateTime:
        return TipoDado::DataHora;
    case QMetaType::QByteArray:
        return TipoDado::Blob;
    default:
        return TipoDado::Desconhecido;
    }
}

// tamanho is filled for text columns alone, in characters, and escala for Decimal alone; otherwise
// both stay 0.
void DescreveColuna(const QSqlField& f, TipoDado& tipo, int& tamanho, int& escala)
{
    escala = 0;
    tamanho = 0;
    const int escalaLida = f.precision();
    // Firebird flags a nullable column in the lowest bit of the code: 449 becomes 448, SqlVarying.
    switch (f.typeID() & ~1) {
    case SqlVarying:
        tipo = TipoDado::Texto;
        // A VARCHAR(30) is reported as 120 bytes, and 120 / 4 gives 30 characters.
        tamanho = f.length() / BytesPorCaractere;
        return;
    case SqlText:
        tipo = TipoDado::TextoFixo;
        tamanho = f.length() / BytesPorCaractere;
        return;
    case SqlDouble:
    case SqlFloat:
    case SqlDFloat:
        tipo = TipoDado::Flutuante;
        return;
    case SqlShort:
    case SqlLong:
    case SqlInt64:
        // Firebird stores NUMERIC and DECIMAL as scaled integers. A 64-bit column with scale 2
        // becomes Decimal with escala 2; with scale 0 it is InteiroGrande.
        if (escalaLida > 0) {
            tipo = TipoDado::Decimal;
            escala = escalaLida;
        } else {
            const int codigo = f.typeID() & ~1;
            tipo = codigo == SqlShort ? TipoDado::InteiroCurto
                                      : (codigo == SqlLong ? TipoDado::Inteiro : TipoDado::InteiroGrande);
        }
        return;
    case SqlTimestamp:
        tipo = TipoDado::DataHora;
        return;
    case SqlDate:
        tipo = TipoDado::Data;
        return;
    case SqlTime:
        tipo = TipoDado::Hora;
        return;
    case SqlBlob:
        // a text BLOB carries its character set where a number carries its scale
        tipo = escalaLida != 0 ? TipoDado::Memo : TipoDado::Blob;
        return;
    case SqlBoolean:
        tipo = TipoDado::Booleano;
        return;
    default:
        tipo = TipoPorMetaTipo(f.metaType());
        if (tipo == TipoDado::Flutuante && escalaLida > 0) {
            tipo = TipoDado::Decimal;
            escala = escalaLida;
        }
        // On this path the length is taken as it comes, without the division by bytes per
        // character.
        if (tipo == TipoDado::Texto && f.length() > 0)
            tamanho = f.length();
    }
}

} // namespace

TQueryDataSet::TQueryDataSet(Conexao* conexao, const QString& comandoTexto, bool abrir)
    : m_id(static_cast<int>(QRandomGenerator::global()->bounded(999999999))),
      m_conexao(conexao),
      m_comandoTexto(comandoTexto)
{
    // Virtual calls made while this constructor runs stop at this class: an override in a derived
    // class is not reached when abrir is true.
    if (abrir && !comandoTexto.isEmpty())
        Abre();
}

TQueryDataSet::~TQueryDataSet() = default;

// A known name keeps its position and its stored spelling and just gets the new value: setting
// "id" after "ID" leaves one entry. New names are stored in upper case.
void TQueryDataSet::DefineParametro(const QString& nome, const QVariant& valor)
{
    for (auto& p : m_parametros) {
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) {
            p.second = valor;
            return;
        }
    }
    m_parametros.append({nome.toUpper(), valor});
}

void TQueryDataSet::DefineConsulta(const TConsulta& consulta)
{
    LimpaParametros();
    DefineComandoTexto(consulta.Comando);
    for (auto it = consulta.Parametros.constBegin(); it != consulta.Parametros.constEnd(); ++it)
        DefineParametro(it.key(), it.value());
}

// An unknown name gives an invalid QVariant, which is also null; PossuiParametro tells it from a
// parameter set to null.
QVariant TQueryDataSet::Parametro(const QString& nome) const
{
    for (const auto& p : m_parametros)
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

bool TQueryDataSet::PossuiParametro(const QString& nome) const
{
    for (const auto& p : m_parametros)
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList TQueryDataSet::NomesParametros() const
{
    QStringList nomes;
    for (const auto& p : m_parametros)
        nomes << p.first;
    return nomes;
}

// Worked out at each call, so a new command text changes the answer for as long as no table has
// been given.
QString TQueryDataSet::TabelaAtualizacao() const
{
    return m_tabelaAtualizacao.isEmpty() ? ExtraiTabelaDoSQL(m_comandoTexto) : m_tabelaAtualizacao.toUpper();
}

// Builds the fields first and then loads the rows. With somenteEstrutura it stops in between, but
// the query has been run by then and its parameters are needed all the same.
void TQueryDataSet::CarregaDados(bool somenteEstrutura)
{
    if (!m_conexao)
        throw ExcecaoSistema(QStringLiteral("The data set has no connection"));
    if (m_comandoTexto.trimmed().isEmpty())
        throw ExcecaoSistema(QStringLiteral("The data set has no command text"));

    QVariantMap parametros;
    for (const auto& p : m_parametros)
        parametros.insert(p.first, p.second);
    QSqlQuery consulta = m_conexao->Consulta(m_comandoTexto, parametros);
    const QSqlRecord registro = consulta.record();
    // A statement that returns no rows by nature, such as an UPDATE, has no columns in its record.
    if (registro.isEmpty())
        throw ExcecaoSistema(QStringLiteral("The command text does not return a result set"));

    const int quantidade = registro.count();
    std::vector<DefinicaoColuna> definicoes;
    definicoes.reserve(static_cast<size_t>(quantidade));
    for (int i = 0; i < quantidade; ++i) {
        const QSqlField f = registro.field(i);
        DefinicaoColuna d;
        d.nome = f.name();
        DescreveColuna(f, d.tipo, d.tamanho, d.escala);
        d.requerido = f.requiredStatus() == QSqlField::Required;
        d.tabelaOrigem = f.tableName();
        definicoes.push_back(d);
    }
    // Gives the store's column number for each query column, by position; the loading loop needs
    // it to place the values.
    const std::vector<int> colunas = DefineEstrutura(definicoes);
    if (somenteEstrutura)
        return;

    ArmazemDados& armazem = Armazem();
    std::vector<quint32>& ordem = armazem.Ordem();
    while (consulta.next()) {
        // Rows enter as Inalterada, so that loading them does not count as a change to be written
        // back.
        const quint32 linha = armazem.NovaLinha(ArmazemDados::StatusLinha::Inalterada);
        ordem.push_back(linha);
        for (int i = 0; i < quantidade; ++i) {
            QVariant valor = consulta.value(i);
            // Nulls are not stored: the cell of the new row is left unset.
            if (valor.isNull())
                continue;
            const auto& d = definicoes[static_cast<size_t>(i)];
            // A CHAR value can arrive padded to its length in bytes. For CHAR(2) that is up to 8
            // characters, and the text is cut back to the 2 declared.
            if (d.tipo == TipoDado::TextoFixo && valor.toString().size() > d.tamanho)
                valor = valor.toString().left(d.tamanho);
            else if (d.tipo == TipoDado::Memo && valor.typeId() == QMetaType::QByteArray)
                valor = QString::fromUtf8(valor.toByteArray());
            armazem.DefineValor(linha, colunas[static_cast<size_t>(i)], valor);
        }
    }
    armazem.Compacta();
}

void TQueryDataSet::AplicaAtualizacoes()
{
    if (!Ativo())
        return;
    // Posting comes before the test for pending changes, so that an edit still open is taken into
    // account.
    if (EmEdicao())
        Posta();
    if (!AlteracoesPendentes())
        return;
    if (!m_conexao)
        throw ExcecaoSistema(QStringLiteral("The data set has no connection"));
    // A new Resolvedor for each call starts with empty column and key lists, which LeTabela
    // appends to. Its exceptions pass through to the caller.
    Resolvedor(*m_conexao, TabelaAtualizacao(), m_localizacao).Aplica(*this);
}
