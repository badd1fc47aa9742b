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
ls "$work/a"
# The build dependencies are installed, and every file that the configure
# found (its cache: compiler, tools, libraries, headers) belongs to an
# essential package or to one that Build-Depends or build-essential brings.
(cd "$work"/a/quadratic-*/ && dpkg-checkbuilddeps) || exit 1
mapfile -t declared < <(sed -n 's/^Build-Depends: //p' "$work"/a/*.dsc | tr ',' '\n' |
  sed 's/([^)]*)//g; s/<[^>]*>//g; s/^ *//; s/ *$//; s/^debhelper-compat$/debhelper/' | grep -v '^$')
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances build-essential "${declared[@]}" 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u >"$work/closure"
status=0
while read -r path; do
  # (with merged /usr, dpkg may know /usr/bin/x as /bin/x)
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null || true)
  owner=${owner%%: *}
  [[ -n $owner ]] || { echo "no package holds $path, which the build used"; status=1; continue; }
  for package in ${owner//,/ }; do
    package=${package%%:*}
    grep -qx "$package" "$work/closure" || [[ $(dpkg-query -W -f='${Essential}' "$package") == yes ]] ||
      { echo "the build used $path of $package, which Build-Depends does not bring"; status=1; }
  done
done < <(grep -oE '=/usr/[^;]*' "$work"/a/quadratic-*/obj-*/CMakeCache.txt | cut -c2- | sort -u |
  while read -r f; do [[ -f $f ]] && echo "$f"; done)
((status == 0)) || exit 1
for deb in "$work"/a/*.deb; do
  [[ $deb == *-dbgsym_* ]] || dpkg-deb -x "$deb" "$work/root"
done
