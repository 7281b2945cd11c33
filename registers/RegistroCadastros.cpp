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

namespace {

template <class T>
FabricaTela Fabrica()
{
    return []() -> QWidget* { return new T(); };
}

} // namespace

void RegistraCadastros()
{
    RegistraClasseTela(QStringLiteral("TfrmCadastroSetor"), Fabrica<TfrmCadastroSetor>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroPessoa"), Fabrica<TfrmCadastroPessoa>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroPartidaSemen"), Fabrica<TfrmCadastroPartidaSemen>());
    RegistraClasseTela(QStringLiteral("TfrmComposicaoRacial"), Fabrica<TfrmComposicaoRacial>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroTouros"), Fabrica<TfrmCadastroTouros>());
    RegistraClasseTela(QStringLiteral("TfrmModeloManejo"), Fabrica<TfrmModeloManejo>());
    RegistraClasseTela(QStringLiteral("TfrmCadastroAnimal"), Fabrica<TfrmCadastroAnimal>());
    // The animal summary, for the screens of other subsystems (the batch editor).
    RegistraClasseTela(QStringLiteral("TfrmResumoAnimal"), Fabrica<TfrmResumoAnimal>());
    // Only the menu opens these.
    RegistraTelaMenu(QStringLiteral("TfrmCadastroEntradasEstoque"), Fabrica<TfrmCadastroEntradasEstoque>());
    RegistraTelaMenu(QStringLiteral("TfrmIAConvencional"), Fabrica<TfrmIAConvencional>());
}
