#include "RegistroTelasPrograma.h"

#include "core/AberturaTelas.h"
#include "core/AvisosPrograma.h"
#include "core/CamposPorManejo.h"
#include "core/ConfiguracaoPortaSerial.h"
#include "core/EstadoPrograma.h"
#include "core/RegistroTelas.h"
#include "core/TAplicacao.h"
#include "core/TdtmPrincipal.h"
#include "core/TfrmPrincipal.h"
#include "core/db/FusoHorario.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    FixaFusoHorarioDoSistema();
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bovitrak"));
    QApplication::setFont(FonteVerdana(13));

    RegistraTelasDoPrograma();
    LigaAvisosConjuntoDados();
    // The cow-row columns of every protocol step, read-only from here on.
    CarregaCamposPorManejo();

    int resultado = 0;
    {
        TdtmPrincipal dtm;
        dtmPrincipal = &dtm;
        {
            // Its creation runs the loading sequence and shows the start screen.
            // BOVITRAK_SAIR_APOS_EXIBIR=1 (start-up benchmark): no start screen, and the
            // program prints "janela exibida" and quits once the window has first shown.
            const bool sairAposExibir = qEnvironmentVariableIntValue("BOVITRAK_SAIR_APOS_EXIBIR") == 1;
            TfrmPrincipal janela(sairAposExibir ? 0 : 5000);
            if (sairAposExibir)
                QObject::connect(&janela, &TfrmPrincipal::TelaPronta, &app, [&app] {
                    std::fputs("janela exibida\n", stdout);
                    std::fflush(stdout);
                    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
                });
            janela.show();
            resultado = app.exec();
        }
        LiberaPortaSerial();
        dtmPrincipal = nullptr;
        ConexaoGeral = nullptr;
        ConexaoFazenda = nullptr;
    }
    RemoveRegistroMenu();
    RemoveRegistroClassesTela();
    return resultado;
}
