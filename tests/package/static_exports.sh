#!/usr/bin/env bash
# Links the static archive into a user's shared object built with
# -fvisibility=hidden and checks what that object exports: its own
# functions and, of ours, only what the shared library exports (the API).
# No decNumber symbol, nothing of quadratic::detail, no standard-library
# instantiation made by the library. The same object linked against the
# shared library instead gives the user's own exports; a program using the
# object must answer as expected, the library's error type caught across it.
# Usage: static_exports.sh libquadratic_solver.a libquadratic_solver.so include-dir work-dir c++-compiler
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)/hidden_consumer
archive=$1 shared=$2 include=$3 work=$4 cxx=$5
rm -rf "$work"
mkdir -p "$work"
flags=(-std=c++17 -O2 -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -I"$include")
libs=(-lmpfr -lgmpxx -lgmp)
"$cxx" "${flags[@]}" -shared -Wl,--no-undefined -o "$work/with_archive.so" "$here/consumer.cpp" "$archive" "${libs[@]}"
"$cxx" "${flags[@]}" -shared -Wl,--no-undefined -o "$work/with_shared.so" "$here/consumer.cpp" \
  -L"$(dirname "$shared")" -lquadratic_solver "${libs[@]}"

exports() { nm -D --defined-only "$1" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u; }
exports "$work/with_archive.so" >"$work/with_archive.txt"
exports "$work/with_shared.so" >"$work/with_shared.txt"
exports "$shared" >"$work/api.txt"
status=0
extra=$(sort -u "$work/with_shared.txt" "$work/api.txt" | comm -23 "$work/with_archive.txt" -)
if [[ -n $extra ]]; then
  echo "the archive adds to its user's exports:"
  c++filt <<<"$extra"
  status=1
fi
for own in consumer_factored consumer_checked; do
  grep -q "$own" "$work/with_archive.txt" || { echo "the user's $own is not exported"; status=1; }
done

"$cxx" -std=c++17 -I"$include" -o "$work/program" "$here/main.cpp" "$work/with_archive.so" -lgmpxx -lgmp \
  -Wl,-rpath,"$work"
"$work/program" >"$work/program.out" || { echo "the program failed"; status=1; }
diff -u "$here/expected.txt" "$work/program.out" || status=1
exit $status
