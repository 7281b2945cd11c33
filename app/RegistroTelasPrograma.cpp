#include "RegistroTelasPrograma.h"

#include "TfrmConfiguracoes.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/popups/TfrmIATFIndividual.h"
#include "batches/popups/TfrmPopupSelecaoLoteItem.h"
#include "core/db/ConexoesAtuais.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/RegistroTelas.h"
#include "gui/screens/TfrmBackupFazenda.h"
#include "gui/screens/TfrmRestaureFazenda.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/TfrmListagemLoteSimplificada.h"
#include "registers/RegistroCadastros.h"
#include "websync/TfrmLoginSincronizacaoWeb.h"
#include "websync/TfrmSincronizarDadosWeb.h"
#include "websync/regras/TRecebimentoScriptWeb.h"
#include "reports/TfrmRelatorioColetaDadosIATF.h"
#include "reports/TfrmRelatorioColetaDadosImplante.h"
#include "reports/filtros/TfrmFiltroRelatorioDGs.h"
#include "reports/filtros/TfrmFiltroResumoAtividades.h"

#include <QWidget>

namespace {

// A screen of the program's frame that can open before any farm (backup, restore, the
// synchronisation): it takes no farm connection, and works on the data module and the farm list.
template <class T>
FabricaTela Fabrica()
{
    return [](ContextoPrograma&) -> QWidget* { return new T(); };
}

} // namespace

void RegistraTelasDoPrograma()
{
    // Screens created by class name (RegistraClasseTela; the names allowed are those of
    // ClassesTelaPorNome), each added here with its subsystem; screens only the menu opens
    // (RegistraTelaMenu) and the data-collection sheets (RegistraAcaoMenu) likewise.

    RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [](ContextoPrograma& contexto) -> QWidget* {
        return new TfrmConfiguracoes(contexto.Fazenda(), contexto.GeralSeDefinida());
    });
    RegistraClasseTela(QStringLiteral("TfrmBackupFazenda"), Fabrica<TfrmBackupFazenda>());
    RegistraClasseTela(QStringLiteral("TfrmRestaureFazenda"), Fabrica<TfrmRestaureFazenda>());
    // The web login opens with or without a farm: it takes the farm's proxy when there is one.
    RegistraClasseTela(QStringLiteral("TfrmLoginSincronizacaoWeb"), [](ContextoPrograma& contexto) -> QWidget* {
        return new TfrmLoginSincronizacaoWeb(contexto.FazendaAberta() ? &contexto.Fazenda() : nullptr);
    });
    RegistraClasseTela(QStringLiteral("TfrmSincronizarDadosWeb"), Fabrica<TfrmSincronizarDadosWeb>());
    // The exchange's change-log export and the receipt of the web's script.
    RegistraSincronizacaoWeb();

    RegistraCadastros();
    RegistraClasseTela(QStringLiteral("TfrmCadastroLoteComSemIATF"), FabricaPadrao<TfrmCadastroLoteComSemIATF>());
    RegistraClasseTela(QStringLiteral("TfrmListagemLoteSimplificada"), FabricaPadrao<TfrmListagemLoteSimplificada>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroDGs"), FabricaPadrao<TfrmCadastroDGs>());
    // "Manejos por matriz" on the farm's connection, with a stick reader port of its own.
    RegistraTelaMenu(QStringLiteral("TfrmIATFIndividual"), [](ContextoPrograma& contexto) -> QWidget* {
        auto* tela = new TfrmIATFIndividual(contexto.Fazenda());
        TComunicaComPortaSerial* porta = nullptr;
        CopiaConfiguracaoPortaSerial(porta);
        porta->setParent(tela);
        tela->DefinePorta(porta);
        porta->Open();
        return tela;
    });

    // The report filters, on the farm's connection.
    RegistraTelaMenu(QStringLiteral("TfrmFiltroRelatorioDGs"), FabricaPadrao<TfrmFiltroRelatorioDGs>());
    RegistraTelaMenu(QStringLiteral("TfrmFiltroResumoAtividades"), FabricaPadrao<TfrmFiltroResumoAtividades>());

    // The main window's data-collection sheets: the blank implant sheet, and the IATF
    // sheet of the phase the user picks (nothing when none is picked).
    RegistraAcaoMenu(QStringLiteral("ColetaDadosImplante"), [] {
        TfrmRelatorioColetaDadosImplante folha(ContextoAtual().Fazenda());
        PreparaFormulario(&folha);
        folha.MontaRelatorio();
        folha.MostraRelatorio(QStringLiteral("Coleta de dados - IMPLANTE"), folha.windowTitle());
    });
    RegistraAcaoMenu(QStringLiteral("ColetaDadosIATF"), [] {
        Conexao& conexao = ContextoAtual().Fazenda();
        int fase = -1;
        {
            TfrmPopupSelecaoLoteItem selecao(conexao);
            PreparaFormulario(&selecao);
            fase = selecao.AbrePopup();
        }
        if (fase < 0)
            return;
        TfrmRelatorioColetaDadosIATF folha(conexao);
        PreparaFormulario(&folha);
        folha.ExecutaRelatorio(fase);
    });
}
