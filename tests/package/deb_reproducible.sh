#!/usr/bin/env bash
# Builds the packages a second time from the same tree, in another folder,
# later and under another umask, time zone and locale, and compares every
# file of the two builds that must not change: the binary packages (with
# the -dbgsym ones), the upstream tarball, the Debian tarball and the .dsc.
# dpkg-buildpackage takes SOURCE_DATE_EPOCH from the changelog's date.
# Usage: deb_reproducible.sh source-dir work-dir (deb_build.sh's)
set -euo pipefail
source=$1 work=$2
rm -rf "$work/b"
(
  umask 0002
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
  DEB_BUILD_OPTIONS="nocheck parallel=2" bash "$source/scripts/source-package" "$work/b" >"$work/build-b.log" 2>&1
) || { cat "$work/build-b.log"; exit 1; }
status=0
mapfile -t files < <(cd "$work/a" && ls ./*.deb ./*.dsc ./*.orig.tar.xz ./*.debian.tar.xz)
((${#files[@]} == 8)) || { echo "expected 8 files in $work/a, found: ${files[*]}"; status=1; }
for f in "${files[@]}"; do
  if cmp -s "$work/a/$f" "$work/b/$f"; then
    echo "identical: ${f#./}"
  else
    echo "DIFFERS: ${f#./}"
    status=1
  fi
done
exit $status
