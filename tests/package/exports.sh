#!/usr/bin/env bash
# Checks the shared library's dynamic symbol table: every function that the
# header marks QUADRATIC_API is exported, and nothing else is: no internals of
# quadratic::detail, no decNumber, no standard-library instantiations.
# Every one carries a version node of the version script: `node` (named
# after the SONAME's number, QUADRATIC_2) or a later node of the same
# interface (QUADRATIC_2.11); with the script (and the Debian symbols file)
# given, symbols.sh checks that they agree with the library.
# Usage: exports.sh libquadratic_solver.so solver.hpp node [exports.map symbols-file]
set -euo pipefail
so=$1 header=$2 node=$3 map=${4:-} symbols=${5:-}

# The symbols with their versions; the version definitions themselves
# (absolute symbols named after the nodes) are no symbols of the API.
node_re="${node}(\.[0-9]+)?"
table=$(nm -D --defined-only "$so" | grep -Ev " A $node_re\$" | cut -d' ' -f3-)
mangled=$(sed 's/@.*//' <<<"$table")
demangled=$(c++filt <<<"$mangled")
status=0

unversioned=$(grep -Ev "@@$node_re\$" <<<"$table" || true)
if [[ -n $unversioned ]]; then
  echo "exported without the version $node or a later node $node.M:"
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

# The version script's nodes and the symbols file (symbols.sh).
if [[ -n $map ]]; then
  bash "$(dirname "$0")/symbols.sh" "$so" "$node" "$map" $symbols || status=1
fi
exit $status
