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
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/core_forms/core_forms_tst_TfrmPadraoCadastroCompleto" retratos
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/batches/batches_tst_TfrmCadastroLoteComSemIATF" modeloMoveDatas
BOVITRAK_CAPTURAS="$raiz/docs" "$build/tests/diagnosis/diagnosis_tst_TfrmListagemLoteSimplificada" listaDeFasesFazendaSintetica
ls "$raiz/docs"
