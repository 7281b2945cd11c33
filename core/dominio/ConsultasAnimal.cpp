/*
 * Finds animals and their cow rows through SQL and turns a result row into a TAnimal.
 * RetornaAnimal and RetornaAnimalPorCodigo share one SELECT head and pass their first row to
 * AnimalDoDataSet, which reads columns by name. AvancaCategoriaAnimal combines such a look-up with
 * the batch membership test, the successor map and the last diagnosis. The functions keep no state
 * between calls; what they need comes in through the connection and the arguments.
 */
#include "ConsultasAnimal.h"

#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "ConsultasHistorico.h"
#include "CondicaoNumeroAnimal.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The category and situation of the season (from the procedure) come first, so that
// they win over the register's columns of the same names.
QString SelecaoAnimal(bool comCategoriaInicial)
{
    // Each statement built on this head must bind :CDESTACAO, which appears twice. The register is
    // aliased A, and callers append their WHERE directly after it.
    QString sql = QStringLiteral(
        "SELECT (SELECT C.CDTIPOANIMAL FROM SP_RETORNA_CATEGORIA_ATUAL(A.CDANIMAL, :CDESTACAO, 0) C) AS CDTIPOANIMAL, "
        "(SELECT C.CDSITUACAOANIMAL FROM SP_RETORNA_CATEGORIA_ATUAL(A.CDANIMAL, :CDESTACAO, 0) C) AS CDSITUACAOANIMAL, "
        "A.*");
    // A.CDTIPOANIMAL is hidden behind the season's category of the same name, so the register's
    // own value needs this alias to be readable.
    if (comCategoriaInicial)
        sql += QStringLiteral(", A.CDTIPOANIMAL AS CDTIPOANIMAL_INICIAL");
    return sql + QStringLiteral(" FROM ANIMAL A ");
}


} // namespace

std::unique_ptr<TAnimal> AnimalDoDataSet(const QSqlQuery& consulta)
{
    // The caller must already have called next(); a query that has not reached a row, or has run
    // past the last one, gives null.
    if (!consulta.isActive() || !consulta.isValid())
        return nullptr;
    const QSqlRecord r = consulta.record();
    auto animal = std::make_unique<TAnimal>();
    // A column that the statement did not select yields an invalid QVariant, which converts to 0,
    // an empty string or a null date. This lets statements with different column lists share the
    // function, as with CDTIPOANIMAL_INICIAL.
    auto valor = [&](const char* coluna) -> QVariant {
        const int i = r.indexOf(QLatin1String(coluna));
        return i >= 0 ? consulta.value(i) : QVariant();
    };
    animal->CdAnimal = valor("CDANIMAL").toInt();
    animal->CdSituacaoAnimal = valor("CDSITUACAOANIMAL").toInt();
    animal->CdTipoAnimal = valor("CDTIPOANIMAL").toInt();
    animal->CdTipoAnimalInicial = valor("CDTIPOANIMAL_INICIAL").toInt();
    animal->CdComposicaoRacial = valor("CDCOMPOSICAORACIAL").toInt();
    animal->CdFazenda = valor("CDFAZENDA").toInt();
    animal->IdSemen = valor("IDSEMEN").toInt();
    animal->Numero = valor("NUMERO").toString();
    animal->IdentificacaoEletronica = valor("IDENTIFICACAOELETRONICA").toString();
    animal->RegNumSemen = valor("REGNUMSEMEN").toString();
    animal->DtBaixa = valor("DTBAIXA").toDate();
    animal->DtNascimento = valor("DTNASCIMENTO").toDate();
    animal->NumeroOrdenado = valor("NUMEROORDENADO").toString();
    return animal;
}

std::unique_ptr<TAnimal> RetornaAnimal(Conexao& conexao, const QString& valor, TEnumTipoBuscaAnimal tipoBusca, int cdEstacao)
{
    QString condicao;
    // The season is bound for the SELECT head; each case below adds the values its own condition
    // names.
    QVariantMap parametros{{QStringLiteral("CDESTACAO"), cdEstacao}};
    switch (tipoBusca) {
    case TEnumTipoBuscaAnimal::tpaBuscaPeloNumero:
        condicao = CondicaoNumeroIgual(QStringLiteral("A.NUMERO"), QStringLiteral("VALOR"), valor, parametros);
        break;
    case TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr:
        condicao = QStringLiteral("UPPER(A.IDENTIFICACAOELETRONICA) = UPPER(CAST(:VALOR AS VARCHAR(100)))");
        parametros.insert(QStringLiteral("VALOR"), valor);
        break;
    case TEnumTipoBuscaAnimal::tpaBuscaPeloCdAnimal: {
        bool ok = false;
        // Surrounding blanks are accepted and base 10 is fixed: " 42 " gives 42, while "0x2A",
        // "4.2" and an empty text throw.
        const int chave = valor.trimmed().toInt(&ok, 10);
        if (!ok)
            throw ExcecaoSistema(QStringLiteral("An animal key must be a whole number."));
        condicao = QStringLiteral("A.CDANIMAL = :VALOR");
        parametros.insert(QStringLiteral("VALOR"), chave);
        break;
    }
    }
    // The condition text holds only fixed column names and markers, while the searched value
    // travels as a parameter. Sorting by key makes the first row the lowest one when several
    // animals share a number.
    QSqlQuery q = conexao.Consulta(
        SelecaoAnimal(true) + QStringLiteral("WHERE A.DTBAIXA IS NULL AND ") + condicao
            + QStringLiteral(" ORDER BY A.CDANIMAL"),
        parametros);
    if (!q.next())
        return nullptr;
    return AnimalDoDataSet(q);
}

std::unique_ptr<TAnimal> RetornaAnimalPorCodigo(Conexao& conexao, int cdAnimal, int cdEstacao)
{
    // There is no DTBAIXA filter here, so a key taken from an old cow row still finds its animal.
    QSqlQuery q = conexao.Consulta(
        SelecaoAnimal(false) + QStringLiteral("WHERE A.CDANIMAL = :CDANIMAL"),
        {{QStringLiteral("CDESTACAO"), cdEstacao}, {QStringLiteral("CDANIMAL"), cdAnimal}});
    if (!q.next())
        return nullptr;
    return AnimalDoDataSet(q);
}

int LocalizaAnimalPorNumero(Conexao& conexao, const QString& numero)
{
    QVariantMap parametros;
    // NUMERO serves both as column name and as parameter name; the helper adds NUMERO_P1 and
    // NUMERO_P2 when it needs prefixes.
    const QString condicao = CondicaoNumeroIgual(QStringLiteral("NUMERO"), QStringLiteral("NUMERO"), numero, parametros);
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDANIMAL FROM ANIMAL WHERE DTBAIXA IS NULL AND %1 ORDER BY CDANIMAL").arg(condicao),
        parametros);
    return q.next() ? q.value(0).toInt() : 0;
}

TAnimal& LimpaAnimal(TAnimal& animal)
{
    // Assigning a fresh object also resets properties added to TAnimal later, with no list to
    // maintain here.
    animal = TAnimal();
    return animal;
}

bool AnimalEmLoteDaEstacao(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteAnimalIgnorado)
{
    // A cow row reaches its season through its phase (LOTEITEM) and that phase's batch (LOTE).
    // FIRST 1 stops at the first hit, since only existence matters.
    QString sql = QStringLiteral(
        "SELECT FIRST 1 1 FROM LOTEANIMAL LA "
        "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
        "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO");
    QVariantMap parametros{{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao}};
    // The marker and its value are added together, so the statement never names a parameter that
    // is not bound. A row being edited can be left out this way, so that it does not count as a
    // duplicate of itself.
    if (cdLoteAnimalIgnorado > 0) {
        sql += QStringLiteral(" AND LA.CDLOTEANIMAL <> :IGNORADO");
        parametros.insert(QStringLiteral("IGNORADO"), cdLoteAnimalIgnorado);
    }
    return conexao.Consulta(sql, parametros).next();
}

bool AnimalEmOutroLote(Conexao& conexao, int cdAnimal, int cdEstacao)
{
    // Passing 0 leaves no row out, so a cow row in whichever batch of the season counts, including
    // the one the caller may be working on.
    return AnimalEmLoteDaEstacao(conexao, cdAnimal, cdEstacao, 0);
}

bool AnimalNoLote(Conexao& conexao, int cdAnimal, int cdLote)
{
    return conexao
        .Consulta(QStringLiteral("SELECT FIRST 1 1 FROM LOTEANIMAL LA "
                                 "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                 "WHERE LA.CDANIMAL = :CDANIMAL AND LI.CDLOTE = :CDLOTE"),
                  {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDLOTE"), cdLote}})
        .next();
}

void DesvinculaAnimalLote(Conexao& conexao, int /*cdAnimal*/, int cdLoteAnimal)
{
    // Only the link is cleared; the other columns of the row keep their values.
    conexao.Executa(QStringLiteral("UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = :CD"),
                                  {{QStringLiteral("CD"), cdLoteAnimal}});
}

TMapOrdemCronologicaCategAnimal MapaOrdemCronologicaCategAnimal()
{
    // The chain runs 1, 2, 3, 4 and stays at 4; 8 joins it at 2 and 9 at 3. Categories 4 and 7 are
    // their own successors, which AvancaCategoriaAnimal reads as having nowhere to go.
    return {{1, 2}, {2, 3}, {3, 4}, {4, 4}, {7, 7}, {8, 2}, {9, 3}};
}

bool AvancaCategoriaAnimal(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data)
{
    // Season 0 is passed on purpose: the category compared below is the latest one known, not that
    // of cdEstacao, in which the cow must have no row yet.
    const std::unique_ptr<TAnimal> animal = RetornaAnimalPorCodigo(conexao, cdAnimal, 0);
    if (!animal)
        return false;
    const TMapOrdemCronologicaCategAnimal mapa = MapaOrdemCronologicaCategAnimal();
    const TRecDiagnostico ultimo = RetornaDGAnterior(conexao, cdAnimal, 0, 0, data, 0);
    if (AnimalEmOutroLote(conexao, cdAnimal, cdEstacao))
        return false;
    const auto it = mapa.constFind(animal->CdTipoAnimal);
    // Category 1 with diagnosis 2 gives true, since the successor is 2. Category 4 gives false
    // because it maps to itself, and a category outside the map, such as 5, gives false as well.
    // The function only answers; it does not store the new category.
    return it != mapa.constEnd() && it.value() != animal->CdTipoAnimal && DiagnosticoPositivo(ultimo.CdDiagnostico);
}

QString MontaMensagemMatrizExistente(const QString& numero, const QString& identificacaoEletronica,
                                     const QString& composicaoRacial, const QString& categoria,
                                     const QString& situacao, const QDate& dataNascimento)
{
    QString texto = RetornaMensagem(
                        QStringLiteral("Já existe uma matriz cadastrada com este número com os seguintes dados:"))
        + QLatin1Char('\r') + RetornaMensagem(QStringLiteral("Número")) + QStringLiteral(": ") + numero;
    // Empty details are left out together with their label. The two-argument arg() replaces both
    // markers in one pass, so a "%1" inside a value stays as typed.
    auto acrescenta = [&texto](const char* rotulo, const QString& valor) {
        if (!valor.isEmpty())
            texto += QStringLiteral(", %1: %2").arg(RetornaMensagem(QString::fromUtf8(rotulo)), valor);
    };
    acrescenta("Brinco eletrônico", identificacaoEletronica);
    acrescenta("Composição racial", composicaoRacial);
    acrescenta("Nascimento", FormatoBR::Data(dataNascimento));
    acrescenta("Categoria", categoria);
    acrescenta("Situação", situacao);
    return texto + QStringLiteral(".\r\r") + RetornaMensagem(QStringLiteral("Deseja utilizar esta matriz?"));
}

bool DiagnosticoPositivo(int cdDiagnostico)
{
    // Codes outside the range, including 0, count as not positive.
    return cdDiagnostico >= 1 && cdDiagnostico <= 3;
}
