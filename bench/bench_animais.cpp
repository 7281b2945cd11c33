// The cow register opened on a farm of 20,000 animals (the screen made and shown: its
// list loads the whole register of cows and the grid draws), next to the bare read of the
// same rows (a forward-only query reading every value). Interleaved rounds, medians.

#include "registers/TfrmCadastroAnimal.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Animais = 20000;
// The IS NULL test is needed because NULL <> 6 is unknown in SQL, so cows without a type would
// otherwise drop out of the rows read.
const char* const Comando = "SELECT * FROM ANIMAL WHERE (CDTIPOANIMAL IS NULL OR CDTIPOANIMAL<>6)";

// Sorts its own copy, so the caller's list keeps the order of the rounds. Needs at least one
// value; with 7 rounds it returns index 3, the fourth smallest.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed;
    // offscreen lets the run go without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConexaoGeral = nullptr;
    DefineMapaCamposObrigatorios({});
    DefineFonteFazendaAtiva([] { return 1; });
    FazendaTeste::Banco banco;
    FazendaSintetica::TParametros parametros;
    parametros.animais = Animais;
    parametros.lotes = 20;
    parametros.fasesPorLote = 2;
    parametros.vacasPorFase = 100;
    FazendaSintetica::Constroi(banco.C(), parametros);
    TipoCadastroAnimal = 1;

    std::vector<double> tTela, tNua;
    long long controle = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        {
            // The inner block destroys the screen before the clock is read, so each figure covers
            // closing it as well as opening it.
            TfrmCadastroAnimal tela(banco.C());
            tela.show();
            // repaint() draws at once rather than queueing an update, which puts the grid's
            // drawing inside the timed span.
            tela.gridListagem->viewport()->repaint();
            QApplication::processEvents();
            controle += tela.cdsEntrada->QuantidadeRegistros();
        }
        tTela.push_back(relogio.nsecsElapsed() / 1e6);

        relogio.restart();
        QSqlQuery q = banco.C().Consulta(QLatin1String(Comando));
        const int colunas = q.record().count();
        // Turning each value into text makes the bare read fetch every column, and the summed
        // lengths go into the printed control figure.
        while (q.next())
            for (int c = 0; c < colunas; ++c)
                controle += q.value(c).toString().size();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    const double telaMs = Mediana(tTela), nua = Mediana(tNua);
    std::printf("bench_animais: %d cows, median of 7 interleaved rounds (control %lld)\n", Animais, controle);
    std::printf("open the cow register with its list: %.1f ms\n", telaMs);
    std::printf("bare read of the same rows: %.1f ms\n", nua);
    // A ratio of the two medians, not a median of per-round ratios.
    std::printf("ratio cow register list / bare read: %.2f (target <= 3)\n", telaMs / nua);
    return 0;
}
