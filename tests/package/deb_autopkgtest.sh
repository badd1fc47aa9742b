#!/usr/bin/env bash
# Runs the packages' autopkgtest tests (debian/tests) on this machine
# (`autopkgtest … -- null`): autopkgtest installs the three packages that
# deb_build.sh made for real, with what the tests depend on, runs the tests
# against the installed files, and the packages are purged afterwards. It
# needs root, and it leaves a machine alone on which any of the packages is
# installed already (both skip the test).
# Usage: deb_autopkgtest.sh work-dir
set -euo pipefail
work=$1
packages=(quadratic libquadratic-solver-dev libquadratic-solver2)
if (($(id -u) != 0)); then
  echo "SKIP: installing the packages needs root"
  exit 77
fi
command -v autopkgtest >/dev/null || { echo "autopkgtest is missing (bash scripts/deps test installs it)"; exit 1; }
installed() { dpkg-query -W -f='${db:Status-Abbrev}\n' "$@" 2>/dev/null | grep -v '^un' || true; }
if [[ -n $(installed "${packages[@]}") ]]; then
  echo "SKIP: a package of ours is installed already: $(installed "${packages[@]}" | tr '\n' ' ')"
  exit 77
fi
changes=("$work"/a/*.changes)
((${#changes[@]} == 1)) || { echo "expected one .changes file in $work/a"; exit 1; }

status=0
purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" >"$work/purge.log" 2>&1 || {
    cat "$work/purge.log"
    status=1
  }
  if [[ -n $(installed "${packages[@]}") ]] || [[ -e /usr/bin/quadratic ]]; then
    echo "the packages are still installed after the purge"
    status=1
  fi
}
trap purge EXIT
autopkgtest "${changes[0]}" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
# The summary: one line per test with its result.
summary=$(sed -n '/@@@@ summary/,/^autopkgtest \[/p' "$work/autopkgtest.log" | grep -v '^autopkgtest \[' || true)
echo "$summary"
for test in program cmake-consumer pkg-config-consumer; do
  grep -qE "^$test +PASS" <<<"$summary" || { echo "$test did not pass"; status=1; }
done
if ((status != 0)); then
  cat "$work/autopkgtest.log"
  echo "autopkgtest failed (status $status)"
fi
purge
trap - EXIT
exit $status
