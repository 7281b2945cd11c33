// The simple register's grid: filter and show 20,000 editable rows, next to the bare read
// of the same rows (a forward-only query reading every value). Interleaved rounds, medians.

#include "core/db/Conexao.h"
#include "core/forms/cadastro/TfrmPadraoCadastroSimples.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/CadastroTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sets the size of the table and is also printed in the report, so the printed count follows a
// change here.
constexpr int Linhas = 20000;
const char* const Comando = "SELECT CDTESTE, NOME, ATIVO, PADRAO FROM TESTE_CADASTRO ORDER BY CDTESTE";

class TfrmCadastroSimplesBench : public TfrmPadraoCadastroSimples {
public:
    using TfrmPadraoCadastroSimples::TfrmPadraoCadastroSimples;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDTESTE"); }
    void MontaFiltro(TQueryDataSet& dataSet) override { dataSet.DefineComandoTexto(QLatin1String(Comando)); }
};

// Takes the vector by value, so sorting leaves the caller's samples in their order. Seven samples
// give index 3, the true middle; an even count would give the upper of the two middle values. The
// vector must not be empty.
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
    PastaDadosTemporaria pasta;
    auto conexao = CadastroTeste::CriaBanco(pasta, Linhas);

    // The screen gets a plain pointer while main keeps the ownership; being declared after the
    // connection, the screen is destroyed first.
    TfrmCadastroSimplesBench tela(conexao.get());
    tela.show();
    QApplication::processEvents();

    std::vector<double> tTela, tNua;
    long long controle = 0;
    // Both measurements run within the same round, so a slow spell of the machine tends to touch
    // both. The count 7 is repeated in the report's text.
    for (int rodada = 0; rodada < 7; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        tela.btnFiltrarClick();
        // The immediate repaint and the event processing come before the clock is read, so the
        // time covers a painted grid and not just loaded data.
        tela.gridEntrada->viewport()->repaint();
        QApplication::processEvents();
        tTela.push_back(relogio.nsecsElapsed() / 1e6);
        // Counted after the sample is stored, so it adds nothing to the screen's time.
        controle += tela.cdsEntrada->QuantidadeRegistros();

        // Restarted before the query is issued, so the bare time includes executing the statement
        // as well as fetching its rows.
        relogio.restart();
        QSqlQuery q = conexao->Consulta(QLatin1String(Comando));
        while (q.next())
            for (int c = 0; c < 4; ++c)
                controle += q.value(c).toString().size();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    const double telaMs = Mediana(tTela), nua = Mediana(tNua);
    // Printing the control value makes the results of the reads observable, so the work that
    // produces them cannot be dropped as unused.
    std::printf("bench_cadastro_simples: %d rows, median of 7 interleaved rounds (control %lld)\n", Linhas, controle);
    std::printf("filter and show in the simple register's grid: %.1f ms\n", telaMs);
    std::printf("bare read of the same rows: %.1f ms\n", nua);
    std::printf("ratio simple register grid / bare read: %.2f (target <= 3)\n", telaMs / nua);
    return 0;
}
