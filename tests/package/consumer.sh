#!/usr/bin/env bash
# Builds programs against an installed library: through find_package (the
# shared and the static target) and through pkg-config. Each must print the
# expected text. The library is either a build tree, which is installed into
# a scratch prefix first, or a prefix that holds it already (such as the
# unpacked Debian packages' usr). The pkg-config file must name the prefix
# the tree is meant for (`declared-prefix`); pkg-config is told where it
# really lies.
# Usage: consumer.sh build-dir|prefix work-dir c++-compiler declared-prefix
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
from=$1 work=$2 cxx=$3 declared=$4

rm -rf "$work"
mkdir -p "$work"
if [[ -f $from/CMakeCache.txt ]]; then
  prefix=$work/prefix
  cmake --install "$from" --prefix "$prefix" >/dev/null
else
  prefix=$(realpath "$from")
  [[ -d $prefix ]] || { echo "no such prefix: $from"; exit 1; }
fi

cmake -S "$here/consumer" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }
found=$(grep '^quadratic_DIR:' "$work/build/CMakeCache.txt" | cut -d= -f2)
[[ $found == "$prefix"/* ]] || { echo "find_package used $found, not the scratch prefix"; exit 1; }
cmake --build "$work/build" -j 2

pc=$(find "$prefix" -name quadratic.pc)
pc_prefix=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable=prefix quadratic)
[[ $pc_prefix == "$declared" ]] || { echo "quadratic.pc: prefix=$pc_prefix, not $declared"; exit 1; }
pkg_config() { PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --define-variable=prefix="$prefix" "$@"; }
flags=$(pkg_config --cflags --libs quadratic)
libdir=$(pkg_config --variable=libdir quadratic)
# shellcheck disable=SC2086
"$cxx" -std=c++17 -o "$work/consumer_pkgconfig" "$here/consumer/main.cpp" $flags -Wl,-rpath,"$libdir"

status=0
for program in build/consumer_shared build/consumer_static consumer_pkgconfig; do
  if ! "$work/$program" >"$work/$program.out" || ! diff -u "$here/consumer/expected.txt" "$work/$program.out"; then
    echo "$program: wrong output"
    status=1
  fi
done
needs() { readelf -d "$work/$1" | grep 'NEEDED.*libquadratic_solver\.so\.2' >/dev/null; }
needs build/consumer_shared || { echo "consumer_shared does not load libquadratic_solver.so.2"; status=1; }
needs consumer_pkgconfig || { echo "consumer_pkgconfig does not load libquadratic_solver.so.2"; status=1; }
! needs build/consumer_static || { echo "consumer_static loads the shared library"; status=1; }
exit $status
