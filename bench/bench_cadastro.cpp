// The complete register's list: filter and show 20,000 rows, next to the bare read of
// the same rows (a forward-only query reading every value). Interleaved rounds, medians.

#include "core/inicio/EstadoPrograma.h"
#include "core/db/Conexao.h"
#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"
#include "MedicaoCadastro.h"
#include "support/CadastroTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// Handed to CriaBanco as the row count; the label printed below spells out 20,000 as text, so the
// two must be changed together.
constexpr int Linhas = 20000;
// Shared by the screen's filter and the bare read, so both fetch the same rows in the same order.
// It selects four columns, which is the 4 given to LeituraNua.
const char* const Comando = "SELECT CDTESTE, NOME, ATIVO, PADRAO FROM TESTE_CADASTRO ORDER BY CDTESTE";

class TfrmCadastroBench : public TfrmPadraoCadastroCompleto {
public:
    using TfrmPadraoCadastroCompleto::TfrmPadraoCadastroCompleto;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDTESTE"); }
    void MontaFiltro(TQueryDataSet& dataSet) override { dataSet.DefineComandoTexto(QLatin1String(Comando)); }
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConexaoGeral = nullptr;
    // Declared before the connection and the screen, so it is destroyed after both of them.
    PastaDadosTemporaria pasta;
    auto conexao = CadastroTeste::CriaBanco(pasta, Linhas);

    TfrmCadastroBench tela(*conexao);
    tela.show();
    QApplication::processEvents();

    long long controle = 0;
    const MedicaoCadastro::Medianas m = MedicaoCadastro::MedeEImprime(
        "bench_cadastro (20,000 rows)", "filter and show in the complete register", "bare read of the same rows",
        nullptr,
        [&] {
            tela.btnFiltrarClick();
            // repaint() paints at once instead of queuing an update, which keeps the grid's
            // drawing inside this step.
            tela.gridListagem->viewport()->repaint();
            QApplication::processEvents();
            controle += tela.cdsEntrada->QuantidadeRegistros();
        },
        [&] { MedicaoCadastro::LeituraNua(*conexao, QLatin1String(Comando), 4, controle); }, controle);
    std::printf("ratio register list / bare read: %.2f (target <= 3)\n", m.telaMs / m.nuaMs);
    return 0;
}
