#!/usr/bin/env bash
# Builds the three Debian packages once, as the README's package build does
# (release, prefix /usr, Debian's build flags), with warnings as errors, and
# unpacks them together into a scratch root for the tests that follow.
# The build tree is kept between runs, so that a rerun rebuilds only what
# changed. Usage: deb_build.sh source-dir work-dir c++-compiler
set -euo pipefail
source=$1 work=$2 cxx=$3
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags file; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/deps test installs it)"; exit 1; }
done

mkdir -p "$work"
rm -rf "$work/debs" "$work/root"
log=$work/build.log
run() { "$@" >>"$log" 2>&1 || { cat "$log"; exit 1; }; }
: >"$log"
run cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUADRATIC_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DQUADRATIC_DPKG_BUILDFLAGS=ON -DQUADRATIC_WERROR=ON -DCMAKE_CXX_COMPILER="$cxx"
run cmake --build "$work/build" -j 2
run cpack -G DEB --config "$work/build/CPackConfig.cmake" -B "$work/debs"
rm -rf "$work/debs/_CPack_Packages"
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
ls "$work/debs"
