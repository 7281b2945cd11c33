// The master/detail register's record page: open a master row whose detail holds 20,000
// rows (the record page, the detail read, its ticks and its grid shown), next to the bare
// read of the same detail rows (a forward-only query reading every value). Interleaved
// rounds, medians.

#include "core/dataset/Campo.h"
#include "core/db/Conexao.h"
#include "gui/cadastro/TfrmPadraoCadastroCompletoMestreDetalhe.h"
#include "core/inicio/EstadoPrograma.h"
#include "MedicaoCadastro.h"
#include "support/CadastroTeste.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableView>

namespace {

// The fixed key 1 is the only master row created below. Columns and order repeat the query in
// CarregaDetalhe, so the bare read stays comparable with the screen's detail read; a change to one
// belongs in the other.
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
        // The detail set is closed before it gets its command again, since this runs anew when a
        // record page is opened. The parameter takes the key from the current row of cdsEntrada,
        // so that set must be open and positioned by then.
        cdsItem->Fecha();
        cdsItem->DefineComandoTexto(QStringLiteral(
            "SELECT CDITEM, CDTESTE, NOME, CONFERIDO FROM TESTE_ITEM WHERE CDTESTE = :CDTESTE ORDER BY CDITEM"));
        cdsItem->DefineParametro(QStringLiteral("CDTESTE"), cdsEntrada->CampoPorNome("CDTESTE").Valor());
        cdsItem->Abre();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConexaoGeral = nullptr;
    PastaDadosTemporaria pasta;
    // A single master row, so the record page opened in each round is the one that owns the detail
    // rows.
    auto conexao = CadastroTeste::CriaBanco(pasta, 1);
    conexao->ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
        "INSERT INTO TESTE_ITEM (CDITEM, CDTESTE, NOME, CONFERIDO) VALUES (:I, 1, 'Item ' || :I, MOD(:I, 2) = 0); "
        "I = I + 1; END END"));

    TfrmMestreDetalheBench tela(*conexao);
    tela.show();
    QApplication::processEvents();
    // The list is filtered once, before the measurement, so its cost stays out of the figures and
    // the master row is there to be opened.
    tela.btnFiltrarClick();

    long long controle = 0;
    const MedicaoCadastro::Medianas m = MedicaoCadastro::MedeEImprime(
        "bench_cadastro_mestre_detalhe (20,000 detail rows)", "open the master's record page with its detail",
        "bare read of the same detail rows",
        [&] {
            // Brings the list page back to the front, so that the next double click opens the
            // record page again instead of finding it already shown.
            tela.tabControl->setCurrentWidget(tela.tabListagem);
            QApplication::processEvents();
        },
        [&] {
            tela.gridListagemDblClick();
            tela.gridDetalhe->viewport()->repaint();
            QApplication::processEvents();
            // Adds the detail rows and the tick entries, so the control value depends on both
            // having been loaded.
            controle += tela.cdsItem->QuantidadeRegistros() + tela.CheckListItem.Count();
        },
        [&] { MedicaoCadastro::LeituraNua(*conexao, QLatin1String(ComandoDetalhe), 4, controle); }, controle);
    std::printf("ratio master/detail record page / bare read: %.2f (target <= 3)\n", m.telaMs / m.nuaMs);
    return 0;
}
