/*
 * Answers whether a cow already has later movements in a season, so that a caller can stop an
 * entry that would come before them. The four checks work alike: each starts from a fixed query on
 * cow and season, appends the optional date and exception conditions together with their values,
 * and takes the first row as a yes. The box, when asked for, is shown before returning.
 * ExisteMovimentoReprodutivoAposData also hands over to ExisteDiagnosticoAposData when it finds no
 * insemination.
 */
#include "ValidacoesMovimentoReprodutivo.h"

#include "core/db/Conexao.h"
#include "core/mensagens/Mensagens.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace {

// %1 takes the cow's number and %2 the date. Shared by the three checks that compare strictly
// after the date.
const char* const TextoPosterior = "Existem movimentos reprodutivos para o animal %1 com data posterior a %2.";

QString DataTexto(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void Avisa(const QString& texto)
{
    ExibeMensagem(texto, TBotaoMensagem::Ok, TBotaoMensagem::Ok);
}

// The first row of the query, with its cow's number in column 0; false when none.
bool Primeiro(Conexao& conexao, const QString& sql, const QVariantMap& p, QSqlQuery& consulta)
{
    // The query goes back through the parameter already standing on its first row, so callers read
    // its columns without another next().
    consulta = conexao.Consulta(sql, p);
    return consulta.next();
}

} // namespace

// Looks for inseminated rows first and asks for diagnoses only when there are none, so at most one
// box is shown for a call.
bool TValidacoesMovimentoReprodutivo::ExisteMovimentoReprodutivoAposData(Conexao& conexao, int cdAnimal, int cdEstacao,
                                                                         const QDate& data, bool disparaMensagem,
                                                                         bool consideraDataIatfIgual,
                                                                         int cdLoteItemExcecao)
{
    QString sql = QStringLiteral(
        "SELECT FIRST 1 A.NUMERO, COALESCE(LA.CDREPRODUTORIATF, 0) FROM LOTEANIMAL LA "
        "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
        "WHERE LA.CDANIMAL = :ANIMAL AND L.CDESTACAO = :ESTACAO AND LA.CDREPRODUTORIATF IS NOT NULL");
    QVariantMap p{{QStringLiteral("ANIMAL"), cdAnimal}, {QStringLiteral("ESTACAO"), cdEstacao}};
    // Without a valid date the condition is left out and any inseminated row of the season counts.
    // With 10/03 as the date, a phase inseminated on 10/03 counts only when
    // `consideraDataIatfIgual` is set.
    if (data.isValid()) {
        sql += consideraDataIatfIgual ? QStringLiteral(" AND LI.DTIATF >= :DATA") : QStringLiteral(" AND LI.DTIATF > :DATA");
        p.insert(QStringLiteral("DATA"), data);
    }
    if (cdLoteItemExcecao > 0) {
        sql += QStringLiteral(" AND LA.CDLOTEITEM <> :EXCECAO");
        p.insert(QStringLiteral("EXCECAO"), cdLoteItemExcecao);
    }
    QSqlQuery q;
    if (Primeiro(conexao, sql, p, q)) {
        if (disparaMensagem) {
            const QString palavra = consideraDataIatfIgual ? QStringLiteral("igual ou posterior")
                                                           : QStringLiteral("posterior");
            // Column 1 holds the bull key, which chooses the wording: 1 or more names a timed
            // insemination, while a stored 0 still counts as a movement but gets the general text.
            const QString texto =
                q.value(1).toInt() >= 1
                    ? QString::fromUtf8("O animal %1 já possui um movimento reprodutivo de IATF com data %2 a %3.")
                    : QString::fromUtf8("Existem movimentos reprodutivos para o animal %1 com data %2 a %3.");
            // One arg call with all three texts fills the places in a single pass, so a "%2"
            // inside a cow's number would not be taken for a place to fill.
            Avisa(texto.arg(q.value(0).toString(), palavra, DataTexto(data)));
        }
        return true;
    }
    // The diagnosis must be strictly after the date, even when the same day counted above. The
    // phase exception is not carried over either: a later diagnosis on a row of the excepted phase
    // still gives true.
    return ExisteDiagnosticoAposData(conexao, cdAnimal, cdEstacao, data, disparaMensagem, 0);
}

bool TValidacoesMovimentoReprodutivo::ExisteLoteAnimalAposData(Conexao& conexao, int cdAnimal, int cdEstacao,
                                                               const QDate& data, bool disparaMensagem,
                                                               int cdLoteAnimalExceto)
{
    QString sql = QStringLiteral(
        "SELECT FIRST 1 A.NUMERO FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
        "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
        "WHERE LA.CDANIMAL = :ANIMAL AND L.CDESTACAO = :ESTACAO");
    QVariantMap p{{QStringLiteral("ANIMAL"), cdAnimal}, {QStringLiteral("ESTACAO"), cdEstacao}};
    // The condition and its value are added together, so the map holds just the names the SQL
    // uses. Once a date is given, a phase whose DTIATF is NULL no longer matches; without a date
    // it does.
    if (data.isValid()) {
        sql += QStringLiteral(" AND LI.DTIATF > :DATA");
        p.insert(QStringLiteral("DATA"), data);
    }
    // Leaves out a single cow row, not a whole phase as ExisteMovimentoReprodutivoAposData does.
    if (cdLoteAnimalExceto > 0) {
        sql += QStringLiteral(" AND LA.CDLOTEANIMAL <> :EXCETO");
        p.insert(QStringLiteral("EXCETO"), cdLoteAnimalExceto);
    }
    QSqlQuery q;
    if (!Primeiro(conexao, sql, p, q))
        return false;
    if (disparaMensagem)
        Avisa(QString::fromUtf8(TextoPosterior).arg(q.value(0).toString(), DataTexto(data)));
    return true;
}

bool TValidacoesMovimentoReprodutivo::ExisteDiagnosticoAposData(Conexao& conexao, int cdAnimal, int cdEstacao,
                                                                const QDate& data, bool disparaMensagem,
                                                                int cdDiagnosticoAnimalExceto)
{
    // A diagnosis carries neither cow nor season in this query. It is followed through its round
    // entry to the cow row, which gives the cow, and on through the phase to the batch, which
    // gives the season.
    QString sql = QStringLiteral(
        "SELECT FIRST 1 A.NUMERO FROM DIAGNOSTICOANIMAL DA "
        "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
        "JOIN LOTEITEMDIAGNOSTICO LID ON LID.CDLOTEITEMDIAGNOSTICO = LIDA.CDLOTEITEMDIAGNOSTICO "
        "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
        "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
        "WHERE LA.CDANIMAL = :ANIMAL AND L.CDESTACAO = :ESTACAO");
    QVariantMap p{{QStringLiteral("ANIMAL"), cdAnimal}, {QStringLiteral("ESTACAO"), cdEstacao}};
    if (data.isValid()) {
        sql += QStringLiteral(" AND DA.DTDIAGNOSTICO > :DATA");
        p.insert(QStringLiteral("DATA"), data);
    }
    // Lets a caller that is changing an existing diagnosis keep that diagnosis from counting
    // against itself.
    if (cdDiagnosticoAnimalExceto > 0) {
        sql += QStringLiteral(" AND DA.CDDIAGNOSTICOANIMAL <> :EXCETO");
        p.insert(QStringLiteral("EXCETO"), cdDiagnosticoAnimalExceto);
    }
    // Has to be added after the optional conditions, since SQL takes no AND behind ORDER BY. The
    // key settles the order of diagnoses on the same day.
    sql += QStringLiteral(" ORDER BY DA.DTDIAGNOSTICO, DA.CDDIAGNOSTICOANIMAL");
    QSqlQuery q;
    if (!Primeiro(conexao, sql, p, q))
        return false;
    if (disparaMensagem)
        Avisa(QString::fromUtf8(TextoPosterior).arg(q.value(0).toString(), DataTexto(data)));
    return true;
}

bool TValidacoesMovimentoReprodutivo::ExisteIAConvencionalAposData(Conexao& conexao, int cdAnimal, int cdEstacao,
                                                                   const QDate& data, bool disparaMensagem)
{
    // This table holds the cow and the season itself, so no join through phase and batch is
    // needed.
    QString sql = QStringLiteral(
        "SELECT FIRST 1 A.NUMERO FROM IACONVENCIONAL IA JOIN ANIMAL A ON A.CDANIMAL = IA.CDANIMAL "
        "WHERE IA.CDANIMAL = :ANIMAL AND IA.CDESTACAO = :ESTACAO");
    QVariantMap p{{QStringLiteral("ANIMAL"), cdAnimal}, {QStringLiteral("ESTACAO"), cdEstacao}};
    // A conventional insemination on the date itself does not count; without a date, any one in
    // the season does.
    if (data.isValid()) {
        sql += QStringLiteral(" AND IA.DTIA > :DATA");
        p.insert(QStringLiteral("DATA"), data);
    }
    sql += QStringLiteral(" ORDER BY IA.DTIA DESC");
    QSqlQuery q;
    if (!Primeiro(conexao, sql, p, q))
        return false;
    if (disparaMensagem)
        Avisa(QString::fromUtf8(TextoPosterior).arg(q.value(0).toString(), DataTexto(data)));
    return true;
}
