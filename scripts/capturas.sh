#!/usr/bin/env bash
# Builds the program and makes the README's pictures of its main screens (offscreen),
# writing them to docs/.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$raiz/build}"
bash "$raiz/scripts/setup.sh"
bash "$raiz/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$raiz/docs"
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/app/app_tst_Capturas"
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/gui_cadastro/gui_cadastro_tst_TfrmPadraoCadastroCompleto" retratos
for cadastro in TfrmCadastroSetor TfrmCadastroPessoa TfrmCadastroPartidaSemen TfrmCadastroEntradasEstoque \
                TfrmComposicaoRacial TfrmCadastroTouros; do
  BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/registers/registers_tst_$cadastro" retratos
done
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/batches_editor/batches_editor_tst_TfrmCadastroLoteComSemIATF" modeloMoveDatas
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/diagnosis/diagnosis_tst_TfrmListagemLoteSimplificada" listaDeFasesFazendaSintetica
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/diagnosis/diagnosis_tst_TfrmCadastroDGs" retrato
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/diagnosis/diagnosis_tst_EntradaDG" retratos
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/diagnosis/diagnosis_tst_TfrmPopupAlteracaoColetivaDG" tresItensQuarentaVacas
# Screens whose tests save their pictures while they run.
for teste in registers/registers_tst_TfrmCadastroAnimal registers/registers_tst_TfrmResumoAnimal \
             registers/registers_tst_TfrmModeloManejo registers/registers_tst_TfrmIAConvencional \
             batches_grid/batches_grid_tst_TGradeLoteAnimal batches_editor/batches_editor_tst_GradeNoCadastroLote \
             batches_editor/batches_editor_tst_TfraInclusaoMatriz batches_editor/batches_editor_tst_InclusaoNoCadastroLote \
             batches_editor/batches_editor_tst_LinhaInclusaoPeloCabecalho \
             batches_editor/batches_editor_tst_TrabalhosFase websync/websync_tst_TfrmLoginSincronizacaoWeb \
             websync/websync_tst_TfrmSincronizarDadosWeb diagnosis/diagnosis_tst_RelatorioIATFDaListaDeFases \
             diagnosis/diagnosis_tst_TBarraGradeDG \
             gui_screens/gui_screens_tst_TelasBackup reports_filtros/reports_filtros_tst_TfrmFiltroRelatorioDGs \
             reports_filtros/reports_filtros_tst_TfrmFiltroResumoAtividades reports/reports_tst_TfrmRelatorioResumoDGs; do
  BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/$teste" > /dev/null
done
ls "$raiz/docs"
