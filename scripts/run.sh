#!/usr/bin/env bash
# Sets up, builds and starts the program. The program folder is build/bin; the data
# folder is build/dados beside it.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/setup.sh"
bash "$raiz/scripts/build.sh"
exec "${BUILD_DIR:-$raiz/build}/bin/bovitrak" "$@"
