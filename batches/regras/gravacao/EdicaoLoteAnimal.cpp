/*
 * Saves one edited cow row of a phase and answers the lookups around it. ColunasLinhaLote gives
 * the table and type of each editable column, and both LinhaAlterada and GravaLinhaEditada walk
 * through it, so a column missing there is neither noticed as changed nor saved. Values are
 * compared in the same text form in which they are sent to be written. GravaLinhaEditada settles
 * which animal the row refers to, collects the columns to write and hands them to TdmLoteAnimal,
 * all in one transaction.
 */
#include "EdicaoLoteAnimal.h"

#include "batches/regras/gravacao/TdmLoteAnimal.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/TiposDominio.h"

#include <QSqlQuery>

const QList<TColunaLinhaLote>& ColunasLinhaLote()
{
    static const QList<TColunaLinhaLote> colunas = [] {
        const QString a = QStringLiteral("ANIMAL"), l = QStringLiteral("LOTEANIMAL");
        // The type chooses how TextoParametro writes the value, and so also what counts as a
        // change.
        const QMetaType::Type i = QMetaType::Int, d = QMetaType::Double, t = QMetaType::QString, dt = QMetaType::QDate;
        const std::pair<const char*, std::pair<bool, QMetaType::Type>> tabela[] = {
            {"CDCOMPOSICAORACIAL", {true, i}}, {"DTNASCIMENTO", {true, dt}},
            {"TIPONASCIMENTO", {false, t}}, {"DTULTIMOPARTO", {false, dt}}, {"ESCORE", {false, d}},
            {"CDSITUACAOANIMAL", {false, i}}, {"CDTIPOANIMAL", {false, i}}, {"VACAREFUGO", {false, i}},
            {"HRIMPLANTE", {false, t}}, {"CDPRODUTOIMPLANTE", {false, i}}, {"CDESTROGENIOIMPLANTE", {false, i}},
            {"DOSEESTROGENIO", {false, d}}, {"USOIMPLANTE", {false, t}}, {"CDRESPONSAVELIMPLANTE", {false, i}},
            {"CICLICIDADE", {false, t}}, {"CDPRODUTOLUTEOLISE1", {false, i}}, {"DOSELUTEOLISE1", {false, d}},
            {"CDPRODUTOLUTEOLISE2", {false, i}}, {"DOSELUTEOLISE2", {false, d}},
            {"RBESTIMULODESENVOLVIMENTO", {false, i}}, {"ECGESTIMULODESENVOLVIMENTO", {false, i}},
            {"CDPRODUTOESTIMULODES", {false, i}}, {"DOSEESTIMULODESENVOLVIMENTO", {false, d}},
            {"CDPRODUTOESTIMULOOVULATORIO", {false, i}}, {"DOSEESTIMULOOVULATORIO", {false, d}},
            {"HRRETIRADA", {false, t}}, {"CDRESPONSAVELRETIRADA", {false, i}}, {"STATUSIMPLANTERETIRADA", {false, t}},
            {"CDREPRODUTORIATF", {false, i}}, {"CDPARTIDASEMENIATF", {false, i}}, {"CDINSEMINADORIATF", {false, i}},
            {"CDTECNICOIATF", {false, i}}, {"HRIATF", {false, t}}, {"TEMPERATURARETALIATF", {false, d}},
            {"DESCONGELADORIATF", {false, i}}, {"VACINAREPRODUTIVAIATF", {false, i}},
            {"SUPLEMENTOGORDURAIATF", {false, i}}, {"SUPLEMENTOVITAMINICO", {false, i}}, {"SUPLEMENTOP4", {false, i}},
            {"USOUGNRH", {false, i}}, {"CIO36H", {false, i}}, {"CIO48H", {false, i}},
            {"USOIMPLANTEPRECOCE", {false, t}}, {"OBSERVACAO", {false, t}},
        };
        QList<TColunaLinhaLote> lista;
        for (const auto& [coluna, par] : tabela)
            lista.append({QLatin1String(coluna), par.first ? a : l, par.second});
        return lista;
    }();
    return colunas;
}

// The season is reached through the phase's batch. A missing phase and a NULL or zero season both
// end in the user's error, so callers get a positive key.
int EstacaoDaFase(Conexao& conexao, int cdLoteItem)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT LT.CDESTACAO FROM LOTEITEM LI JOIN LOTE LT ON LT.CDLOTE = "
                                                  "LI.CDLOTE WHERE LI.CDLOTEITEM = :F"),
                                   {{QStringLiteral("F"), cdLoteItem}});
    if (!q.next() || q.value(0).toInt() <= 0)
        throw ErroParaUsuario(QStringLiteral("A fase do animal não foi encontrada; os dados não foram gravados."));
    return q.value(0).toInt();
}

// Looks for another animal with this number in the phase, ignoring capitals. The row's own animal
// is excluded, or saving her unchanged would find herself.
bool ExisteNumeroNoLoteItem(Conexao& conexao, int cdLoteItem, int cdAnimal, const QString& numero)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT FIRST 1 LA.CDANIMAL FROM LOTEANIMAL LA JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
                       "WHERE LA.CDLOTEITEM = :F AND LA.CDANIMAL <> :A AND UPPER(AN.NUMERO) = UPPER(:N)"),
        {{QStringLiteral("F"), cdLoteItem}, {QStringLiteral("A"), cdAnimal}, {QStringLiteral("N"), numero.trimmed()}});
    return q.next() && q.value(0).toInt() > 0;
}

// Gives 0 when the batch does not exist or has no bull.
qint64 ReprodutorDaPartida(Conexao& conexao, qint64 cdPartidaSemen)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT CDANIMAL FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = :P"),
                                   {{QStringLiteral("P"), cdPartidaSemen}});
    return q.next() ? q.value(0).toLongLong() : 0;
}

namespace {

QString TextoParametro(const QVariant& valor, QMetaType::Type tipo)
{
    // NULL and empty text both become an empty parameter, whatever the type; a 0 does not, and is
    // written as "0".
    if (valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
        return {};
    switch (tipo) {
    case QMetaType::Double: return FormatoBR::Numero(valor.toDouble());
    case QMetaType::QDate: {
        // A date column may arrive with a time; only the day is kept, so the same day at two
        // different times is no change.
        const QDate d = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        return d.isValid() ? FormatoBR::Data(d) : QString();
    }
    case QMetaType::Int: return QString::number(valor.toLongLong());
    default: return valor.toString();
    }
}

bool Igual(const QVariant& a, const QVariant& b, QMetaType::Type tipo)
{
    // Comparing texts lets values of different variant types match: NULL equals "", and the number
    // 5 equals the text "5" in an integer column. An unticked 0 and a NULL differ.
    return TextoParametro(a, tipo) == TextoParametro(b, tipo);
}

} // namespace

bool LinhaAlterada(const QVariantMap& inicial, const QVariantMap& atual)
{
    // The number is compared apart because the grid's NUMEROMATRIZ is not among the listed
    // columns; surrounding blanks do not count as an edit.
    if (inicial.value(QStringLiteral("NUMEROMATRIZ")).toString().trimmed()
        != atual.value(QStringLiteral("NUMEROMATRIZ")).toString().trimmed())
        return true;
    for (const TColunaLinhaLote& c : ColunasLinhaLote())
        if (!Igual(inicial.value(c.Coluna), atual.value(c.Coluna), c.Tipo))
            return true;
    return false;
}

int GravaLinhaEditada(Conexao& conexao, int cdLoteItem, const QVariantMap& inicial, const QVariantMap& atual)
{
    // Opened first, so that the rename below and the row's own data are committed together or not
    // at all.
    TransacaoGuard transacao(conexao);
    const int cdEstacao = EstacaoDaFase(conexao, cdLoteItem);
    const int chaveInicial = inicial.value(QStringLiteral("CDLOTEANIMAL")).toInt();
    // A row never stored has no key, and a missing entry in the map also reads as 0.
    const bool novo = chaveInicial <= 0;
    const QString numero = atual.value(QStringLiteral("NUMEROMATRIZ")).toString().trimmed();
    const int cdAnimal = atual.value(QStringLiteral("CDANIMAL")).toInt();

    // A number that no live animal has renames the cow's own animal.
    const bool existeAnimal =
        !numero.isEmpty() && RetornaAnimal(conexao, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, cdEstacao);
    // With 1234 typed over cow 77 and no animal numbered 1234, animal 77 takes that number. A
    // blank number renames nobody.
    if (!numero.isEmpty() && !existeAnimal && cdAnimal > 0)
        conexao.Executa(QStringLiteral("UPDATE ANIMAL SET NUMERO = :N WHERE CDANIMAL = :C"),
                        {{QStringLiteral("N"), numero}, {QStringLiteral("C"), cdAnimal}});

    TArrayOfParametroGravacao parametros;
    // The number is always sent, even when unchanged, unlike the columns below.
    parametros.append({QStringLiteral("ANIMAL"), QStringLiteral("NUMERO"), numero, QMetaType::QString});
    for (const TColunaLinhaLote& c : ColunasLinhaLote()) {
        const QVariant valor = atual.value(c.Coluna);
        // An existing row sends just the columns that differ, and a cleared one goes as an empty
        // parameter. A new row sends them all, as it has nothing stored to compare with.
        if (!novo && Igual(valor, inicial.value(c.Coluna), c.Tipo))
            continue;
        parametros.append({c.Tabela, c.Coluna, TextoParametro(valor, c.Tipo), c.Tipo});
    }
    const int chave = novo ? RetornaProximoCodigo(conexao, QStringLiteral("GEN_LOTEANIMAL")) : chaveInicial;
    // An animal is registered only for a new row whose number was not found and that carries no
    // animal key. With key 77 present the rename above already applied, so the existing animal is
    // used.
    const auto acaoAnimal = novo && !existeAnimal && cdAnimal <= 0 ? TEnumTipoAcaoCadastroAnimal::tpCadastrar
                                                                   : TEnumTipoAcaoCadastroAnimal::tpUsarExistente;
    TdmLoteAnimal::GravaLoteAnimal(conexao, cdLoteItem, chave, cdEstacao, parametros, acaoAnimal,
                                   novo ? TEnumTipoAcaoCrud::Inclusao : TEnumTipoAcaoCrud::Alteracao);
    transacao.Confirma();
    return chave;
}
