#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: name, version and the
# runtime dependencies it declares, its files, the program and manual page
# unpacked into a scratch root, and (with apt's package lists at hand) that
# apt could install it on a machine that has none of its dependencies yet.
# Nothing is installed into the system.
# Usage: deb.sh build-dir work-dir source-dir [program]
set -euo pipefail
build=$1 work=$2 source=$3 program=${4:-}
for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/deps installs it)"; exit 77; }
done

rm -rf "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
deb=$(realpath "$work"/quadratic_*.deb)
[[ -f $deb ]] || { echo "no package in $work"; exit 1; }
status=0
fail() { echo "$*"; status=1; }

[[ $(basename "$deb") == quadratic_1.10.2-001_$(dpkg --print-architecture).deb ]] || fail "package file name: $deb"
[[ $(dpkg-deb -f "$deb" Package) == quadratic ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == 1.10.2-001 ]] || fail "version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
needed=(libgmp10 libmpfr6 libstdc++6 libc6)
[[ -n $program ]] && needed+=(libedit2)
for package in "${needed[@]}"; do
  [[ ", $depends," == *", $package "* ]] || fail "Depends lacks $package: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $6, $7, $8 }')
files=(usr/include/quadratic/solver.hpp 'usr/lib/(.+/)?libquadratic_solver\.so\.1\.10\.2'
  'usr/lib/(.+/)?libquadratic_solver\.so\.1 -> libquadratic_solver\.so\.1\.10\.2'
  'usr/lib/(.+/)?libquadratic_solver\.so -> libquadratic_solver\.so\.1' 'usr/lib/(.+/)?libquadratic_solver\.a'
  'usr/lib/(.+/)?cmake/quadratic/quadratic-config\.cmake' 'usr/lib/(.+/)?cmake/quadratic/quadratic-config-version\.cmake'
  'usr/lib/(.+/)?cmake/quadratic/quadratic-targets\.cmake' 'usr/lib/(.+/)?pkgconfig/quadratic\.pc'
  usr/share/man/man1/quadratic.1.gz)
[[ -n $program ]] && files+=(usr/bin/quadratic)
for f in "${files[@]}"; do
  grep -qE "^\./$f( |$)" <<<"$contents" || fail "package lacks $f"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
zcat "$root/usr/share/man/man1/quadratic.1.gz" | cmp -s - "$source/package/quadratic.1" ||
  fail "the packaged manual page differs from package/quadratic.1"
if [[ -n $program ]]; then
  input=$'1 -5 6\n2 -4 -6 -f\n'
  cmp -s <("$program" <<<"$input") <("$root/usr/bin/quadratic" <<<"$input") ||
    fail "the packaged program answers differently from the built one"
fi

if command -v apt-get >/dev/null && compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  # An empty status file: apt plans as on a machine with nothing installed.
  : >"$work/status"
  if ! apt-get install -s -qq -o Dir::State::status="$work/status" "$deb" >"$work/apt.log" 2>&1 ||
    ! grep -q '^Inst quadratic ' "$work/apt.log"; then
    cat "$work/apt.log"
    fail "apt could not plan the installation on a clean machine"
  fi
else
  echo "apt's package lists are missing: the clean-machine check of apt install was skipped"
fi
exit $status
