#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data folder on first use and
# starts fxmain. An existing database is never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh

programa="$PWD/build/bin"
dados="$PWD/build/data"

mkdir -p "$dados" "$PWD/build/backup" "$PWD/build/remessas"
chmod 0770 "$dados"
if [ ! -e "$dados/fxdata.mdb" ]; then
  cp "$programa/fxdata_NEW.mdb" "$dados/fxdata.mdb"
  echo "Novo banco de dados criado em $dados/fxdata.mdb"
fi
chmod 0660 "$dados/fxdata.mdb"
if [ ! -e "$dados/fxconfig.INI" ]; then
  # One line, Windows-1252 with CR LF: the full path of the database.
  printf '%s\r\n' "$dados/fxdata.mdb" > "$dados/fxconfig.INI"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Não há tela gráfica (DISPLAY não definido)."
  echo "Para usar o Faturix sem tela, rode sob o Xvfb:  xvfb-run -a bash scripts/run.sh"
  exit 1
fi

exec "$programa/fxmain" "$@"
