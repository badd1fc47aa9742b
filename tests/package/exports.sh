#!/usr/bin/env bash
# Checks the shared library's dynamic symbol table: every function that the
# header marks QUADRATIC_API is exported, and nothing else is: no internals of
# quadratic::detail, no decNumber, no standard-library instantiations.
# Every one carries a version node of the version script: `node` (named
# after the SONAME's number, QUADRATIC_2) or a later node of the same
# interface (QUADRATIC_2.11) that inherits the one before it. With the
# Debian symbols file, the script, the symbols file and the library agree:
# the file lists each exported symbol with its node; the symbols of the first
# node have the first version of the file (the SONAME's first release) and
# those of a later node QUADRATIC_2.M one version of their own, 1.M or later,
# above the versions of the nodes before it (dpkg-gensymbols -c4 in the
# package build checks the list of symbols alone).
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

if [[ -n $map ]]; then
  # The version script's nodes ("node parent" lines): the first, then each
  # later one inheriting the one before it.
  mapfile -t nodes < <(perl -0777 -ne 's{/\*.*?\*/}{}gs;
    while (/([A-Za-z0-9_.]+)\s*\{((?:[^{}]|\{[^{}]*\})*)\}\s*([A-Za-z0-9_.]*)\s*;/g) { print "$1 $3\n" }' "$map")
  [[ ${nodes[0]:-} == "$node " ]] || { echo "$map: the first node is '${nodes[0]:-}', not $node inheriting none"; status=1; }
  for ((i = 1; i < ${#nodes[@]}; ++i)); do
    name=${nodes[i]% *} parent=${nodes[i]#* } before=${nodes[i - 1]% *}
    [[ $name =~ ^$node\.[0-9]+$ ]] || { echo "$map: node $name is not named $node.M"; status=1; }
    [[ $parent == "$before" ]] || { echo "$map: node $name inherits '$parent', not the node before it, $before"; status=1; }
  done
  for used in $(grep -oE "@@$node_re\$" <<<"$table" | sort -u | tr -d @); do
    printf '%s\n' "${nodes[@]%% *}" | grep -qx "$used" || { echo "exported in node $used, which $map does not declare"; status=1; }
  done
fi

if [[ -n $symbols ]]; then
  # "symbol@node version" as the file lists them; symbol@node as exported.
  entries=$(grep -E '^ [^ ]+@[^ ]+ [^ ]+' "$symbols" | awk '{ print $1, $2 }')
  exported=$(nm -D --defined-only "$so" | awk '$2 == "A" { $3 = $3 "@" $3 } { sub(/@@/, "@", $3); print $3 }' | sort)
  diff -u <(cut -d' ' -f1 <<<"$entries" | sort) <(echo "$exported") ||
    { echo "$symbols and the library's exports (symbol@node) differ (- listed, + exported)"; status=1; }
  first=$(sed -n 1p <<<"$entries" | cut -d' ' -f2)
  previous=""
  for n in $(cut -d' ' -f1 <<<"$entries" | sed 's/.*@//' | sort -u -V); do
    versions=$(awk -v n="$n" '{ split($1, p, "@"); if (p[2] == n) print $2 }' <<<"$entries" | sort -u)
    if (($(wc -l <<<"$versions") != 1)); then
      echo "$symbols: the symbols of node $n have several versions:" $versions
      status=1
      continue
    fi
    if [[ $n == "$node" ]]; then
      [[ $versions == "$first" ]] || { echo "$symbols: the first node's symbols are not at $first"; status=1; }
    else
      minor=${n#"$node".}
      dpkg --compare-versions "$versions" ge "1.$minor" ||
        { echo "$symbols: node $n's symbols are at $versions, below 1.$minor, the release that added them"; status=1; }
      dpkg --compare-versions "$versions" gt "$previous" ||
        { echo "$symbols: node $n's symbols are at $versions, not above the node before it ($previous)"; status=1; }
    fi
    previous=$versions
  done
fi
exit $status
