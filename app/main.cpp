#include "RegistroTelasPrograma.h"

#include "gui/controls/AparenciaPrograma.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/ContextoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/inicio/AquecimentoMotor.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/InstanciaUnica.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/mensagens/Mensagens.h"
#include "gui/services/dialogos/ServicoMensagensQt.h"
#include "gui/screens/AmbienteVisualizadorTelas.h"
#include "reports/AmbienteVisualizador.h"
#include "gui/services/FechamentoTelas.h"
#include "gui/services/RegistroTelas.h"
#include "TAplicacao.h"
#include "core/inicio/TdtmPrincipal.h"
#include "TfrmPrincipal.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/FusoHorario.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    FixaFusoHorarioDoSistema();
    TAplicacao app(argc, argv);
    ServicoMensagensQt caixasNaTela;
    DefineServicoMensagens(&caixasNaTela);
    // Every text can be shown before any database opens, and without one.
    HabilitaTextosEmbutidos(true);
    AmbienteVisualizadorTelas ambienteRelatorios;
    DefineAmbienteVisualizador(&ambienteRelatorios);
    QApplication::setApplicationName(QStringLiteral("Bovitrak"));
    AplicaAparenciaPrograma();
    if (!InstalaTraducaoQt())
        qWarning("Qt's Portuguese translation (qtbase_pt_BR) was not found; its dialogs stay in English");

    // The desktop's signals close every screen from here on, the first boxes too.
    DefineFechamentoTelas(&FechaTodasAsTelas);
    PreparaAmbienteMotor(RetornaDiretorioDados());
    InstalaEncerramentoPorSinal();
    // A start refused before the window ends with its box, or at once on a signal (the
    // signal's watcher is told the end is done).
    const auto recusa = [](const QString& texto) {
        ExibeAviso(texto);
        EncerraMotorBanco();
        return EncerramentoSolicitado() ? 0 : 1;
    };

    // The settings come first: an unusable file stops the start, and is left as it is.
    try {
        ConfiguracaoInstalacao::Carrega();
    } catch (const ErroConfiguracao& falha) {
        return recusa(falha.Mensagem());
    }
    TInstanciaUnica instancia(RetornaDiretorioDados());
    if (!instancia.Adquire())
        return recusa(instancia.TextoRecusa());

    // The engine starts on a thread of its own while the window is being built; at a first
    // start, once the general database it opens is made.
    AdiantaCriacaoPastaDados(RetornaDiretorioDados());
    TAquecimentoMotor aquecimento(RetornaDiretorioDados());
    RegistraTelasDoPrograma();
    LigaAvisosConjuntoDados();
    // The cow-row columns of every protocol step, read-only from here on.
    CarregaCamposPorManejo();

    int resultado = 0;
    {
        TdtmPrincipal dtm;
        dtmPrincipal = &dtm;
        // The program context every screen is made from (the screen factory passes each
        // its connections; the main window publishes its pictures and panel position here).
        ContextoPrograma contexto(&dtm);
        DefineContextoPrograma(&contexto);
        {
            // Its creation runs the loading sequence and shows the start screen.
            // BOVITRAK_SAIR_APOS_EXIBIR=1 (start-up benchmark): no start screen; the program
            // prints "janela exibida" once the window has first shown, "verificacoes
            // concluidas" once the checks left for after it have finished, and quits.
            const bool sairAposExibir = qEnvironmentVariableIntValue("BOVITRAK_SAIR_APOS_EXIBIR") == 1;
            TfrmPrincipal janela(sairAposExibir ? 0 : 5000);
            aquecimento.Libera();
            if (sairAposExibir) {
                auto exibida = std::make_shared<bool>(false);
                QObject::connect(&janela, &TfrmPrincipal::TelaPronta, &app, [exibida] {
                    *exibida = true;
                    std::fputs("janela exibida\n", stdout);
                    std::fflush(stdout);
                });
                QObject::connect(&janela, &TfrmPrincipal::VerificacoesConcluidas, &app, [&app, exibida] {
                    if (!*exibida)
                        return;
                    std::fputs("verificacoes concluidas\n", stdout);
                    std::fflush(stdout);
                    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
                });
            }
            if (!EncerramentoSolicitado()) {
                janela.show();
                resultado = app.exec();
            }
        }
        LiberaPortaSerial();
        DefineContextoPrograma(nullptr);
        dtmPrincipal = nullptr;
        ConexaoGeral = nullptr;
        ConexaoFazenda = nullptr;
        // The data module's connections roll back what is open and close as it goes.
    }
    EncerraMotorBanco();
    RemoveRegistroMenu();
    RemoveRegistroClassesTela();
    return EncerramentoSolicitado() ? 0 : resultado;
}
