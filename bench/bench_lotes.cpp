// Opening the simplified batch listing of a season (by default 200 batches of 3 phases on
// a synthetic farm of 20,000 animals; the sizes printed are counted in the farm) (filter, grid and the phase list of the first batch),
// next to the bare read of the listing query (a forward-only query reading every value).
// Interleaved rounds, medians.
//   bench_lotes [farm file]   (without one the farm is built first)

#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/ConexoesAtuais.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/TListaImagens.h"
#include "diagnosis/regras/ListagemLotes.h"
#include "diagnosis/TfrmListagemLoteSimplificada.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the vector by value, so the sort leaves the caller's rounds in their order. It needs at
// least one element; the 7 rounds here give index 3, the fourth smallest time.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication is constructed, which is when Qt picks its platform plugin.
    // It replaces any value already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InicializaRecursosInterface();
    ServicoMensagensRoteirizado mensagens;
    DefineFonteFazendaAtiva([] { return 1; });
    ConexaoGeral = nullptr;

    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    int estacao = 0;
    QElapsedTimer construcao;
    construcao.start();
    // A path that does not exist falls through to building the synthetic farm, with no message.
    if (argc > 1 && QFile::exists(QString::fromLocal8Bit(argv[1]))) {
        // The connection is closed while its database file is swapped. The old file is removed
        // first because QFile::copy does not overwrite an existing one.
        c.Fecha();
        QFile::remove(c.Banco());
        QFile::copy(QString::fromLocal8Bit(argv[1]), c.Banco());
        // The copy takes over the source's permissions, so a read-only farm file would otherwise
        // make the UPDATE of PARAMETRO below fail.
        QFile::setPermissions(c.Banco(), QFile::ReadOwner | QFile::WriteOwner);
        c.Abre();
        // Takes the highest season code that has batches. With no batches MAX yields one row
        // holding NULL, which toInt turns into 0.
        QSqlQuery q = c.Consulta(QStringLiteral("SELECT MAX(CDESTACAO) FROM LOTE"));
        q.next();
        estacao = q.value(0).toInt();
    } else {
        FazendaSintetica::TParametros p;
        p.animais = 20000;
        p.lotes = 200;
        p.fasesPorLote = 3;
        p.vacasPorFase = 50;
        estacao = FazendaSintetica::Constroi(c, p).estacao;
    }
    c.Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E, MAXIMOIATFSPORLOTE = 6"),
              {{QStringLiteral("E"), estacao}});
    const double segundosConstrucao = construcao.elapsed() / 1000.0;
    // What the farm holds, counted: a farm given as a file has its own sizes.
    auto conta = [&c, estacao](const QString& sql) {
        QSqlQuery q = c.Consulta(sql, {{QStringLiteral("E"), estacao}});
        return q.next() ? q.value(0).toInt() : 0;
    };
    const int animais = conta(QStringLiteral("SELECT COUNT(*) FROM ANIMAL"));
    const int lotes = conta(QStringLiteral("SELECT COUNT(*) FROM LOTE WHERE CDESTACAO = :E"));
    const int fases = conta(QStringLiteral("SELECT COUNT(*) FROM LOTEITEM LI JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                                           "WHERE L.CDESTACAO = :E"));

    TFiltroListagemLotes filtro;
    filtro.CdEstacao = estacao;
    QVariantMap parametros;
    // Built once, outside the rounds, so the bare read's time holds no work of composing the
    // statement.
    const QString comando = ListagemLotes::Comando(filtro, parametros);

    std::vector<double> tTela, tNua;
    long long controle = 0;
    int linhasLidas = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        QElapsedTimer relogio;
        // Started before the window is constructed, so its construction counts as part of opening
        // it.
        relogio.start();
        {
            TfrmListagemLoteSimplificada tela(c);
            tela.show();
            // repaint() paints the grid at once instead of queueing the work, which keeps the
            // drawing inside the measured time.
            tela.Grid1->viewport()->repaint();
            QApplication::processEvents();
            controle += tela.cdsLotesFiltrados->QuantidadeRegistros();
            // Read before the block ends, so destroying the window is not counted.
            tTela.push_back(relogio.nsecsElapsed() / 1e6);
        }
        // Handles events left over from the closed window now, so that they do not run during a
        // later measurement.
        QApplication::processEvents();

        relogio.restart();
        QSqlQuery q = c.Consulta(comando, parametros);
        const int colunas = 6;
        linhasLidas = 0;
        // The count rises only after next() succeeds and is then never zero, so it cannot end the
        // loop: 200 rows leave it at 200.
        while (q.next() && ++linhasLidas)
            for (int i = 0; i < colunas; ++i)
                controle += q.value(i).toString().size();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    const double telaMs = Mediana(tTela), nua = Mediana(tNua);
    std::printf("bench_lotes: %d animals, %d batches with %d phases in the season (farm ready in %.1f s), median of 7 "
                "interleaved rounds (control %lld)\n",
                animais, lotes, fases, segundosConstrucao, controle);
    std::printf("open the batch listing (filter, grid, phase list): %.1f ms\n", telaMs);
    std::printf("bare read of the listing query (%d rows): %.1f ms\n", linhasLidas, nua);
    // For example, 30 ms for the screen over 15 ms for the bare read prints 2.00, within the
    // target.
    std::printf("ratio batch listing / bare read: %.2f (target <= 3)\n", telaMs / nua);
    return 0;
}
