// The master/detail register's record page: open a master row whose detail holds 20,000
// rows (the record page, the detail read, its ticks and its grid shown), next to the bare
// read of the same detail rows (a forward-only query reading every value). Interleaved
// rounds, medians.

#include "core/dataset/Campo.h"
#include "core/db/Conexao.h"
#include "core/forms/cadastro/TfrmPadraoCadastroCompletoMestreDetalhe.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/CadastroTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Linhas = 20000;
const char* const ComandoDetalhe =
    "SELECT CDITEM, CDTESTE, NOME, CONFERIDO FROM TESTE_ITEM WHERE CDTESTE = 1 ORDER BY CDITEM";

class TfrmMestreDetalheBench : public TfrmPadraoCadastroCompletoMestreDetalhe {
public:
    using TfrmPadraoCadastroCompletoMestreDetalhe::TfrmPadraoCadastroCompletoMestreDetalhe;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDTESTE"); }
    QString RetornaCampoChaveDetalhe() override { return QStringLiteral("CDITEM"); }
    void MontaFiltro(TQueryDataSet& dataSet) override
    {
        dataSet.DefineComandoTexto(QStringLiteral("SELECT CDTESTE, NOME FROM TESTE_CADASTRO ORDER BY CDTESTE"));
    }
    void CarregaDetalhe() override
    {
        cdsItem->Fecha();
        cdsItem->DefineComandoTexto(QStringLiteral(
            "SELECT CDITEM, CDTESTE, NOME, CONFERIDO FROM TESTE_ITEM WHERE CDTESTE = :CDTESTE ORDER BY CDITEM"));
        cdsItem->DefineParametro(QStringLiteral("CDTESTE"), cdsEntrada->CampoPorNome("CDTESTE").Valor());
        cdsItem->Abre();
    }
};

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
    auto conexao = CadastroTeste::CriaBanco(pasta, 1);
    conexao->ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
        "INSERT INTO TESTE_ITEM (CDITEM, CDTESTE, NOME, CONFERIDO) VALUES (:I, 1, 'Item ' || :I, MOD(:I, 2) = 0); "
        "I = I + 1; END END"));

    TfrmMestreDetalheBench tela(conexao.get());
    tela.show();
    QApplication::processEvents();
    tela.btnFiltrarClick();

    std::vector<double> tTela, tNua;
    long long controle = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        tela.tabControl->setCurrentWidget(tela.tabListagem);
        QApplication::processEvents();
        QElapsedTimer relogio;
        relogio.start();
        tela.gridListagemDblClick();
        tela.gridDetalhe->viewport()->repaint();
        QApplication::processEvents();
        tTela.push_back(relogio.nsecsElapsed() / 1e6);
        controle += tela.cdsItem->QuantidadeRegistros() + tela.CheckListItem.Count();

        relogio.restart();
        QSqlQuery q = conexao->Consulta(QLatin1String(ComandoDetalhe));
        while (q.next())
            for (int c = 0; c < 4; ++c)
                controle += q.value(c).toString().size();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    const double telaMs = Mediana(tTela), nua = Mediana(tNua);
    std::printf("bench_cadastro_mestre_detalhe: %d detail rows, median of 7 interleaved rounds (control %lld)\n",
                Linhas, controle);
    std::printf("open the master's record page with its detail: %.1f ms\n", telaMs);
    std::printf("bare read of the same detail rows: %.1f ms\n", nua);
    std::printf("ratio master/detail record page / bare read: %.2f (target <= 3)\n", telaMs / nua);
    return 0;
}
