#!/usr/bin/env bash
# debian/rules as dpkg-buildpackage, a buildd, a cross build and a person
# running `make -f debian/rules` call it, shown without building (make -n):
# the Built-Using field names decNumber's source package once even where
# libdfp-dev is installed for two architectures; the tests run through
# dh_auto_test in the build directory that dh uses, with debhelper's
# parallel setting, and not at all with nocheck or in a cross build (unless
# DEB_BUILD_OPTIONS says crossbuildcanrunhostbinaries), where the tests are
# then not even built.
# Usage: rules.sh source-dir work-dir
set -euo pipefail
source=$1 work=$2
command -v dpkg-architecture >/dev/null || { echo "skipped: dpkg-dev is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work/bin"
# A dpkg-query that knows libdfp-dev for two architectures.
cat >"$work/bin/dpkg-query" <<'QUERY'
#!/bin/sh
for package; do :; done
case $package in
  libdfp-dev) printf 'libdfp (= 1.0.16-1)libdfp (= 1.0.16-1)' ;;
  libdfp-dev:*) printf 'libdfp (= 1.0.16-1)' ;;
  *) exit 1 ;;
esac
QUERY
chmod +x "$work/bin/dpkg-query"
build_type=$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)
cross=(DEB_HOST_ARCH=ppc64el DEB_HOST_GNU_TYPE=powerpc64le-linux-gnu)
status=0
# One row: the environment (a word "-" for none), the target, then a
# pattern that the commands must match (grep -E), or "!" and a pattern they
# must not.
row() {
  local setting=$1 target=$2 expect=$3 pattern=${4:-} commands
  local -a environment=()
  [[ $setting == - ]] || read -r -a environment <<<"$setting"
  commands=$(cd "$source" && env -u DEB_BUILD_OPTIONS -u DEB_HOST_ARCH -u DEB_HOST_GNU_TYPE -u DEB_BUILD_GNU_TYPE \
    PATH="$work/bin:$PATH" "${environment[@]}" make -s -n -f debian/rules "$target" 2>&1) ||
    { echo "[$setting] make $target failed: $commands"; status=1; return; }
  if [[ $expect == "!" ]]; then
    ! grep -qE -- "$pattern" <<<"$commands" || { echo "[$setting] $target runs what it must not ($pattern):"$'\n'"$commands"; status=1; }
  else
    grep -qE -- "$expect" <<<"$commands" || { echo "[$setting] $target lacks $expect:"$'\n'"$commands"; status=1; }
  fi
}
once="'-Vquadratic:Built-Using=libdfp \(= 1\.0\.16-1\)'$"
row - override_dh_gencontrol "$once"
row "${cross[*]}" override_dh_gencontrol "$once"
row - binary "^dh binary --buildsystem=cmake\+ninja --builddirectory=obj-$build_type$"
row - override_dh_auto_test "^LD_LIBRARY_PATH=$source/obj-$build_type/solver CTEST_PARALLEL_LEVEL=1 dh_auto_test$"
row "DEB_BUILD_OPTIONS=parallel=3" override_dh_auto_test "CTEST_PARALLEL_LEVEL=3 dh_auto_test$"
row - override_dh_auto_test ! "(^| )cd "
row "DEB_BUILD_OPTIONS=nocheck" override_dh_auto_test ! "dh_auto_test|ctest"
row "${cross[*]}" override_dh_auto_test ! "dh_auto_test|ctest"
row "${cross[*]} DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries" override_dh_auto_test \
  "^LD_LIBRARY_PATH=$source/obj-powerpc64le-linux-gnu/solver CTEST_PARALLEL_LEVEL=1 dh_auto_test$"
row - override_dh_auto_configure "-DQUADRATIC_TESTS=ON -DQUADRATIC_PACKAGING_TESTS=OFF"
row "DEB_BUILD_OPTIONS=nocheck" override_dh_auto_configure "-DQUADRATIC_TESTS=OFF"
row "${cross[*]}" override_dh_auto_configure "-DQUADRATIC_TESTS=OFF"
# shlibs: the newest symbol's version, whatever version is built.
row - override_dh_makeshlibs "^dh_makeshlibs -V'libquadratic-solver[0-9]+ \(>= [0-9][0-9.+~]*\)' -- -c4$"
exit $status
