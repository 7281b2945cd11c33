/*
 * Builds one statement that gathers a cow's events from five sources into a single dated list, and
 * the values that go with it. Each source is a numbered block of the same twelve columns, joined
 * by UNION ALL. The block number is part of its parameters' names, so the text and the values must
 * use the same numbering. Hiding a kind of event changes a flag's value and not the text, which is
 * why the statement can be handed out alone before any value is known.
 */
#include "ConsultasResumoAnimal.h"

#include <QStringList>

namespace ConsultasResumoAnimal {

namespace {

// One block of the event list: its own parameter names, so that each is bound once.
QString Bloco(int n, const QString& colunas, const QString& origem, const QString& condicao, const char* flag)
{
    // The condition's own %1 is filled first, then the five pieces go in together in one pass, so
    // percent signs inside them are not replaced again. Block 3 ends up with :CDANIMAL3,
    // :CDESTACAO3 and :EXIBE_IATF3. A flag of 'N' makes the condition false and the block gives no
    // rows.
    return QStringLiteral("SELECT A.NUMERO, A.IDENTIFICACAOELETRONICA, A.DTNASCIMENTO, A.CDCOMPOSICAORACIAL, "
                          "A.CDTIPOANIMAL, %1 FROM %2 WHERE A.CDANIMAL = :CDANIMAL%3 AND %4 "
                          "AND CAST(:%5 AS CHAR(1)) = 'S'")
        .arg(colunas, origem, QString::number(n), condicao.arg(n), QLatin1String(flag) + QString::number(n));
}

QString ComandoResumo()
{
    const QString lote = QStringLiteral("LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                        "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                        "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE");
    // The casts give the text columns the same type and length in every block of the union. With
    // ORDEM 2, LOTEFASE reads IATF2.
    auto colunasLote = [](const char* data, const char* tipo) {
        return QStringLiteral("L.CDESTACAO, LI.%1 AS DTMOVIMENTO, CAST(L.NOME AS VARCHAR(100)) AS LOTE, "
                              "CAST('%2' AS VARCHAR(60)) AS TIPO, CAST('IATF' || LI.ORDEM AS VARCHAR(60)) AS LOTEFASE, "
                              "0 AS ULTIMODIAGNOSTICO, LI.CDLOTEITEM")
            .arg(QLatin1String(data), QLatin1String(tipo));
    };
    // The %1 stays open here, and Bloco fills it with the block's number.
    const QString estacaoLote = QStringLiteral("L.CDESTACAO = :CDESTACAO%1 AND ");
    QStringList blocos;
    // The first three blocks read the same batch rows and differ in the test that shows the event
    // took place, so one LOTEANIMAL row with an implant product, a removal status and a bull gives
    // three events. Conventional inseminations have no batch, so block 4 fills those columns with
    // empty text and 0 to keep the union aligned. In block 5, NUMERODG 1 and ORDEM 2 give the
    // phase DG1 IATF2, and the diagnosis name loses its first four characters.
    blocos << Bloco(1, colunasLote("DTIMPLANTE", "Implante"), lote,
                    estacaoLote + QStringLiteral("COALESCE(LA.CDPRODUTOIMPLANTE, 0) > 0"), "EXIBE_IMPLANTE")
           << Bloco(2, colunasLote("DTRETIRADA", "Retirada"), lote,
                    estacaoLote + QStringLiteral("COALESCE(LA.STATUSIMPLANTERETIRADA, '') <> ''"), "EXIBE_RETIRADA")
           << Bloco(3, colunasLote("DTIATF", "IATF"), lote,
                    estacaoLote + QStringLiteral("COALESCE(LA.CDREPRODUTORIATF, 0) > 0"), "EXIBE_IATF")
           << Bloco(4,
                    QStringLiteral("IAC.CDESTACAO, IAC.DTIA AS DTMOVIMENTO, CAST('' AS VARCHAR(100)) AS LOTE, "
                                   "CAST('IAC' AS VARCHAR(60)) AS TIPO, CAST('' AS VARCHAR(60)) AS LOTEFASE, "
                                   "0 AS ULTIMODIAGNOSTICO, 0 AS CDLOTEITEM"),
                    QStringLiteral("IACONVENCIONAL IAC JOIN ANIMAL A ON A.CDANIMAL = IAC.CDANIMAL"),
                    QStringLiteral("IAC.CDESTACAO = :CDESTACAO%1"), "EXIBE_IAC")
           << Bloco(5,
                    QStringLiteral("L.CDESTACAO, DA.DTDIAGNOSTICO AS DTMOVIMENTO, CAST(L.NOME AS VARCHAR(100)) AS LOTE, "
                                   "CAST('DG - ' || SUBSTRING(D.NOME FROM 5) AS VARCHAR(60)) AS TIPO, "
                                   "CAST('DG' || COALESCE(DA.NUMERODG, '') || ' IATF' || LI.ORDEM AS VARCHAR(60)) "
                                   "AS LOTEFASE, DA.CDDIAGNOSTICO AS ULTIMODIAGNOSTICO, LI.CDLOTEITEM"),
                    QStringLiteral("DIAGNOSTICOANIMAL DA "
                                   "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                   "DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                                   "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
                                   "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                   "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                   "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                                   "JOIN DIAGNOSTICO D ON D.CDDIAGNOSTICO = DA.CDDIAGNOSTICO"),
                    estacaoLote + QStringLiteral("DA.DTDIAGNOSTICO IS NOT NULL"), "EXIBE_DG");
    // Position 7 is DTMOVIMENTO: five animal columns, then CDESTACAO, then the date. A column
    // added before it in the blocks would shift the sort.
    return blocos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 7");
}

} // namespace

QString ComandoEventos() { return ComandoResumo(); }

TConsulta Eventos(int cdAnimal, int cdEstacao, const TEventosResumo& exibe)
{
    TConsulta consulta{ComandoResumo(), {}};
    // The order here is the order of the blocks: entry n - 1 supplies the flag name that block n
    // was built with.
    const QList<QPair<const char*, bool>> flags{{"EXIBE_IMPLANTE", exibe.Implante},
                                                {"EXIBE_RETIRADA", exibe.Retirada},
                                                {"EXIBE_IATF", exibe.Iatf},
                                                {"EXIBE_IAC", exibe.IaConvencional},
                                                {"EXIBE_DG", exibe.Diagnostico}};
    // Each block needs three values of its own, fifteen in all. For n = 4 they are CDANIMAL4,
    // CDESTACAO4 and EXIBE_IAC4.
    for (int n = 1; n <= 5; ++n) {
        consulta.Parametros.insert(QStringLiteral("CDANIMAL%1").arg(n), cdAnimal);
        consulta.Parametros.insert(QStringLiteral("CDESTACAO%1").arg(n), cdEstacao);
        consulta.Parametros.insert(QLatin1String(flags[n - 1].first) + QString::number(n),
                                   flags[n - 1].second ? QStringLiteral("S") : QStringLiteral("N"));
    }
    return consulta;
}

TConsulta Estacoes() { return {QStringLiteral("select cdestacao, nome from estacao order by 2"), {}}; }

TConsulta Categorias()
{
    return {QStringLiteral("select cdtipoanimal, nome, nomeexplicacao from tipoanimal where cdtipoanimal <> 6 order by 3"),
            {}};
}

TConsulta Diagnosticos() { return {QStringLiteral("SELECT CDDIAGNOSTICO, NOME FROM DIAGNOSTICO"), {}}; }

TConsulta ComposicoesAtivasE(int cdComposicaoRacial)
{
    // UNION, not UNION ALL, drops the repeated row when the cow's own composition is also active,
    // so it is listed once.
    return {QStringLiteral("select cdcomposicaoracial, nome from composicaoracial where ativo=1 union "
                           "select cdcomposicaoracial, nome from composicaoracial where "
                           "cdcomposicaoracial=:CDCOMPOSICAORACIAL order by 2"),
            {{QStringLiteral("CDCOMPOSICAORACIAL"), cdComposicaoRacial}}};
}

} // namespace ConsultasResumoAnimal
