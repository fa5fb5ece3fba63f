#!/usr/bin/env bash
# scripts/check-layout.cmake on small trees of its own: a tree that keeps
# its floors passes, a known knot passes, and each broken rule fails naming
# what broke it.
#
#   scripts/tests/check-layout-test.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# tree <name> <file>=<included file>[,<included file>...] ...
tree() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  for spec in "$@"; do
    local file="${spec%%=*}" includes="${spec#*=}"
    mkdir -p "$dir/$(dirname "$file")"
    : >"$dir/$file"
    if [ "$includes" != "$spec" ]; then
      IFS=',' read -ra list <<<"$includes"
      for included in "${list[@]}"; do
        echo "#include \"$included\"" >>"$dir/$file"
      done
    fi
  done
}

# expect <pass|fail> <tree> [text the report must hold]
# ("." is the suite's own tree; the report's lines are read as one)
expect() {
  local want="$1" name="$2" text="${3:-}" output status=0
  local tree="$work/$name"
  [ "$name" = "." ] && tree="$root"
  output="$(cmake -DROOT="$tree" -P "$root/scripts/check-layout.cmake" 2>&1)" || status=$?
  if { [ "$want" = pass ] && [ "$status" -ne 0 ]; } || { [ "$want" = fail ] && [ "$status" -eq 0 ]; }; then
    echo "FALLO: $name debía terminar en $want" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! tr -s ' \n' ' ' <<<"$output" | grep -qF "$text"; then
    echo "FALLO: $name no dice «$text»" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
}

tree downward \
  framework/db/Connection.h \
  pos/shared/sale/cAppLogic.h=framework/db/Connection.h \
  pos/shared/shell/screens/PosApplication.cpp=pos/shared/sale/cAppLogic.h \
  pos/shared/sale/tests/SaleTest.cpp=pos/shared/sale/cAppLogic.h,pos/shared/tests/Support.h \
  pos/shared/tests/Support.h=pos/shared/shell/screens/PosApplication.h \
  pos/shared/shell/screens/PosApplication.h
expect pass downward

tree knot \
  pos/tillfront/TillfrontStart.h=framework/db/Connection.h \
  framework/db/Connection.h \
  setup/hostsetup/tests/WalkSystemTest.cpp=pos/tillfront/TillfrontStart.h
expect pass knot "Nudo desatado"

tree upward \
  pos/shared/shell/screens/PosApplication.h \
  pos/shared/sale/cAppLogic.cpp=pos/shared/shell/screens/PosApplication.h
expect fail upward "pos/shared/sale/cAppLogic.cpp: incluye pos/shared/shell/screens/PosApplication.h, un piso más arriba (pos-sale bajo pos-shell-screens)"

tree folders \
  pos/shared/devices/screens/dlgCajon.cpp=pos/shared/tables/screens/frmTableService.h \
  pos/shared/tables/screens/frmTableService.cpp=pos/shared/devices/screens/dlgCajon.h \
  pos/shared/devices/screens/dlgCajon.h \
  pos/shared/tables/screens/frmTableService.h
expect fail folders "Se incluyen en círculo (folders): pos/shared/devices/screens, pos/shared/tables/screens"

tree files \
  pos/shared/sale/A.h \
  pos/shared/sale/A.cpp=pos/shared/sale/B.h \
  pos/shared/sale/B.h \
  pos/shared/sale/B.cpp=pos/shared/sale/C.h \
  pos/shared/sale/C.h=pos/shared/sale/A.h \
  pos/shared/sale/D.h=pos/shared/sale/A.h
expect fail files "Se incluyen en círculo (files): pos/shared/sale/A, pos/shared/sale/B, pos/shared/sale/C"

tree testcode \
  pos/shared/tests/Support.h \
  pos/shared/sale/cAppLogic.cpp=pos/shared/tests/Support.h
expect fail testcode "pos/shared/sale/cAppLogic.cpp: incluye código de pruebas"

tree unplaced \
  pos/other/Thing.h
expect fail unplaced "pos/other/Thing.h: su carpeta no tiene piso"

# The tree itself keeps its floors.
expect pass . "ningún círculo nuevo"

exit $((failures > 0))
