/*
 * Keeps the main window's menu as one constant table and serves it in two ways: as a read-only
 * view of the entries, and as the list of texts to translate. Both functions read the same table,
 * so a new entry with a caption joins the keys without further work.
 */
#include "MenuPrincipal.h"

#include <iterator>

namespace {

// Positions are in the panel's coordinates and must leave room for the widths: Image12 starts at x
// 590 and is 270 wide, so it ends at 860, and Image10 starts at 870. A class may repeat
// (TfrmCadastroAnimal does), so only nome tells the entries apart.
constexpr TItemMenuPrincipal Itens[] = {
    {"Image12", "Pré-lotes, lotes, IATFs e DGs", 30, 270, 125, 590, 100, "TfrmListagemLoteSimplificada", true},
    {"Image10", "Parâmetros", 19, 125, 125, 870, 100, "TfrmConfiguracoes", true},
    {"Image6", "Matrizes", 23, 125, 125, 590, 235, "TfrmCadastroAnimal", true},
    {"Image8", "Pessoas", 24, 125, 125, 725, 235, "TfrmCadastroPessoa", true},
    {"Image11", "Sincronização", 20, 125, 125, 870, 235, "TfrmLoginSincronizacaoWeb", false},
    {"Image7", "Reprodutores", 106, 125, 60, 590, 370, "TfrmCadastroAnimal", true},
    {"imgIaConvencional", "IAs convencionais", 86, 134, 62, 725, 370, "TfrmIAConvencional", true},
    {"imgIATFsPorMatriz", "Manejos por matriz", 88, 134, 62, 869, 370, "TfrmIATFIndividual", true},
    {"Image24", "Entrada de estoque", 107, 125, 60, 590, 442, "TfrmCadastroEntradasEstoque", true},
    {"Image4", "Resumo atividades", 31, 85, 60, 725, 442, "TfrmFiltroResumoAtividades", true},
    {"Image9", "Resumo DGs", 32, 85, 60, 820, 442, "TfrmFiltroRelatorioDGs", true},
    {"imgColetaDeDados", "Coleta de dados", 104, 85, 60, 915, 442, nullptr, true},
    {"Image17", "Fazer backup", 21, 125, 125, 590, 512, "TfrmBackupFazenda", true},
    {"Image5", "Compos. raciais", 26, 60, 60, 725, 512, "TfrmComposicaoRacial", true},
    {"Image15", "Partidas  de sêmem", 27, 60, 60, 795, 512, "TfrmCadastroPartidaSemen", true},
    {"Image14", "Setor", 28, 60, 60, 865, 512, "TfrmCadastroSetor", true},
    {"Image16", "Modelos  de manejo", 29, 60, 60, 935, 512, "TfrmModeloManejo", true},
    {"Image18", "Restaurar backup", 22, 130, 64, 725, 582, "TfrmRestaureFazenda", false},
    {"Image19", "Harvoli IATF Web", 99, 130, 64, 865, 582, nullptr, false},
    {"Image3", nullptr, 39, 40, 40, 964, 20, nullptr, false},
};

} // namespace

std::span<const TItemMenuPrincipal> ItensMenuPrincipal()
{
    return Itens;
}

QStringList ChavesJanelaPrincipal()
{
    QStringList chaves{QString::fromUtf8(TextoRodapePrincipal)};
    // The caption itself is the key, double spaces included, so changing a caption changes its
    // key.
    for (const TItemMenuPrincipal& item : Itens)
        if (item.legenda)
            chaves << QString::fromUtf8(item.legenda);
    chaves << QString::fromUtf8(TextoSemFazendas) << QString::fromUtf8(TextoSelecioneFazenda);
    return chaves;
}
