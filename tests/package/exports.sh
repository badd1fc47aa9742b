#!/usr/bin/env bash
# Checks the shared library's dynamic symbol table: every function that the
# header marks QUADRATIC_API is exported, and nothing else is: no internals of
# quadratic::detail, no decNumber, no standard-library instantiations.
# Every one carries the symbol version `node` (the version script's one node).
# Usage: exports.sh libquadratic_solver.so solver.hpp node
set -euo pipefail
so=$1 header=$2 node=$3

# The symbols without their versions; the version definition itself (an
# absolute symbol named after the node) is no symbol of the API.
table=$(nm -D --defined-only "$so" | grep -v " A $node\$" | cut -d' ' -f3-)
mangled=$(sed 's/@.*//' <<<"$table")
demangled=$(c++filt <<<"$mangled")
status=0

unversioned=$(grep -v "@@$node\$" <<<"$table" || true)
if [[ -n $unversioned ]]; then
  echo "exported without the version $node:"
  echo "$unversioned"
  status=1
fi

stray=$(grep -Ev '^((typeinfo|typeinfo name|vtable) for )?quadratic::' <<<"$demangled" || true)
stray+=$(grep -E 'quadratic::detail::' <<<"$demangled" || true)
stray+=$(grep -Ei '^_*(dec|bid|dpd)' <<<"$mangled" || true)
if [[ -n $stray ]]; then
  echo "exported beyond the API:"
  echo "$stray"
  status=1
fi

# Function names declared with QUADRATIC_API, and the two classes whose
# members or type information must reach callers.
mapfile -t names < <(grep -v '^#' "$header" | grep -oE 'QUADRATIC_API [^(]*[a-z_]+\(' | grep -oE '[a-z_]+\($' | tr -d '(' | sort -u)
((${#names[@]} >= 8)) || { echo "found only ${#names[@]} API functions in $header"; exit 1; }
for name in "${names[@]}"; do
  grep -qE "^quadratic::$name(\[abi:cxx11\])?\(" <<<"$demangled" || { echo "not exported: quadratic::$name"; status=1; }
done
for symbol in 'typeinfo for quadratic::error' 'vtable for quadratic::error' 'quadratic::decimal::decimal()' \
  'quadratic::decimal::~decimal()'; do
  grep -qxF "$symbol" <<<"$demangled" || { echo "not exported: $symbol"; status=1; }
done
exit $status
