/*
 * Reads and writes single facts about batches, phases and cow rows, mostly with one statement per
 * function. Three helpers shape the results: Inteiro for one number, Mapa for key and name pairs,
 * Registro for a whole row. No transaction is opened here, so the writes depend on the one the
 * caller has running. Through Inteiro a missing row, a null and a stored 0 all look the same, so
 * callers cannot tell them apart.
 */
#include "ConsultasCadastroLote.h"

#include "batches/regras/gravacao/GravacaoLote.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The first column of the first row, 0 when none.
int Inteiro(Conexao& c, const QString& sql, const QVariantMap& parametros = {})
{
    QSqlQuery q = c.Consulta(sql, parametros);
    return q.next() ? q.value(0).toInt() : 0;
}

QHash<QString, QString> Mapa(Conexao& c, const QString& sql)
{
    QHash<QString, QString> mapa;
    QSqlQuery q = c.Consulta(sql);
    // Keys are held as text, so a numeric key has to be turned into a string before it is looked
    // up.
    while (q.next())
        mapa.insert(q.value(0).toString(), q.value(1).toString());
    return mapa;
}

// The query must already stand on a row. If a column name occurs twice, the later column replaces
// the earlier one in the map.
QVariantMap Registro(const QSqlQuery& q)
{
    QVariantMap linha;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        linha.insert(registro.fieldName(i).toUpper(), q.value(i));
    return linha;
}

} // namespace

namespace ConsultasCadastroLote {

std::unique_ptr<TQueryDataSet> ConjuntoLote(Conexao& conexao, int cdLote)
{
    // The set goes back with its key bound but without an open call here; the caller owns it.
    auto conjunto = std::make_unique<TQueryDataSet>(&conexao, S("SELECT * FROM LOTE WHERE CDLOTE = :CDLOTE"));
    conjunto->DefineParametro(S("CDLOTE"), cdLote);
    return conjunto;
}

std::unique_ptr<TQueryDataSet> ConjuntoFase(Conexao& conexao, int cdLoteItem)
{
    auto conjunto =
        std::make_unique<TQueryDataSet>(&conexao, S("SELECT * FROM LOTEITEM WHERE CDLOTEITEM = :CDLOTEITEM"));
    conjunto->DefineParametro(S("CDLOTEITEM"), cdLoteItem);
    return conjunto;
}

int EstacaoPadrao(Conexao& conexao)
{
    // The ORDER BY makes the choice of row stable should PARAMETRO hold more than one.
    return Inteiro(conexao, S("SELECT FIRST 1 CDESTACAOPADRAO FROM PARAMETRO ORDER BY CDPARAMETRO"));
}

int MinDiasNascimentoEManejo(Conexao& conexao)
{
    return Inteiro(conexao,
                   S("SELECT FIRST 1 COALESCE(MINDIASENTRENASCIMENTOEMANEJO, 0) FROM PARAMETRO ORDER BY CDPARAMETRO"));
}

std::optional<QVariantMap> FaseDaOrdem(Conexao& conexao, int cdLote, int ordem)
{
    QSqlQuery q = conexao.Consulta(S("SELECT FIRST 1 * FROM LOTEITEM WHERE CDLOTE = :L AND ORDEM = :O "
                                     "ORDER BY DTIATF DESC"),
                                   {{S("L"), cdLote}, {S("O"), ordem}});
    if (!q.next())
        return std::nullopt;
    return Registro(q);
}

bool PossuiAnimaisParaProximaFase(Conexao& conexao, int cdLoteItemAnterior)
{
    // One row is enough for the answer, so the list is not read to its end.
    // TrabalhosFase::ReplicaAnimaisFaseAnterior uses the same statement but skips numbers already
    // in the new phase, so true here does not promise that a cow will be carried.
    QSqlQuery q = conexao.Consulta(GravacaoLote::ComandoAnimaisUltimaIATF(), {{S("ULTIMOLOTEITEM"), cdLoteItemAnterior}});
    return q.next();
}

QHash<QString, QString> NomesCategorias(Conexao& conexao)
{
    // Kind 6 is the one ConsultasListasLote::Reprodutores lists as bulls; the two conditions have
    // to change together.
    return Mapa(conexao, S("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6"));
}

QHash<QString, QString> NomesSituacoes(Conexao& conexao)
{
    return Mapa(conexao, S("SELECT CDSITUACAOANIMAL, NOME FROM SITUACAOANIMAL"));
}

QHash<QString, QString> NomesProdutos(Conexao& conexao)
{
    return Mapa(conexao, S("SELECT CDPRODUTO, NOME FROM PRODUTO"));
}

int ReprodutorDaPartida(Conexao& conexao, int cdPartidaSemen)
{
    return Inteiro(conexao, S("SELECT CDANIMAL FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = :P"),
                   {{S("P"), cdPartidaSemen}});
}

void GravaQtdeAnimaisFase(Conexao& conexao, int cdLoteItem, int quantidade)
{
    conexao.Executa(S("UPDATE LOTEITEM SET QTDEANIMAIS = :Q WHERE CDLOTEITEM = :F"),
                    {{S("Q"), quantidade}, {S("F"), cdLoteItem}});
}

std::optional<QVariantMap> LinhaComAnimal(Conexao& conexao, qint64 cdLoteAnimal)
{
    // The LEFT JOIN keeps blank rows: they come back with a null NUMEROMATRIZ, whereas an inner
    // join would make them look deleted.
    QSqlQuery q = conexao.Consulta(
        S("SELECT AN.NUMERO AS NUMEROMATRIZ, AN.CDCOMPOSICAORACIAL, AN.DTNASCIMENTO, LA.* FROM LOTEANIMAL LA "
          "LEFT JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEANIMAL = :CDLOTEANIMAL"),
        {{S("CDLOTEANIMAL"), cdLoteAnimal}});
    if (!q.next())
        return std::nullopt;
    return Registro(q);
}

QSet<QString> HorasGravadasDaLinha(Conexao& conexao, int cdLoteAnimal)
{
    QSet<QString> horas;
    QSqlQuery q = conexao.Consulta(S("SELECT HRIMPLANTE, HRRETIRADA, HRIATF FROM LOTEANIMAL WHERE CDLOTEANIMAL = :CHAVE"),
                                   {{S("CHAVE"), cdLoteAnimal}});
    // A null hour becomes an empty string and is left out like a blank one. The limit of 3 has to
    // follow the number of columns selected.
    if (q.next())
        for (int i = 0; i < 3; ++i)
            if (!q.value(i).toString().trimmed().isEmpty())
                horas.insert(q.record().fieldName(i).toUpper());
    return horas;
}

int LoteDaFase(Conexao& conexao, int cdLoteItem)
{
    return Inteiro(conexao, S("SELECT CDLOTE FROM LOTEITEM WHERE CDLOTEITEM = :F"), {{S("F"), cdLoteItem}});
}

int UltimaFaseDoLote(Conexao& conexao, int cdLote)
{
    // MAX over no rows still returns one row, holding null, which Inteiro turns into 0.
    return Inteiro(conexao, S("SELECT MAX(CDLOTEITEM) FROM LOTEITEM WHERE CDLOTE = :L"), {{S("L"), cdLote}});
}

int LinhaDoNumeroNaFase(Conexao& conexao, int cdLoteItem, const QString& numero)
{
    // Only the case is evened out, not the spaces, so the number has to come already trimmed.
    return Inteiro(conexao,
                   S("SELECT LA.CDLOTEANIMAL FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                     "WHERE LA.CDLOTEITEM = :F AND UPPER(A.NUMERO) = UPPER(:N)"),
                   {{S("F"), cdLoteItem}, {S("N"), numero}});
}

QList<QPair<QString, QVariant>> ValoresDaFase(Conexao& conexao, int cdLoteItem, const QStringList& colunas)
{
    // Column names cannot be bound as parameters, so they are joined into the statement text.
    // Q_ASSERT checks them in debug builds only, and the list must hold at least one column for
    // the SELECT to be valid.
    for (const QString& coluna : colunas)
        Q_ASSERT(IdentificadorValido(coluna));
    QList<QPair<QString, QVariant>> valores;
    QSqlQuery q = conexao.Consulta(S("SELECT ") + colunas.join(S(", ")) + S(" FROM LOTEITEM WHERE CDLOTEITEM = :F"),
                                   {{S("F"), cdLoteItem}});
    if (!q.next())
        return valores;
    // Values are taken by position, which works because the SELECT lists the columns in the order
    // of colunas.
    for (int i = 0; i < colunas.size(); ++i)
        valores.append({colunas[i], q.value(i)});
    return valores;
}

void ZeraOrdemDaFase(Conexao& conexao, int cdLoteItem)
{
    // Unlike TrabalhosFase::ZeraOrdemInclusao, this also turns null orders into 0 and reports no
    // count.
    conexao.Executa(S("UPDATE LOTEANIMAL SET ORDEM = 0 WHERE CDLOTEITEM = :F"), {{S("F"), cdLoteItem}});
}

} // namespace ConsultasCadastroLote
