#!/usr/bin/env bash
# The upstream tarball that deb_build.sh made, as its users take it: it
# holds no debian/, and the tree it unpacks to configures with CMake by
# itself (the release date and version live in the upstream tree), builds
# the program and passes the manual page's tests (its title line, with the
# release date, and its examples run through the program).
# Usage: deb_upstream.sh work-dir
set -euo pipefail
work=$(realpath "$1")
tarball=$(echo "$work"/a/quadratic_*.orig.tar.xz)
[[ -f $tarball ]] || { echo "no upstream tarball in $work/a"; exit 1; }
rm -rf "$work/upstream"
mkdir -p "$work/upstream"
tar -C "$work/upstream" -xf "$tarball"
tree=$(echo "$work"/upstream/quadratic-*)
[[ ! -e $tree/debian ]] || { echo "the upstream tarball holds debian/"; exit 1; }
cmake -S "$tree" -B "$work/upstream/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/upstream/configure.log" 2>&1 ||
  { cat "$work/upstream/configure.log"; echo "the upstream tree does not configure"; exit 1; }
cmake --build "$work/upstream/build" -j 2 --target quadratic quadratic_manual >"$work/upstream/build.log" 2>&1 ||
  { cat "$work/upstream/build.log"; echo "the upstream tree does not build"; exit 1; }
ctest --test-dir "$work/upstream/build" --output-on-failure -R '^package\.manual\.(title|examples)$' |
  tee "$work/upstream/ctest.log"
grep -q "100% tests passed, 0 tests failed out of 2" "$work/upstream/ctest.log"
