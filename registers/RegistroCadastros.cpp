/*
 * Ties the class name of each register screen to a factory that builds it on request, so that
 * other code can open a screen without including its header. The names are a contract with the
 * callers: TfrmCadastroAnimal asks for TfrmCadastroTouros by this text and simply returns when no
 * screen comes back.
 */
#include "RegistroCadastros.h"

#include "TfrmCadastroAnimal.h"
#include "TfrmCadastroEntradasEstoque.h"
#include "TfrmCadastroPartidaSemen.h"
#include "TfrmCadastroPessoa.h"
#include "TfrmCadastroSetor.h"
#include "TfrmCadastroTouros.h"
#include "TfrmComposicaoRacial.h"
#include "TfrmIAConvencional.h"
#include "TfrmModeloManejo.h"
#include "TfrmResumoAnimal.h"
#include "gui/services/RegistroTelas.h"

void RegistraCadastros()
{
    RegistraClasseTela(QStringLiteral("TfrmCadastroSetor"), FabricaPadrao<TfrmCadastroSetor>());
    // This screen needs two of the context's connections, so it has a factory of its own in place
    // of FabricaPadrao, as the bull library below does.
    RegistraClasseTela(QStringLiteral("TfrmCadastroPessoa"), [](ContextoPrograma& contexto) -> QWidget* {
        return new TfrmCadastroPessoa(contexto.Fazenda(), contexto.Geral());
    });
    RegistraClasseTela(QStringLiteral("TfrmCadastroPartidaSemen"), FabricaPadrao<TfrmCadastroPartidaSemen>());
    RegistraClasseTela(QStringLiteral("TfrmComposicaoRacial"), FabricaPadrao<TfrmComposicaoRacial>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroTouros"), [](ContextoPrograma& contexto) -> QWidget* {
        return new TfrmCadastroTouros(contexto.Fazenda(), contexto.Touros());
    });
    RegistraClasseTela(QStringLiteral("TfrmModeloManejo"), FabricaPadrao<TfrmModeloManejo>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroAnimal"), FabricaPadrao<TfrmCadastroAnimal>());
    // The animal summary, for the screens of other subsystems (the batch editor).
    RegistraClasseTela(QStringLiteral("TfrmResumoAnimal"), FabricaPadrao<TfrmResumoAnimal>());
    // Only the menu opens these.
    RegistraTelaMenu(QStringLiteral("TfrmCadastroEntradasEstoque"), FabricaPadrao<TfrmCadastroEntradasEstoque>());
    RegistraTelaMenu(QStringLiteral("TfrmIAConvencional"), FabricaPadrao<TfrmIAConvencional>());
}
