#!/usr/bin/env bash
# The version script, the Debian symbols file and the shared library agree:
# the script's first node is `node` (named after the SONAME's number,
# QUADRATIC_2) and each later one, QUADRATIC_2.M, inherits the one before
# it; every exported symbol carries a node that the script declares; the
# symbols file lists exactly the exported symbol@node pairs; the symbols of
# the first node have the file's first version (the SONAME's first release)
# and those of a later node QUADRATIC_2.M one version of their own, 1.M or
# later, above the versions of the nodes before it. So a function added in
# a new node needs its symbols file entry at its release's version, and one
# left in the first node with a later version fails. (dpkg-gensymbols -c4
# in the package build checks the list of symbols alone.)
# Usage: symbols.sh libquadratic_solver.so node exports.map [symbols-file]
set -euo pipefail
so=$1 node=$2 map=$3 symbols=${4:-}
status=0
table=$(nm -D --defined-only "$so")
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
declared=" ${nodes[*]%% *} "
for used in $(awk '$2 != "A" { print $3 }' <<<"$table" | sed -n 's/.*@//p' | sort -u); do
  [[ $declared == *" $used "* ]] || { echo "exported in node $used, which $map does not declare"; status=1; }
done

if [[ -n $symbols ]]; then
  # "symbol@node version" as the file lists them; symbol@node as exported.
  entries=$(grep -E '^ [^ ]+@[^ ]+ [^ ]+' "$symbols" | awk '{ print $1, $2 }')
  exported=$(awk '$2 == "A" { $3 = $3 "@" $3 } { sub(/@@/, "@", $3); print $3 }' <<<"$table" | sort)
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
