#!/usr/bin/env bash
# The README's procedure for the binary interface, tried on small shared
# libraries made here with the compiler (a stand-in for the real one: two
# functions of the first release, and one added later): symbols.sh accepts
# the addition done as the procedure says and refuses each way of doing it
# half. One row per case: what the version script, the code and the symbols
# file look like, and whether symbols.sh must pass.
# Usage: abi_procedure.sh work-dir c++-compiler
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1 cxx=$2
rm -rf "$work"
mkdir -p "$work"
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

# name | version script | code | symbols file lines | pass or fail
row() {
  local name=$1 map=$2 code=$3 symbols=$4 expect=$5 dir=$work/$1
  mkdir -p "$dir"
  printf '%s\n' "$map" >"$dir/exports.map"
  printf '%s\n' "$code" >"$dir/lib.cpp"
  { echo "libquadratic_solver.so.2 libquadratic-solver2 #MINVER#"; printf '%s\n' "$symbols"; } >"$dir/symbols"
  "$cxx" -shared -fPIC -o "$dir/lib.so" "$dir/lib.cpp" -Wl,-soname,libquadratic_solver.so.2 \
    -Wl,--version-script="$dir/exports.map" || { echo "$name: the library does not link"; status=1; return; }
  local got=pass
  bash "$here/symbols.sh" "$dir/lib.so" QUADRATIC_2 "$dir/exports.map" "$dir/symbols" >"$dir/out" 2>&1 || got=fail
  if [[ $got != "$expect" ]]; then
    echo "$name: symbols.sh says $got, expected $expect:"
    cat "$dir/out"
    status=1
  fi
}

row first-release "$base_map" "$base_code" "$base_symbols" pass
row addition-as-the-procedure-says "$added_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.11" pass
row addition-left-in-the-first-node "$base_map" "$added_code" \
  "$base_symbols"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2 1.11" fail
row addition-with-the-first-version "$added_map" "$added_code" \
  "$base_symbols"$'\n'" QUADRATIC_2.11@QUADRATIC_2.11 1.10.2"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.10.2" fail
row addition-missing-from-the-symbols-file "$added_map" "$added_code" "$base_symbols"$'\n'"$node_symbol" fail
row addition-listed-in-the-wrong-node "$added_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2 1.10.2" fail
row new-node-inheriting-nothing "$orphan_map" "$added_code" \
  "$base_symbols"$'\n'"$node_symbol"$'\n'" _ZN9quadratic5addedEi@QUADRATIC_2.11 1.11" fail
row function-removed "$base_map" 'namespace quadratic { int first(int x) { return x; } }' "$base_symbols" fail
exit $status
