#!/usr/bin/env bash
# Sets up, builds and starts the program. The program folder is build/bin; the data
# folder is build/dados beside it. A data folder without any farm first gets the sample
# farm (build/dados/BOVITRAK_1.FDB), so that the program has a farm to work on.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$raiz/build}"
bash "$raiz/scripts/setup.sh"
bash "$raiz/scripts/build.sh"
if ! "$build/bench/fazenda_exemplo" "$build/dados"; then
  echo "run: the sample farm could not be made; the program starts without it" >&2
fi
exec "$build/bin/bovitrak" "$@"
