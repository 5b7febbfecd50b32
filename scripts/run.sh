#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), prepares the
# data folder on first use and starts fxmain. An existing database is never
# overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh --programa
bash scripts/preparar-dados.sh build/bin

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Não há tela gráfica (DISPLAY não definido)."
  echo "Para usar o Faturix sem tela, rode sob o Xvfb:  xvfb-run -a bash scripts/run.sh"
  exit 1
fi

# Qt wants a private runtime folder (mode 0700); a machine without a login
# session has none, so the run gets its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  chmod 0700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime"
fi

"$PWD/build/bin/fxmain" "$@"
