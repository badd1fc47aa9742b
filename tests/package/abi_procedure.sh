#!/usr/bin/env bash
# The README's procedure for the binary interface, tried on small shared
# libraries made here with the compiler (a stand-in for the real one: two
# functions of the first release, and one added later): symbols.sh accepts
# the addition done as the procedure says and refuses each way of doing it
# half. One row per case: what the version script, the code and the symbols
# file look like, and whether symbols.sh must pass or, failing, what it must
# say. Every message of symbols.sh is one that some row expects.
# Usage: abi_procedure.sh work-dir c++-compiler
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1 cxx=$2
rm -rf "$work"
mkdir -p "$work"
: >"$work/reached" # the messages that the failing rows expected
status=0

base_map='QUADRATIC_2 { global: extern "C++" { quadratic::*; }; local: *; };'
added_map='QUADRATIC_2 { global: extern "C++" { quadratic::*; }; local: *; };
QUADRATIC_2.11 { global: extern "C++" { "quadratic::added(int)"; }; } QUADRATIC_2;'
orphan_map='QUADRATIC_2 { global: extern "C++" { quadratic::*; }; local: *; };
QUADRATIC_2.11 { global: extern "C++" { "quadratic::added(int)"; }; };'
base_code='namespace quadratic { int first(int x) { return x; } int second(int x) { return -x; } }'
added_code="$base_code"' namespace quadratic { int added(int x) { return 2 * x; } }'
base_symbols=' QUADRATIC_2@QUADRATIC_2 1.10.2
 _ZN9quadratic5firstEi@QUADRATIC_2 1.10.2
 _ZN9quadratic6secondEi@QUADRATIC_2 1.10.2'
node_symbol=' QUADRATIC_2.11@QUADRATIC_2.11 1.11'

# name | version script | code | symbols file lines | pass, or a part of the
# message that symbols.sh must fail with | the version script that
# symbols.sh is given, when not the one linked
row() {
  local name=$1 map=$2 code=$3 symbols=$4 expect=$5 checked_map=${6:-} dir=$work/$1
  mkdir -p "$dir"
  printf '%s\n' "$map" >"$dir/exports.map"
  printf '%s\n' "${checked_map:-$map}" >"$dir/checked.map"
  printf '%s\n' "$code" >"$dir/lib.cpp"
  { echo "libquadratic_solver.so.2 libquadratic-solver2 #MINVER#"; printf '%s\n' "$symbols"; } >"$dir/symbols"
  "$cxx" -shared -fPIC -o "$dir/lib.so" "$dir/lib.cpp" -Wl,-soname,libquadratic_solver.so.2 \
    -Wl,--version-script="$dir/exports.map" || { echo "$name: the library does not link"; status=1; return; }
  local got=pass
  bash "$here/symbols.sh" "$dir/lib.so" QUADRATIC_2 "$dir/checked.map" "$dir/symbols" >"$dir/out" 2>&1 || got=fail
  if [[ $expect == pass && $got == pass ]]; then
    return
  elif [[ $expect != pass && $got == fail ]] && grep -F -- "$expect" "$dir/out" >>"$work/reached"; then
    return
  fi
  if [[ $expect == pass ]]; then
    echo "$name: symbols.sh says $got, expected pass:"
  else
    echo "$name: symbols.sh says $got, expected to fail saying \"$expect\":"
  fi
  cat "$dir/out"
  status=1
}

row first-release "$base_map" "$base_code" "$base_symbols" pass
row addition-as-the-procedure-says "$added_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.11" pass
row addition-left-in-the-first-node "$base_map" "$added_code" \
  "$base_symbols"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2 1.11" "the symbols of node QUADRATIC_2 have several versions"
row addition-with-the-first-version "$added_map" "$added_code" \
  "$base_symbols"$'\n'" QUADRATIC_2.11@QUADRATIC_2.11 1.10.2"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.10.2" \
  "below 1.11, the release that added them"
row addition-missing-from-the-symbols-file "$added_map" "$added_code" "$base_symbols"$'\n'"$node_symbol" \
  "and the library's exports (symbol@node) differ"
row addition-listed-in-the-wrong-node "$added_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2 1.10.2" \
  "and the library's exports (symbol@node) differ"
row new-node-inheriting-nothing "$orphan_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.11" \
  "inherits '', not the node before it"
row function-removed "$base_map" 'namespace quadratic { int first(int x) { return x; } }' "$base_symbols" \
  "and the library's exports (symbol@node) differ"
# The first node named after another SONAME's number.
row first-node-of-another-number "${base_map//QUADRATIC_2/QUADRATIC_3}" "$base_code" \
  "${base_symbols//@QUADRATIC_2/@QUADRATIC_3}" "the first node is 'QUADRATIC_3 ', not QUADRATIC_2"
row new-node-not-numbered "${added_map//QUADRATIC_2.11/QUADRATIC_2_NEW}" "$added_code" \
  "$base_symbols"$'\n'" QUADRATIC_2_NEW@QUADRATIC_2_NEW 1.11"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2_NEW 1.11" \
  "node QUADRATIC_2_NEW is not named QUADRATIC_2.M"
# A library linked with a newer version script than the one checked.
row exported-in-a-node-the-script-lacks "$added_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.11" \
  "exported in node QUADRATIC_2.11, which" "$base_map"
row symbols-file-beginning-with-a-later-node "$added_map" "$added_code" \
  "$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.11"$'\n'"$base_symbols" \
  "the first node's symbols are not at 1.11"
# Two additions, the second in a node of its own but at the first one's version.
row two-additions-at-one-version "$added_map"$'\n''QUADRATIC_2.12 { global: extern "C++" { "quadratic::later(int)"; }; } QUADRATIC_2.11;' \
  "$added_code"' namespace quadratic { int later(int x) { return 3 * x; } }' \
  "$base_symbols"$'\n'" QUADRATIC_2.11@QUADRATIC_2.11 1.12"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.12"$'\n'" QUADRATIC_2.12@QUADRATIC_2.12 1.12"$'\n'" _ZN9quadratic5laterEi@QUADRATIC_2.12 1.12" \
  "not above the node before it (1.12)"

# Every message of symbols.sh is the one some failing row expected (its
# variables taken as anything; the echo of data alone is no message).
while IFS= read -r message; do
  regex=$(perl -ne 'chomp; print join(".*", map { quotemeta } split(/\$\{[^}]*\}|\$[A-Za-z_][A-Za-z0-9_]*/, $_, -1))' <<<"$message")
  [[ $regex == '.*' ]] && continue
  grep -qP "^$regex" "$work/reached" ||
    { echo "no row reaches this check of symbols.sh: echo \"$message\""; status=1; }
done < <(sed -n 's/.*echo "\([^"]*\)".*/\1/p' "$here/symbols.sh")
exit $status
