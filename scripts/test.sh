#!/usr/bin/env bash
# Sets up, builds and runs every test (offscreen, against real embedded databases).
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/setup.sh"
bash "$raiz/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-$raiz/build}" --output-on-failure -j "$(nproc)"
