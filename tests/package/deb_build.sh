#!/usr/bin/env bash
# Builds the source package and the binary packages from the tree, as the
# README's package build does (scripts/source-package, dpkg-buildpackage),
# without running the test suite inside it (DEB_BUILD_OPTIONS=nocheck: this
# suite is what it would run), and unpacks the three packages together into
# a scratch root for the tests that follow.
# Usage: deb_build.sh source-dir work-dir
set -euo pipefail
source=$1 work=$2
for tool in dpkg-buildpackage dh git xz; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/deps test installs it)"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
DEB_BUILD_OPTIONS="nocheck parallel=2" bash "$source/scripts/source-package" "$work/a" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
# The build must use only what debian/control declares.
(cd "$work"/a/quadratic-*/ && dpkg-checkbuilddeps) || exit 1
ls "$work/a"
for deb in "$work"/a/*.deb; do
  [[ $deb == *-dbgsym_* ]] || dpkg-deb -x "$deb" "$work/root"
done
