// The collective change and the step execution on a synthetic phase of 2,000 cows: the
// checks and the write that the screens run, each next to the bare UPDATE statements that
// write the same values in one transaction (for the collective change, the faster of one
// statement by the phase and one prepared statement run row by row). Interleaved rounds, medians.

#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasFase.h"
#include "core/inicio/EstadoPrograma.h"
#include "batches/regras/gravacao/AlteracaoColetiva.h"
#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Vacas = 2000;
// An odd count gives a true middle sample: nine rounds, index 4 after sorting.
constexpr int Rodadas = 9;

// Needs at least one sample. It works on a copy, so the order of the rounds in the caller's vector
// survives.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConexaoGeral = nullptr;
    ServicoMensagensRoteirizado mensagens;
    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    c.Executa(QStringLiteral("UPDATE PARTIDASEMEN SET ATIVA = 1"));
    // Batch 81 is tied to animal 2 because the odd rounds below write bull 2 together with batch
    // 81; the even rounds write bull 1 with batch 45.
    c.Executa(QStringLiteral("UPDATE PARTIDASEMEN SET CDANIMAL = 2 WHERE CDPARTIDASEMEN = 81"));

    FazendaSintetica::TParametros p;
    p.animais = Vacas;
    // One lot with one phase that takes the whole herd, so an UPDATE by the phase and one by the
    // list of keys are meant to reach the same cows.
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = Vacas;
    p.comDiagnosticos = false;
    const int fase = FazendaSintetica::Constroi(c, p).fases.first();
    TListaChaves chaves;
    // The keys are read once, outside the clock, and serve the check, the collective write, the
    // row-by-row UPDATE and the step execution alike.
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT CDLOTEANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                             {{QStringLiteral("F"), fase}});
    while (q.next())
        chaves.append(q.value(0).toLongLong());
    const QVariantMap dadosFase = CarregaDadosFase(c, fase);

    TMapaCamposObrigatoriosPorFase mapa;
    // Bull and batch are entered as required for this step and the inseminator as optional; the
    // three fields are the ones changed below.
    mapa[TEnumTipoManejo::tmIatf].Obrigatorios = {{QStringLiteral("CDREPRODUTORIATF"), QStringLiteral("Reprodutor")},
                                                  {QStringLiteral("CDPARTIDASEMENIATF"), QStringLiteral("Partida")}};
    mapa[TEnumTipoManejo::tmIatf].Opcionais = {{QStringLiteral("CDINSEMINADORIATF"), QStringLiteral("Inseminador")}};

    std::vector<double> tColetiva, tVerificacao, tColetivaFase, tColetivaLinhas, tManejo, tManejoNua;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        // Alternate the values, so that every round changes every row.
        const bool par = rodada % 2 == 0;
        // Round 0 writes 1, 45 and 9, the bare UPDATE by the phase then writes 2, 81 and 10, and
        // the row-by-row one puts back 1, 45 and 9. Round 1 starts with 2, 81 and 10, so each
        // write finds different values in place. A new write added to this chain must keep that
        // alternation.
        const int touro = par ? 1 : 2, partida = par ? 45 : 81, inseminador = par ? 9 : 10;
        const TListaAlteracoes alteracoes{{QStringLiteral("CDREPRODUTORIATF"), touro, true},
                                          {QStringLiteral("CDPARTIDASEMENIATF"), partida, true},
                                          {QStringLiteral("CDINSEMINADORIATF"), inseminador, true}};
        QElapsedTimer relogio;
        relogio.start();
        const auto r = ValidaAlteracaoColetiva(c, fase, chaves, alteracoes, mapa);
        if (!r.Valido) {
            std::printf("check refused: %s\n", qPrintable(r.Mensagem));
            return 1;
        }
        // The clock is not restarted here, so the sample taken after the write includes the
        // checks; this one records their share alone.
        tVerificacao.push_back(relogio.nsecsElapsed() / 1e6);
        // The returned count must match the number of keys. A partial write would make the time
        // incomparable with the bare forms, so the run ends with an error code.
        if (GravaAlteracoesColetivas(c, chaves, alteracoes) != chaves.size()) {
            std::printf("not every row was changed\n");
            return 1;
        }
        tColetiva.push_back(relogio.nsecsElapsed() / 1e6);

        // Two bare forms of the same write, each in one transaction: one UPDATE by the phase
        // and one prepared UPDATE run per row; the anchor is the faster.
        relogio.restart();
        {
            // The inner block ends the guard's life before the clock is read, so the sample covers
            // opening the transaction, the UPDATE, the commit and the guard's destruction.
            TransacaoGuard t(c);
            c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET CDREPRODUTORIATF = :R, CDPARTIDASEMENIATF = :P, "
                                     "CDINSEMINADORIATF = :I WHERE CDLOTEITEM = :F"),
                      {{QStringLiteral("R"), 3 - touro}, {QStringLiteral("P"), par ? 81 : 45},
                       {QStringLiteral("I"), 19 - inseminador}, {QStringLiteral("F"), fase}});
            t.Confirma();
        }
        tColetivaFase.push_back(relogio.nsecsElapsed() / 1e6);
        relogio.restart();
        {
            TransacaoGuard t(c);
            QSqlQuery u(c.Database());
            // Prepared once for the whole list, inside the timed part, so the cost of preparing is
            // spread over the 2,000 executions.
            u.prepare(QStringLiteral("UPDATE LOTEANIMAL SET CDREPRODUTORIATF = ?, CDPARTIDASEMENIATF = ?, "
                                     "CDINSEMINADORIATF = ? WHERE CDLOTEANIMAL = ?"));
            for (const qint64 chave : chaves) {
                // Values are bound by position, so their order must follow the question marks,
                // with the key last. After exec(), addBindValue starts again at the first
                // position.
                u.addBindValue(touro);
                u.addBindValue(partida);
                u.addBindValue(inseminador);
                u.addBindValue(chave);
                if (!u.exec())
                    return 1;
            }
            t.Confirma();
        }
        tColetivaLinhas.push_back(relogio.nsecsElapsed() / 1e6);

        // A fresh copy per round keeps the loaded phase data unchanged; it is made and filled
        // before the restart, outside the timed part.
        QVariantMap f = dadosFase;
        f.insert(QStringLiteral("CDPRODUTOLUTEOLISE1"), par ? 4 : 5);
        // The dose is what makes each write differ from the one before: 2.0 here and 3.0 in the
        // bare UPDATE on even rounds, then 2.5 and 3.5 on odd ones. The product alone would not
        // do, as it repeats from one round to the next.
        f.insert(QStringLiteral("DOSELUTEOLISE1"), par ? 2.0 : 2.5);
        relogio.restart();
        // The check runs before the execution and counts in its time; a refusal ends the
        // benchmark, since there would be no write to measure.
        if (!VerificaManejosRealizados(c, {TEnumTipoManejo::tmLuteolise1}, chaves))
            return 1;
        ExecutaManejo(c, TEnumTipoManejo::tmLuteolise1, f, chaves);
        tManejo.push_back(relogio.nsecsElapsed() / 1e6);

        relogio.restart();
        {
            TransacaoGuard t(c);
            c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET DOSELUTEOLISE1 = :D, CDPRODUTOLUTEOLISE1 = :P "
                                     "WHERE CDLOTEITEM = :F"),
                      {{QStringLiteral("D"), par ? 3.0 : 3.5}, {QStringLiteral("P"), par ? 5 : 4},
                       {QStringLiteral("F"), fase}});
            t.Confirma();
        }
        tManejoNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    const double coletiva = Mediana(tColetiva), coletivaFase = Mediana(tColetivaFase);
    // The anchor is the smaller of the two medians, not the best form within each round. With 12
    // ms by the phase and 30 ms row by row, the ratio would be taken against 12 ms.
    const double coletivaLinhas = Mediana(tColetivaLinhas), coletivaNua = std::min(coletivaFase, coletivaLinhas);
    const double manejo = Mediana(tManejo), manejoNua = Mediana(tManejoNua);
    // The number of keys really read is printed beside the intended size of the phase, so a
    // difference between them shows in the report.
    std::printf("bench_coletiva: %lld cows ticked of a phase of %d cows, a herd of %d animals, median of %d interleaved "
                "rounds\n",
                qint64(chaves.size()), Vacas, p.animais, Rodadas);
    std::printf("collective change of three fields (checks and write): %.1f ms, of which the checks %.1f ms\n", coletiva,
                Mediana(tVerificacao));
    std::printf("bare UPDATE of the same three fields in one transaction: by the phase %.1f ms, row by row %.1f ms\n",
                coletivaFase, coletivaLinhas);
    std::printf("step execution, luteolysis 1 (checks and write): %.1f ms\n", manejo);
    std::printf("bare UPDATE of the same step in one transaction: %.1f ms\n", manejoNua);
    // Both ratios divide a time that includes the checks by a bare write without any, so the
    // targets leave room for the checking.
    std::printf("ratio collective change / bare update: %.2f (target <= 2.5)\n", coletiva / coletivaNua);
    std::printf("ratio step execution / bare update: %.2f (target <= 5)\n", manejo / manejoNua);
    return 0;
}
