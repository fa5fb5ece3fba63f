#!/usr/bin/env bash
# ./scripts/run as a newcomer starts it, unseen (offscreen), on a run folder
# of its own: the first run installs the sample (Demoseed) and the cashier
# program logs in on "EJEMPLO_Restaurantes" with the installer's password;
# a second run installs nothing and finds what the first left.
#
#   scripts/tests/run-test.sh <build folder>
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:?carpeta de compilación}" && pwd)"
work="$(mktemp -d)"
program=""

finish() {
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FALLO: $*" >&2
  for log in "$work"/run-*.txt; do
    [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

export SUITE_BUILD_DIR="$build"
export SUITE_RUN_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen

database() {
  find "$SUITE_RUN_DIR" -name Tolvena_restaurante.db -print -quit 2>/dev/null
}

# Read only: the sample's text columns compare with a collation of the
# suite's own, which the sqlite3 tool has not, so the queries compare bytes.
query() {
  sqlite3 -readonly -cmd ".timeout 5000" "$(database)" "$1"
}

# The cashier program's terminal session: when it began, and how many
# signals it gave.
session() {
  query "SELECT Inicio || ' ' || Senales FROM SesionTerminal WHERE Programa COLLATE BINARY = 'Tillfront'" 2>/dev/null
}

# Starts ./scripts/run with the administrator's log-in on the command line and
# waits until the cashier program signals its terminal session on the
# sample's database (it connected and logged in) with more signals than
# `$2`.
run_until_logged_in() {
  local log="$work/run-$1.txt"
  "$root/scripts/run" "EJEMPLO_Restaurantes/admin/admin" >"$log" 2>&1 &
  program=$!
  local waited=0
  while :; do
    if ! kill -0 "$program" 2>/dev/null; then
      wait "$program" || true
      program=""
      fail "run $1: ./scripts/run terminó antes de iniciar la sesión"
    fi
    if [ -n "$(database)" ]; then
      local now
      now="$(session)"
      if [ -n "$now" ] && [ "${now##* }" -gt "$2" ]; then
        break
      fi
    fi
    waited=$((waited + 1))
    [ "$waited" -le 600 ] || fail "run $1: sin sesión de Tillfront tras 300 s"
    sleep 0.5
  done
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
}

settings="$SUITE_RUN_DIR/config/Tolvena/NodeVars.ini"

# First run: the installer's steps, the log-in it prints, a finished
# installation, "pos.js" trusted from the repository.
run_until_logged_in 1 0
for step in "Preparando base de datos de ejemplo" "Instalando repositorio" "Proceso terminado" \
  'Inicie sesión con el usuario "admin"'; do
  grep -qF "$step" "$work/run-1.txt" || fail "run 1: el instalador no mostró «$step»"
done
grep -qix 'initial\\x-sample=1' "$settings" || fail "run 1: la instalación no quedó terminada"
signed="$(query "SELECT COUNT(*) FROM ut_FirmaArchivo WHERE Archivo COLLATE BINARY LIKE '%/Tolvena_Trial/Tolvena/pos.js'")"
[ "$signed" = "1" ] || fail "run 1: pos.js no está firmado en el repositorio ($signed)"
first="$(session)"
file="$(stat -c %i "$(database)")"

# Second run: nothing installed, the same database, and the session the
# first run began still there, signalled again.
run_until_logged_in 2 "${first##* }"
if grep -qF "Preparando base de datos de ejemplo" "$work/run-2.txt"; then
  fail "run 2: el instalador volvió a correr"
fi
[ "$(stat -c %i "$(database)")" = "$file" ] || fail "run 2: la base de ejemplo fue reemplazada"
second="$(session)"
[ "${second% *}" = "${first% *}" ] || fail "run 2: se perdió lo que dejó la primera ($first / $second)"
grep -qix 'initial\\x-sample=1' "$settings" || fail "run 2: la instalación dejó de estar terminada"
echo "./scripts/run: instalado una vez, sesión iniciada dos veces"
