#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Faturix needs.
# Shared by the README's two commands and by .ci/run, so the list lives in one place.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libgl-dev
  libsodium-dev libssl-dev
  libshp-dev
  googletest libgtest-dev libgmock-dev
  sqlite3 libsqlite3-dev
  fonts-liberation2 qt6-translations-l10n
  poppler-utils clang-format
  zbar-tools
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
