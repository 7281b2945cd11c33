/*
 * Checks and writes animals, one by one or in bulk, against the live rows of ANIMAL. The date and
 * number checks only report what they find; the writing methods do not call them, so a caller runs
 * them first. Both bulk writers build their column list from the values actually given, then do
 * all their work in one transaction that is confirmed as the last step. Long key lists are worked
 * through in groups, for reading and for writing.
 */
#include "RegrasAnimal.h"

#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/FormatosEntrada.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace RegrasAnimal {

FalhaDatas VerificaDatas(const QDate& nascimento, const QDate& baixa, const QDate& agora)
{
    // The first failure wins, so a future birth is reported even when the culling date is wrong
    // too. Equal dates pass: an animal may be born and culled on the same day, and that day may be
    // `agora`.
    if (nascimento.isValid() && nascimento > agora)
        return FalhaDatas::NascimentoFuturo;
    if (baixa.isValid() && baixa > agora)
        return FalhaDatas::BaixaFutura;
    if (nascimento.isValid() && baixa.isValid() && nascimento > baixa)
        return FalhaDatas::BaixaAntesNascimento;
    return FalhaDatas::Nenhuma;
}

namespace {

// The column name goes into the text, so it must stay a constant of this code, as it is in both
// callers; the value is bound. Rows with a culling date are left out, so a culled animal's number
// can be used again.
bool ValorEmUso(Conexao& conexao, const char* coluna, const QString& valor, int cdAnimalIgnorado)
{
    QString comando = QStringLiteral("SELECT FIRST 1 CDANIMAL FROM ANIMAL WHERE UPPER(%1) = :VALOR AND DTBAIXA IS NULL")
                          .arg(QLatin1String(coluna));
    QVariantMap parametros{{QStringLiteral("VALOR"), ConverteMaiuscula(valor)}};
    // An animal being changed must not clash with its own row.
    if (cdAnimalIgnorado > 0) {
        comando += QStringLiteral(" AND CDANIMAL <> :CDANIMAL");
        parametros.insert(QStringLiteral("CDANIMAL"), cdAnimalIgnorado);
    }
    return conexao.Consulta(comando, parametros).next();
}

// The value of a number written in plain decimal (digits only, no leading zero).
std::optional<qint64> NumeroDecimal(const QString& texto)
{
    // Eighteen digits fit a qint64, so the conversion below cannot overflow. A text such as 007 is
    // refused because a run writes 7, which is a different text; a lone 0 is accepted.
    if (texto.isEmpty() || texto.size() > 18 || (texto.size() > 1 && texto.at(0) == u'0'))
        return std::nullopt;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return texto.toLongLong();
}

} // namespace

bool NumeroEmUso(Conexao& conexao, const QString& numero, int cdAnimalIgnorado)
{
    return ValorEmUso(conexao, "NUMERO", numero, cdAnimalIgnorado);
}

bool IdentificacaoEmUso(Conexao& conexao, const QString& identificacao, int cdAnimalIgnorado)
{
    return ValorEmUso(conexao, "IDENTIFICACAOELETRONICA", identificacao, cdAnimalIgnorado);
}

std::optional<qint64> PrimeiroNumeroEmUso(Conexao& conexao, qint64 de, qint64 ate)
{
    // One read of the live numbers instead of one query per number of the run.
    std::optional<qint64> primeiro;
    QSqlQuery consulta = conexao.Consulta(QStringLiteral("SELECT NUMERO FROM ANIMAL WHERE DTBAIXA IS NULL"));
    while (consulta.next()) {
        const auto numero = NumeroDecimal(consulta.value(0).toString().trimmed());
        // Rows come in no set order, so all are read and the lowest hit is kept. For a run from 10
        // to 20 and live numbers 15, A7 and 12, the result is 12.
        if (numero && *numero >= de && *numero <= ate && (!primeiro || *numero < *primeiro))
            primeiro = numero;
    }
    return primeiro;
}

void IncluiAnimais(Conexao& conexao, const TInclusaoColetiva& inclusao)
{
    // A reversed run is empty and writes nothing; equal ends give one animal.
    if (inclusao.Ate < inclusao.De)
        return;
    const qint64 quantidade = inclusao.Ate - inclusao.De + 1;
    // CDANIMAL and NUMERO are named here, but their values change with each row and are set in the
    // loop.
    QStringList colunas{QStringLiteral("CDFAZENDA"), QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO")};
    QVariantMap valores{{QStringLiteral("CDFAZENDA"), inclusao.CdFazenda}};
    if (inclusao.Reprodutor) {
        colunas << QStringLiteral("CDTIPOANIMAL");
        valores.insert(QStringLiteral("CDTIPOANIMAL"), TipoReprodutor);
    }
    // A value not given leaves its column out of the INSERT altogether, instead of writing a null
    // to it.
    if (inclusao.Nascimento.isValid()) {
        colunas << QStringLiteral("DTNASCIMENTO");
        valores.insert(QStringLiteral("DTNASCIMENTO"), inclusao.Nascimento);
    }
    if (inclusao.CdComposicaoRacial > 0) {
        colunas << QStringLiteral("CDCOMPOSICAORACIAL");
        valores.insert(QStringLiteral("CDCOMPOSICAORACIAL"), inclusao.CdComposicaoRacial);
    }
    if (inclusao.Baixa.isValid()) {
        colunas << QStringLiteral("DTBAIXA");
        valores.insert(QStringLiteral("DTBAIXA"), inclusao.Baixa);
    }
    // A bull already has CDTIPOANIMAL from above; without this test the column could be named
    // twice in the INSERT.
    if (!inclusao.Reprodutor && inclusao.CdTipoAnimal > 0) {
        colunas << QStringLiteral("CDTIPOANIMAL");
        valores.insert(QStringLiteral("CDTIPOANIMAL"), inclusao.CdTipoAnimal);
    }
    QStringList marcadores;
    for (const QString& coluna : colunas)
        marcadores << QLatin1Char(':') + coluna;
    // Each marker bears its column's name, which ties the text to the keys of `valores`. One text
    // serves the whole run.
    const QString comando = QStringLiteral("INSERT INTO ANIMAL (%1) VALUES (%2)")
                                .arg(colunas.join(QLatin1Char(',')), marcadores.join(QLatin1Char(',')));

    TransacaoGuard transacao(conexao);
    // The run's keys reserved at once from the generator, before the inserts.
    QSqlQuery chaves = conexao.Consulta(
        QStringLiteral("SELECT GEN_ID(GEN_ANIMAL, %1) FROM RDB$DATABASE").arg(quantidade));
    chaves.next();
    // GEN_ID returns the generator's value after the step, which is the last key reserved. From
    // 100, a run of 5 gives 105, so the keys are 101 to 105.
    const qint64 primeiraChave = chaves.value(0).toLongLong() - quantidade + 1;
    Conexao::ComandosPreparados comandos(conexao);
    for (qint64 i = 0; i < quantidade; ++i) {
        // These inserts replace the previous row's key and number in the map, while the shared
        // values stay.
        valores.insert(QStringLiteral("CDANIMAL"), primeiraChave + i);
        valores.insert(QStringLiteral("NUMERO"), QString::number(inclusao.De + i));
        comandos.Executa(comando, valores);
    }
    transacao.Confirma();
}

FalhaDatas VerificaDatasAlteracao(Conexao& conexao, const TListaChaves& chaves, const TAlteracaoColetiva& alteracao,
                                  const QDate& agora)
{
    const FalhaDatas propria = VerificaDatas(alteracao.Nascimento, alteracao.Baixa, agora);
    // With both dates given, the stored ones will be overwritten, so the check just made is
    // enough.
    if (propria != FalhaDatas::Nenhuma || (alteracao.Nascimento.isValid() && alteracao.Baixa.isValid()))
        return propria;
    // One date given: checked against the other date each animal already has.
    QString comando;
    QVariantMap parametros;
    if (alteracao.Nascimento.isValid()) {
        // An animal with no culling date never matches, since a comparison with NULL is not true;
        // the same holds for a missing birth in the other branch.
        comando = QStringLiteral("SELECT FIRST 1 CDANIMAL FROM ANIMAL WHERE CDANIMAL IN (%CHAVES%) AND DTBAIXA < :DATA");
        parametros.insert(QStringLiteral("DATA"), alteracao.Nascimento);
    } else if (alteracao.Baixa.isValid()) {
        comando =
            QStringLiteral("SELECT FIRST 1 CDANIMAL FROM ANIMAL WHERE CDANIMAL IN (%CHAVES%) AND DTNASCIMENTO > :DATA");
        parametros.insert(QStringLiteral("DATA"), alteracao.Baixa);
    } else {
        return FalhaDatas::Nenhuma;
    }
    bool encontrou = false;
    ExecutaPorGrupoDeChaves(
        conexao, comando, chaves,
        [&encontrou](QSqlQuery& consulta) {
            // The variable is assigned anew for each group, so the false returned on a hit has to
            // end the run; a later group without a hit would otherwise erase it.
            encontrou = consulta.next();
            return !encontrou;
        },
        parametros);
    return encontrou ? FalhaDatas::BaixaAntesNascimento : FalhaDatas::Nenhuma;
}

void AlteraAnimais(Conexao& conexao, const TListaChaves& chaves, const TAlteracaoColetiva& alteracao)
{
    QStringList atribuicoes;
    QVariantMap parametros;
    if (alteracao.Nascimento.isValid()) {
        atribuicoes << QStringLiteral("DTNASCIMENTO = :DTNASCIMENTO");
        parametros.insert(QStringLiteral("DTNASCIMENTO"), alteracao.Nascimento);
    }
    if (alteracao.CdComposicaoRacial > 0) {
        atribuicoes << QStringLiteral("CDCOMPOSICAORACIAL = :CDCOMPOSICAORACIAL");
        parametros.insert(QStringLiteral("CDCOMPOSICAORACIAL"), alteracao.CdComposicaoRacial);
    }
    if (alteracao.Baixa.isValid()) {
        atribuicoes << QStringLiteral("DTBAIXA = :DTBAIXA");
        parametros.insert(QStringLiteral("DTBAIXA"), alteracao.Baixa);
    }
    if (alteracao.CdTipoAnimal > 0) {
        atribuicoes << QStringLiteral("CDTIPOANIMAL = :CDTIPOANIMAL");
        parametros.insert(QStringLiteral("CDTIPOANIMAL"), alteracao.CdTipoAnimal);
    }
    // An empty SET or an empty IN list would not be valid SQL, so this returns before a
    // transaction is opened.
    if (atribuicoes.isEmpty() || chaves.isEmpty())
        return;
    TransacaoGuard transacao(conexao);
    // The groups share the values and the transaction, so a list split in several updates is still
    // changed as a whole.
    for (const TListaChaves& grupo : DivideListaChaves(chaves))
        conexao.Executa(QStringLiteral("UPDATE ANIMAL SET %1 WHERE CDANIMAL IN (%2)")
                            .arg(atribuicoes.join(QStringLiteral(", ")), TextoListaChaves(grupo)),
                        parametros);
    transacao.Confirma();
}

QStringList AnimaisEmLote(Conexao& conexao, const TListaChaves& chaves)
{
    QStringList animais;
    // EXISTS gives an animal in several batches a single entry: key 31 with number 205 yields
    // 31-205 once. The reader returns true each time because every group adds to the result.
    ExecutaPorGrupoDeChaves(
        conexao,
        QStringLiteral("SELECT DISTINCT A.CDANIMAL || '-' || A.NUMERO AS CDANIMALMAISNUMERO FROM ANIMAL A "
                       "WHERE A.CDANIMAL IN (%CHAVES%) AND EXISTS (SELECT 1 FROM LOTEANIMAL LA "
                       "WHERE LA.CDANIMAL = A.CDANIMAL)"),
        chaves,
        [&animais](QSqlQuery& consulta) {
            while (consulta.next())
                animais << consulta.value(0).toString();
            return true;
        });
    return animais;
}

} // namespace RegrasAnimal
