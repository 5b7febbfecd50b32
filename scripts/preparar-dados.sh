#!/usr/bin/env bash
# Prepares, on first use, the folders beside a program folder: data/ with a
# database (a copy of the empty fxdata_NEW.mdb; an existing database is never
# overwritten) and its one-line configuration fxconfig.INI, backup/ and
# remessas/, with the access rights the program expects.
#
#   bash scripts/preparar-dados.sh PASTA_DO_PROGRAMA
#
# fxconfig.INI holds the database's full path in Windows-1252 with CR LF, as
# the program reads it; a path that Windows-1252 cannot hold is refused
# before anything is created.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "Uso: $0 PASTA_DO_PROGRAMA" >&2
  exit 2
fi

programa="$(cd "$1" && pwd)"
raiz="$(dirname "$programa")"
dados="$raiz/data"
banco="$dados/fxdata.mdb"
config="$dados/fxconfig.INI"

recusar() {
  echo "O caminho da pasta de dados não pode ser gravado no fxconfig.INI, que o Faturix lê em Windows-1252:" >&2
  echo "  $dados" >&2
  echo "$1" >&2
  echo "Instale o Faturix numa pasta cujo caminho use apenas letras, algarismos e sinais do português." >&2
  exit 1
}

# The line as the program reads it: Windows-1252 bytes and CR LF.
case "$banco" in
  *$'\r'* | *$'\n'*) recusar "O caminho tem uma quebra de linha." ;;
esac
linha="$(mktemp)"
trap 'rm -f "$linha"' EXIT
if ! printf '%s\r\n' "$banco" | iconv -f UTF-8 -t WINDOWS-1252 >"$linha" 2>/dev/null; then
  recusar "O caminho tem caracteres que não existem em Windows-1252 (ou não está em UTF-8)."
fi

# The folders hold the database, its backups and the bank files, with
# payers' names and amounts: for the owner and the group that uses the
# program, whatever the umask.
# An upgrade stopped half-way keeps the old database under another name
# until fxupgrade is run again: a fresh empty database must not take its
# place.
if [ ! -e "$banco" ] && [ -e "$banco.anterior" ]; then
  echo "Uma atualização da base de dados para uma nova versão não terminou: a base de dados anterior está guardada em" >&2
  echo "  $banco.anterior" >&2
  echo "Execute o fxupgrade novamente na pasta de dados para concluir a atualização." >&2
  exit 1
fi

# fxconfig.INI is the entry of that name in the data folder, which the
# group shares: a link, a FIFO or a device in its place is neither read nor
# written through (a link planted there would have another file replaced).
if [ -L "$config" ] || { [ -e "$config" ] && [ ! -f "$config" ]; }; then
  echo "O arquivo $config não é um arquivo comum (é um atalho, um pipe nomeado ou um dispositivo) e não foi lido nem gravado." >&2
  echo "Apague-o da pasta de dados e execute o comando novamente." >&2
  exit 1
fi

mkdir -p "$dados" "$raiz/backup" "$raiz/remessas"
chmod 0770 "$dados" "$raiz/backup" "$raiz/remessas"
# A link in the database's place is left as it is: nothing is copied
# through it, and what it leads to keeps its mode (chmod follows a link, and
# a link planted by a member of the group would open a private file of the
# user's to the group).
if [ ! -L "$banco" ]; then
  if [ ! -e "$banco" ]; then
    cp "$programa/fxdata_NEW.mdb" "$banco"
    echo "Novo banco de dados criado em $banco"
  fi
  chmod 0660 "$banco"
fi

# A configuration the user wrote is kept. The one exception is our own
# default written in UTF-8 by an earlier version of this script, which the
# program could not read when the path had accents.
if [ -e "$config" ] && ! cmp -s "$config" "$linha" \
  && [ "$(printf '%s\r\n' "$banco" | od -An -tx1)" = "$(od -An -tx1 <"$config")" ]; then
  rm -f "$config"
fi
# Written under a temporary name of the program's pattern (which the program
# removes if this is stopped half-way) and moved to its name only while the
# name is free: never over a link or a file that appeared meanwhile.
if [ ! -e "$config" ] && [ ! -L "$config" ]; then
  novo="$(mktemp --suffix=.gravando "$config.XXXXXX")"
  cat "$linha" >"$novo"
  chmod 0660 "$novo"
  if ! mv -n -T "$novo" "$config" || [ -e "$novo" ]; then
    rm -f "$novo"
    echo "Não foi possível gravar o arquivo $config: outro arquivo tomou o seu nome enquanto era gravado." >&2
    exit 1
  fi
fi
