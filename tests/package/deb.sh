#!/usr/bin/env bash
# Checks the Debian packages that deb_build.sh made: names, versions and
# dependencies, control files (the shared library's ldconfig trigger and
# shlibs file, no maintainer scripts), the files of each package, the
# copyright files and changelogs, the program and manual page unpacked into
# the scratch root, and that apt could install the three on a machine that
# has none of their dependencies yet (this needs apt's package lists).
# Nothing is installed into the system.
# Usage: deb.sh work-dir source-dir quadratic
set -euo pipefail
work=$(realpath "$1") source=$2 program=$3
version=1.10.2-001
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
root=$work/root
status=0
fail() { echo "$*"; status=1; }

lib=$work/debs/libquadratic-solver1_${version}_$arch.deb
dev=$work/debs/libquadratic-solver-dev_${version}_$arch.deb
prog=$work/debs/quadratic_${version}_$arch.deb
for deb in "$lib" "$dev" "$prog"; do
  [[ -f $deb ]] || { echo "missing: $deb (found: $(ls "$work/debs"))"; exit 1; }
done
(($(find "$work/debs" -name '*.deb' | wc -l) == 3)) || fail "more packages than three: $(ls "$work/debs")"

# --- Control fields -------------------------------------------------------
field() { dpkg-deb -f "$1" "$2"; }
has_depends() { # package, dependency as written (a name, or a name with its version)
  local depends
  depends=$(field "$1" Depends)
  [[ ", $depends," == *", $2"[\ ,]* ]] || fail "$(basename "$1"): Depends lacks $2: $depends"
}
for deb in "$lib" "$dev" "$prog"; do
  name=$(basename "$deb")
  [[ $(field "$deb" Package) == "${name%%_*}" ]] || fail "$name: Package $(field "$deb" Package)"
  [[ $(field "$deb" Version) == "$version" ]] || fail "$name: Version $(field "$deb" Version)"
  [[ $(field "$deb" Maintainer) =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\.[^@\ ]+\>$ ]] || fail "$name: Maintainer $(field "$deb" Maintainer)"
  summary=$(field "$deb" Description | sed -n 1p)
  [[ ${summary%% *} != "${name%%_*}" ]] || fail "$name: the summary starts with the package's name: $summary"
  (($(field "$deb" Description | wc -l) >= 3)) || fail "$name: no long description"
done
for dependency in libgmp10 libmpfr6 libstdc++6 libc6; do has_depends "$lib" "$dependency"; done
for dependency in "libquadratic-solver1 (= $version)" libgmp-dev libmpfr-dev pkg-config; do
  has_depends "$dev" "$dependency"
done
for dependency in libgmp10 libmpfr6 libedit2 libc6; do has_depends "$prog" "$dependency"; done
# The program carries the C++ runtime itself, as its copyright file says.
[[ ", $(field "$prog" Depends)," != *" libstdc++6 "* ]] ||
  fail "quadratic depends on libstdc++6: the copyright file says the C++ runtime is linked statically"

# --- Control files --------------------------------------------------------
control_files() { dpkg-deb --ctrl-tarfile "$1" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' '; }
[[ $(control_files "$lib") == "control md5sums shlibs triggers " ]] || fail "libquadratic-solver1 control files: $(control_files "$lib")"
for deb in "$dev" "$prog"; do
  [[ $(control_files "$deb") == "control md5sums " ]] || fail "$(basename "$deb") control files: $(control_files "$deb")"
done
[[ $(dpkg-deb -I "$lib" triggers) == "activate-noawait ldconfig" ]] || fail "triggers: $(dpkg-deb -I "$lib" triggers)"
[[ $(dpkg-deb -I "$lib" shlibs) == "libquadratic_solver 1 libquadratic-solver1 (>= 1.10.2)" ]] ||
  fail "shlibs: $(dpkg-deb -I "$lib" shlibs)"

# --- Files ----------------------------------------------------------------
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6, $7, $8 }' | sed 's/ *$//' | sort; }
libdir=usr/lib/$multiarch
expect_files() { # package, then its files (and links) in sorted order
  local deb=$1
  shift
  diff -u <(printf '%s\n' "$@" | sort) <(listing "$deb") >"$work/files.diff" ||
    fail "$(basename "$deb") holds other files than expected:"$'\n'"$(cat "$work/files.diff")"
}
doc() { echo "usr/share/doc/$1/changelog.Debian.gz" "usr/share/doc/$1/copyright"; }
# shellcheck disable=SC2046
expect_files "$lib" $(doc libquadratic-solver1) "$libdir/libquadratic_solver.so.1.10.2" \
  "$libdir/libquadratic_solver.so.1 -> libquadratic_solver.so.1.10.2"
# shellcheck disable=SC2046
expect_files "$dev" $(doc libquadratic-solver-dev) usr/include/quadratic/solver.hpp "$libdir/libquadratic_solver.a" \
  "$libdir/libquadratic_solver.so -> libquadratic_solver.so.1" "$libdir/pkgconfig/quadratic.pc" \
  "$libdir/cmake/quadratic/quadratic-config.cmake" "$libdir/cmake/quadratic/quadratic-config-version.cmake" \
  "$libdir/cmake/quadratic/quadratic-targets.cmake" "$libdir/cmake/quadratic/quadratic-targets-release.cmake"
# shellcheck disable=SC2046
expect_files "$prog" $(doc quadratic) usr/bin/quadratic usr/share/man/man1/quadratic.1.gz
soname=$(readelf -d "$root/$libdir/libquadratic_solver.so.1.10.2" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == libquadratic_solver.so.1 ]] || fail "SONAME: $soname"

# --- Copyright files and changelogs ---------------------------------------
for package in libquadratic-solver1 libquadratic-solver-dev quadratic; do
  copyright=$root/usr/share/doc/$package/copyright
  [[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "$package: copyright is not in the machine-readable format"
  for text in "Copyright: 2026 the quadratic authors" "License: Expat" "Files: libdecnumber/*" \
    "License: GPL-3+ with GCC-exception-3.1" " GCC RUNTIME LIBRARY EXCEPTION" " 2. No Weakening of GCC Copyleft." \
    "License: LGPL-3+ or GPL-2+" "/usr/share/common-licenses/GPL-3"; do
    grep -qF -- "$text" "$copyright" || fail "$package: copyright lacks \"$text\""
  done
  # The license text is the one in LICENSE.
  diff <(sed -n '/^Permission is hereby/,$p' "$source/LICENSE" | sed 's/^$/./') \
    <(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/^ Permission is hereby/,/^$/p' | sed '/^$/d; s/^ //') \
    >/dev/null || fail "$package: the Expat text differs from LICENSE"
  if [[ $package == quadratic ]]; then
    for text in "Files: libstdc++-v3/* libgcc/*" "Files: libedit/*" "License: BSD-3-clause"; do
      grep -qxF -- "$text" "$copyright" || fail "$package: copyright lacks \"$text\""
    done
  else
    ! grep -qE '^Files: (libedit|libstdc)' "$copyright" || fail "$package: copyright covers what only the program holds"
  fi
  changelog=$root/usr/share/doc/$package/changelog.Debian.gz
  [[ $(zcat "$changelog" | sed -n 1p) == "quadratic ($version) unstable; urgency=medium" ]] ||
    fail "$package: changelog starts with $(zcat "$changelog" | sed -n 1p)"
done

# --- The program and its manual page --------------------------------------
# The page as the build fills in its title line (the release's date and version).
zcat "$root/usr/share/man/man1/quadratic.1.gz" | cmp -s - "$work/build/package/quadratic.1" ||
  fail "the packaged manual page differs from package/quadratic.1 as configured"
zcat "$root/usr/share/man/man1/quadratic.1.gz" | grep -qE '^\.TH QUADRATIC 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" "quadratic [0-9.]+" ' ||
  fail "the packaged manual page's title line has no date or version"
input=$'1 -5 6\n2 -4 -6 -f\n1 2\n'
cmp -s <("$program" <<<"$input") <("$root/usr/bin/quadratic" <<<"$input") ||
  fail "the packaged program answers differently from the built one"

# --- apt on a clean machine -----------------------------------------------
if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  # An empty status file: apt plans as on a machine with nothing installed.
  : >"$work/status"
  if ! apt-get install -s -q -o Dir::State::status="$work/status" "$lib" "$dev" "$prog" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt could not plan the installation on a clean machine"
  fi
  for package in libquadratic-solver1 libquadratic-solver-dev quadratic libgmp-dev libmpfr-dev libedit2 pkg-config; do
    grep -q "^Inst $package " "$work/apt.log" || fail "apt would not install $package"
  done
else
  fail "apt's package lists are missing (apt-get update fetches them)"
fi
exit $status
