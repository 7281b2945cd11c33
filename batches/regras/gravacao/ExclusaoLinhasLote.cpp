/*
 * Removes stored LOTEANIMAL rows group by group, inside one transaction confirmed at the very end.
 * For each group the rows that have a cow are read, each cow is unlinked, her row in the preceding
 * phase is marked, and only then is the group deleted. A second pass works from the numbers alone
 * and skips those the first pass already marked, so both passes share the list of marked numbers.
 */
#include "ExclusaoLinhasLote.h"

#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"

#include <QSet>
#include <QSqlQuery>

namespace ExclusaoLinhasLote {

void ExcluiLinhasGravadas(Conexao& conexao, int cdLote, int ordemFase, const TListaChaves& gravadas,
                          const QStringList& numeros, bool existeAnimalDoLoteAnterior)
{
    const bool marcaPorNumero = existeAnimalDoLoteAnterior && !numeros.isEmpty();
    TransacaoGuard transacao(conexao);
    // Phases of a batch are numbered by LOTEITEM.ORDEM, so deleting from phase 3 marks rows of
    // phase 2.
    const int faseAnterior = ordemFase - 1;
    QStringList numerosMarcados;
    for (const TListaChaves& parte : DivideListaChaves(gravadas)) {
        QSqlQuery q = conexao.Consulta(
            QStringLiteral("SELECT LA.CDANIMAL, LA.CDLOTEANIMAL FROM LOTEANIMAL LA "
                           "WHERE COALESCE(LA.CDANIMAL, 0) > 0 AND LA.CDLOTEANIMAL IN (%1)")
                .arg(TextoListaChaves(parte)));
        // The keys are copied out first, since the loop below runs further commands on the same
        // connection, some of them on the same rows.
        QList<QPair<int, int>> linhas;
        while (q.next())
            linhas.append({q.value(0).toInt(), q.value(1).toInt()});
        for (const auto& [cdAnimal, cdLoteAnimal] : linhas) {
            DesvinculaAnimalLote(conexao, cdAnimal, cdLoteAnimal);
            if (!existeAnimalDoLoteAnterior)
                continue;
            // A row whose flag is already 1 is not found here, so its number stays out of
            // numerosMarcados; the second pass may then set the flag to 1 again, which changes
            // nothing.
            QSqlQuery anterior = conexao.Consulta(
                QStringLiteral("SELECT FIRST 1 LA.CDLOTEANIMAL, A.NUMERO FROM LOTEANIMAL LA "
                               "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                               "WHERE LA.CDANIMAL = :ANIMAL AND LI.CDLOTE = :LOTE AND LI.ORDEM = :ORDEM "
                               "AND LA.REPLICADOPARAPROXIMAIATF = 0"),
                {{QStringLiteral("ANIMAL"), cdAnimal}, {QStringLiteral("LOTE"), cdLote},
                 {QStringLiteral("ORDEM"), faseAnterior}});
            if (anterior.next()) {
                const int chaveAnterior = anterior.value(0).toInt();
                numerosMarcados << anterior.value(1).toString();
                conexao.Executa(QStringLiteral("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 1 "
                                                 "WHERE CDLOTEANIMAL = :CHAVE"),
                                  {{QStringLiteral("CHAVE"), chaveAnterior}});
            }
        }
        // Deletes the whole group, including rows without a cow, which the SELECT above left out
        // because they have nothing to unlink.
        conexao.Executa(QStringLiteral("DELETE FROM LOTEANIMAL WHERE CDLOTEANIMAL IN (%1)").arg(TextoListaChaves(parte)));
    }
    // A cow carried over and not stored yet has no row here, only her number: her row of
    // the previous phase is marked all the same, so that the phase's save does not carry
    // her in again.
    if (marcaPorNumero) {
        QSet<QString> jaMarcados;
        for (const QString& n : numerosMarcados)
            jaMarcados.insert(n.trimmed().toUpper());
        for (const QString& numero : numeros) {
            if (jaMarcados.contains(numero.toUpper()))
                continue;
            QSqlQuery anterior = conexao.Consulta(
                QStringLiteral("SELECT FIRST 1 LA.CDLOTEANIMAL FROM LOTEANIMAL LA "
                               "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                               "WHERE COALESCE(LA.CDANIMAL, 0) > 0 AND LI.CDLOTE = :LOTE AND LI.ORDEM = :ORDEM "
                               "AND UPPER(A.NUMERO) = UPPER(:NUMERO)"),
                {{QStringLiteral("LOTE"), cdLote}, {QStringLiteral("ORDEM"), faseAnterior},
                 {QStringLiteral("NUMERO"), numero}});
            if (anterior.next())
                conexao.Executa(QStringLiteral("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 1 "
                                                 "WHERE CDLOTEANIMAL = :CHAVE"),
                                  {{QStringLiteral("CHAVE"), anterior.value(0).toInt()}});
            // Recorded even when no row was found, so a number listed twice is looked up once.
            jaMarcados.insert(numero.toUpper());
        }
    }
    transacao.Confirma();
}

} // namespace ExclusaoLinhasLote
