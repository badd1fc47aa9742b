#!/usr/bin/env bash
# Compiles the public header alone, and the program made of its examples
# (examples.sh), with every compiler and standard a user may bring and the
# warnings a careful user turns on, as errors. Nothing is linked or run here;
# the examples program itself runs as the test header.examples.
# Exits 77 (skipped) when a compiler is missing and the others pass.
# Usage: check.sh include-dir examples.cpp compiler...
set -euo pipefail
include=$1 examples=$2
shift 2
flags=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Werror -fsyntax-only)
status=0 missing=()
for cxx in "$@"; do
  command -v "$cxx" >/dev/null || { missing+=("$cxx"); continue; }
  for std in c++17 c++20; do
    for unit in header examples; do
      ok=yes
      if [[ $unit == header ]]; then
        log=$("$cxx" -std=$std "${flags[@]}" -I"$include" -x c++ - 2>&1 <<<'#include <quadratic/solver.hpp>') || ok=no
      else
        log=$("$cxx" -std=$std "${flags[@]}" -I"$include" "$examples" 2>&1) || ok=no
      fi
      if [[ $ok == no || -n $log ]]; then
        echo "== $cxx -std=$std: the $unit does not compile cleanly"
        echo "$log"
        status=1
      fi
    done
  done
done
# A compiler that is not installed (clang++-14 is no build dependency of the
# Debian packages) is skipped, with the reason; CI, which installs both,
# fails instead.
if ((${#missing[@]})) && ((status == 0)); then
  echo "skipped: ${missing[*]} not installed (bash scripts/deps test installs it); checked with the others only"
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi
exit $status
