#include "RegistroTelasPrograma.h"

#include "TfrmConfiguracoes.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/popups/TfrmIATFIndividual.h"
#include "core/db/ConexoesAtuais.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "gui/services/RegistroTelas.h"
#include "gui/screens/TfrmBackupFazenda.h"
#include "gui/screens/TfrmRestaureFazenda.h"
#include "diagnosis/TfrmListagemLoteSimplificada.h"
#include "registers/RegistroCadastros.h"

#include <QWidget>

namespace {

// A screen class that still finds its connection itself.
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

    RegistraCadastros();
    RegistraClasseTela(QStringLiteral("TfrmCadastroLoteComSemIATF"), Fabrica<TfrmCadastroLoteComSemIATF>());
    RegistraClasseTela(QStringLiteral("TfrmListagemLoteSimplificada"), FabricaPadrao<TfrmListagemLoteSimplificada>());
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
}
