#!/usr/bin/env bash
# Installs, with apt-get, every Debian package that the build, the tests and the program
# need. Idempotent: it installs only what is missing and says what that is.
set -euo pipefail

pacotes=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase qt6-serialport-dev qt6-translations-l10n qt6-httpserver-dev qt6-websockets-dev
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  firebird3.0-server  # the server program: the tests of a server site start one of their own
  libzip-dev zlib1g-dev libxlsxwriter-dev
  fonts-dejavu-core fonts-liberation
  socat xvfb xauth
  poppler-utils openssl python3-openpyxl
)

faltando=()
for p in "${pacotes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltando+=("$p")
  fi
done

if [ ${#faltando[@]} -eq 0 ]; then
  echo "setup: all packages already installed"
  exit 0
fi

echo "setup: installing ${faltando[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q "${faltando[@]}" </dev/null
